// The UI's drawing on the software device at 1280x1024, headless. Budgets: a full-screen background and 500
// small alpha-blended sprites through the draw queue, painted, in 4 ms; the dialog backdrop (the screen captured and
// resampled to 256 x 256) in 5 ms.
#include "UI_Lib_Plus/rect_pc.h"
#include "bench/bench_screen.h"
#include "engine/core/static_init.h"
#include "engine/image/q_image_format.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_static_init.h"
#include "platform/sdl/headless_window_system.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Quarry_lib;

// The renderer on a headless 1280x1024 view, the UI shaders on the 640 x 512 virtual screen.
class UIBenchView
{
public:
    // The order matters: the format and render hooks run before the renderer starts, and the
    // platform is set before Init. Without a surface the object is still built, so callers must
    // check Ready() before drawing.
    UIBenchView()
    {
        static constexpr StaticInitHook kImageHooks[] = {kqImageFormatStaticInit};
        RunStaticInitialisers(kImageHooks);
        for (const StaticInitHook& hook : kqRenderStaticInitHooks)
            hook.build();
        qRender::SetPlatform({&m_windows, nullptr});
        qRender::Init();
        m_surface = CreateBenchScreen(m_windows);
        if (m_surface != nullptr) qRender::SurfaceSelect(m_surface);
        SetUIShaderScreens(640.0f, 512.0f, true);
    }
    // The draw queue is shared and outlives this object, so it is emptied while the renderer is
    // still up. The platform is reset last, because the renderer was given a pointer to m_windows,
    // which is destroyed right after this body.
    ~UIBenchView()
    {
        GetUIDrawQueue().Clear();
        qRender::Deinit();
        qRender::SetPlatform({});
    }
    bool Ready() const { return m_surface != nullptr; }

private:
    platform::HeadlessWindowSystem m_windows;
    qrSurfaceInternal* m_surface = nullptr;
};

// A square texture of 4 x 4 texel checks. The parity of the two cell numbers picks the colour:
// texel (5, 2) is in cell (1, 0), an odd sum, and gets a; (5, 6) is in cell (1, 1) and gets b.
// Rows are written side texels apart, with no padding.
qrTextureRef Checks(int side, uint32_t a, uint32_t b)
{
    qrTextureRef texture = qrTextureResourcePC::Create(side, side, 1, qImageFormat::ARGB_8888);
    auto* texels = reinterpret_cast<uint32_t*>(texture->GetPixels());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texels[y * side + x] = ((x / 4 + y / 4) % 2) != 0 ? a : b;
    return texture;
}

// The view is declared first so that it is destroyed last, after the textures and sprites made
// while its renderer was running.
void BM_UIBackgroundAndSprites(benchmark::State& state)
{
    UIBenchView view;
    if (!view.Ready())
    {
        state.SkipWithError("no headless surface");
        return;
    }
    const qrTextureRef page = Checks(256, 0xFF204060u, 0xFF305070u);
    const qrTextureRef icon = Checks(16, 0xC0F0C040u, 0x60FFFFFFu);
    cUI_QuadBatch batch;
    cUI_Sprite background;
    cUI_Quad quad;
    quad.flags = cUI_Quad::kAnchored;
    quad.width = 640.0f;
    quad.height = 512.0f;
    quad.texture = page;
    batch.Add(quad);
    batch.Flush(background);
    std::vector<std::unique_ptr<cUI_Sprite>> sprites;
    for (int i = 0; i < 500; ++i)
    {
        auto sprite = std::make_unique<cUI_Sprite>();
        // The background's quad is used again: its flags carry over, and only size, texture and
        // alpha change.
        quad.width = quad.height = 16.0f;
        quad.texture = icon;
        quad.colours[0].a = quad.colours[1].a = quad.colours[2].a = quad.colours[3].a = 200;
        batch.Reset();
        batch.Add(quad);
        batch.Flush(*sprite);
        // The offsets stay within 0 to 619 and 0 to 489, which leaves room for a 16-unit icon on
        // the 640 x 512 screen. Sprite 20 lands at (120, 80). As 37 and 620 share no factor, no
        // two of the 500 sprites have the same x.
        sprite->matrix(3, 0) = static_cast<float>((i * 37) % 620);
        sprite->matrix(3, 1) = static_cast<float>((i * 53) % 490);
        sprites.push_back(std::move(sprite));
    }
    g_UIShaderCurrent.SetDefaultState();
    for (auto _ : state)
    {
        background.Queue();
        for (auto& sprite : sprites)
            sprite->Queue();
        GetUIDrawQueue().Draw();
        // Empties the queue for the next pass, which queues the background and all the sprites
        // afresh.
        GetUIDrawQueue().Clear();
        qRender::BufferSwap(); // the frame painted, as the window shows it
    }
}
BENCHMARK(BM_UIBackgroundAndSprites)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_UIDialogBackdrop(benchmark::State& state)
{
    UIBenchView view;
    if (!view.Ready())
    {
        state.SkipWithError("no headless surface");
        return;
    }
    // Filled once, outside the timing, so the capture reads a known colour.
    qRender::BufferClear(0xFF406080u);
    for (auto _ : state)
    {
        // Inside the loop on purpose: building the tables counts towards the backdrop's time. The
        // size is that of the bench screen.
        BuildResampleTables(1.0f, 1280, 1024);
        // A new empty reference each pass, so no texture from the pass before is handed in.
        qrTextureRef backdrop;
        ResampleToTexture(backdrop);
        benchmark::DoNotOptimize(backdrop.get());
    }
}
BENCHMARK(BM_UIDialogBackdrop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
