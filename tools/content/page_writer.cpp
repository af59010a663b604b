/*
 * Compiles text descriptions of menu pages into one binary file per page and language.
 * RunPageCommand parses the page sources once into PageSource values, then hands them to
 * BuildPageFile for each language with its texts and the English ones. BuildPageFile assigns
 * element handles first, so parents, typing targets and steps can name elements further down, then
 * packs each element through a PageFileWriter. The writer gathers strings and element entries
 * separately and Finish joins them, so strings must be added before that. Step values stay words
 * until packing, because handles and code page are unknown while parsing.
 */
#include "tools/content/page_writer.h"
#include "tools/content/page_writer_widget.h"
#include "tools/content/page_writer_sheet.h"
#include "tools/content/page_writer_ids.h"

#include "tools/content/messages_writer.h"
#include "tools/content/archive_packer.h"
#include "tools/content/source_text.h"
#include "ui/runtime/ui_hash.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace content
{
using ui_page::sElementRecord;

namespace
{
// AddString compares against this before it appends, so the last id it hands out is 65535 and its
// cast to uint16_t cannot wrap.
constexpr size_t kMaxStrings = 0x10000; // string ids are 16-bit

// The transfer function is a template argument, so one body serves each record type. The writer
// receives a bare pointer, so size must reach past the last byte that Transfer writes.
template <class R, void (*Transfer)(const ui_page::cRecordWriter&, const R&)>
std::vector<uint8_t> Pack(size_t size, const R& record)
{
    std::vector<uint8_t> out(size, 0); // fields the reader skips stay 0
    Transfer(ui_page::cRecordWriter(out.data()), record);
    return out;
}

// Appends the value low byte first whatever the host's byte order: 0x00010203 becomes 03 02 01 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Turns the type word of an 'element' line into a type number, trying the cursor words first, then
// the element type names, then a plain number. The order matters where a word could match more
// than one of them.
int32_t TypeOf(const std::string& word)
{
    if (const int32_t type = CursorTypeOf(word); type != 0) return type;
    if (word == "SpreadSheet") return ui_page::kTypeSpreadSheet; // its own name has a space
    // A name is compared as it stands and then with its spaces turned into dashes, so a type whose
    // name has two words can be written as a single word on the source line. The comma operator
    // does the replacement on the local copy just before the second comparison.
    for (int32_t type = 1; type <= ui_page::kMaxType; ++type)
        if (std::string name = ui_page::GetElementTypeName(type);
            word == name || (std::replace(name.begin(), name.end(), ' ', '-'), word == name))
        {
            // A negative size marks a type that pages cannot hold. Size 0 is valid: such an
            // element has its common record and no extra one.
            if (ui_page::ExtraRecordSize(type) < 0)
                throw std::runtime_error("element type " + word + " has no page record");
            return type;
        }
    // The numeric form has to pass the same record check as the names, otherwise a number could
    // bring in a type that the loop above refuses.
    const uint32_t number = Number(word, ui_page::kMaxType, "element type");
    if (ui_page::ExtraRecordSize(static_cast<int32_t>(number)) < 0)
        throw std::runtime_error("element type " + word + " has no page record");
    return static_cast<int32_t>(number);
}

// Reads a float and insists that the whole word is used up: "1.5" passes, while "1.5x" stops after
// 3 of its 4 characters and is refused.
float Real(const std::string& word)
{
    size_t used = 0;
    float value = 0.0f;
    try
    {
        value = std::stof(word, &used);
    }
    catch (const std::exception&)
    {
        // stof throws on text that is no number and on values out of float's range. Zero
        // characters used makes the test below fail for both, so the caller sees one kind of
        // error.
        used = 0;
    }
    // The empty word needs its own test, since 0 used characters would equal its size of 0.
    if (word.empty() || used != word.size()) throw std::runtime_error("expected a number, not '" + word + "'");
    return value;
}

// One word of the 'flags' line and the bits it sets, or clears when written with "no-" in front.
struct FlagName
{
    const char* name;
    uint32_t bits;
};
// Flag words must be unique, as FlagBits takes the first match, and must not begin with "no-",
// because the 'flags' line strips that prefix and clears the rest. The layer is a number rather
// than a switch, so it has its own key and no entry here.
constexpr FlagName kFlagNames[] = {
    {"align-left", 1u << 0},
    {"align-right", 1u << 1},
    {"align-top", 1u << 2},
    {"align-bottom", 1u << 3},
    {"pointer", sElementRecord::kPointer},
    {"relative-position", sElementRecord::kRelativePosition},
    {"relative-rotation", sElementRecord::kRelativeRotation},
    {"relative-scale", sElementRecord::kRelativeScale},
    {"inherit-colour", sElementRecord::kInheritColour},
    {"clip-to-ancestors", sElementRecord::kClipToAncestors},
    {"type-bit-0", 1u << 16},
    {"type-bit-1", 1u << 17},
    {"type-bit-2", 1u << 18},
    {"type-bit-3", 1u << 19},
    {"focusable", sElementRecord::kFocusable},
    {"focus-when-empty", sElementRecord::kFocusWhenEmpty},
    {"colour-from-data", sElementRecord::kColourFromData},
    {"refresh-when-hidden", sElementRecord::kRefreshWhenHidden},
    {"type-bit", sElementRecord::kTypeBit2},
    {"pass-focus-record", sElementRecord::kPassFocusRecord},
    {"clips-children", sElementRecord::kClipsChildren},
};

// Expects the word without its "no-" prefix. An unknown word throws instead of giving 0, which
// would turn a misspelt flag into a line without effect.
uint32_t FlagBits(const std::string& name)
{
    for (const FlagName& flag : kFlagNames)
        if (name == flag.name) return flag.bits;
    throw std::runtime_error("unknown flag '" + name + "'");
}

// Checks for exactly count values after the key, so extra words are refused as well as missing
// ones, and Need(w, 0) demands that the key stands alone. It has to run before the values are
// indexed, since the readers below do not test the size again.
void Need(const std::vector<std::string>& words, size_t count)
{
    if (words.size() != count + 1)
        throw std::runtime_error(words[0] + " takes " + std::to_string(count) + " value(s)");
}

// Takes four words starting at index from; the caller must have checked that they exist. The
// 'shadow' line, for example, demands 6 values and reads its colour from words 3 to 6.
void ReadColour(const std::vector<std::string>& w, size_t from, uint8_t (&out)[4])
{
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(Number(w[from + i], 255, "colour byte"));
}

// The result fits the two low bits that its callers clear before they put it in. The value 3 is
// not produced.
uint32_t Alignment(const std::string& word)
{
    if (word == "left") return 0;
    if (word == "centre") return 1;
    if (word == "right") return 2;
    throw std::runtime_error("alignment is left, centre or right, not '" + word + "'");
}

// The fields of the Text, Texture and Background elements; false for a key that is none of theirs.
bool ReadPictureOrTextLine(const std::vector<std::string>& w, PageElementSource& e)
{
    const std::string& key = w[0];
    ui_page::sTextRecord& t = e.text;
    // Throughout these chains Need stands to the left of a comma, which guarantees that the word
    // count is checked before w[1] and its followers are read.
    if (e.type == ui_page::kTypeText)
    {
        if (key == "font")
            Need(w, 1), t.font = static_cast<uint8_t>(Number(w[1], 255, "font"));
        else if (key == "align")
            Need(w, 1), t.textFlags = static_cast<uint8_t>((t.textFlags & ~3u) | Alignment(w[1]));
        else if (key == "mode")
        {
            Need(w, 1);
            // The valid modes are 0 to 3, so 8 can stand for a word that matched none of them.
            const uint32_t mode = w[1] == "box" ? 0 : w[1] == "none" ? 1 : w[1] == "ticker" ? 2 : w[1] == "line" ? 3 : 8;
            if (mode == 8) throw std::runtime_error("mode is box, none, ticker or line");
            // Clears the three mode bits 2 to 4 and leaves the alignment below and the switches
            // above alone. With flags 0x21, "line" (3) gives 0x21 | 3 << 2 = 0x2D.
            t.textFlags = static_cast<uint8_t>((t.textFlags & ~(7u << 2)) | mode << 2);
        }
        else if (key == "underline")
            Need(w, 0), t.textFlags |= 0x40;
        else if (key == "no-shadow")
            Need(w, 0), t.textFlags &= static_cast<uint8_t>(~0x20u);
        else if (key == "shadow")
        {
            // Two offsets and four colour bytes. The line also sets the shadow bit 0x20;
            // 'no-shadow' clears just that bit and leaves the offsets and colour in the record.
            Need(w, 6);
            t.textFlags |= 0x20;
            t.shadowX = Real(w[1]);
            t.shadowY = Real(w[2]);
            ReadColour(w, 3, t.shadowColour);
        }
        else if (key == "upper-case")
            Need(w, 0), t.options |= 1u;
        else if (key == "no-highlight")
            Need(w, 0), t.options &= ~2u;
        else if (key == "max-length")
            Need(w, 1), t.maxLength = static_cast<uint16_t>(Number(w[1], 1023, "maximum length"));
        else if (key == "ticker-speed")
            Need(w, 1), t.tickerSpeed = Real(w[1]);
        else if (key == "types-into")
            Need(w, 1), e.typesInto = w[1];
        else if (key == "label")
            Need(w, 1), e.labelKey = w[1];
        else if (key == "label-offset")
            Need(w, 2), t.label.offsetX = Real(w[1]), t.label.offsetY = Real(w[2]);
        else if (key == "label-colour")
            Need(w, 4), ReadColour(w, 1, t.label.colour);
        else if (key == "label-align")
            Need(w, 1), t.label.options = static_cast<uint16_t>((t.label.options & ~3u) | Alignment(w[1]));
        else
            return false;
        return true;
    }
    if (e.type == ui_page::kTypeTexture)
    {
        if (key == "cut")
            Need(w, 4), e.texture.u0 = Real(w[1]), e.texture.v0 = Real(w[2]), e.texture.u1 = Real(w[3]),
                        e.texture.v1 = Real(w[4]);
        else if (key == "texture-flags")
            Need(w, 1), e.texture.options = Number(w[1], 3, "texture flags");
        else
            return false;
        return true;
    }
    if (e.type == ui_page::kTypeBackground)
    {
        if (key == "prefix")
            Need(w, 1), e.prefix = w[1];
        else if (key == "base")
            Need(w, 1), e.baseName = w[1];
        else if (key == "variants")
            Need(w, 1), e.background.variants = static_cast<uint8_t>(Number(w[1], 255, "variant count"));
        else if (key == "background")
        {
            // Each 'background' line starts again from bit 2 alone, so it states the whole set and
            // does not add to an earlier line. The words touch separate bits and may come in any
            // order: "random no-club" ends as (4 | 1) & ~4 = 1, and a bare 'background' as 4.
            e.background.options = 1u << 2;
            for (size_t i = 1; i < w.size(); ++i)
                if (w[i] == "random")
                    e.background.options |= 1u;
                else if (w[i] == "white")
                    e.background.options |= 2u;
                else if (w[i] == "no-club")
                    e.background.options &= static_cast<uint8_t>(~4u);
                else
                    throw std::runtime_error("background takes random, white and no-club");
        }
        else
            return false;
        return true;
    }
    return false;
}

int16_t Signed16(const std::string& word, const char* what)
{
    return static_cast<int16_t>(std::lround(Decimal(word, -32768, 32767, what)));
}

// How many words a field's value takes.
size_t FieldWords(ui_event::eField type)
{
    // These counts have to agree with PackStepField, which reads the words by index: ReadStepLine
    // stores exactly this many for a field, and a vector is read as words 0 to 2. The 16 of
    // kCorners are four colours of four bytes.
    switch (type)
    {
    case ui_event::eField::kVector: return 3;
    case ui_event::eField::kColour: return 4;
    case ui_event::eField::kCorners: return 16;
    default: return 1;
    }
}

// Adds a step to the element's latest event. The field names are resolved here against the step
// kind, but their values are kept as words, because a value may name an element whose handle does
// not exist until BuildPageFile runs.
void ReadStepLine(const std::vector<std::string>& w, PageElementSource& e, int line)
{
    if (e.events.empty()) throw std::runtime_error("a step before the element's first 'event'");
    if (w.size() < 4) throw std::runtime_error("expected 'step <kind> <start> <end> [field values]'");
    PageStepSource step;
    // Kept so that a bad value found later, in PackEvents, is still reported at the line of the
    // step.
    step.line = line;
    step.kind = ui_event::FindStepKind(w[1].c_str());
    // The word is looked up as a name first and tried as a number only if it starts with a digit.
    // The cast to unsigned char is required: isdigit is undefined for a negative char, which a
    // non-ASCII byte can be.
    if (step.kind == nullptr && !w[1].empty() && std::isdigit(static_cast<unsigned char>(w[1][0])))
    {
        const auto number = static_cast<int32_t>(Number(w[1], ui_event::kLastKind, "step kind"));
        step.kind = ui_event::FindStepKind(number);
        if (step.kind == nullptr) throw std::runtime_error("step kind " + w[1] + " has no step class");
    }
    if (step.kind == nullptr) throw std::runtime_error("'" + w[1] + "' is no step kind");
    step.start = Signed16(w[2], "start frame");
    step.end = Signed16(w[3], "end frame");
    // Each round takes one field name and its values. For "step <kind> 0 10 <vector field> 1 2 3"
    // there are 8 words: at is 4, the values are words 5 to 7, and at moves on to 8, which ends
    // the loop.
    for (size_t at = 4; at < w.size();)
    {
        const ui_event::sStepField* field = nullptr;
        for (size_t i = 0; i < step.kind->fieldCount; ++i)
            if (w[at] == step.kind->fields[i].name) field = &step.kind->fields[i];
        if (field == nullptr) throw std::runtime_error("'" + w[at] + "' is no field of a " + step.kind->word + " step");
        const size_t words = FieldWords(field->type);
        // The last value sits at index at + words, so that index must lie inside the line. With
        // one value of the vector missing, 4 + 3 is not below 7 and the line is refused.
        if (at + words >= w.size()) throw std::runtime_error(std::string(field->name) + " needs " + std::to_string(words) + " values");
        // Stores a pointer into the step kind's field table, not a copy, so that table must
        // outlive the parsed page.
        step.values.emplace_back(field, std::vector<std::string>(w.begin() + static_cast<long>(at) + 1,
                                                                 w.begin() + static_cast<long>(at + words) + 1));
        at += words + 1;
    }
    e.events.back().steps.push_back(std::move(step));
}

// The words from the first one on joined by single spaces (names that hold spaces); at least one is needed.
std::string RestOfLine(const std::vector<std::string>& words, size_t first)
{
    if (words.size() <= first) throw std::runtime_error(words[0] + " takes a name");
    std::string joined;
    for (size_t i = first; i < words.size(); ++i)
        joined += (i > first ? " " : "") + words[i];
    return joined;
}

// Applies one field line to the element being read. Each helper returns true once it has taken the
// line, so the first one to know a key wins over those after it and over the common keys below. A
// new type-specific key that shares a common key's name therefore hides the common one for that
// type.
void ReadElementLine(const std::vector<std::string>& w, PageElementSource& e, int line)
{
    if (IsWidgetsType(e.type) && ReadWidgetsLine(w, e)) return;
    if (ReadCursorElementLine(w, e)) return;
    if (ReadPictureOrTextLine(w, e)) return;
    if (ReadWidgetLine(w, e) || ReadButtonLine(w, e)) return;
    if (ReadSheetLine(w, e)) return;
    if (ReadElementIdLine(w, e)) return;
    if (w[0] == "event")
    {
        // Opens an event with no steps yet; the 'step' lines that follow go to it until the next
        // 'event' line.
        Need(w, 1);
        e.events.push_back({Signed16(w[1], "event id"), {}});
        return;
    }
    if (w[0] == "step") return ReadStepLine(w, e, line);
    sElementRecord& r = e.record;
    const std::string& key = w[0];
    if (key == "parent")
        e.parent = RestOfLine(w, 1);
    else if (key == "script")
        // A page function's name may hold spaces ("HOME --> QV0809"): the rest of the line.
        e.script = RestOfLine(w, 1);
    else if (key == "text")
        Need(w, 1), e.textKey = w[1];
    else if (key == "position" || key == "scale" || key == "rotation")
    {
        // The three keys share one reader and differ only in which float triple of the record they
        // fill.
        Need(w, 3);
        float* to = key == "position" ? r.position : key == "scale" ? r.scale : r.rotation;
        for (int i = 0; i < 3; ++i)
            to[i] = Real(w[static_cast<size_t>(i) + 1]);
    }
    else if (key == "size")
        Need(w, 2), r.width = static_cast<uint16_t>(Number(w[1], 0xFFFF, "width")),
                    r.height = static_cast<uint16_t>(Number(w[2], 0xFFFF, "height"));
    else if (key == "colour" || key == "corners")
    {
        // The record holds four colours of four bytes. 'colour' gives one, and the index modulo 4
        // repeats it for each corner: byte 5 comes from w[2]. 'corners' gives all 16, so byte 5
        // comes from w[6].
        const size_t corners = key == "colour" ? 1 : 4;
        Need(w, 4 * corners);
        for (size_t i = 0; i < 16; ++i)
            r.colours[i] = static_cast<uint8_t>(Number(w[1 + i % (4 * corners)], 255, "colour byte"));
    }
    else if (key == "layer")
        Need(w, 1), r.flags = (r.flags & ~sElementRecord::kLayerMask) |
                              FieldBits(Number(w[1], 31, "layer"), sElementRecord::kLayerShift, 5, "layer");
    else if (key == "flags")
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i].rfind("no-", 0) == 0)
                r.flags &= ~FlagBits(w[i].substr(3));
            else
                r.flags |= FlagBits(w[i]);
    else if (key == "bind")
    {
        Need(w, 1);
        const size_t slash = w[1].find('/');
        if (slash == std::string::npos) throw std::runtime_error("bind takes container/field");
        // Packs both numbers into one word: the container in 6 bits from bit 0, the field in 11
        // bits from bit 6. So 3/20 becomes 3 + 20 * 64 = 1283. The limits 45 and 1178 fit those
        // widths (63 and 2047); raising them beyond that needs a new layout.
        r.link.binding = FieldBits(Number(w[1].substr(0, slash), 45, "container"), 0, 6, "container") |
                         FieldBits(Number(w[1].substr(slash + 1), 1178, "field"), 6, 11, "field");
    }
    // A bound element that follows changing data (a match clock) fetches its field every N frames.
    else if (key == "refresh-every")
        Need(w, 1), r.link.refreshPeriod = static_cast<int32_t>(Number(w[1], 0x7FFF, "frames"));
    else if (key == "link")
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i] == "output" && i + 1 < w.size())
                r.link.linkFlags = (r.link.linkFlags & ~0x7Fu) | Number(w[++i], 0x7F, "flow output");
            else if (w[i] == "back")
                r.link.linkFlags |= 1u << 7;
            else
                throw std::runtime_error("link takes 'output N' and 'back'");
    else if (key == "tab")
        Need(w, 1), r.tabOrder = static_cast<int16_t>(Number(w[1], 999, "tab order"));
    else if (key == "group")
        Need(w, 1), r.group = static_cast<int16_t>(Number(w[1], 0x7FFF, "group"));
    // A value-only field (a sum of money, a count of minutes) takes its text from the element's format kind.
    else if (key == "format")
        Need(w, 1), r.formatKind = static_cast<int32_t>(Number(w[1], 255, "format kind"));
    else if (key == "render-state")
    {
        Need(w, 1);
        // Base 0 lets the prefix choose the notation: 0x10, 020 and 16 all give the same value.
        r.renderState = static_cast<uint32_t>(std::stoul(w[1], nullptr, 0));
    }
    else if (key == "question" && e.type == ui_page::kTypeMenu)
        Need(w, 1), e.menu.question = static_cast<int32_t>(Number(w[1], 96, "question"));
    else if (key == "menu-flags" && e.type == ui_page::kTypeMenu)
    {
        // Reset first, so the line states the complete set and a bare 'menu-flags' clears it. Both
        // words together give 2 | 8 = 10.
        e.menu.menuFlags = 0;
        for (size_t i = 1; i < w.size(); ++i)
            if (w[i] == "show-when-yes")
                e.menu.menuFlags |= 1u << 1;
            else if (w[i] == "keep-when-empty")
                e.menu.menuFlags |= 1u << 3;
            else
                throw std::runtime_error("menu-flags takes show-when-yes and keep-when-empty");
    }
    else if (key == "values" && e.type == ui_page::kTypeObject)
        Need(w, 2), e.object.first = static_cast<int32_t>(Number(w[1], 0x7FFFFFFF, "value")),
                    e.object.second = static_cast<int32_t>(Number(w[2], 0x7FFFFFFF, "value"));
    else if (key == "options" && e.type == ui_page::kTypeObject)
        Need(w, 2), e.object.mode = Number(w[1], 3, "mode word"), e.object.option = Number(w[2], 7, "option word");
    else if (key == "light" && e.type == ui_page::kTypeLight)
    {
        Need(w, 4);
        e.light.lightType = static_cast<int32_t>(Number(w[1], 0xFFFF, "light type"));
        e.light.range = Real(w[2]);
        e.light.angle = Real(w[3]);
        e.light.index = static_cast<uint8_t>(Number(w[4], 255, "light index"));
    }
    else
        throw std::runtime_error("'" + key + "' is no field of a " + ui_page::GetElementTypeName(e.type));
}
} // namespace

