// The UI's bitmap fonts: a glyph page (one texture holding up to 256 characters) and a metrics file giving each
// character's rectangle on it. The font system is the table of fonts loaded at start-up; elements name a font
// by its index there, measure strings with it and lay them out as quads in the UI's quad batch.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "game/world/collection.h"
#include "ui/runtime/ui_colour.h"

#include <cstdint>
#include <string>

class cFont_System;
class cLocale;
class cUI_QuadBatch;
class cUI_Sprite;

// The batch text and pictures are laid out in: the UI root's, or one of the module's own without a root.
cUI_QuadBatch& GetUIQuadBatch();

struct cFont_Glyph
{
    uint32_t code = 0; // 0: undefined
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float width = 0.0f, height = 0.0f; // pixels
};

class cFont_Metrics
{
public:
    static constexpr int32_t kGlyphs = 256;
    // A value the metrics may give at most (page pixels).
    static constexpr int32_t kMaxPixels = 65535;

    void Clear();
    // Reads a metrics file held in memory: 0, or 4 when a line does not give its integers (what was read
    // before stays). Lines that name a code outside 0..255 or a turned rectangle are ignored and logged.
    int32_t Read(const char* text, size_t size, const char* name);
    // 4 for a page without size, else 0 with the rectangles of defined glyphs turned into texture coordinates.
    int32_t ScaleToTexture(float pageWidth, float pageHeight);
    float GetGlyphWidth(uint8_t code) const { return glyphs[code].width; }

    cFont_System* owner = nullptr;
    cFont_Glyph glyphs[kGlyphs];
    float lineHeight = 0.0f;
};

class cFont_Font
{
public:
    enum : uint32_t
    {
        kUnderline = 1,
        kHighlight = 2,
        kWhiteText = 4,
        kBlackText = 8,
    };
    enum : int32_t
    {
        kAlignLeft = 0,
        kAlignCentre = 1,
        kAlignRight = 2,
    };
    // The line tables of boxed text.
    static constexpr int32_t kMaxLines = 256;
    static constexpr int32_t kLineBuffer = 256;

    cFont_Font() = default;
    cFont_Font(const cFont_Font&) = delete;
    cFont_Font& operator=(const cFont_Font&) = delete;

    int32_t Init(cFont_System* system, const char* folder, const char* name, int32_t size);
    int32_t Load();
    void Reset();

    float GetTextWidth(const char* text) const;
    // The height of 'X', which every glyph cell and the highlight box take.
    float GetCellHeight() const { return metrics.glyphs[size_t('X')].height; }
    int32_t DrawLine(const char* text, float baselineY, const cUI_Colour& colour, int32_t& advance);
    void DrawUnderline(const char* text, const cUI_Colour& colour);
    void DrawHighlight(const char* text, const cUI_Colour* colour);
    // One line with its decorations; 1 when it flushed into the sprite (own batch), else 0.
    int32_t DrawText(int32_t& advance, cUI_Sprite* target, const char* text, cUI_Colour colour, uint32_t flags,
                     const float* shadowOffset, const cUI_Colour* shadowColour, const cUI_Colour* highlight,
                     bool ownBatch);
    // Lines broken inside a box that spans (x, y - height) to (x + width, y); 1 when it flushed.
    int32_t DrawTextBox(int32_t& width, cUI_Sprite* target, const char* text, int32_t alignment, float x, float y,
                        float boxWidth, float boxHeight, const cUI_Colour& colour, uint32_t flags,
                        const float* shadowOffset, const cUI_Colour* shadowColour, bool ownBatch);

    const std::string& GetName() const { return name; }
    int32_t GetSize() const { return size; }
    float GetLineHeight() const { return lineHeight; }
    const Quarry_lib::qrTextureRef& GetPage() const { return page; }

    std::string name;
    std::string folder;
    cFont_Metrics metrics;
    Quarry_lib::qrTextureRef page;
    cFont_System* system = nullptr;
    float pageWidth = 0.0f, pageHeight = 0.0f;
    float lineHeight = 0.0f;
    int32_t size = 0;
    float drawOffsetX = 0.0f, drawOffsetY = 0.0f;

private:
    // The width a measure counts for the byte: its glyph's, or the space's for an undefined one.
    float MeasureWidth(uint8_t code) const;

    int32_t m_groupKey = 0;
};

// Turns an image file held in memory into a texture: 1 when it decodes.
using FontImageLoader = int32_t (*)(const uint8_t* bytes, uint32_t size, const char* name,
                                    Quarry_lib::qrTextureRef& out);
// The UI image decoder, as the font system's loader.
int32_t FontImageCallback(const uint8_t* bytes, uint32_t size, const char* name, Quarry_lib::qrTextureRef& out);

class cFont_System : public cCollection<cFont_Font>
{
public:
    static constexpr int32_t kNotFound = -999;

    cFont_System() { cFont_System::Clear(); }
    ~cFont_System() override { cFont_System::Clear(); }

    int32_t Create(FontImageLoader loader, float screenWidth, float screenHeight, int32_t capacity);
    void SetFolder(const char* path);
    int32_t AddFont(const char* fontName, int32_t fontSize);
    int32_t FindByName(const char* fontName, int32_t fontSize) const;
    cFont_Font* GetFont(int32_t index) const { return Get(index); }
    // 0, or 23 at the first font whose page does not load (the fonts after it stay unloaded).
    int32_t LoadFonts();
    void SetScreenSize(float width, float height);
    void Clear() override;

    bool IsCreated() const { return (flags & 1u) != 0; }
    const std::string& GetFolder() const { return folder; }

    uint32_t flags = 0;
    std::string folder;
    FontImageLoader loader = nullptr;
    float screenWidth = 640.0f, screenHeight = 512.0f;
    float halfWidth = 320.0f, halfHeight = 256.0f;
    float inverseWidth = 1.0f / 640.0f, inverseHeight = 1.0f / 512.0f;
};

// The shell's font start-up: the table of 25 fonts in the folder, the language's medium (22), large (30),
// "VERDAN12" (12) and small (12) fonts as fonts 1 to 4, and their pages. Answers LoadFonts' result, which
// start-up may ignore.
int32_t StartUIFonts(cFont_System& fonts, const cLocale& locale, const char* folder);
