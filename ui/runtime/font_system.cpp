/*
 * Reads bitmap fonts from the asset store and lays strings out as textured quads in the UI's
 * batch. A font is made ready in two steps: its .MET metrics give glyph rectangles in page pixels,
 * then its .PNG page is decoded and the rectangles are rescaled by the page's size, so the order
 * is fixed. Drawing looks up each byte in the glyph table and places quads from a draw offset that
 * the caller sets beforehand and the text calls clear afterwards. Boxed text records breaks and
 * widths in two tables before it draws. The font table supplies folder and image loader.
 */
#include "ui/runtime/font_system.h"

#include "engine/core/locale.h"
#include "engine/core/q_log.h"
#include "engine/core/wad_system.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_texture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

cUI_QuadBatch& GetUIQuadBatch()
{
    // Built on the first call that needs it and kept until the program ends, so quads added
    // without a root outlast the call.
    static cUI_QuadBatch own; // without a UI root
    return g_UIRoot != nullptr ? g_UIRoot->quadBatch : own;
}

namespace
{

std::string Upper(const char* text)
{
    // The text must not be null, as a string is built from it directly; callers test for that
    // first or pass an empty one.
    std::string out = text;
    // The detour through unsigned char matters for bytes above 127, as toupper is undefined for
    // negative values other than EOF.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsEmpty(const char* text)
{
    return text == nullptr || text[0] == 0;
}

// Reads up to n integers separated by blanks from the line; false unless all n are there and fit 32 bits.
bool ReadIntegers(const std::string& line, int32_t* out, int n)
{
    const char* at = line.c_str();
    for (int i = 0; i < n; ++i)
    {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        // No digits leaves end at the start: "10,20" yields 10 and then fails at the comma. ERANGE
        // catches overflow where long has 32 bits, the two comparisons where it has 64. Values
        // stored before a failure stay in out.
        if (end == at || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
        out[i] = static_cast<int32_t>(value);
        at = end;
    }
    return true;
}

} // namespace

// --- metrics ---------------------------------------------------------------------------------------------------

void cFont_Metrics::Clear()
{
    // Widths go too: an undefined space then counts as nothing when it stands in for another byte.
    for (cFont_Glyph& glyph : glyphs)
        glyph = cFont_Glyph();
    lineHeight = 0.0f;
}

// The first two lines are passed over, the third gives the line height, and each later one a code
// with its left, top, right and bottom. Only lines holding a letter or digit are counted, so blank
// ones do not shift this numbering. The scan is bounded by size alone and needs no terminating
// zero.
int32_t cFont_Metrics::Read(const char* text, size_t size, const char* name)
{
    size_t at = 0;
    int32_t number = 0;
    std::string line;
    while (at < size)
    {
        // A line starts at its first letter or digit: blank lines, indentation and signs go.
        while (at < size && !std::isalnum(static_cast<unsigned char>(text[at])))
            ++at;
        const size_t start = at;
        while (at < size && text[at] != '\r' && text[at] != '\n')
            ++at;
        if (at >= size) break; // a last line without its terminator is not read
        line.assign(text + start, at - start);
        ++number;
        if (number <= 2) continue;
        if (number == 3)
        {
            int32_t height = 0;
            if (!ReadIntegers(line, &height, 1)) return 4;
            lineHeight = static_cast<float>(height);
            continue;
        }
        int32_t v[5] = {};
        if (!ReadIntegers(line, v, 5)) return 4;
        const int32_t code = v[0], left = v[1], top = v[2], right = v[3], bottom = v[4];
        if (code < 0 || code >= kGlyphs)
        {
            Quarry_lib::qLog_Printf("Font %s: line %d names code %d, outside 0..255; ignored\n", name, number,
                                    code);
            continue;
        }
        const auto inRange = [](int32_t p) { return p >= 0 && p <= kMaxPixels; };
        if (!inRange(left) || !inRange(top) || !inRange(right) || !inRange(bottom) || right < left || bottom < top)
        {
            Quarry_lib::qLog_Printf("Font %s: line %d gives code %d no rectangle on the page; ignored\n", name,
                                    number, code);
            continue;
        }
        // A later line for the same code replaces the earlier one. Width and height are taken here
        // in pixels and ScaleToTexture leaves them so, which keeps layout in pixels while the
        // edges become texture coordinates. The line "65 10 20 22 36" makes 'A' 12 wide and 16
        // high.
        glyphs[code] = {static_cast<uint32_t>(code),
                        static_cast<float>(left),
                        static_cast<float>(top),
                        static_cast<float>(right),
                        static_cast<float>(bottom),
                        static_cast<float>(right - left),
                        static_cast<float>(bottom - top)};
    }
    return 0;
}

// Every call divides the edges again, so it may run just once after Read. On a page of 256 by 128,
// left 64 becomes 0.25 and top 64 becomes 0.5.
int32_t cFont_Metrics::ScaleToTexture(float pageWidth, float pageHeight)
{
    if (pageWidth <= 0.0f || pageHeight <= 0.0f) return 4;
    for (cFont_Glyph& glyph : glyphs)
    {
        if ((glyph.code & 0xFF) == 0) continue;
        glyph.left /= pageWidth;
        glyph.right /= pageWidth;
        glyph.top /= pageHeight;
        glyph.bottom /= pageHeight;
    }
    return 0;
}

// --- font ------------------------------------------------------------------------------------------------------

int32_t cFont_Font::Init(cFont_System* owner, const char* fontFolder, const char* fontName, int32_t fontSize)
{
    if (owner == nullptr || IsEmpty(fontFolder) || IsEmpty(fontName) || fontSize == 0) return 4;
    // Stored in capitals because FindByName capitalises the wanted name and then compares exactly.
    name = Upper(fontName);
    folder = Upper(fontFolder);
    size = fontSize;
    system = owner;
    // Done before reading, so that codes the new file leaves out are undefined even if the font
    // held other metrics before.
    metrics.Clear();
    metrics.owner = owner;
    const std::string path = folder + "\\" + name + ".MET";
    // A missing file leaves every glyph undefined, which is no error.
    if (std::unique_ptr<uint8_t[]> bytes{LoadAssetFile(path.c_str(), nullptr, nullptr, 1)})
        metrics.Read(reinterpret_cast<const char*>(bytes.get()), cWadSystem::Get()->GetLastSize(), path.c_str());
    // Stays 0 when there is no metrics file or when reading stopped before its third line.
    lineHeight = metrics.lineHeight;
    return 0;
}

// Needs an earlier Init, which supplies the name and folder for the path: 4 without them, 23 when
// the page is missing or does not decode.
int32_t cFont_Font::Load()
{
    if (name.empty() || folder.empty()) return 4;
    const std::string path = folder + "\\" + name + ".PNG";
    std::unique_ptr<uint8_t[]> bytes{LoadAssetFile(path.c_str(), nullptr, nullptr, 1)};
    if (!bytes) return 23;
    // Asked for straight after the load, as the size is kept by the WAD system and not returned
    // with the bytes.
    const uint32_t byteCount = cWadSystem::Get()->GetLastSize();
    const FontImageLoader loader = system != nullptr && system->loader != nullptr ? system->loader
                                                                                  : FontImageCallback;
    if (loader(bytes.get(), byteCount, path.c_str(), page) == 0 || !page)
    {
        Quarry_lib::qLog_Printf("Font %s: its glyph page does not decode\n", path.c_str());
        return 23;
    }
    pageWidth = static_cast<float>(GetImageWidth(page));
    pageHeight = static_cast<float>(GetImageHeight(page));
    // The divisor is the size of the decoded page, which is known only now.
    metrics.ScaleToTexture(pageWidth, pageHeight);
    return 0;
}

// Lets go of the page as well; with name and folder empty, Load answers 4 until Init has run
// again.
void cFont_Font::Reset()
{
    name.clear();
    folder.clear();
    system = nullptr;
    metrics.Clear();
    metrics.owner = nullptr;
    pageWidth = pageHeight = lineHeight = 0.0f;
    size = 0;
    drawOffsetX = drawOffsetY = 0.0f;
    page.Release();
}

float cFont_Font::MeasureWidth(uint8_t code) const
{
    const cFont_Glyph& glyph = metrics.glyphs[code];
    return (glyph.code & 0xFF) != 0 ? glyph.width : metrics.glyphs[size_t(' ')].width;
}

float cFont_Font::GetTextWidth(const char* text) const
{
    if (text == nullptr) return 0.0f;
    float width = 0.0f;
    for (const char* c = text; *c != 0; ++c)
        width += MeasureWidth(static_cast<uint8_t>(*c));
    return width;
}

// Lays glyphs from left to right and answers how many quads the batch accepted. baselineY is the
// foot of the cells and y grows downwards: with no draw offset, a foot of 40 and a cell height of
// 16, the quads start at y 24.
int32_t cFont_Font::DrawLine(const char* text, float baselineY, const cUI_Colour& colour, int32_t& advance)
{
    advance = 0;
    if (IsEmpty(text)) return 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    const float cell = GetCellHeight();
    float x = 0.0f;
    int32_t quads = 0;
    for (const char* c = text; *c != 0; ++c)
    {
        const auto code = static_cast<uint8_t>(*c);
        const cFont_Glyph& glyph = metrics.glyphs[code];
        // An undefined byte neither draws nor moves the pen, while GetTextWidth counts a space for
        // it, so a measured width can exceed the drawn advance.
        if ((glyph.code & 0xFF) == 0) continue;
        if (code != ' ' && code != '\t')
        {
            cUI_Quad quad;
            quad.x = drawOffsetX + x;
            quad.y = drawOffsetY + baselineY - cell;
            quad.width = glyph.width;
            // The height of 'X' serves every glyph so that all cells share top and foot; a glyph
            // whose own rectangle is taller is squeezed into it.
            quad.height = cell;
            quad.u0 = glyph.left;
            quad.v0 = glyph.top;
            quad.u1 = glyph.right;
            quad.v1 = glyph.bottom;
            quad.texture = page;
            for (cUI_Colour& corner : quad.colours)
                corner = colour;
            quad.flags = 1u | cUI_Quad::kAnchored;
            // The count rises only when the batch accepts a quad, so 0 marks the first of the line
            // and 1 those that follow.
            quad.marker = quads == 0 ? 0 : 1;
            quad.groupKey = m_groupKey;
            // A full batch takes no more: the text is cut there rather than written past it.
            if (batch.Add(quad) >= 0) ++quads;
        }
        // Space and tab come here too and move the pen without a quad. So does a glyph the full
        // batch refused, which is why advance still covers the whole text.
        x += glyph.width;
    }
    advance = static_cast<int32_t>(x);
    return quads;
}

void cFont_Font::DrawUnderline(const char* text, const cUI_Colour& colour)
{
    // Cut to whole pixels; text narrower than one pixel gets no underline.
    const auto w = static_cast<float>(static_cast<int32_t>(GetTextWidth(text)));
    if (w <= 0.0f) return;
    float offset = -lineHeight, thickness = size == 28 ? 1.0f : 2.0f;
    switch (size)
    {
    case 17: offset = -(lineHeight - 1.0f), thickness = 1.0f; break;
    case 22: offset = -(lineHeight - 2.0f), thickness = 1.0f; break;
    case 30: offset = -(lineHeight - 2.0f), thickness = 2.0f; break;
    default: break;
    }
    // The offsets count from the line's top in a space whose y runs upwards; our glyph cells stand on the draw
    // offset and reach up by the line height, so the same distance is taken from the line's foot: under the
    // letters, not across their tops.
    cUI_Quad quad;
    // Half the width is added because this quad is placed by its middle, whereas the kAnchored
    // quads of DrawLine are placed by their left edge.
    quad.x = drawOffsetX + w * 0.5f;
    quad.y = drawOffsetY - (lineHeight + offset);
    quad.width = w;
    quad.height = thickness;
    for (cUI_Colour& corner : quad.colours)
        corner = colour;
    quad.flags = 1u;
    // The key moves on afterwards, so whatever is added next falls into another group.
    quad.groupKey = m_groupKey++;
    GetUIQuadBatch().Add(quad);
}

void cFont_Font::DrawHighlight(const char* text, const cUI_Colour* colour)
{
    const float w = GetTextWidth(text);
    if (w <= 0.0f) return;
    // The box is slightly larger than the text and centred on it. For a width of 100 and a cell of
    // 20, wide is 103 and the quad measures about 103.5 by 21.2, with its middle near x 50 and
    // 10.6 above the draw offset.
    const float wide = 1.03f * w, cell = GetCellHeight();
    cUI_Quad quad;
    quad.x = drawOffsetX + 0.485f * wide;
    quad.y = drawOffsetY - 0.53f * cell;
    quad.width = 1.005f * wide;
    quad.height = 1.06f * cell;
    const cUI_Colour yellow{255, 255, 255, 0};
    for (cUI_Colour& corner : quad.colours)
        corner = colour != nullptr ? *colour : yellow;
    quad.flags = 0;
    quad.groupKey = m_groupKey++;
    GetUIQuadBatch().Add(quad);
}

int32_t cFont_Font::DrawText(int32_t& advance, cUI_Sprite* target, const char* text, cUI_Colour colour,
                             uint32_t flags, const float* shadowOffset, const cUI_Colour* shadowColour,
                             const cUI_Colour* highlight, bool ownBatch)
{
    advance = 0;
    if (IsEmpty(text)) return 0;
    // Keys follow the order of drawing: with a highlight the box gets 0, the text 1 and the
    // underline 2; without one the text gets 0 and the underline 1.
    m_groupKey = 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    // Without a batch of its own the text joins the quads already there, and flushing them is left
    // to the caller.
    if (ownBatch) batch.Reset();
    // The box is added before the text so that the letters come later in the batch. The colour is
    // the method's own copy, so turning it black does not reach the caller.
    if ((flags & kHighlight) != 0 && highlight != nullptr)
    {
        DrawHighlight(text, highlight);
        colour.r = colour.g = colour.b = 0;
    }
    else if ((flags & kBlackText) != 0)
        colour.r = colour.g = colour.b = 0;
    // White overrides the black chosen above, but only with a highlight or black-text flag set and
    // both shadow arguments given. The underline takes the resulting colour too.
    if ((flags & kWhiteText) != 0 && shadowOffset != nullptr && shadowColour != nullptr &&
        (flags & (kHighlight | kBlackText)) != 0)
        colour.r = colour.g = colour.b = 255;
    DrawLine(text, 0.0f, colour, advance);
    ++m_groupKey;
    if ((flags & kUnderline) != 0) DrawUnderline(text, colour);
    // The offsets serve a single call and must be set again for the next. Empty text returned
    // earlier and left them as they were.
    drawOffsetX = drawOffsetY = 0.0f;
    if (!ownBatch || target == nullptr) return 0;
    batch.Flush(*target);
    return 1;
}

int32_t cFont_Font::DrawTextBox(int32_t& width, cUI_Sprite* target, const char* text, int32_t alignment, float x,
                                float y, float boxWidth, float boxHeight, const cUI_Colour& colour,
                                uint32_t /*flags*/, const float* /*shadowOffset*/,
                                const cUI_Colour* /*shadowColour*/, bool ownBatch)
{
    width = 0;
    if (text == nullptr) return 0;
    // Entry k + 1 ends line k + 1 (0: the line runs to the end of the text); entry 0 starts the first.
    int32_t lineEnd[kMaxLines] = {};
    int32_t lineWidth[kMaxLines] = {};
    // Lines are spaced by the font's nominal size, not by the line height from its metrics.
    const auto pitch = static_cast<float>(size);
    m_groupKey = 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    if (ownBatch) batch.Reset();

    const auto length = static_cast<int32_t>(std::strlen(text));
    // The number of the line being filled, counted from 1; it indexes both tables, so entry 0 of
    // lineWidth stays unused.
    int32_t lines = 1;
    float current = 0.0f;
    int32_t lineStart = 0, lastSpace = -1, widthAtSpace = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        if (lines != 1 && static_cast<float>(lines) * pitch > boxHeight)
        {
            --lines;
            break;
        }
        const char c = text[i];
        if (c == '\r' || c == '\n')
        {
            lineEnd[lines] = i;
            if (lines == kMaxLines - 1) break; // the tables are full: the text stops at the last line that fits
            ++lines;
            current = 0.0f;
            // A run of breaks and spaces counts as one break: "a\r\n\r\nb" gives two lines with no
            // empty one between them.
            while (i + 1 < length && (text[i + 1] == '\r' || text[i + 1] == '\n' || text[i + 1] == ' '))
                ++i;
            // Nothing is left after the break, so the line just opened is withdrawn and the one
            // before runs to the end; the copy loop drops the break characters.
            if (i + 1 >= length)
            {
                --lines;
                lineEnd[lines] = 0;
            }
            lineStart = i + 1;
            lastSpace = -1;
            continue;
        }
        // A blank that opens a line is no place to wrap, since the line before it would be empty.
        // The width is noted before the blank is added, so it does not disturb the alignment.
        if ((c == ' ' || c == '\t') && i > lineStart)
        {
            lastSpace = i;
            widthAtSpace = lineWidth[lines];
        }
        const auto w = static_cast<int32_t>(MeasureWidth(static_cast<uint8_t>(c)));
        lineWidth[lines] += w;
        current += static_cast<float>(w);
        if (current < boxWidth) continue;
        if (lastSpace > lineStart)
        {
            // Wrap at the line's last space; the next line starts with the word after it.
            lineEnd[lines] = lastSpace;
            lineWidth[lines] = widthAtSpace;
            i = lastSpace;
        }
        else if (i > lineStart)
        {
            // One word wider than the box: broken before the character that overflows.
            lineEnd[lines] = i;
            lineWidth[lines] -= w;
            // The overflowing character is measured again as the first of the next line: under the
            // same widths "abcdefg" breaks before 'e' and keeps 40. As i lies beyond lineStart, at
            // least one character stays behind and the loop moves forward.
            --i;
        }
        else if (i + 1 < length)
            lineEnd[lines] = i + 1; // a single character wider than the box keeps a line of its own
        else
            break;
        if (lines == kMaxLines - 1) break; // the tables are full: the text stops at the last line that fits
        ++lines;
        current = 0.0f;
        lineStart = i + 1;
        lastSpace = -1;
    }

    char buffer[kLineBuffer];
    for (int32_t k = lines - 1; k >= 0; --k)
    {
        const int32_t from = lineEnd[k];
        const int32_t to = lineEnd[k + 1] != 0 ? lineEnd[k + 1] : length;
        int32_t n = 0;
        // One place is kept for the closing zero, so a line is cut after 255 characters.
        for (int32_t i = from; i < to && n < kLineBuffer - 1; ++i)
        {
            const char c = text[i];
            if (c == '\r' || c == '\n') continue;
            // A wrapped line starts at the blank it was broken on, which is dropped here so that
            // the line begins with its word.
            if (n == 0 && (c == ' ' || c == '\t')) continue;
            buffer[n++] = c;
        }
        buffer[n] = 0;
        const auto lineW = static_cast<float>(lineWidth[k + 1]);
        float lineX = x;
        if (alignment == kAlignCentre)
            lineX = x + boxWidth * 0.5f - lineW * 0.5f;
        else if (alignment == kAlignRight)
            lineX = x + boxWidth - lineW;
        // Whole pixels are used. The caller's x offset is replaced for each line, while its y
        // offset is kept and adds to the line's position.
        drawOffsetX = std::trunc(lineX);
        drawOffsetY = std::trunc(drawOffsetY);
        int32_t advance = 0;
        // Feet are counted down from the top of the box at y - boxHeight: with y 100, a height of
        // 50 and size 22 they fall at 72 and 94.
        DrawLine(buffer, y + static_cast<float>(k + 1) * pitch - boxHeight, colour, advance);
        width = std::max(width, advance);
    }
    drawOffsetX = drawOffsetY = 0.0f;
    if (!ownBatch || target == nullptr) return 0;
    batch.Flush(*target);
    return 1;
}

// --- system ----------------------------------------------------------------------------------------------------

int32_t FontImageCallback(const uint8_t* bytes, uint32_t size, const char* name, Quarry_lib::qrTextureRef& out)
{
    return LoadTextureFromMemory(bytes, size, name, out);
}

int32_t cFont_System::Create(FontImageLoader imageLoader, float width, float height, int32_t capacity)
{
    if (capacity < 1 || capacity > 100 || imageLoader == nullptr) return 4;
    if (Init("Font System", capacity) != 0) return 4;
    loader = imageLoader;
    SetScreenSize(width, height);
    // Raised last, so IsCreated answers true only after the checks and the table's set-up have
    // succeeded.
    flags |= 1u;
    return 0;
}

void cFont_System::SetFolder(const char* path)
{
    // Each font copies the folder when it is added, so this must come before AddFont; a later
    // change does not reach fonts already in the table.
    folder = Upper(path != nullptr ? path : "");
}

int32_t cFont_System::AddFont(const char* fontName, int32_t fontSize)
{
    if (IsEmpty(fontName)) return kNotFound;
    // The same name in any case with the same size yields the existing index, so its page is not
    // loaded twice.
    if (const int32_t found = FindByName(fontName, fontSize); found != kNotFound) return found;
    const int32_t index = CreateAt(GetFreeIndex());
    if (index == kNoSlot) return kNotFound;
    // A font that does not initialise keeps its slot, as the table has no way to give it back unused.
    if (Get(index)->Init(this, folder.c_str(), fontName, fontSize) != 0) return kNotFound;
    return index;
}

int32_t cFont_System::FindByName(const char* fontName, int32_t fontSize) const
{
    if (IsEmpty(fontName)) return kNotFound;
    const std::string wanted = Upper(fontName);
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cFont_Font* font = Get(i); font != nullptr && font->size == fontSize && font->name == wanted)
            return i;
    return kNotFound;
}

