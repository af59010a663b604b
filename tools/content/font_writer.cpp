/*
 * Turns outline fonts into fixed-width glyph pages and text tables of cell rectangles. The command
 * parses its whole source first, then builds one font at a time and writes its page and metrics
 * side by side. Building a font runs in strict order: render every glyph into its own coverage
 * buffer, place the cells in rows, size the page from where the last row ended, then copy the
 * coverage and list the rectangles. The cell list links these passes, so the rectangles in the
 * metrics are the ones painted on the page.
 */
#include "tools/content/font_writer.h"

#include "engine/image/q_image.h"
#include "engine/core/code_pages.h"
#include "tools/content/archive_packer.h"
#include "tools/content/image_writers.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{

constexpr int32_t kPageWidth = 512;
constexpr int32_t kPad = 1; // transparent pixels around every cell, so linear filtering never bleeds

// FreeType objects released on every path out.
struct Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library because FT_Done_FreeType also destroys the faces it still
    // owns, which would leave this handle dangling. The null tests cover a throw between the two
    // set-up calls.
    ~Face()
    {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

struct Cell
{
    // The byte in the font's code page, not the Unicode value; the metrics list this number.
    int32_t code = 0;
    int32_t advance = 0; // the cell's width
    std::vector<uint8_t> coverage; // advance x cellHeight
    int32_t x = 0, y = 0;          // on the page
};

// The form strings' win, loss and draw marks (bytes 188, 189 and 190) are the fonts' own glyphs in place of
// the code pages' fractions and Cyrillic letters there, which no text uses: a filled, an empty and a half
// circle, the same in every language.
uint32_t GlyphOfByte(const code_pages::CodePage& page, int32_t code)
{
    switch (code)
    {
    case 188: return 0x25CF;
    case 189: return 0x25CB;
    case 190: return 0x25D0;
    default: return code_pages::ToUnicode(page, static_cast<uint8_t>(code));
    }
}
} // namespace

// Checks every line and stops at the first bad one, so a caller gets either the complete list or
// an exception.
std::vector<FontSpec> ParseFontSource(const std::string& text, const std::string& sourceName)
{
    std::vector<FontSpec> out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // With CRLF line ends a blank line still holds a '\r', which the blank test below would
        // take for text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        FontSpec spec;
        std::string rest;
        const auto fail = [&](const std::string& why)
        { throw std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + why); };
        // The extra read into rest must fail: if it succeeds there is a fifth field, and the line
        // is refused.
        if (!(fields >> spec.name >> spec.file >> spec.size >> spec.codePage) || (fields >> rest))
            fail("expected NAME FILE SIZE CODEPAGE");
        // The name becomes the stem of both output files, so this character set also keeps path
        // separators out of it.
        if (spec.name.empty() || spec.name.size() > 8 ||
            !std::all_of(spec.name.begin(), spec.name.end(),
                         [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }))
            fail("a font name is 1 to 8 of A-Z, 0-9 and _");
        // The two dots are refused anywhere in the name, even inside a plain file name. front()
        // needs no empty check because the extraction above yields at least one character.
        if (spec.file.find("..") != std::string::npos || spec.file.front() == '/')
            fail("the font file must lie in the font folder");
        if (spec.size < 4 || spec.size > 128) fail("size must be 4 to 128 pixels");
        if (spec.codePage != 1252 && spec.codePage != 1251) fail("code page must be 1252 or 1251");
        out.push_back(spec);
    }
    return out;
}

