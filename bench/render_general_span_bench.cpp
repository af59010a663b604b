// The software device's spans that the interface's flat quads do not take: a full-screen floor seen in
// perspective at 1280 x 1024, mip-mapped with trilinear filtering, depth-tested and written, fogged. Once
// as the native routines paint it (four or eight pixels at a time) and once through the general per-pixel
// path they must match, on one thread (argument 1) and on every core (argument 0).
#include "platform/render/software_device.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{

using namespace platform::render;

struct Vertex
{
    float x, y, z, w;
    uint32_t colour;
    float u, v;
    uint32_t specular; // its alpha is the fog factor
};

template <class T> void Fill(const std::shared_ptr<T>& buffer, const void* data, size_t bytes)
{
    void* p = nullptr;
    buffer->Lock(0, 0, &p, 0);
    std::memcpy(p, data, bytes);
    buffer->Unlock();
}

void Floor(benchmark::State& state, bool native)
{
    SoftwareAdapterConfig config;
    config.renderThreads = static_cast<uint32_t>(state.range(0));
    SoftwareDriver driver(nullptr, config);
    PresentParameters p{};
    p.backBufferWidth = 1280;
    p.backBufferHeight = 1024;
    p.backBufferFormat = Format::X8R8G8B8;
    p.windowed = true;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = Format::D24S8;
    std::shared_ptr<Device> created;
    driver.CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, p, created);
    const std::shared_ptr<SoftwareDevice> d = driver.LastDevice();
    if (!d)
    {
        state.SkipWithError("no device");
        return;
    }
    d->SetNativeRoutines(native);
    const VertexElement elements[] = {{0, 0, kDeclFloat4, 0, kUsagePosition, 0},
                                      {0, 16, kDeclColour, 0, kUsageColour, 0},
                                      {0, 20, kDeclFloat2, 0, kUsageTexCoord, 0},
                                      {0, 28, kDeclColour, 0, kUsageColour, 1},
                                      kVertexElementEnd};
    std::shared_ptr<VertexDeclaration> declaration;
    d->CreateVertexDeclaration(elements, declaration);
    d->SetVertexDeclaration(declaration);

    // 256 x 256 and its eight smaller levels, each a pattern of its own.
    std::shared_ptr<Texture> texture;
    d->CreateTexture(256, 256, 9, 0, Format::A8R8G8B8, Pool::Managed, texture);
    for (uint32_t level = 0; level < 9; ++level)
    {
        const uint32_t side = 256u >> level;
        LockedRect locked{};
        texture->LockRect(level, locked, nullptr, 0);
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x)
            {
                const uint32_t texel = 0xFF000000u | ((x ^ y) << 16) | ((x * 3 + level * 40) << 8) | (y * 5);
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
            }
        texture->UnlockRect(level);
    }
    d->SetTexture(0, texture);
    d->SetSamplerState(0, 5, 2); // linear magnified, minified and between levels
    d->SetSamplerState(0, 6, 2);
    d->SetSamplerState(0, 7, 2);
    d->SetTextureStageState(0, 4, 4); // alpha: texture times diffuse, as the colour
    d->SetTextureStageState(0, 6, 0);
    d->SetRenderState(kRsCullMode, 1);
    d->SetRenderState(kRsZEnable, 1);
    d->SetRenderState(kRsZWriteEnable, 1);
    d->SetRenderState(kRsZFunc, 4);
    d->SetRenderState(kRsFogEnable, 1);
    d->SetRenderState(kRsFogColor, 0xFF8090A0u);

    // The floor's far edge at the top of the screen, w 8; its near edge at the bottom, w 1. Clip positions
    // are screen positions times w, so the quad covers the screen and its coordinates run in perspective.
    auto corner = [](float x, float y, float w, float u, float v, uint32_t fog)
    { return Vertex{x * w, y * w, 0.9f * w, w, 0xFFFFFFFFu, u, v, fog << 24}; };
    const Vertex quad[4] = {corner(-1, 1, 8, 0, 0, 0x20), corner(1, 1, 8, 16, 0, 0x20),
                            corner(-1, -1, 1, 0, 16, 0xFF), corner(1, -1, 1, 16, 16, 0xFF)};
    const uint16_t indices[6] = {0, 1, 3, 0, 3, 2};
    std::shared_ptr<VertexBuffer> vb;
    std::shared_ptr<IndexBuffer> ib;
    d->CreateVertexBuffer(sizeof quad, 0, 0, Pool::Default, vb);
    d->CreateIndexBuffer(sizeof indices, 0, Format::Index16, Pool::Default, ib);
    Fill(vb, quad, sizeof quad);
    Fill(ib, indices, sizeof indices);
    d->SetStreamSource(0, vb, 0, sizeof(Vertex));
    d->SetIndices(ib);
    for (auto _ : state)
    {
        d->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        d->DrawIndexedPrimitive(kPrimitiveTriangleList, 0, 0, 4, 0, 2);
        d->EndScene();
        d->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 1024);
    d->SetTexture(0, nullptr);
}

void BM_PerspectiveDepthFogFloor(benchmark::State& state)
{
    Floor(state, true);
}
BENCHMARK(BM_PerspectiveDepthFogFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PerspectiveDepthFogFloorPerPixel(benchmark::State& state)
{
    Floor(state, false);
}
BENCHMARK(BM_PerspectiveDepthFogFloorPerPixel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
