// Source files are UTF-8; the game's texts are 8-bit code page 1252 (1251 for Russian).
#pragma once

#include <string>

namespace content
{
enum class eCodepage
{
    Raw, // bytes are copied as they are
    Cp1252,
    Cp1251,
};

// Parses "1252", "1251" or "raw"; false for anything else.
bool ParseCodepage(const std::string& text, eCodepage& out);

// Converts UTF-8 text to the code page; throws std::runtime_error on malformed UTF-8 or a character the code
// page lacks. Raw returns the bytes unchanged.
std::string EncodeText(const std::string& utf8, eCodepage codepage);

// As EncodeText, but a Latin letter the code page lacks becomes its plain letters ("é" "e", "ß" "ss", "Œ"
// "OE"), so a name of code page 1252 stays readable in code page 1251; any other character the code page
// lacks becomes '?'. Throws only on malformed UTF-8.
std::string EncodeFolded(const std::string& utf8, eCodepage codepage);
} // namespace content