int32_t cFont_System::LoadFonts()
{
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cFont_Font* font = Get(i); font != nullptr && font->Load() != 0)
        {
            Quarry_lib::qLog_Printf("Font %s: no glyph page\n", font->name.c_str());
            return 23;
        }
    return 0;
}

void cFont_System::SetScreenSize(float width, float height)
{
    screenWidth = width;
    screenHeight = height;
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    // A zero size gives a zero inverse instead of a division by zero.
    inverseWidth = width != 0.0f ? 1.0f / width : 0.0f;
    inverseHeight = height != 0.0f ? 1.0f / height : 0.0f;
}

void cFont_System::Clear()
{
    cCollection<cFont_Font>::Clear();
    folder = ".\\";
    SetScreenSize(640.0f, 512.0f);
    flags &= ~1u;
}

int32_t StartUIFonts(cFont_System& fonts, const cLocale& locale, const char* folder)
{
    if (fonts.Create(FontImageCallback, 640.0f, 512.0f, 25) != 0) return 4;
    fonts.SetFolder(folder);
    // The order of these calls decides the indices by which elements name their fonts. When the
    // language's small font is "VERDAN12" itself, the last call finds font 3 and no fourth is
    // made.
    fonts.AddFont(locale.GetMediumFontName(), 22);
    fonts.AddFont(locale.GetLargeFontName(), 30);
    fonts.AddFont("VERDAN12", 12);
    fonts.AddFont(locale.GetSmallFontName(), 12);
    return fonts.LoadFonts();
}
