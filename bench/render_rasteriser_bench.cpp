// The software device's pixel rate: one full-screen quad at 1280 x 1024, textured with bilinear filtering
// and alpha-blended, through the renderer's default draw shader (texture times diffuse). Aim: 1 ms. A frame
// as the interface draws one through the quad batch at twice the page's scale: a background, translucent
// panels and 1500 letters. Aim: the 4 ms of a frame. The clear of a 1280 x 1024 frame: aim 0.3 ms. Each is
// timed on one thread (argument 1) and on every core (argument 0); a timing ends when the device has painted.
#include "bench/bench_screen.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_streams.h"
#include "platform/render/software_device.h"
#include "platform/sdl/headless_window_system.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{

using namespace Quarry_lib;

// Sets up the renderer on a headless window and the software device, then times three kinds of
// frame: one blended quad, a bare clear and a batched interface page. Screen owns the platform
// objects and brings the renderer up and down, so it has to outlive every texture and batch a
// benchmark makes. Textures are filled by formula before the loop. Each iteration issues its draws
// and then calls Paint, which flushes the device so that the painting falls inside the measured
// time.
struct Vertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// A device of 1280 x 1024 painting on the benchmark's threads, made current in the renderer.
struct Screen
{
    // The platform is set before Init, and the window is made last, once the renderer is up.
    explicit Screen(benchmark::State& state, uint32_t pixelShaderMajor = 2)
        : driver(&windows, Config(state, pixelShaderMajor))
    {
        qRender::SetPlatform({&windows, &driver});
        qRender::Init();
        CreateBenchScreen(windows);
    }
    // Undoes the constructor in reverse. The default shader is selected first because
    // FullScreenQuad hands the renderer the address of a local one; the platform is cleared last,
    // as its pointers lead to members about to be destroyed.
    ~Screen()
    {
        qRender::SelectDefaultDrawShader();
        qRender::Deinit();
        qRender::SetPlatform({});
    }
    static platform::render::SoftwareAdapterConfig Config(benchmark::State& state, uint32_t pixelShaderMajor)
    {
        platform::render::SoftwareAdapterConfig config;
        config.pixelShaderMajor = pixelShaderMajor;
        config.renderThreads = static_cast<uint32_t>(state.range(0));
        return config;
    }
    void Paint() { driver.LastDevice()->Flush(); }

    // Declared before driver, which takes its address: members are built in this order and
    // destroyed in the opposite one.
    platform::HeadlessWindowSystem windows;
    platform::render::SoftwareDriver driver;
};

// Both variants draw the same scene and differ only in the pixel shader version the adapter
// reports: 2, or 0 for the fixed-function run.
void FullScreenQuad(benchmark::State& state, uint32_t pixelShaderMajor)
{
    Screen screen(state, pixelShaderMajor);
    qrTextureRef texture = qrTextureResourcePC::Create(256, 256, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level{};
    texture->GetLevel(0, level);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // Alpha varies from texel to texel, so the blend sees many different weights. At x 3,
            // y 5 the texel is 0x0603050F.
            const uint32_t texel = (static_cast<uint32_t>(x ^ y) << 24) | (static_cast<uint32_t>(x) << 16) |
                                   (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>((x * y) & 255);
            // Rows are stepped by the level's pitch, which need not equal width times 4.
            std::memcpy(level.pixels + y * level.pitch + x * 4, &texel, 4);
        }
    qrDefaultDrawShader shader;
    shader.m_alphaBlend = 1;
    shader.m_zEnable = 0;
    shader.m_zWrite = 0;
    qrVertexDesc layout;
    // The offsets 0, 12 and 16 must match the fields of Vertex, as must the stride of 24 given
    // with the stream.
    layout.Reg(0, 0, 2, 0, 0);
    layout.Reg(0, 12, 4, 8, 0);
    layout.Reg(0, 16, 1, 5, 0);
    // The corners run from -1 to 1 and so cover the whole target; v grows downwards while y falls.
    // The vertex alpha 0xC0 scales the texture's own alpha by about 0.75.
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xC0FFFFFF, 0, 0},
                            {1, 1, 0.5f, 0xC0FFFFFF, 1, 0},
                            {-1, -1, 0.5f, 0xC0FFFFFF, 0, 1},
                            {1, -1, 0.5f, 0xC0FFFFFF, 1, 1}};
    const uint16_t indices[6] = {0, 1, 3, 0, 3, 2};
    qRender::SetDrawShader(&shader);
    for (auto _ : state)
    {
        // The layout, streams and texture are set again in each iteration, so their cost is timed
        // with the draw.
        qRender::SetVertexDesc(&layout);
        qRender::SetVertexStream({0, quad, 24, sizeof quad, nullptr});
        qRender::SetIndexStream({indices, 2, sizeof indices, nullptr});
        qRender::SetTexture(0, texture);
        qRender::DrawIndexed(kqrPrimTriangleList, 0, 6);
        screen.Paint();
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 1024);
    // Unbinds the texture while the renderer is still up, before the local reference and the
    // Screen go.
    qRender::SetTexture(0, nullptr);
}

