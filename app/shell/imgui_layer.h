#pragma once
// The developer windows' toolkit (Dear ImGui) over our own machine edge: it is fed the window layer's events
// and draws its triangles through the renderer into the current surface, in the same frame as the pages, so
// a headless screenshot shows it like the window does. One context for the program.

#include "engine/render/qr_texture_resource.h"

#include <cstdint>

namespace platform
{
struct WindowEvent;
}
struct ImFont;

// The function key that shows the developer menu, beyond the keys platform/sdl/window_system.h names (SDL's
// own code, which the window layer passes on).
enum : int32_t
{
    kShellKeyF12 = 0x40000045,
};

class cImGuiLayer
{
public:
    cImGuiLayer() = default;
    ~cImGuiLayer();
    cImGuiLayer(const cImGuiLayer&) = delete;
    cImGuiLayer& operator=(const cImGuiLayer&) = delete;

    // Makes the context and its font texture; false when the texture cannot be made.
    bool Init();
    void Shutdown();
    bool IsUp() const { return m_up; }

    // Hands an event to ImGui; true when ImGui takes it (the pointer or the keyboard is over one of its
    // windows), so the view should not see it.
    bool Feed(const platform::WindowEvent& event);
    // Starts a frame for a client area of that size, after the time given.
    void NewFrame(int32_t width, int32_t height, float seconds);
    // Ends the frame and draws it into the current surface (nothing without one).
    void Render();

    // Triangles drawn by the last Render, for the tests.
    int32_t LastTriangleCount() const { return m_lastTriangles; }

    // The font of the questions the game asks in its own language (the close and overwrite questions): the
    // letters of both game code pages at that height in pixels, built before the next frame (0: none). Null
    // until built, or when the font file is missing (the default font then draws what it can).
    void SetTextFontPixels(float pixels);
    ImFont* GetTextFont() const { return m_textFont; }
    static constexpr const char* kTextFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

private:
    // The atlas: ImGui's own font, and the text font at that height when it is not 0.
    bool BuildFonts(float textPixels);

    bool m_up = false;
    bool m_inFrame = false;
    int32_t m_lastTriangles = 0;
    Quarry_lib::qrTextureRef m_fontTexture;
    ImFont* m_textFont = nullptr;
    float m_textPixels = 0.0f;
};
