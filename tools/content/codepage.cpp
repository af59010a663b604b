#include "tools/content/codepage.h"

#include "engine/core/code_pages.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace content
{
namespace
{
[[noreturn]] void Refuse(const char* what, uint32_t value)
{
    char message[96];
    std::snprintf(message, sizeof(message), "%s U+%04X", what, value);
    throw std::runtime_error(message);
}

uint32_t DecodeOne(const std::string& text, size_t& i)
{
    const uint8_t lead = uint8_t(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t cp = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    else
        throw std::runtime_error("malformed UTF-8");
    for (int k = 0; k < extra; ++k)
    {
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80)
            throw std::runtime_error("malformed UTF-8");
        cp = (cp << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw std::runtime_error("malformed UTF-8");
    return cp;
}

uint8_t EncodeOne(uint32_t cp, eCodepage codepage)
{
    if (cp < 0x80) return uint8_t(cp);
    // The game's own tables, so what the compiler writes is what the runtime reads back.
    const code_pages::CodePage& page =
        codepage == eCodepage::Cp1252 ? code_pages::Western() : code_pages::Cyrillic();
    for (int k = 0; k < 128; ++k)
        if (page.high[k] == cp) return uint8_t(0x80 + k);
    Refuse(codepage == eCodepage::Cp1252 ? "code page 1252 has no character" : "code page 1251 has no character",
           cp);
}
} // namespace

bool ParseCodepage(const std::string& text, eCodepage& out)
{
    if (text == "1252")
        out = eCodepage::Cp1252;
    else if (text == "1251")
        out = eCodepage::Cp1251;
    else if (text == "raw")
        out = eCodepage::Raw;
    else
        return false;
    return true;
}

std::string EncodeText(const std::string& utf8, eCodepage codepage)
{
    if (codepage == eCodepage::Raw) return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out.push_back(char(EncodeOne(DecodeOne(utf8, i), codepage)));
    return out;
}
} // namespace content
