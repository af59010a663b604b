// The UI colour (bytes alpha, red, green, blue) and the default colours every drawing reads.
#pragma once

#include <cstdint>

struct cUI_Colour
{
    uint8_t a = 255, r = 255, g = 255, b = 255;

    void Assign(const cUI_Colour& other) { *this = other; }
    // The device's ARGB word.
    uint32_t ToARGB() const { return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | uint32_t{b}; }
    static cUI_Colour FromARGB(uint32_t word)
    {
        return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    }
    // Every channel times the other's channel / 255, truncated.
    static cUI_Colour Modulated(const cUI_Colour& colour, const cUI_Colour& by)
    {
        const auto m = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(uint32_t{x} * y / 255u); };
        return {m(colour.a, by.a), m(colour.r, by.r), m(colour.g, by.g), m(colour.b, by.b)};
    }
    bool operator==(const cUI_Colour&) const = default;
};

// Corner colours of a quad; the order is the caller's (the quad's clockwise order or a mesh's row order).
struct cUI_CornerColours
{
    cUI_Colour c[4];
};

void FillCornerColours(cUI_CornerColours& block, const cUI_Colour& colour);
void FillCornerColoursWhite(cUI_CornerColours& block);

// Written by cUI_System::Reset.
extern cUI_Colour g_UIColourWhite;
extern cUI_Colour g_UIColourLightGrey;
extern cUI_Colour g_UIColourRed;
extern cUI_Colour g_UIColourGreen;
extern cUI_Colour g_UIColourBlue;
extern cUI_Colour g_UIColourBlack;
extern cUI_Colour g_UIColourYellow;
extern cUI_Colour g_UIColourBlack2;
extern cUI_Colour g_UIColourGold;
// The scale text drawing takes by default.
extern float g_UIUnitScale[2];
