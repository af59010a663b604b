// The software device's pixel rate: one full-screen quad at 1280 x 1024, textured with bilinear filtering
// and alpha-blended, through the renderer's default draw shader (texture times diffuse). Aim: 2 ms or less
// on one core.
#include "engine/render/q_render.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_streams.h"
#include "platform/render/software_device.h"
#include "platform/sdl/headless_window_system.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{

using namespace Quarry_lib;

struct Vertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

void FullScreenQuad(benchmark::State& state, uint32_t pixelShaderMajor)
{
    platform::HeadlessWindowSystem windows;
    platform::render::SoftwareAdapterConfig config;
    config.pixelShaderMajor = pixelShaderMajor;
    platform::render::SoftwareDriver driver(&windows, config);
    qRender::SetPlatform({&windows, &driver});
    qRender::Init();
    platform::WindowDesc window;
    window.width = 1280;
    window.height = 1024;
    qrSurfaceDesc desc;
    desc.width = 1280;
    desc.height = 1024;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.flags = kqrSurfaceWindowed;
    desc.window = windows.CreateWindow(window);
    qRender::SurfaceCreate(desc);

    qrTextureRef texture = qrTextureResourcePC::Create(256, 256, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level{};
    texture->GetLevel(0, level);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const uint32_t texel = (static_cast<uint32_t>(x ^ y) << 24) | (static_cast<uint32_t>(x) << 16) |
                                   (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>((x * y) & 255);
            std::memcpy(level.pixels + y * level.pitch + x * 4, &texel, 4);
        }
    qrDefaultDrawShader shader;
    shader.m_alphaBlend = 1;
    shader.m_zEnable = 0;
    shader.m_zWrite = 0;
    qrVertexDesc layout;
    layout.Reg(0, 0, 2, 0, 0);
    layout.Reg(0, 12, 4, 8, 0);
    layout.Reg(0, 16, 1, 5, 0);
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xC0FFFFFF, 0, 0},
                            {1, 1, 0.5f, 0xC0FFFFFF, 1, 0},
                            {-1, -1, 0.5f, 0xC0FFFFFF, 0, 1},
                            {1, -1, 0.5f, 0xC0FFFFFF, 1, 1}};
    const uint16_t indices[6] = {0, 1, 3, 0, 3, 2};
    qRender::SetDrawShader(&shader);
    for (auto _ : state)
    {
        qRender::SetVertexDesc(&layout);
        qRender::SetVertexStream({0, quad, 24, sizeof quad, nullptr});
        qRender::SetIndexStream({indices, 2, sizeof indices, nullptr});
        qRender::SetTexture(0, texture);
        qRender::DrawIndexed(kqrPrimTriangleList, 0, 6);
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 1024);
    qRender::SetTexture(0, nullptr);
    qRender::SelectDefaultDrawShader();
    qRender::Deinit();
    qRender::SetPlatform({});
}

void BM_FullScreenBlendedQuadShader(benchmark::State& state)
{
    FullScreenQuad(state, 2);
}
BENCHMARK(BM_FullScreenBlendedQuadShader)->Unit(benchmark::kMillisecond);

void BM_FullScreenBlendedQuadFixedFunction(benchmark::State& state)
{
    FullScreenQuad(state, 0);
}
BENCHMARK(BM_FullScreenBlendedQuadFixedFunction)->Unit(benchmark::kMillisecond);

} // namespace
