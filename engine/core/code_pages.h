#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The two 8-bit code pages of the game fonts, and the case maps derived from them.
namespace code_pages
{
struct CodePage
{
    int number;
    const char* fileName;
    const uint16_t* high; // Unicode of bytes 0x80..0xFF; 0 where the code page leaves a byte undefined
};

const CodePage& Western();  // 1252
const CodePage& Cyrillic(); // 1251

uint32_t ToUnicode(const CodePage& page, uint8_t byte);
// The code page of a game language (cLocale ids): Cyrillic for Russian, Western for every other.
const CodePage& OfLanguage(int32_t language);
// A NUL-terminated text of the code page in UTF-8, for terminals and logs; a byte the code page leaves
// undefined becomes U+FFFD.
std::string ToUtf8(const CodePage& page, const char* text);
// Simple one-to-one case mapping of the letters these code pages can hold; other characters map to
// themselves.
uint32_t UnicodeUpper(uint32_t ch);
uint32_t UnicodeLower(uint32_t ch);

// 256-byte maps: a byte goes to the byte of its case partner when the code page holds that partner,
// otherwise to itself.
void BuildCaseMaps(const CodePage& page, std::vector<uint8_t>& upper, std::vector<uint8_t>& lower);
} // namespace code_pages