// Takes up id 0 before anything else can. The first real string then gets id 1, and a later
// AddString of an empty text finds this entry and returns 0.
PageFileWriter::PageFileWriter()
{
    AddString(""); // id 0 means "no string": records never read it
}

// Returns the id of a text, storing it only the first time: "OK", "Cancel", "OK" on a new writer
// give 1, 2, 1. An id is the text's index in m_strings, and the offset table is written in that
// order, so entries must not be moved or removed. Texts are stored byte for byte, so the caller
// encodes them for the code page beforehand.
uint16_t PageFileWriter::AddString(const std::string& text)
{
    // Looked up before the limit is tested, so a full table still serves the texts it already
    // holds.
    if (auto found = m_ids.find(text); found != m_ids.end()) return found->second;
    if (m_strings.size() >= kMaxStrings) throw std::runtime_error("more than 65536 strings in one page");
    const auto id = static_cast<uint16_t>(m_strings.size());
    m_strings.push_back(text);
    m_ids.emplace(text, id);
    return id;
}

// Appends one element as its common record, its extra record and the data after it, back to back
// and with no length in between. A reader can find the next element only from the type and the
// event count, so the record's eventCount must match the events in after, which is not checked
// here.
void PageFileWriter::AddElement(const sElementRecord& record, const std::vector<uint8_t>& extra,
                                const std::vector<uint8_t>& after)
{
    // The top byte of a handle is the element's type, so the handle has to be set before this
    // call. The size test then catches an extra record built for another type.
    const int32_t type = static_cast<int32_t>(record.handle >> 24);
    if (ui_page::ExtraRecordSize(type) != static_cast<int32_t>(extra.size()))
        throw std::runtime_error(std::string("the extra record of a ") + ui_page::GetElementTypeName(type) +
                                 " is " + std::to_string(ui_page::ExtraRecordSize(type)) + " bytes, not " +
                                 std::to_string(extra.size()));
    if (m_count == std::numeric_limits<uint32_t>::max()) throw std::runtime_error("too many elements");
    std::vector<uint8_t> common(ui_page::kRecordSize, 0);
    ui_page::TransferElementRecord(ui_page::cRecordWriter(common.data()), record);
    m_entries.insert(m_entries.end(), common.begin(), common.end());
    m_entries.insert(m_entries.end(), extra.begin(), extra.end());
    m_entries.insert(m_entries.end(), after.begin(), after.end());
    ++m_count;
}