BuiltFont BuildFont(const FontSpec& spec, const std::string& fontFolder)
{
    const std::string path = (std::filesystem::path(fontFolder) / spec.file).string();
    Face ft;
    if (FT_Init_FreeType(&ft.library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0)
        throw std::runtime_error(path + ": cannot be read as a font");
    // A width of 0 tells FreeType to use the height for both directions.
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(spec.size)) != 0)
        throw std::runtime_error(path + ": cannot be sized to " + std::to_string(spec.size));

    // Every cell spans the line: ascender at the top, descender at the bottom, so glyphs drawn at one cell
    // height sit on a common baseline.
    const int32_t ascender = static_cast<int32_t>((ft.face->size->metrics.ascender + 63) >> 6);
    // FreeType gives these metrics in 1/64 pixel, so adding 63 before the shift rounds up: 14.25
    // pixels is 912, and 975 >> 6 is 15. The descender is negative below the baseline, hence the
    // sign change.
    const int32_t descender = static_cast<int32_t>((-ft.face->size->metrics.descender + 63) >> 6);
    const int32_t cellHeight = ascender + descender;
    // Line spacing comes from the font's own height metric and may differ from cellHeight; it goes
    // only into the metrics header.
    const int32_t lineHeight = static_cast<int32_t>((ft.face->size->metrics.height + 63) >> 6);

    const code_pages::CodePage& page = spec.codePage == 1251 ? code_pages::Cyrillic() : code_pages::Western();
    std::vector<Cell> cells;
    // Bytes below 32 never get a cell. ASCII bytes are their own Unicode values, and the upper
    // half goes through GlyphOfByte.
    for (int32_t code = 32; code < 256; ++code)
    {
        const uint32_t unicode = code < 0x80 ? static_cast<uint32_t>(code) : GlyphOfByte(page, code);
        if (unicode == 0 || code == 0x7F) continue;
        const FT_UInt index = FT_Get_Char_Index(ft.face, unicode);
        if (index == 0 && unicode != 0xA0) continue; // the font lacks it: the byte stays undefined
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER) != 0) continue;
        // The slot belongs to the face and is overwritten by the next FT_Load_Glyph, so the bitmap
        // has to be copied into the cell within this pass.
        const FT_GlyphSlot slot = ft.face->glyph;
        Cell cell;
        cell.code = code;
        // Rounded to the nearest pixel: 7.5 pixels is 480, and 512 >> 6 is 8. The minimum of 1
        // keeps a glyph without advance from making an empty cell.
        cell.advance = std::max<int32_t>(1, static_cast<int32_t>((slot->advance.x + 32) >> 6));
        cell.coverage.assign(static_cast<size_t>(cell.advance * cellHeight), 0);
        const FT_Bitmap& bitmap = slot->bitmap;
        for (uint32_t row = 0; row < bitmap.rows; ++row)
            for (uint32_t column = 0; column < bitmap.width; ++column)
            {
                const int32_t x = slot->bitmap_left + static_cast<int32_t>(column);
                // bitmap_top counts upward from the baseline, which lies ascender rows below the
                // cell's top. With ascender 15 and bitmap_top 11 the first bitmap row lands on y =
                // 4.
                const int32_t y = ascender - slot->bitmap_top + static_cast<int32_t>(row);
                // Parts of a glyph that overhang its advance or the line height are cut off, so
                // they can't write outside the cell's buffer.
                if (x < 0 || x >= cell.advance || y < 0 || y >= cellHeight) continue;
                const uint8_t value = bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + column];
                uint8_t& out = cell.coverage[static_cast<size_t>(y * cell.advance + x)];
                out = std::max(out, value);
            }
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) throw std::runtime_error(path + ": has none of the code page's characters");

    // Rows of cells across a fixed width; the page height is the next power of two.
    int32_t x = kPad, y = kPad;
    for (Cell& cell : cells)
    {
        // Wraps when the cell and its right-hand padding would cross the page edge. Cells 10 wide
        // start at 1, 12, 23 and so on up to 496, which makes 46 in a row.
        if (x + cell.advance + kPad > kPageWidth)
        {
            x = kPad;
            y += cellHeight + kPad;
        }
        cell.x = x;
        cell.y = y;
        x += cell.advance + kPad;
    }
    int32_t pageHeight = 8;
    // y is still the top of the last row. With cells 19 high and five rows, y is 81, so 101 rows
    // are needed and the page becomes 128 high.
    while (pageHeight < y + cellHeight + kPad)
        pageHeight *= 2;

    Quarry_lib::qImage image(kPageWidth, pageHeight, 1, Quarry_lib::qImageFormat::ARGB_8888);
    Quarry_lib::qImageLevelInfo level;
    if (!image.GetLevel(0, level)) throw std::runtime_error(spec.name + ": the glyph page cannot be made");
    auto* pixels = reinterpret_cast<uint32_t*>(level.pixels);
    // Empty pixels are transparent white rather than black, so filtering at a glyph's edge changes
    // only the alpha. The fill and the copy below both step by kPageWidth, which relies on rows
    // without padding.
    std::fill(pixels, pixels + kPageWidth * pageHeight, 0x00FFFFFFu);
    std::ostringstream metrics;
    metrics << "Tolvane font " << spec.name << "\n"
            << spec.file << " " << spec.size << " pixels, code page " << spec.codePage << "\n"
            << lineHeight << "\n";
    for (const Cell& cell : cells)
    {
        for (int32_t row = 0; row < cellHeight; ++row)
            for (int32_t column = 0; column < cell.advance; ++column)
            {
                const uint32_t alpha = cell.coverage[static_cast<size_t>(row * cell.advance + column)];
                pixels[(cell.y + row) * kPageWidth + cell.x + column] = alpha << 24 | 0x00FFFFFFu;
            }
        // Right and bottom are exclusive: a cell 10 wide placed at x = 12 is listed as 12 to 22.
        metrics << cell.code << " " << cell.x << " " << cell.y << " " << cell.x + cell.advance << " "
                << cell.y + cellHeight << "\n";
    }
    return {BuildPngFile(image), metrics.str()};
}

// Wrong arguments throw std::invalid_argument, while file and font failures throw
// std::runtime_error. The option may stand anywhere among the arguments, and its last use wins.
int RunFontCommand(const std::vector<std::string>& args)
{
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--font-dir")
        {
            if (i + 1 >= args.size()) throw std::invalid_argument("font: --font-dir needs a value");
            fontFolder = args[++i];
        }
        else if (args[i].rfind("--", 0) == 0)
            throw std::invalid_argument("font: unknown option " + args[i]);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) throw std::invalid_argument("font: expected a source and an output folder");
    std::ifstream in(positional[0], std::ios::binary);
    if (!in) throw std::runtime_error(positional[0] + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::filesystem::path folder(positional[1]);
    std::filesystem::create_directories(folder);
    // The source is parsed in full before the first font is built, so a bad line leaves no new
    // files. A font that fails later leaves the pairs before it already written.
    for (const FontSpec& spec : ParseFontSource(text.str(), positional[0]))
    {
        const BuiltFont font = BuildFont(spec, fontFolder);
        WriteFileAtomically(folder / (spec.name + ".PNG"), font.page);
        WriteFileAtomically(folder / (spec.name + ".MET"),
                            std::vector<uint8_t>(font.metrics.begin(), font.metrics.end()));
    }
    return 0;
}

} // namespace content
