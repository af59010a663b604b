/*
 * Turns the lines of a spread sheet into a tree of pages and columns, then packs that tree into
 * bytes. Each column or cell line applies to the page or column opened last, so the order of the
 * lines matters. Packing gives two blocks: a record of fixed size with the page count, and a run
 * of pages, each a header followed by its columns, with a heading cell and a template cell after
 * every column. The column's kind decides which cell settings are allowed and how long its
 * template cell is.
 */
#include "tools/content/page_writer_sheet.h"

#include "tools/content/source_text.h"

#include <stdexcept>

namespace content
{
namespace
{
using ui_sheet::sCellRecord;
using ui_sheet::sSheetRecord;

void NeedWords(const std::vector<std::string>& w, size_t count)
{
    if (w.size() != count + 1) throw std::runtime_error(w[0] + " takes " + std::to_string(count) + " value(s)");
}

// The limit of a million either way applies before the value is narrowed to a float.
float RealNumber(const std::string& word)
{
    return static_cast<float>(Decimal(word, -1.0e6, 1.0e6, "number"));
}

// The first colour byte is at index from, since a colour may follow other values on its line. The
// caller must have checked the word count, as the four reads here are not checked.
void Colour(const std::vector<std::string>& w, size_t from, uint8_t* out)
{
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(Number(w[from + i], 255, "colour byte"));
}

uint32_t AlignmentOf(const std::string& word)
{
    if (word == "left") return 0;
    if (word == "centre") return 1;
    if (word == "right") return 2;
    throw std::runtime_error("alignment is left, centre or right, not '" + word + "'");
}

// Kinds are numbered from 1 in table order, so "icon" at index 2 gives 3. The result is compared
// with the ui_sheet kinds and written to the file, so reordering the table changes what a column
// is.
int32_t CellKind(const std::string& word)
{
    static const char* const kKinds[] = {"text", "progress", "icon", "bonus", "level"};
    for (int32_t i = 0; i < 5; ++i)
        if (word == kKinds[i]) return i + 1;
    throw std::runtime_error("a column's cells are text, progress, icon, bonus or level, not '" + word + "'");
}

// The mask is given unshifted. With shift 8 and mask 0xFF, a value of 5 clears bits 8 to 15 and
// puts 0x500 there; the neighbouring bits stay, and a value too large cannot spill into them.
void SetTextField(uint32_t& word, uint32_t value, uint32_t shift, uint32_t mask)
{
    word = (word & ~(mask << shift)) | (value & mask) << shift;
}

// The reference points into a vector, so it holds only until the next page or column is added; use
// it at once.
PageSheetColumnSource& LastColumn(PageSheetSource& s, const std::string& key)
{
    if (s.pages.empty() || s.pages.back().columns.empty()) throw std::runtime_error(key + " before the first 'column'");
    return s.pages.back().columns.back();
}

// A text cell's settings shared by the heading and the template ("heading-" and "cell-" lines).
bool ReadTextCellLine(const std::vector<std::string>& w, const std::string& key, sCellRecord& r)
{
    // The key comes without its "heading-" or "cell-" prefix, while w still has the whole word, so
    // a wrong word count is reported with the keyword as the source spells it.
    if (key == "font")
        NeedWords(w, 1), SetTextField(r.textWord, Number(w[1], 255, "font"), sCellRecord::kFontShift, 0xFFu);
    else if (key == "align")
        NeedWords(w, 1), SetTextField(r.textWord, AlignmentOf(w[1]), sCellRecord::kAlignShift, 3u);
    else if (key == "upper-case")
        NeedWords(w, 0), r.textWord |= sCellRecord::kUpperCase;
    else if (key == "no-shadow")
        NeedWords(w, 0), r.textWord &= ~sCellRecord::kShadow;
    else if (key == "shadow")
    {
        // Two offsets come first, then four colour bytes from index 3. The line also turns the
        // shadow on, so it undoes an earlier no-shadow.
        NeedWords(w, 6);
        r.textWord |= sCellRecord::kShadow;
        r.shadowX = RealNumber(w[1]);
        r.shadowY = RealNumber(w[2]);
        Colour(w, 3, r.shadowColour);
    }
    else if (key == "text-colour")
        NeedWords(w, 4), Colour(w, 1, r.textColour);
    else if (key == "format")
        NeedWords(w, 1), r.formatKind = static_cast<int32_t>(Number(w[1], 255, "format kind"));
    else
        return false;
    return true;
}

// Settings shared with headings are tried first, then those of the template alone. Flags only add
// bits; a second flags line takes none away. The kind word means something different for each
// kind, so no-outline and bonus-align test the column's kind as well as the key, and on another
// kind they fall through to the error.
void ReadCellLine(const std::vector<std::string>& w, const std::string& key, PageSheetColumnSource& c)
{
    sCellRecord& r = c.cell;
    if (ReadTextCellLine(w, key, r)) return;
    if (key == "bind")
    {
        NeedWords(w, 1);
        const size_t slash = w[1].find('/');
        if (slash == std::string::npos) throw std::runtime_error("cell-bind takes container/field");
        r.container = static_cast<int32_t>(Number(w[1].substr(0, slash), 45, "container"));
        r.field = static_cast<int32_t>(Number(w[1].substr(slash + 1), 1178, "field"));
    }
    else if (key == "flags")
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i] == "selectable")
                r.word |= sCellRecord::kSelectable;
            else if (w[i] == "graded")
                r.word |= sCellRecord::kGraded;
            else if (w[i] == "alternate")
                r.word |= sCellRecord::kAlternateRow;
            else if (w[i] == "take-marked")
                r.word |= sCellRecord::kTakeMarkedColour;
            else if (w[i] == "colour-from-callback")
                r.word |= sCellRecord::kColourFromCallback;
            else
                throw std::runtime_error("unknown cell flag '" + w[i] + "'");
    else if (key == "height")
        NeedWords(w, 1), r.height = RealNumber(w[1]);
    else if (key == "no-outline" && c.column.kind == ui_sheet::kCellProgress)
        NeedWords(w, 0), r.kindWord &= ~1u;
    else if (key == "bonus-align" && c.column.kind == ui_sheet::kCellFreqBonus)
        NeedWords(w, 1), r.kindWord = AlignmentOf(w[1]);
    else
        throw std::runtime_error("'cell-" + key + "' is no setting of a " + w[0].substr(5) + " column");
}

