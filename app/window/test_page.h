// The window program's test page: pictures of the sample content, text in the game's fonts, 2D quads and a
// 3D corner of debug primitives, laid out in the UI's 640x512 units scaled to the current surface. A library,
// so the program, its tests and its benchmark draw the same page.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "ui/runtime/font_system.h"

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
    // The game's start-up fonts (EURO_SM, EURO_BIG, VERDAN12, EURO_MIN) and RUSS_SM as font 5.
    std::unique_ptr<cFont_System> m_fonts;
    std::unique_ptr<Scene> m_scene;
};

} // namespace window_page
