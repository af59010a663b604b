// A full frame of the window program's test page at 1280x1024, headless on the software device: clear, draw,
// swap. The budget is 4 ms on one core.
#include "app/window/test_page.h"
#include "bench/bench_screen.h"
#include "engine/core/static_init.h"
#include "engine/image/q_image_format.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "engine/render/qr_static_init.h"
#include "platform/path_resolver.h"
#include "platform/sdl/headless_window_system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using namespace Quarry_lib;

void BM_WindowTestPageFrame(benchmark::State& state)
{
    static constexpr StaticInitHook kImageHooks[] = {kqImageFormatStaticInit};
    RunStaticInitialisers(kImageHooks);
    for (const StaticInitHook& hook : kqRenderStaticInitHooks)
        hook.build();
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    platform::HeadlessWindowSystem windows;
    qRender::SetPlatform({&windows, nullptr});
    qRender::Init();
    qrSurfaceInternal* surface = CreateBenchScreen(windows, 1);
    window_page::TestPage page;
    std::string missing;
    if (surface == nullptr || !page.Load(missing))
    {
        state.SkipWithError(("the test page cannot be set up: " + missing).c_str());
    }
    else
    {
        qRender::SurfaceSelect(surface);
        // The first frame loads and converts the page's textures: a cost of the page's set-up, not of a frame.
        page.Draw(0.0f);
        qRender::BufferSwap();
        int frame = 1;
        for (auto _ : state)
        {
            qRender::BufferClear(0xFF101820u);
            page.Draw(static_cast<float>(frame++) / 60.0f);
            qRender::BufferSwap();
        }
    }
    qResourceManager::Deinit();
    if (surface != nullptr) qRender::SurfaceDestroy(surface);
    qRender::Deinit();
    qRender::SetPlatform({});
    platform::SetPathRoot("");
}
BENCHMARK(BM_WindowTestPageFrame)->Unit(benchmark::kMillisecond);

} // namespace
