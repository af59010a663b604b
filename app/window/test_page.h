// The window program's test page: pictures of the sample content, text in the game's fonts, 2D quads and a
// 3D corner of debug primitives, laid out in the UI's 640x512 units scaled to the current surface. A library,
// so the program, its tests and its benchmark draw the same page.
#pragma once

#include "engine/render/qr_texture_resource.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Quarry_lib
{
class qObject;
class qAnimNode;
class qSceneMesh;
} // namespace Quarry_lib

namespace window_page
{

// One glyph page and its metrics, read as the game reads its fonts.
struct PageFont
{
    struct Glyph
    {
        bool defined = false;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // on the page
        float width = 0;                      // pixels
    };
    Quarry_lib::qrTextureRef page;
    std::array<Glyph, 256> glyphs{};
    float cellHeight = 0; // of 'X'
};

class TestPage
{
public:
    TestPage();
    ~TestPage();
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    // The sample scene: its roots as read, its meshes, the animation tree that drives the ball, and one
    // animation node per light placing it where the scene has it.
    struct Scene;

    // Reads the pictures, fonts and the sample scene under the current path root (ASSETS\ART, ASSETS\FONTS,
    // ASSETS\SCENES\PITCH.QSC); false, with the missing file in error, when any is missing or unreadable.
    bool Load(std::string& error);
    // Queues and draws the page on the current surface; the frame time moves what moves, so the same time
    // gives the same picture. Flushes the quad batch before returning.
    void Draw(float frameTime) const;

private:
    Quarry_lib::qrTextureRef m_background;
    std::vector<Quarry_lib::qrTextureRef> m_badges; // png, tga, bmp, jpg, dds
    Quarry_lib::qrTextureRef m_checker;
    Quarry_lib::qrTextureRef m_ball;
    std::vector<PageFont> m_fonts; // EURO_SM, EURO_BIG, VERDAN12, EURO_MIN, RUSS_SM
    std::unique_ptr<Scene> m_scene;
};

// Reads a font's NAME.MET and NAME.PNG under ASSETS\FONTS; false when either cannot be read.
bool LoadPageFont(const char* name, PageFont& out);
// Queues one quad per defined glyph of the bytes, the cell's top-left at (x, y) in 640x512 units, the
// cell height in the same units; undefined bytes are skipped. Returns the advance in those units.
float QueueText(const PageFont& font, const std::string& text, float x, float y, float height, uint32_t colour);

} // namespace window_page
