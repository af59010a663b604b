/*
 * Reads the type-specific source lines of the tick box, scaler, tab list, box, level, frequency
 * bonus and line graph, and packs them, along with the spinner, into the bytes of the page file.
 * ReadWidgetsLine stores parsed values in the element's PageWidgetsSource, keeping texts and tab
 * targets as plain names. PackWidgetsRecord runs later, when the handles are known: it works on
 * copies of the records, resolves those names through the localiser, the string adder and the
 * handle map, and fills the extra record. Only tab lists also append records to the bytes that
 * follow it.
 */
#include "tools/content/page_writer_widgets.h"

#include "tools/content/page_writer.h"
#include "tools/content/page_writer_widget.h"
#include "tools/content/source_text.h"

#include <cmath>
#include <stdexcept>

namespace content
{
namespace
{
using namespace ui_widgets;

// One byte of the field is kept for the terminating zero.
constexpr size_t kLongestName = kNameBytes - 1;

void Need(const std::vector<std::string>& w, size_t count)
{
    if (w.size() != count + 1)
        throw std::runtime_error(w[0] + " takes " + std::to_string(count) + " value(s)");
}

// The four values are stored in the order they are written. Need runs first, so w[4] exists when
// the loop reaches it.
void Colour(const std::vector<std::string>& w, uint8_t (&out)[4])
{
    Need(w, 4);
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(Number(w[1 + i], 255, "colour byte"));
}

// The limits are those of int32_t, so the cast cannot overflow. lround takes halves away from
// zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t Signed(const std::string& word, const char* what)
{
    return static_cast<int32_t>(std::lround(Decimal(word, -2147483648.0, 2147483647.0, what)));
}

float Real(const std::string& word, const char* what)
{
    return static_cast<float>(Decimal(word, -1e9, 1e9, what));
}

// Returns the position in the list, which callers store or shift into a record. Reordering a list
// at a call therefore changes the packed value.
int32_t Choice(const std::string& word, std::initializer_list<const char*> words, const char* what)
{
    int32_t index = 0;
    for (const char* option : words)
    {
        if (word == option) return index;
        ++index;
    }
    std::string all;
    for (const char* option : words)
        all += std::string(all.empty() ? "" : ", ") + option;
    throw std::runtime_error(std::string(what) + " is one of " + all + ", not '" + word + "'");
}

// The key is passed as the name of the setting, so the error message names the line's own key.
bool On(const std::vector<std::string>& w)
{
    Need(w, 1);
    return Choice(w[1], {"off", "on"}, w[0].c_str()) == 1;
}

// The text label lines of the types that carry one.
bool ReadLabelLine(const std::vector<std::string>& w, PageWidgetsSource& s, ui_page::sLabelRecord& label)
{
    // Serves as the fallback of the scaler, level and frequency bonus readers once their own keys
    // have not matched. label-align replaces only the low two bits of options: 0x12 with "centre"
    // becomes 0x11.
    const std::string& key = w[0];
    if (key == "label")
        Need(w, 1), s.labelKey = w[1];
    else if (key == "label-offset")
        Need(w, 2), label.offsetX = Real(w[1], "label offset"), label.offsetY = Real(w[2], "label offset");
    else if (key == "label-colour")
        Colour(w, label.colour);
    else if (key == "label-align")
        Need(w, 1), label.options = static_cast<uint16_t>(
                        (label.options & ~3u) | Choice(w[1], {"left", "centre", "right"}, "label-align"));
    else
        return false;
    return true;
}

// The caption is kept as a text key; its length can only be checked after localising, in
// PackWidgetsRecord.
bool ReadTickBoxLine(const std::vector<std::string>& w, PageWidgetsSource& s)
{
    sTickBoxRecord& r = s.tickBox;
    const std::string& key = w[0];
    if (key == "caption")
        Need(w, 1), s.captionKey = w[1];
    else if (key == "caption-position")
        Need(w, 1), r.captionPosition = Choice(w[1], {"left", "below", "right", "above"}, "caption-position");
    else if (key == "text-colour")
        Colour(w, r.textColour);
    else if (key == "shadow-colour")
        Colour(w, r.shadowColour);
    else if (key == "font")
        Need(w, 1), r.fontIndex = static_cast<int32_t>(Number(w[1], 255, "font"));
    else
        return false;
    return true;
}

bool ReadScalerLine(const std::vector<std::string>& w, PageWidgetsSource& s)
{
    // style is shared by two keys: "number" replaces the low three bits, and scaler-flags works on
    // bits 3 to 6. Neither disturbs the other, so their lines may come in either order.
    sScalerRecord& r = s.scaler;
    const std::string& key = w[0];
    if (key == "number")
        Need(w, 1),
            r.style = (r.style & ~7u) |
                      static_cast<uint32_t>(Choice(w[1], {"none", "before", "after", "centre"}, "number"));
    else if (key == "maximum")
    {
        Need(w, 1);
        // The value is rounded before it is checked, so 0.6 becomes 1 and passes, while 0.4
        // becomes 0 and is refused.
        r.maximum = Signed(w[1], "maximum");
        // The bar divides by it.
        if (r.maximum < 1) throw std::runtime_error("a scaler's maximum is at least 1, not " + w[1]);
    }
    else if (key == "scaler-flags")
        for (size_t i = 1; i < w.size(); ++i)
        {
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            const bool off = w[i].rfind("no-", 0) == 0;
            // The prefix is cut off before the lookup. "smooth" is index 1, so its bit is 1 << 4,
            // or 0x10; "no-smooth" finds the same bit and clears it.
            const uint32_t bit =
                1u << (3 + Choice(off ? w[i].substr(3) : w[i],
                                  {"level-colours", "smooth", "vertical", "reversed"}, "scaler flag"));
            // Flags the line doesn't name keep their state, so several scaler-flags lines add up.
            r.style = off ? r.style & ~bit : r.style | bit;
        }
    else
        return ReadLabelLine(w, s, r.label);
    return true;
}

bool ReadGraphLine(const std::vector<std::string>& w, PageWidgetsSource& s)
{
    // The graph style is stored from 1, not 0: "line" is 1 and "bars" is 2.
    sLineGraphRecord& r = s.graph;
    const std::string& key = w[0];
    if (key == "graph")
        Need(w, 1), r.style = 1 + Choice(w[1], {"line", "bars"}, "graph");
    else if (key == "graph-options")
    {
        // Each line states the whole set, unlike scaler-flags: "grid shadow" gives 1 | 4 = 5
        // whatever was set before, and the bare key clears every option.
        r.options = 0;
        for (size_t i = 1; i < w.size(); ++i)
            r.options |= 1u << Choice(w[i], {"grid", "auto-maximum", "shadow", "zones"}, "graph option");
    }
    else if (key == "line-width")
        Need(w, 1), r.lineWidth = static_cast<int32_t>(Number(w[1], 64, "line width"));
    else if (key == "grid-lines")
        Need(w, 1), r.gridLines = static_cast<int32_t>(Number(w[1], 512, "grid lines"));
    else if (key == "marker")
        Need(w, 1), r.markerStyle = Choice(w[1], {"none", "square", "filled", "cross", "badge"}, "marker");
    else if (key == "marker-size")
        Need(w, 1), r.markerSize = static_cast<int32_t>(Number(w[1], 64, "marker size"));
    else if (key == "line-colour")
        Colour(w, r.lineColour);
    else
        return false;
    return true;
}

// A name for a fixed 64-byte field, refused when it does not fit with its terminator.
void PutName(char (&out)[kNameBytes], const std::string& text, const std::string& key,
             const std::function<std::runtime_error(const std::string&)>& fault)
{
    // The length is counted in bytes of the localised text, not in characters. A text exactly as
    // long as kLongestName still fits.
    if (text.size() > kLongestName)
        throw fault("the text of " + key + " is " + std::to_string(text.size()) + " bytes, at most " +
                    std::to_string(kLongestName) + " fit");
    // Zeros fill the field to its end, so the text is always terminated and no bytes of an earlier
    // value reach the file.
    for (size_t i = 0; i < kNameBytes; ++i)
        out[i] = i < text.size() ? text[i] : 0;
}

// The type's record over the widget part every widget's record begins with (the frequency bonus has none).
template <class R, void (*Transfer)(const ui_page::cRecordWriter&, R&)>
std::vector<uint8_t> Pack(const PageElementSource& e, R record)
{
    // The buffer has the full size for the type either way. Transfer then adds the type's own
    // fields to it, so the widget part must already be in place. The record is taken by value
    // because Transfer wants a non-const reference.
    std::vector<uint8_t> out = IsWidgetType(e.type)
                                   ? PackWidgetPart(e.type, e.widget)
                                   : std::vector<uint8_t>(static_cast<size_t>(ui_page::ExtraRecordSize(e.type)), 0);
    Transfer(ui_page::cRecordWriter(out.data()), record);
    return out;
}

ui_page::sLabelRecord Label(const PageWidgetsSource& s, ui_page::sLabelRecord label,
                            const PageLocaliser& localise, const PageStringAdder& addString)
{
    // Without a label key nothing is added to the strings and stringId stays as it was in the
    // record.
    if (!s.labelKey.empty()) label.stringId = addString(localise(s.labelKey));
    return label;
}
} // namespace

// This set differs from IsWidgetType: it holds the types packed by PackWidgetsRecord, whether or
// not their record starts with the widget part.
bool IsWidgetsType(int32_t type)
{
    switch (type)
    {
    case kTypeTabList:
    case kTypeScaler:
    case kTypeTickBox:
    case kTypeBox:
    case kTypeLineGraph:
    case kTypeFreqBonus:
    case kTypeSpinner:
    case kTypeLevel:
        return true;
    default:
        return false;
    }
}

bool ReadWidgetsLine(const std::vector<std::string>& w, PageElementSource& e)
{
    PageWidgetsSource& s = e.widgets;
    const std::string& key = w[0];
    switch (e.type)
    {
    case kTypeTickBox:
        return ReadTickBoxLine(w, s);
    case kTypeScaler:
        return ReadScalerLine(w, s);
    case kTypeLineGraph:
        return ReadGraphLine(w, s);
    case kTypeTabList:
        if (key != "page-tab") return false;
        Need(w, 2);
        // Tested before the push, so tab number kMaxTabs is still accepted and the next one
        // throws.
        if (s.tabs.size() >= static_cast<size_t>(kMaxTabs))
            throw std::runtime_error("a tab list holds at most " + std::to_string(kMaxTabs) + " tabs");
        // The element is stored by name and not checked here; PackWidgetsRecord looks it up once
        // the handles exist.
        s.tabs.push_back({w[1], w[2]});
        return true;
    case kTypeBox:
        if (key == "skin")
            Need(w, 1), s.box.skinStyle = static_cast<int32_t>(Number(w[1], 2, "skin"));
        else if (key == "box-value")
            Need(w, 1), s.box.recordValue = Signed(w[1], "box value");
        else
            return false;
        return true;
    case kTypeLevel:
        if (key == "bar")
            s.level.levelFlags = On(w) ? 1u : 0u;
        else
            return ReadLabelLine(w, s, s.level.label);
        return true;
    case kTypeFreqBonus:
        if (key == "bonus-align")
            Need(w, 1), s.bonus.alignment = Choice(w[1], {"left", "start", "right"}, "bonus-align");
        else
            return ReadLabelLine(w, s, s.bonus.label);
        return true;
    // The spinner ends up here too, so every line offered for it is reported as not its own.
    default:
        return false;
    }
}

// handles must already hold each element that a tab names. extra is replaced, while the tab
// records are appended to after, so earlier contents of after are kept.
void PackWidgetsRecord(const std::string& pageName, const PageElementSource& e,
                       const std::map<std::string, uint32_t>& handles, const PageLocaliser& localise,
                       const PageStringAdder& addString, std::vector<uint8_t>& extra,
                       std::vector<uint8_t>& after)
{
    // A fault of a text, a tab or a name comes out at the element's line; the texts' own faults already do.
    const auto fault = [&](const std::string& message) { return Fault(pageName, e.line, message); };
    const PageWidgetsSource& s = e.widgets;
    switch (e.type)
    {
    case kTypeTickBox:
    {
        // The localised caption goes into a copy, as the source element is const. Without a
        // caption key the record's own caption is packed.
        sTickBoxRecord r = s.tickBox;
        if (!s.captionKey.empty()) PutName(r.caption, localise(s.captionKey), s.captionKey, fault);
        extra = Pack<sTickBoxRecord, TransferTickBoxRecord>(e, r);
        return;
    }
    case kTypeScaler:
    {
        sScalerRecord r = s.scaler;
        r.label = Label(s, r.label, localise, addString);
        extra = Pack<sScalerRecord, TransferScalerRecord>(e, r);
        return;
    }
    case kTypeTabList:
    {
        // The count goes into the extra record and the tabs themselves follow it. Both come from
        // s.tabs, so the count matches the number of records appended.
        sTabListRecord r;
        r.tabCount = static_cast<int32_t>(s.tabs.size());
        extra = Pack<sTabListRecord, TransferTabListRecord>(e, r);
        for (const PageTabSource& tab : s.tabs)
        {
            auto shown = handles.find(tab.element);
            // A tab source carries no line of its own, so the fault is reported at the element's
            // line and names the missing element.
            if (shown == handles.end()) throw fault(tab.element + " is no element of the page");
            sTabRecord record;
            PutName(record.name, localise(tab.key), tab.key, fault);
            record.element = ui_page::HandleFromFile(shown->second);
            // Each tab gets a fresh zeroed buffer, so bytes the transfer does not write are zero.
            std::vector<uint8_t> bytes(kTabRecordSize, 0);
            TransferTabRecord(ui_page::cRecordWriter(bytes.data()), record);
            // Tabs are appended in source order; three tabs add 3 * kTabRecordSize bytes.
            after.insert(after.end(), bytes.begin(), bytes.end());
        }
        return;
    }
    case kTypeBox:
        extra = Pack<sBoxRecord, TransferBoxRecord>(e, s.box);
        return;
    case kTypeLevel:
    {
        sLevelRecord r = s.level;
        r.label = Label(s, r.label, localise, addString);
        extra = Pack<sLevelRecord, TransferLevelRecord>(e, r);
        return;
    }
    case kTypeFreqBonus:
    {
        sFreqBonusRecord r = s.bonus;
        r.label = Label(s, r.label, localise, addString);
        extra = Pack<sFreqBonusRecord, TransferFreqBonusRecord>(e, r);
        return;
    }
    case kTypeLineGraph:
        extra = Pack<sLineGraphRecord, TransferLineGraphRecord>(e, s.graph);
        return;
    case kTypeSpinner:
        // No fields are transferred here: the record is zeros at the size for the type.
        extra.assign(static_cast<size_t>(ui_page::ExtraRecordSize(e.type)), 0);
        return;
    // For types outside IsWidgetsType, both outputs are left untouched.
    default:
        return;
    }
}
} // namespace content
