// The page checker: looks at the page the flow shows, as the running UI laid it out and the renderer drew it,
// and names what a player would see as a fault: a text that runs out of its element or of the panel behind it,
// two things drawn over each other where neither holds the other, an element partly off the screen, a text too
// faint against what is drawn behind it. The input script's `check-page` runs it on the shown page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cUI_Scene;

namespace page_check
{

// A rectangle in page units (640 x 512, y down).
struct sRect
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// The frame as presented, at the window's size (ARGB words, row by row); empty for no contrast look.
struct sFrame
{
    const std::vector<uint32_t>* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct sFinding
{
    std::string element; // the element's name path on the page
    std::string what;
};

// The contrast ratio of two colours (0xRRGGBB) as the web's guidelines measure it: 1 to 21.
double ContrastRatio(uint32_t rgbA, uint32_t rgbB);

// The findings on the page (its file name picks the designed overlaps that are allowed).
std::vector<sFinding> CheckPage(const cUI_Scene& page, const std::string& pageName, const sFrame& frame);

} // namespace page_check
