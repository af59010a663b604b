/*
 * Turns the source lines of the widget part and of the Button into fields of a PageElementSource,
 * and later packs those fields into record bytes. The two readers return false for a type or key
 * they don't handle and throw std::runtime_error for a known key with bad values. PackWidgetPart
 * allocates the zeroed buffer at the full size for the type, and PackButton then writes its own
 * fields into that same buffer.
 */
#include "tools/content/page_writer_widget.h"

#include "tools/content/source_text.h"

#include <stdexcept>

namespace content
{
namespace
{

// The key itself is words[0], so "grid 4 10" has three words and passes with a count of 2. Callers
// run this before they index the values.
void Need(const std::vector<std::string>& words, size_t count)
{
    if (words.size() != count + 1)
        throw std::runtime_error(words[0] + " takes " + std::to_string(count) + " value(s)");
}

int16_t Count(const std::string& word, const char* what)
{
    return static_cast<int16_t>(Number(word, 0x7FFF, what));
}

// One of the words, by its place in the list.
uint32_t Choice(const std::string& word, std::initializer_list<const char*> words, const char* what)
{
    // The index returned is the number stored in the record, so the order of the words at each
    // call must not change.
    uint32_t index = 0;
    std::string all;
    for (const char* w : words)
    {
        if (word == w) return index;
        all += (index++ == 0 ? "" : ", ") + std::string(w);
    }
    throw std::runtime_error(std::string(what) + " is " + all + ", not '" + word + "'");
}

} // namespace

bool IsWidgetType(int32_t type)
{
    switch (type)
    {
    case 85: case 86: case 87: case 88: case 91: case 92: case 93: case 94: case 95: case 98: case 99: case 102:
        return true;
    default:
        return false;
    }
}

bool ReadWidgetLine(const std::vector<std::string>& w, PageElementSource& e)
{
    if (!IsWidgetType(e.type)) return false;
    ui_page::sWidgetRecord& widget = e.widget;
    const std::string& key = w[0];
    if (key == "grid")
        Need(w, 2), widget.columns = Count(w[1], "columns"), widget.rows = Count(w[2], "rows");
    else if (key == "visible-columns")
        Need(w, 1), widget.visibleColumns = Count(w[1], "visible columns");
    else if (key == "widget-flags")
    {
        Need(w, 1);
        size_t used = 0;
        unsigned long bits = 0;
        try
        {
            // Base 0 lets the prefix pick the base: "0x2" is hexadecimal and "010" is 8. For
            // "0x2g" parsing stops after 3 of 4 characters, which the check below refuses.
            bits = std::stoul(w[1], &used, 0);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        if (used != w[1].size() || bits > 0xFFFFFFFFul) throw std::runtime_error("widget-flags takes a 32-bit number");
        widget.flags = static_cast<uint32_t>(bits);
    }
    else
        return false;
    return true;
}

std::vector<uint8_t> PackWidgetPart(int32_t type, const ui_page::sWidgetRecord& widget)
{
    const int32_t size = ui_page::ExtraRecordSize(type);
    // The size check keeps the transfer below from writing past the end of the buffer.
    if (!IsWidgetType(type) || size < static_cast<int32_t>(ui_page::kWidgetRecordSize))
        throw std::runtime_error("type " + std::to_string(type) + " has no widget record");
    std::vector<uint8_t> out(static_cast<size_t>(size), 0);
    ui_page::TransferWidgetRecord(ui_page::cRecordWriter(out.data()), widget);
    return out;
}

bool ReadButtonLine(const std::vector<std::string>& w, PageElementSource& e)
{
    if (e.type != ui_page::kTypeButton) return false;
    uint32_t& bits = e.button.bits;
    // Replaces one two-bit field and leaves the rest, so value must be at most 3. "anchor centre"
    // is 2 at shift 16, which sets 0x20000.
    const auto field = [&](uint32_t value, int shift) { bits = (bits & ~(3u << shift)) | value << shift; };
    const std::string& key = w[0];
    if (key == "caption")
        Need(w, 1), e.textKey = w[1];
    else if (key == "anchor")
        Need(w, 1), field(Choice(w[1], {"left", "right", "centre"}, "anchor"), 16);
    else if (key == "style")
        Need(w, 1), field(Choice(w[1], {"wide", "popup", "narrow", "icon"}, "style"), 18);
    else if (key == "caption-align")
        Need(w, 1), field(Choice(w[1], {"left", "centre", "right"}, "caption-align"), 20);
    else if (key == "min-width")
        Need(w, 1), e.button.minimumWidth = static_cast<int32_t>(Number(w[1], 640, "minimum width"));
    else
        return false;
    return true;
}

std::vector<uint8_t> PackButton(const PageElementSource& e, const std::function<uint16_t(const std::string&)>& addText)
{
    std::vector<uint8_t> out = PackWidgetPart(ui_page::kTypeButton, e.widget);
    ui_page::sButtonRecord button = e.button;
    // The low 16 bits hold the caption's string id. Clearing them first means a button without a
    // caption gets id 0.
    button.bits &= ~0xFFFFu;
    if (!e.textKey.empty()) button.bits |= addText(e.textKey);
    ui_page::TransferButtonRecord(ui_page::cRecordWriter(out.data()), button);
    return out;
}

} // namespace content