void ReadColumnLine(const std::vector<std::string>& w, PageSheetSource& s)
{
    if (s.pages.empty()) throw std::runtime_error("a column before the first 'page'");
    PageSheetPageSource& page = s.pages.back();
    if (w.size() < 4) throw std::runtime_error("expected 'column <name> <kind> <width> [gap G] [activate N]'");
    PageSheetColumnSource c;
    c.name = w[1];
    // Names need to be unique within one page only, where the marked column is looked up by name;
    // another page may use the same name again.
    for (const PageSheetColumnSource& other : page.columns)
        if (other.name == c.name) throw std::runtime_error("column " + c.name + " is named twice");
    c.column.kind = CellKind(w[2]);
    c.column.width = static_cast<uint16_t>(Number(w[3], 0xFFFF, "column width"));
    // The column is not in the list yet, so the list's size is its index: the first column gets 0.
    c.column.number = static_cast<uint8_t>(page.columns.size());
    c.column.position = c.column.number;
    // Options come in pairs of word and value, in either order. An activation goes above bit 0,
    // which marks it as set: 3 becomes 7, 127 becomes 255 and still fits the byte, and 0 becomes
    // 1.
    for (size_t i = 4; i < w.size(); i += 2)
    {
        if (i + 1 >= w.size()) throw std::runtime_error(w[i] + " needs a value");
        if (w[i] == "gap")
            c.column.gap = static_cast<uint8_t>(Number(w[i + 1], 255, "gap"));
        else if (w[i] == "activate")
            c.column.bits = static_cast<uint8_t>(1u | Number(w[i + 1], 127, "activation") << 1);
        else
            throw std::runtime_error("column takes 'gap G' and 'activate N', not '" + w[i] + "'");
    }
    // These are starting values, set before any heading or cell line of the column is read, so
    // that those lines can override them.
    c.header.width = c.column.width;
    c.header.height = 21.0f;
    c.header.textWord |= sCellRecord::kShadow;
    c.header.textColour[0] = 255, c.header.textColour[1] = c.header.textColour[2] = c.header.textColour[3] = 32;
    for (size_t i = 0; i < 4; ++i)
        c.header.shadowColour[i] = i == 0 ? 255 : 230;
    c.cell.width = c.column.width;
    // The row height is copied now, so a row-height line must stand before the columns it should
    // reach; a later one leaves this cell as it is.
    c.cell.height = static_cast<float>(s.sheet.rowHeight);
    c.cell.word |= static_cast<uint32_t>(c.column.kind) << sCellRecord::kKindShift;
    // Other kinds start without this bit, though a cell-shadow line can still set it.
    if (c.column.kind == ui_sheet::kCellText) c.cell.textWord |= sCellRecord::kShadow;
    page.columns.push_back(c);
}
// Every column of a page must lie inside the sheet's width (the widget counts only those as visible, and its
// scroll bar stands just right of that width): the widths and the gaps between them, as the widget fits them.
// A sheet without a size is left to the widget's own.
void RequireColumnsFit(const PageElementSource& e, const PageSheetPageSource& page)
{
    const int32_t width = e.record.width;
    if (width == 0) return;
    int32_t across = 0;
    for (size_t i = 0; i < page.columns.size(); ++i)
    {
        // A gap belongs to the column on its left, so the last column's gap is not counted. In a
        // sheet 200 wide, columns of 100 and 90 with a gap of 10 end at exactly 200 and fit; a
        // second column of 91 ends at 201 and throws.
        if (i > 0) across += page.columns[i - 1].column.gap;
        across += page.columns[i].column.width;
        if (across > width)
            throw std::runtime_error("sheet " + e.name + ": column " + page.columns[i].name + " ends at " +
                                     std::to_string(across) + ", past the sheet's width " + std::to_string(width) +
                                     " (under its scroll bar)");
    }
}
} // namespace

