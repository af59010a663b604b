/*
 * Reads selection box settings and the links any element may carry, then packs them for the page
 * file. Links are kept as names while reading, because the named element may stand further down
 * the page, so packing needs the handles of the whole page. Packing also fills links and a default
 * size into the common record, which must therefore be written out afterwards.
 */
#include "tools/content/page_writer_cursor.h"

#include "tools/content/page_writer.h"
#include "tools/content/page_writer_widget.h"
#include "tools/content/source_text.h"

#include <stdexcept>

namespace content
{
namespace
{
constexpr int32_t kSelectionBox = 86;
constexpr int32_t kScrollBar = 94;
// The widgets' own sizes (their Reset).
constexpr int32_t kSelectionBoxWidth = 170, kSelectionBoxHeight = 34;
constexpr int32_t kScrollBarWidth = 24, kScrollBarHeight = 200;

// The keyword counts as a word of the line, so four values make five words; callers check this
// before they index into the line.
void Need(const std::vector<std::string>& w, size_t count)
{
    if (w.size() != count + 1) throw std::runtime_error(w[0] + " takes " + std::to_string(count) + " value(s)");
}

void ReadColour(const std::vector<std::string>& w, uint8_t (&out)[4])
{
    Need(w, 4);
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(Number(w[1 + i], 255, "colour byte"));
}

// Font, align and frame clear their own bits before setting them, so a repeated line replaces the
// earlier one and leaves the rest of the word alone. An unknown keyword leaves the record
// untouched.
bool ReadSelectionBoxLine(const std::vector<std::string>& w, ui_page::sSelectionBoxRecord& r)
{
    using W = ui_page::sSelectionBoxWord;
    const std::string& key = w[0];
    if (key == "font")
        Need(w, 1), r.box = (r.box & ~W::kFontMask) | FieldBits(Number(w[1], 255, "font"), W::kFontShift, 8, "font");
    else if (key == "align")
    {
        Need(w, 1);
        // 3 stands for an unknown word and is refused before it can reach the record. The
        // alignment needs no shift because it sits in the lowest bits.
        const uint32_t align = w[1] == "left" ? 0 : w[1] == "centre" ? 1 : w[1] == "right" ? 2 : 3;
        if (align == 3) throw std::runtime_error("align is left, centre or right, not '" + w[1] + "'");
        r.box = (r.box & ~W::kAlignMask) | align;
    }
    else if (key == "frame")
    {
        Need(w, 1);
        const uint32_t frame = w[1] == "framed" ? 0 : w[1] == "arrows-shadow-when-focused" ? 1 : w[1] == "arrows" ? 2 : 3;
        if (frame == 3) throw std::runtime_error("frame is framed, arrows or arrows-shadow-when-focused");
        r.box = (r.box & ~W::kFrameMask) | frame << W::kFrameShift;
    }
    else if (key == "page-selector")
        Need(w, 0), r.box |= W::kPageSelector;
    else if (key == "counter")
        Need(w, 0), r.box |= W::kCounterText;
    else if (key == "no-upper-case")
        Need(w, 0), r.box &= ~W::kUpperCase;
    else if (key == "options")
    {
        Need(w, 1);
        // "3/12" splits at the slash into container 3 and field 12.
        const size_t slash = w[1].find('/');
        if (slash == std::string::npos) throw std::runtime_error("options takes container/field");
        r.optionContainer = static_cast<int32_t>(Number(w[1].substr(0, slash), 45, "container"));
        r.optionField = static_cast<int32_t>(Number(w[1].substr(slash + 1), 1178, "field"));
    }
    else if (key == "text-colour")
        ReadColour(w, r.textColour);
    else if (key == "shadow-colour")
        ReadColour(w, r.shadowColour);
    else
        return false;
    return true;
}

uint32_t HandleOf(const std::map<std::string, uint32_t>& handles, const std::string& name)
{
    const auto found = handles.find(name);
    if (found == handles.end()) throw std::runtime_error(name + " is no element of the page");
    return found->second;
}
} // namespace

int32_t CursorTypeOf(const std::string& word)
{
    if (word == "SelectionBox") return kSelectionBox;
    if (word == "ScrollBar") return kScrollBar;
    return 0;
}

bool ReadCursorElementLine(const std::vector<std::string>& w, PageElementSource& e)
{
    if (w[0] == "linked" || w[0] == "target")
    {
        Need(w, 1);
        (w[0] == "linked" ? e.cursor.linked : e.cursor.target) = w[1];
        return true;
    }
    if (w[0] == "linked-item")
    {
        Need(w, 1);
        // 0 is a real parameter; -1 marks a link without this line.
        e.cursor.linkedItem = static_cast<int32_t>(Number(w[1], 9, "list parameter"));
        return true;
    }
    if (e.type == kSelectionBox) return ReadSelectionBoxLine(w, e.cursor.selectionBox);
    return false;
}

std::vector<uint8_t> PackCursorElement(const PageElementSource& e, const std::map<std::string, uint32_t>& handles,
                                       ui_page::sElementRecord& record)
{
    // A link the source leaves out keeps the value already in the record.
    if (!e.cursor.linked.empty()) record.link.linked = HandleOf(handles, e.cursor.linked);
    if (!e.cursor.target.empty()) record.link.target = HandleOf(handles, e.cursor.target);
    if (e.cursor.linkedItem != -1) record.link.itemParameter = e.cursor.linkedItem;
    if (e.type != kSelectionBox && e.type != kScrollBar) return {};
    // A box or bar whose source gives no size has the widget's own: a zero size would draw it squashed.
    if (record.width == 0 && record.height == 0)
    {
        // Both sizes must be zero to get here, so 160 by 0 stays as written. A selection box
        // without a size becomes 170 by 34.
        record.width = static_cast<uint16_t>(e.type == kSelectionBox ? kSelectionBoxWidth : kScrollBarWidth);
        record.height = static_cast<uint16_t>(e.type == kSelectionBox ? kSelectionBoxHeight : kScrollBarHeight);
    }
    // The widget part comes first because it makes the buffer; the selection box fields are then
    // written into it through a bare pointer, which cannot grow it.
    std::vector<uint8_t> extra = PackWidgetPart(e.type, e.widget);
    if (e.type == kSelectionBox)
        ui_page::TransferSelectionBoxRecord(ui_page::cRecordWriter(extra.data()), e.cursor.selectionBox);
    return extra;
}
} // namespace content
