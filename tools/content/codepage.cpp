/*
 * Converts UTF-8 text to single-byte text in code page 1252 or 1251, one character at a time.
 * Strict encoding throws on a character the page lacks, while folded encoding puts plain letters
 * or a question mark in its place. Raw text skips all of this and is returned as given, without
 * even a UTF-8 check.
 */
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

// Moves i past the character it reads, and needs i to be inside the text on entry. The bytes C3 A9
// give 3 << 6 | 0x29 = 0xE9.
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
    // The minimum refuses forms longer than needed, such as C0 AF for 0x2F. Surrogates and values
    // above 0x10FFFF are not characters either.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw std::runtime_error("malformed UTF-8");
    return cp;
}

// The byte of a character in the code page; 0 when the page lacks it.
uint8_t FindOne(uint32_t cp, eCodepage codepage)
{
    if (cp < 0x80) return uint8_t(cp);
    // The game's own tables, so what the compiler writes is what the runtime reads back.
    const code_pages::CodePage& page =
        codepage == eCodepage::Cp1252 ? code_pages::Western() : code_pages::Cyrillic();
    for (int k = 0; k < 128; ++k)
        if (page.high[k] == cp) return uint8_t(0x80 + k);
    return 0;
}

uint8_t EncodeOne(uint32_t cp, eCodepage codepage)
{
    // Zero means "not found" except for the character U+0000 itself, so cp is tested as well.
    if (const uint8_t byte = FindOne(cp, codepage); byte != 0 || cp == 0) return byte;
    Refuse(codepage == eCodepage::Cp1252 ? "code page 1252 has no character" : "code page 1251 has no character",
           cp);
}
// The plain letters of the Latin letters of code page 1252 (U+00C0..U+00FF, then the few above).
constexpr const char* kLatin1Folds[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // U+00C0
    "D", "N", "O", "O", "O", "O", "O", nullptr, "O", "U", "U", "U", "U", "Y", "Th", "ss", // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y", // U+00F0
};

// The null result covers the signs U+00D7 and U+00F7, which have no plain letter.
const char* FoldOf(uint32_t cp)
{
    if (cp >= 0xC0 && cp <= 0xFF) return kLatin1Folds[cp - 0xC0];
    switch (cp)
    {
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x160: return "S";
    case 0x161: return "s";
    case 0x17D: return "Z";
    case 0x17E: return "z";
    case 0x178: return "Y";
    case 0x192: return "f";
    default: return nullptr;
    }
}
} // namespace

// Leaves out unchanged when the name is unknown.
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
    // Raw must return here, because the table lookup treats every page other than 1252 as
    // Cyrillic.
    if (codepage == eCodepage::Raw) return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out.push_back(char(EncodeOne(DecodeOne(utf8, i), codepage)));
    return out;
}

std::string EncodeFolded(const std::string& utf8, eCodepage codepage)
{
    if (codepage == eCodepage::Raw) return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
    {
        const uint32_t cp = DecodeOne(utf8, i);
        // The page's own byte comes first, so folding touches only what it lacks: U+00E9 stays one
        // byte in 1252 but becomes "e" in 1251. A fold may add two letters, as U+00C6 does with
        // "AE", so the result can have more characters than the input. Malformed UTF-8 still
        // throws.
        if (const uint8_t byte = FindOne(cp, codepage); byte != 0 || cp == 0)
            out.push_back(char(byte));
        else if (const char* fold = FoldOf(cp))
            out += fold;
        else
            out.push_back('?');
    }
    return out;
}
} // namespace content