std::vector<uint8_t> PageFileWriter::Finish(ui_page::sPageHeader header) const
{
    // Writes the number of elements added so far, whatever count the header passed in carries.
    return FinishWithCount(header, m_count);
}

// Lays out the file as text block size, offset table size, texts, offsets, page header and
// elements. Both sizes count bytes: the strings "" and "OK" give a text block of 4 bytes and, with
// 4 bytes per offset, a table of 8 holding 0 and 1. The count is a separate argument so that a
// caller can state another number than m_count. The writer itself stays unchanged.
std::vector<uint8_t> PageFileWriter::FinishWithCount(ui_page::sPageHeader header, uint32_t objectCount) const
{
    std::vector<uint8_t> texts, offsets;
    for (const std::string& text : m_strings)
    {
        // Tests the size the block would reach with this text and its zero byte, before the offset
        // is cast to 32 bits.
        if (texts.size() > std::numeric_limits<uint32_t>::max() - text.size() - 1)
            throw std::runtime_error("the text block outgrows its 32-bit size");
        // Must be taken before the text is appended, as the block's current size is where this
        // text starts.
        PutU32(offsets, static_cast<uint32_t>(texts.size()));
        texts.insert(texts.end(), text.begin(), text.end());
        texts.push_back(0);
    }
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(texts.size()));
    PutU32(out, static_cast<uint32_t>(offsets.size()));
    out.insert(out.end(), texts.begin(), texts.end());
    out.insert(out.end(), offsets.begin(), offsets.end());
    // The header was passed by value, so setting the count does not reach the caller's copy.
    header.objectCount = objectCount;
    const std::vector<uint8_t> head =
        Pack<ui_page::sPageHeader, ui_page::TransferPageHeader>(ui_page::kHeaderSize, header);
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), m_entries.begin(), m_entries.end());
    return out;
}