bool ReadSheetLine(const std::vector<std::string>& w, PageElementSource& e)
{
    if (e.type != ui_page::kTypeSpreadSheet) return false;
    // Made on the first line offered for a spread sheet, even one that is then refused as not its
    // own. Copies of the element share this one tree.
    if (!e.sheet) e.sheet = std::make_shared<PageSheetSource>();
    PageSheetSource& s = *e.sheet;
    const std::string& key = w[0];
    if (key == "sheet-flags")
    {
        // A new sheet-flags line replaces these five flags. The scroll bar bit is left out because
        // it is turned off by a word, not on: once no-scroll-bar has cleared it, a later flags
        // line does not bring it back.
        s.sheet.sheetWord &= ~(sSheetRecord::kMarking | sSheetRecord::kSwapOnAccept | sSheetRecord::kRowMode |
                               sSheetRecord::kPagesByLeftRight | sSheetRecord::kNoRowBars);
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i] == "marking")
                s.sheet.sheetWord |= sSheetRecord::kMarking;
            else if (w[i] == "swap")
                s.sheet.sheetWord |= sSheetRecord::kSwapOnAccept;
            else if (w[i] == "row-mode")
                s.sheet.sheetWord |= sSheetRecord::kRowMode;
            else if (w[i] == "left-right-pages")
                s.sheet.sheetWord |= sSheetRecord::kPagesByLeftRight;
            else if (w[i] == "no-row-bars")
                s.sheet.sheetWord |= sSheetRecord::kNoRowBars;
            else if (w[i] == "no-scroll-bar")
                s.sheet.sheetWord &= ~sSheetRecord::kScrollBar;
            else
                throw std::runtime_error("unknown sheet flag '" + w[i] + "'");
    }
    else if (key == "header-height")
        NeedWords(w, 1), s.sheet.headerHeight = static_cast<int32_t>(Number(w[1], 4096, "header height"));
    else if (key == "row-height")
        NeedWords(w, 1), s.sheet.rowHeight = static_cast<int32_t>(Number(w[1], 4096, "row height"));
    else if (key == "header-colour")
        NeedWords(w, 4), Colour(w, 1, s.sheet.headerColour);
    else if (key == "row-colour")
        NeedWords(w, 4), Colour(w, 1, s.sheet.rowColour);
    else if (key == "page")
        NeedWords(w, 1), s.pages.push_back({w[1], {}, {}});
    else if (key == "marked-column")
    {
        NeedWords(w, 1);
        if (s.pages.empty()) throw std::runtime_error("marked-column before the first 'page'");
        // Kept as a name and checked at packing, since the column itself may come later in the
        // page.
        s.pages.back().markedColumn = w[1];
    }
    else if (key == "column")
        ReadColumnLine(w, s);
    else if (key == "heading")
        NeedWords(w, 1), LastColumn(s, key).headingKey = w[1];
    else if (key.rfind("heading-", 0) == 0)
    {
        // Taking off the 8 characters of "heading-" leaves the shared key, so "heading-font" is
        // read as "font". Settings that only a template has are refused here.
        if (!ReadTextCellLine(w, key.substr(8), LastColumn(s, key).header))
            throw std::runtime_error("'" + key + "' is no setting of a heading");
    }
    else if (key.rfind("cell-", 0) == 0)
        ReadCellLine(w, key.substr(5), LastColumn(s, key));
    else
        return false;
    return true;
}

