#include "tools/content/codepage.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace content
{
namespace
{
// Unicode of the bytes 0x80..0x9F in code page 1252 (0 = unassigned); 0xA0..0xFF are Latin-1.
const uint16_t kCp1252High[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

// Unicode of the bytes 0x80..0xFF in code page 1251 (0 = unassigned).
const uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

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
    if (codepage == eCodepage::Cp1252)
    {
        if (cp >= 0xA0 && cp <= 0xFF) return uint8_t(cp);
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp) return uint8_t(0x80 + k);
        Refuse("code page 1252 has no character", cp);
    }
    for (int k = 0; k < 128; ++k)
        if (kCp1251High[k] == cp) return uint8_t(0x80 + k);
    Refuse("code page 1251 has no character", cp);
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