// The byte count here, as in the packers below, must equal ExtraRecordSize for the element type;
// AddElement throws when they differ.
std::vector<uint8_t> PackMenuRecord(const ui_page::sMenuRecord& menu)
{
    return Pack<ui_page::sMenuRecord, ui_page::TransferMenuRecord>(8, menu);
}

std::vector<uint8_t> PackObjectRecord(const ui_page::sObjectRecord& object)
{
    return Pack<ui_page::sObjectRecord, ui_page::TransferObjectRecord>(20, object);
}

std::vector<uint8_t> PackLightRecord(const ui_page::sLightRecord& light)
{
    return Pack<ui_page::sLightRecord, ui_page::TransferLightRecord>(16, light);
}

// Writes the record as it stands. The string ids and the linked handle must already be filled in,
// which BuildPageFile does on a copy of the parsed record.
std::vector<uint8_t> PackTextRecord(const ui_page::sTextRecord& text)
{
    return Pack<ui_page::sTextRecord, ui_page::TransferTextRecord>(60, text);
}

std::vector<uint8_t> PackTextureRecord(const ui_page::sTextureRecord& texture)
{
    return Pack<ui_page::sTextureRecord, ui_page::TransferTextureRecord>(20, texture);
}

// As with texts, the prefix and base name must have been turned into string ids before this is
// called.
std::vector<uint8_t> PackBackgroundRecord(const ui_page::sBackgroundRecord& background)
{
    return Pack<ui_page::sBackgroundRecord, ui_page::TransferBackgroundRecord>(8, background);
}