// The page count is taken from the list of pages, so it agrees with the number of pages
// PackSheetPages writes. A sheet without any lines gets the default record and no pages.
std::vector<uint8_t> PackSheetRecord(const PageElementSource& e)
{
    std::vector<uint8_t> extra(static_cast<size_t>(ui_page::ExtraRecordSize(ui_page::kTypeSpreadSheet)), 0);
    ui_sheet::sSheetRecord sheet = e.sheet ? e.sheet->sheet : ui_sheet::sSheetRecord{};
    sheet.pageCount = e.sheet ? static_cast<int32_t>(e.sheet->pages.size()) : 0;
    ui_sheet::TransferSheetRecord(ui_page::cRecordWriter(extra.data()), sheet);
    return extra;
}

// Page ids come from the same counter as element ids and move it on, so the caller must pass the
// running one. Titles and headings are localised and added to the writer's string pool on the way.
std::vector<uint8_t> PackSheetPages(const PageElementSource& e, PageFileWriter& writer,
                                    const std::function<std::string(const std::string&)>& localise,
                                    uint32_t& nextId)
{
    std::vector<uint8_t> out;
    if (!e.sheet) return out;
    // The buffer grows before the record writer is made, because growing may move the bytes and
    // leave an older pointer dangling.
    const auto append = [&out](size_t size, const auto& write)
    {
        const size_t at = out.size();
        out.resize(at + size, 0);
        write(ui_page::cRecordWriter(out.data() + at));
    };
    // Column ids start at 1 for every sheet and run on across its pages.
    uint32_t columnId = 1;
    for (const PageSheetPageSource& page : e.sheet->pages)
    {
        if (page.columns.size() > 0xFFFF) throw std::runtime_error("more than 65535 columns on a sheet page");
        if (nextId > 0xFFFFFF) throw std::runtime_error("element ids run past 24 bits");
        ui_sheet::sSheetPageRecord header;
        header.columnCount = static_cast<uint16_t>(page.columns.size());
        header.titleId = writer.AddString(localise(page.titleKey));
        header.handle = ui_page::MakeHandle(ui_sheet::kPageType, nextId++);
        // The header precedes its columns in the file, so the marked column's handle is worked out
        // before the columns are numbered. After a first page of three columns this is 4, and
        // marking the second column here gives id 5.
        const uint32_t firstColumn = columnId;
        for (size_t i = 0; i < page.columns.size(); ++i)
            if (page.columns[i].name == page.markedColumn)
                header.markedColumn = ui_page::MakeHandle(ui_sheet::kColumnType, firstColumn + static_cast<uint32_t>(i));
        // A handle still at 0 means that no column had the name.
        if (!page.markedColumn.empty() && header.markedColumn == 0)
            throw std::runtime_error("marked column " + page.markedColumn + " is no column of its page");
        // Checked here rather than while reading, because the sheet's size may be given after its
        // columns.
        RequireColumnsFit(e, page);
        append(ui_sheet::kPageRecordSize,
               [&](const ui_page::cRecordWriter& io) { ui_sheet::TransferSheetPageRecord(io, header); });
        for (const PageSheetColumnSource& c : page.columns)
        {
            // The source is const, so the handle goes into a copy.
            ui_sheet::sColumnRecord column = c.column;
            column.handle = ui_page::MakeHandle(ui_sheet::kColumnType, columnId++);
            append(ui_sheet::kColumnRecordSize,
                   [&](const ui_page::cRecordWriter& io) { ui_sheet::TransferColumnRecord(io, column); });
            ui_sheet::sCellRecord heading = c.header;
            // A heading is a text cell whatever its column shows, hence the text kind and size
            // here, while the template below uses the column's own.
            heading.word |= static_cast<uint32_t>(ui_sheet::kCellText) << sCellRecord::kKindShift;
            // The string id fills the low bits beside the font and flags. A column without a
            // heading key gets id 0, the dummy text.
            heading.textWord = (heading.textWord & ~sCellRecord::kStringIdMask) |
                               (c.headingKey.empty() ? 0u : writer.AddString(localise(c.headingKey)));
            append(ui_sheet::CellRecordSize(ui_sheet::kCellText),
                   [&](const ui_page::cRecordWriter& io) { ui_sheet::TransferCellRecord(io, heading, ui_sheet::kCellText); });
            append(ui_sheet::CellRecordSize(column.kind),
                   [&](const ui_page::cRecordWriter& io) { ui_sheet::TransferCellRecord(io, c.cell, column.kind); });
        }
    }
    return out;
}
} // namespace content
