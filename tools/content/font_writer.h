// The game's bitmap fonts, rasterised at build time with FreeType from outline fonts: per font a glyph page
// (white glyphs with alpha coverage, "NAME.PNG") and its metrics ("NAME.MET"), one glyph per byte of the
// font's 8-bit code page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

struct FontSpec
{
    std::string name;     // "EURO_SM"
    std::string file;     // the outline font, relative to the font folder
    int32_t size = 0;     // pixels per em
    int32_t codePage = 0; // 1252 or 1251
};

struct BuiltFont
{
    std::vector<uint8_t> page; // PNG
    std::string metrics;       // the .MET text
};

// The source: one font a line, "NAME FILE SIZE CODEPAGE"; blank lines and lines starting with '#' are
// skipped. Throws std::runtime_error naming the line for anything else.
std::vector<FontSpec> ParseFontSource(const std::string& text, const std::string& sourceName);

// Throws std::runtime_error when the font file cannot be read or rasterised.
BuiltFont BuildFont(const FontSpec& spec, const std::string& fontFolder);

// tolvane-content font [--font-dir DIR] <source> <output folder>
int RunFontCommand(const std::vector<std::string>& args);

} // namespace content