// Reads a page source line by line: 'element' opens a new element, and other lines fill in the
// latest one. The type is fixed on the opening line because it decides which keys the following
// lines may use. The page takes its name from the file name without folder or extension, and the
// output file is named after it.
PageSource ParsePageText(const std::string& text, const std::string& sourceName)
{
    PageSource page;
    page.name = std::filesystem::path(sourceName).stem().string();
    ForEachSourceLine(text, sourceName,
                      [&page](const std::vector<std::string>& words, int lineNumber)
                      {
                          if (words[0] == "element")
                          {
                              if (words.size() < 3) throw std::runtime_error("expected 'element <type> <name>'");
                              PageElementSource element;
                              element.line = lineNumber;
                              element.type = TypeOf(words[1]);
                              // A name may hold spaces ("CONVERSATION (THEIR TEXT)"): the rest of the line.
                              element.name = RestOfLine(words, 2);
                              // Names are the keys of the handle map through which parents, typing
                              // targets and step values are resolved, so two elements of one name
                              // could not be told apart.
                              for (const PageElementSource& other : page.elements)
                                  if (other.name == element.name)
                                      throw std::runtime_error(element.name + " is named twice");
                              // These defaults are in place before the field lines are read, so a
                              // source mentions them only to switch one off, as in "flags
                              // no-clip-to-ancestors".
                              element.record.flags = sElementRecord::kRelativePosition |
                                                     sElementRecord::kRelativeRotation |
                                                     sElementRecord::kRelativeScale |
                                                     sElementRecord::kClipToAncestors;
                              page.elements.push_back(element);
                          }
                          else if (page.elements.empty())
                              throw std::runtime_error("a field before the first 'element'");
                          else
                              ReadElementLine(words, page.elements.back(), lineNumber);
                      });
    return page;
}

