// The UI drawn onto the software device: a headless renderer whose surface is the UI's virtual screen at one
// device pixel per unit (the shaders' screen is the surface's size), and the comparison with golden PNGs in
// tests/ui/golden (TOLVANE_UPDATE_GOLDENS=1 writes them anew; look at them before committing).
#pragma once

#include "engine/render/picture_fixture.h"
#include "engine/render/q_render.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_sprite.h"

#include <functional>

namespace ui_test
{

class UIPicture : public render_test::PictureRenderer
{
public:
    // The UI's drawing state is the process's: a picture starts from a plain current shader (a page's fade
    // leaves it drawing in one constant colour) and leaves nothing queued or set for the next test.
    UIPicture(int width, int height) : PictureRenderer(width, height)
    {
        g_UIShaderCurrent.Reset();
        SetUIShaderScreens(static_cast<float>(width), static_cast<float>(height), true);
        Quarry_lib::qRender::BufferClear(0xFF000000u);
    }
    ~UIPicture()
    {
        GetUIDrawQueue().Clear();
        g_UIShaderCurrent.Reset();
        SetUIShaderScreens(640.0f, 512.0f, true);
    }

    void ExpectGolden(const char* name, int tolerance)
    {
        render_test::ExpectGolden(TOLVANE_UI_GOLDEN_DIR, name, ReadBack(), tolerance);
    }
    uint32_t At(int x, int y) { return Device().GetRenderTargetSurface()->Pixel(x, y); }
};

// A texture of w x h texels, each the colour the function gives.
inline Quarry_lib::qrTextureRef MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& texel)
{
    Quarry_lib::qrTextureRef texture =
        Quarry_lib::qrTextureResourcePC::Create(w, h, 1, Quarry_lib::qImageFormat::ARGB_8888);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetPixels());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[y * w + x] = texel(x, y);
    return texture;
}

// A quad anchored at its top-left corner.
inline cUI_Quad Anchored(float x, float y, float w, float h, const cUI_Colour& colour = {})
{
    cUI_Quad quad;
    quad.x = x;
    quad.y = y;
    quad.width = w;
    quad.height = h;
    quad.flags = cUI_Quad::kAnchored;
    for (cUI_Colour& corner : quad.colours)
        corner = colour;
    return quad;
}

} // namespace ui_test
