// A draw's state set-up: a forced state block of the size the draw shaders fill (a dozen render states, two
// samplers, two stages) applied against the software device, then handed back. The cost should stay with the
// block's own entries and the few left active, not the 698 cached states.
#include "engine/render/q_render.h"
#include "engine/render/qr_state_block.h"
#include "platform/render/software_device.h"
#include "platform/sdl/headless_window_system.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Quarry_lib;

void BM_ForcedStateBlock(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::render::SoftwareDriver driver(&windows);
    qRender::SetPlatform({&windows, &driver});
    qRender::Init();
    qrSurfaceDesc desc;
    desc.width = 64;
    desc.height = 64;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.flags = kqrSurfaceWindowed;
    desc.window = windows.CreateWindow(platform::WindowDesc{});
    qRender::SurfaceCreate(desc);
    uint32_t frame = 0;
    for (auto _ : state)
    {
        qrStateBlock block(true);
        for (int32_t s = 0; s < 12; ++s)
            block.SetRenderState(7 + s, (frame + s) & 1);
        for (int32_t sampler = 0; sampler < 2; ++sampler)
        {
            block.SetSamplerState(sampler, 5, 2);
            block.SetSamplerState(sampler, 6, 2);
        }
        block.SetTextureStageState(0, 1, 4);
        block.SetTextureStageState(1, 1, 1);
        block.Apply();
        ++frame;
    }
    qRender::Deinit();
    qRender::SetPlatform({});
}
BENCHMARK(BM_ForcedStateBlock);

} // namespace