// Reads "KEY = text" lines into a map, skipping blank lines and those starting with '#'. It counts
// lines itself, skipped ones included, so that faults carry the right number.
std::map<std::string, std::string> ParsePageTexts(const std::string& text, const std::string& sourceName)
{
    std::map<std::string, std::string> texts;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // The first separator splits the line, so the text may contain another: "A = b = c" gives
        // key A with the text "b = c".
        const size_t equals = trimmed.find(" = ");
        if (equals == std::string::npos) throw Fault(sourceName, lineNumber, "expected 'KEY = text'");
        const std::string key = Trim(trimmed.substr(0, equals));
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!texts.emplace(key, Trim(trimmed.substr(equals + 3))).second)
            throw Fault(sourceName, lineNumber, key + " is given twice");
    }
    return texts;
}

// Lists the keys found in English but not in the language, in the map's sorted order. A key that
// only the language has is not listed.
std::vector<std::string> TextsTakingEnglish(const std::map<std::string, std::string>& texts,
                                            const std::map<std::string, std::string>& englishTexts)
{
    std::vector<std::string> keys;
    for (const auto& [key, text] : englishTexts)
        if (texts.find(key) == texts.end()) keys.push_back(key);
    return keys;
}

namespace
{
// The language's text of the key (the English one where it has none), in the code page.
std::string Localised(const PageSource& page, const PageElementSource& e, const std::string& key,
                      const std::map<std::string, std::string>& texts,
                      const std::map<std::string, std::string>& englishTexts, eCodepage codepage)
{
    auto own = texts.find(key);
    auto english = englishTexts.find(key);
    // English must hold the key even when the language has its own text, so a key missing there
    // fails whichever language is being built. The fault names the element's line, not a line of
    // the text file.
    if (english == englishTexts.end()) throw Fault(page.name, e.line, "no English text " + key);
    return EncodeText(own != texts.end() ? own->second : english->second, codepage);
}

// One field's words into the step's record.
void PackStepField(const ui_event::sStepField& field, const std::vector<std::string>& words, uint8_t* record,
                   const std::map<std::string, uint32_t>& handles, PageFileWriter& writer, eCodepage codepage)
{
    // The writer works on the step's record alone, without its header, so field offsets count from
    // the record's first byte.
    const ui_page::cRecordWriter out(record);
    const size_t at = field.offset;
    switch (field.type)
    {
    case ui_event::eField::kVector:
        for (size_t i = 0; i < 3; ++i)
            out.F32(at + 4 * i, Real(words[i]));
        break;
    case ui_event::eField::kFloat: out.F32(at, Real(words[0])); break;
    case ui_event::eField::kByte: out.U8(at, static_cast<uint8_t>(Number(words[0], 255, field.name))); break;
    case ui_event::eField::kShort: out.I16(at, Signed16(words[0], field.name)); break;
    case ui_event::eField::kWord16: out.U16(at, static_cast<uint16_t>(Number(words[0], 0xFFFF, field.name))); break;
    case ui_event::eField::kBits:
    {
        // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full word. A
        // 3-bit field gives the mask 7, which is also the largest value accepted.
        const uint32_t mask = field.bits >= 32 ? 0xFFFFFFFFu : (1u << field.bits) - 1;
        const uint32_t value = Number(words[0], mask, field.name);
        // Bits within one byte touch that byte alone: the record may end right after it.
        if (field.shift + field.bits <= 8)
        {
            // Reads the byte back first, because other fields may already have put their bits in
            // it. Writing 5 into a 3-bit field at shift 2 over 0x03 keeps the low bits: 0x03 | 5
            // << 2 = 0x17.
            uint8_t byte = 0;
            ui_page::cRecordReader(record).U8(at, byte);
            out.U8(at, static_cast<uint8_t>((byte & ~(mask << field.shift)) | value << field.shift));
            break;
        }
        // A field reaching past bit 7 is changed through the whole 32-bit word at its offset, so
        // the record must have four bytes there.
        uint32_t word = 0;
        ui_page::cRecordReader(record).U32(at, word);
        out.U32(at, (word & ~(mask << field.shift)) | value << field.shift);
        break;
    }
    case ui_event::eField::kColour:
    case ui_event::eField::kCorners:
        for (size_t i = 0; i < words.size(); ++i)
            out.U8(at + i, static_cast<uint8_t>(Number(words[i], 255, field.name)));
        break;
    case ui_event::eField::kElement:
    {
        // An empty word names no element and leaves the bytes as they are, 0 in a new record.
        if (words[0].empty()) break;
        auto target = handles.find(words[0]);
        if (target == handles.end()) throw std::runtime_error(words[0] + " is no element of the page");
        out.U32(at, target->second);
        break;
    }
    case ui_event::eField::kString:
        // An empty word adds no string and leaves the id untouched. Other texts are encoded first,
        // so they share ids with equal strings elsewhere on the page.
        if (!words[0].empty()) out.U16(at, writer.AddString(EncodeText(words[0], codepage)));
        break;
    }
}

// The element's events in their stored form: each event word, then each step's header and record.
std::vector<uint8_t> PackEvents(const PageSource& page, const PageElementSource& e,
                                const std::map<std::string, uint32_t>& handles, PageFileWriter& writer,
                                eCodepage codepage)
{
    std::vector<uint8_t> out;
    for (const PageEventSource& event : e.events)
    {
        // The count goes into the upper half of the event word; the limit keeps it within a signed
        // 16-bit number.
        if (event.steps.size() > 32767) throw Fault(page.name, e.line, "an event of more than 32767 steps");
        // The id is cast to uint16_t first so that a negative one does not spread its sign into
        // the count: id -1 with 2 steps gives 0x0002FFFF.
        PutU32(out, static_cast<uint16_t>(event.id) | static_cast<uint32_t>(event.steps.size()) << 16);
        for (const PageStepSource& step : event.steps)
        {
            // Starts as zeros, which is what bytes outside the kind's fields and fields left empty
            // keep.
            std::vector<uint8_t> bytes(ui_event::kStepHeaderSize +
                                       static_cast<size_t>(ui_event::StepRecordSize(step.kind->kind)), 0);
            const ui_page::cRecordWriter header(bytes.data());
            header.I16(0, step.start);
            header.I16(2, step.end);
            // The kind starts at bit 4 and the four bits below it stay 0, so kind 5 is stored as
            // 0x50.
            header.U32(4, static_cast<uint32_t>(step.kind->kind) << 4);
            uint8_t* record = bytes.data() + ui_event::kStepHeaderSize;
            try
            {
                // The defaults of the kind's whole field table go in first, and the step's own
                // values are written over them afterwards. Swapping the two loops would undo what
                // the source says.
                for (size_t i = 0; i < step.kind->fieldCount; ++i)
                {
                    const ui_event::sStepField& field = step.kind->fields[i];
                    std::vector<std::string> defaults = Words(field.defaults);
                    // Gives PackStepField a words[0] to look at when the table lists no default.
                    // Element and string fields skip the empty word, but Real refuses it, so float
                    // and vector fields need a default in the table.
                    if (defaults.empty()) defaults.emplace_back();
                    PackStepField(field, defaults, record, handles, writer, codepage);
                }
                for (const auto& [field, words] : step.values)
                    PackStepField(*field, words, record, handles, writer, codepage);
            }
            catch (const std::runtime_error& fault)
            {
                // The packing helpers know nothing of the source, so the step's line is added to
                // their message here.
                throw Fault(page.name, step.line, fault.what());
            }
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}
} // namespace

// Builds one page in one language. nextId is taken by reference and handed on to the handle
// assignment and to the sheet pages, so the caller must pass the same variable from page to page.
std::vector<uint8_t> BuildPageFile(const PageSource& page, uint32_t& nextId,
                                   const std::map<std::string, std::string>& texts,
                                   const std::map<std::string, std::string>& englishTexts, eCodepage codepage)
{
    // Done for the whole page before any element is packed, so references may point forwards as
    // well as back.
    const std::map<std::string, uint32_t> handles = AssignElementHandles(page, nextId);
    PageFileWriter writer;
    for (const PageElementSource& e : page.elements)
    {
        // Works on a copy: the same PageSource is built again for the next language and must keep
        // no ids from this one.
        sElementRecord record = e.record;
        record.handle = handles.at(e.name);
        if (!e.parent.empty())
        {
            auto parent = handles.find(e.parent);
            if (parent == handles.end())
                throw Fault(page.name, e.line, "parent " + e.parent + " is no element of the page");
            record.parent = parent->second;
        }
        record.nameId = writer.AddString(EncodeText(e.name, codepage));
        // Hashed from the same encoded bytes that are stored as the name; encoding only one of
        // them would make the two disagree for names outside ASCII.
        record.nameHash = HashName(EncodeText(e.name, codepage).c_str());
        if (!e.script.empty()) record.scriptId = writer.AddString(e.script);
        // Adds the text whatever the element's type. For a Text element the AddString below gets
        // the same text again and returns the id made here, so nothing is stored twice.
        if (!e.textKey.empty()) writer.AddString(Localised(page, e, e.textKey, texts, englishTexts, codepage));
        std::vector<uint8_t> extra;
        if (e.type == ui_page::kTypeText)
        {
            ui_page::sTextRecord text = e.text;
            // The text's own id, so an element shows the text its key names even where two keys share it.
            if (!e.textKey.empty()) text.stringId = writer.AddString(Localised(page, e, e.textKey, texts, englishTexts, codepage));
            if (!e.labelKey.empty())
                text.label.stringId = writer.AddString(Localised(page, e, e.labelKey, texts, englishTexts, codepage));
            if (!e.typesInto.empty())
            {
                auto target = handles.find(e.typesInto);
                // The end test has to come first, since the second half reads through the
                // iterator. The top byte of the handle tells the target's type without a search
                // for its source element.
                if (target == handles.end() || static_cast<int32_t>(target->second >> 24) != ui_page::kTypeText)
                    throw Fault(page.name, e.line, e.typesInto + " is no Text element of the page");
                text.linked = target->second;
            }
            extra = PackTextRecord(text);
        }
        if (e.type == ui_page::kTypeTexture) extra = PackTextureRecord(e.texture);
        if (e.type == ui_page::kTypeBackground)
        {
            ui_page::sBackgroundRecord background = e.background;
            if (!e.prefix.empty()) background.prefixId = writer.AddString(e.prefix);
            if (!e.baseName.empty()) background.baseNameId = writer.AddString(e.baseName);
            // Checked here and not while parsing, because the 'background' and 'variants' lines
            // may come in either order.
            if ((background.options & 1u) && background.variants == 0)
                throw Fault(page.name, e.line, "a random background needs at least one variant");
            extra = PackBackgroundRecord(background);
        }
        // PackButton works with text keys; the callback localises a key, adds the text to this
        // page's strings and returns its id.
        if (e.type == ui_page::kTypeButton)
            extra = PackButton(e, [&](const std::string& key) {
                return writer.AddString(Localised(page, e, key, texts, englishTexts, codepage));
            });
        if (e.type == ui_page::kTypeMenu) extra = PackMenuRecord(e.menu);
        if (e.type == ui_page::kTypeObject) extra = PackObjectRecord(e.object);
        if (e.type == ui_page::kTypeLight) extra = PackLightRecord(e.light);
        std::vector<uint8_t> after; // what the type reads before the events
        // Fills both extra and after. Localising and adding are separate callbacks here, so a text
        // can be fetched without becoming a string of the page.
        if (IsWidgetsType(e.type))
            PackWidgetsRecord(
                page.name, e, handles,
                [&](const std::string& key) { return Localised(page, e, key, texts, englishTexts, codepage); },
                [&](const std::string& text) { return writer.AddString(text); }, extra, after);
        try
        {
            // Tried for each element; an empty result means that whatever the branches above
            // packed stays in place. It has to run before AddElement, which is what turns record
            // into bytes.
            if (std::vector<uint8_t> cursor = PackCursorElement(e, handles, record); !cursor.empty()) extra = cursor;
        }
        catch (const std::runtime_error& fault)
        {
            throw Fault(page.name, e.line, fault.what());
        }
        // The sheet's pages go into after and so come ahead of the events. They draw on nextId
        // once the page's own elements have their handles.
        if (e.type == ui_page::kTypeSpreadSheet)
        {
            extra = PackSheetRecord(e);
            try
            {
                after = PackSheetPages(
                    e, writer, [&](const std::string& key) { return Localised(page, e, key, texts, englishTexts, codepage); },
                    nextId);
            }
            catch (const std::runtime_error& fault)
            {
                throw Fault(page.name, e.line, fault.what());
            }
        }
        // Catches a type that needs an extra record but that no branch above packed, and reports
        // it at the element's line. Types with an extra size of 0 pass with an empty vector.
        if (extra.empty() && ui_page::ExtraRecordSize(e.type) > 0)
            throw Fault(page.name, e.line, std::string("the compiler does not yet write a ") +
                                               ui_page::GetElementTypeName(e.type));
        // eventCount is a signed 16-bit field, so a larger number would not survive the cast
        // below.
        if (e.events.size() > 32767) throw Fault(page.name, e.line, "more than 32767 events");
        record.eventCount = static_cast<int16_t>(e.events.size());
        const std::vector<uint8_t> events = PackEvents(page, e, handles, writer, codepage);
        // Events come last in an element's entry, behind any widget or sheet data already in
        // after.
        after.insert(after.end(), events.begin(), events.end());
        writer.AddElement(record, extra, after);
    }
    return writer.Finish({});
}

// Returns false, with out untouched, when the file cannot be opened. Binary mode keeps line ends
// as they are in the file. An empty file counts as read and gives an empty string.
bool ReadSourceFile(const std::filesystem::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    out = all.str();
    return true;
}

int RunPageCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("page: expected <set folder> <asset root>");
    namespace fs = std::filesystem;
    const fs::path set = args[0];
    const auto read = ReadSourceFile;
    std::vector<fs::path> sources;
    // Looks at the folder itself, not at subfolders, and compares the extension exactly, so
    // "A.TXT" is passed over. The iterator promises no order, which is why the list is sorted
    // before use.
    for (const fs::directory_entry& entry : fs::directory_iterator(set / "pages"))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end()); // ids follow the file order
    // The page sources and the English texts are read and parsed before the first language is
    // built, so a fault in their syntax stops the run with no page written.
    std::vector<PageSource> pages;
    for (const fs::path& source : sources)
    {
        std::string text;
        if (!read(source, text)) throw std::runtime_error(source.string() + ": cannot be read");
        pages.push_back(ParsePageText(text, source.string()));
    }
    std::string englishText;
    const fs::path englishPath = set / "texts" / "English.txt";
    if (!read(englishPath, englishText)) throw std::runtime_error(englishPath.string() + ": cannot be read");
    const std::map<std::string, std::string> english = ParsePageTexts(englishText, englishPath.string());
    for (const MessageLanguage& language : MessageLanguages())
    {
        const fs::path textPath = set / "texts" / (std::string(language.name) + ".txt");
        std::string text;
        // A language without a text file is built from a copy of the English map. The count below
        // is then 0, so no line is printed for it.
        const std::map<std::string, std::string> texts =
            read(textPath, text) ? ParsePageTexts(text, textPath.string()) : english;
        if (const size_t fromEnglish = TextsTakingEnglish(texts, english).size(); fromEnglish > 0)
            std::printf("tolvane-content: %s: %zu of %zu page texts take the English text\n", language.name,
                        fromEnglish, english.size());
        const fs::path out = fs::path(args[1]) / "ASSETS" / language.name / "MENUS";
        fs::create_directories(out);
        // Starts again at 1 for each language and then runs on through the pages in order, so
        // adding a page or an element moves the ids of those that follow.
        uint32_t nextId = 1;
        for (const PageSource& page : pages)
        {
            std::string upper = page.name;
            // Changes ASCII letters only and does not depend on the locale; other bytes of the
            // name stay as they are. A source "main.txt" becomes "MAIN.MNB".
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            // The page is built completely before the write begins, so a fault in it leaves this
            // file as it was. Files written earlier in the run stay.
            WriteFileAtomically(out / (upper + ".MNB"),
                                BuildPageFile(page, nextId, texts, english, language.codepage));
        }
    }
    return 0;
}
} // namespace content