void BM_FullScreenBlendedQuadShader(benchmark::State& state)
{
    FullScreenQuad(state, 2);
}
BENCHMARK(BM_FullScreenBlendedQuadShader)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FullScreenBlendedQuadFixedFunction(benchmark::State& state)
{
    FullScreenQuad(state, 0);
}
BENCHMARK(BM_FullScreenBlendedQuadFixedFunction)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A texture of w x h filled by texel(x, y).
template <class F> qrTextureRef Texture(int w, int h, F texel)
{
    qrTextureRef texture = qrTextureResourcePC::Create(w, h, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level{};
    texture->GetLevel(0, level);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t value = texel(x, y);
            std::memcpy(level.pixels + y * level.pitch + x * 4, &value, 4);
        }
    return texture;
}

void BM_Clear(benchmark::State& state)
{
    Screen screen(state);
    for (auto _ : state)
    {
        qRender::BufferClear(0xFF202020);
        screen.Paint();
    }
}
BENCHMARK(BM_Clear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_InterfaceFrame(benchmark::State& state)
{
    Screen screen(state);

    // An opaque picture over the page, a translucent panel and a sheet of 16 x 16 letters of 8 x 16 texels.
    qrTextureRef background = Texture(512, 512,
                                      [](int x, int y)
                                      {
                                          // At 511 the divisions give 170 and 255, so red and
                                          // green each stay within their byte.
                                          return 0xFF000000u | (static_cast<uint32_t>(x / 3) << 16) |
                                                 (static_cast<uint32_t>(y / 2) << 8) |
                                                 static_cast<uint32_t>((x + y) & 255);
                                      });
    qrTextureRef panel =
        Texture(128, 64,
                [](int x, int y)
                {
                    const bool edge = x < 2 || y < 2 || x > 125 || y > 61;
                    // x + y is at most 190 and touches only the low byte, so the panel's blue
                    // varies while red and green stay fixed. The frame, two texels wide, is opaque
                    // and the inside has alpha 0xA0.
                    return (edge ? 0xFF000000u : 0xA0000000u) | 0x203060u | static_cast<uint32_t>(x + y);
                });
    qrTextureRef letters = Texture(128, 256,
                                   [](int x, int y)
                                   {
                                       // The first column of every 8-texel cell stays blank. Blank
                                       // texels are white with zero alpha, so filtering at a
                                       // letter's edge does not pull in a dark colour.
                                       const bool ink = ((x * 7 + y * 3) % 11) < 4 && (x & 7) != 0;
                                       return ink ? 0xFFFFFFFFu : 0x00FFFFFFu;
                                   });
    auto batch = std::make_unique<DrawBatch>();
    auto quad = [&](int32_t flags, const qrTextureRef& texture, float x, float y, float w, float h, float u0,
                    float v0, float u1, float v1, uint32_t colour)
    {
        // Only queues the quad, turning position and size into two corners; nothing is drawn until
        // the batch is flushed.
        DrawBatchQuad q;
        q.flags = flags | kDrawBatchPixels;
        q.texture = texture;
        q.x0 = x;
        q.y0 = y;
        q.x1 = x + w;
        q.y1 = y + h;
        q.u0 = u0;
        q.v0 = v0;
        q.u1 = u1;
        q.v1 = v1;
        q.colour = colour;
        batch->AddQuad(q);
    };
    for (auto _ : state)
    {
        qRender::BufferClear(0xFF202020);
        quad(0, background, 0, 0, 1280, 1024, 0, 0, 1, 1, 0xFFFFFFFF);
        // Four columns by three rows, 300 pixels apart: panel 5 lands at 340, 360.
        for (int i = 0; i < 12; ++i)
            quad(0, panel, static_cast<float>(40 + (i % 4) * 300), static_cast<float>(60 + (i / 4) * 300),
                 256, 128, 0, 0, 1, 1, 0xE0FFFFFF);
        for (int i = 0; i < 1500; ++i)
        {
            // The sheet's 256 cells are used in turn, 60 letters to a line and 25 lines. Letter
            // 300 is cell 44, so u is 0.75 and v 0.125, and it stands at 50, 250. Its 8 x 16
            // texels are drawn 16 x 32.
            const int c = i % 256, line = i / 60;
            const float u = static_cast<float>(c % 16) / 16.0f, v = static_cast<float>(c / 16) / 16.0f;
            quad(0, letters, static_cast<float>(50 + (i % 60) * 19), static_cast<float>(70 + line * 36), 16,
                 32, u, v, u + 1.0f / 16.0f, v + 1.0f / 16.0f, 0xFFFFE0A0);
        }
        batch->Flush(false);
        screen.Paint();
    }
    // The batch goes before the textures, since its quads were given references to them, and all
    // of it before Screen shuts the renderer down.
    batch.reset();
    background.Release();
    panel.Release();
    letters.Release();
}
BENCHMARK(BM_InterfaceFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
