// One pass of the game program's loop, headless at 1280x1024 on the sample flow's front page: the UI clock's
// tick, the page drawn at twice the design size, the swap. Run with TOLVANE_RENDER_THREADS=1 for the one-core
// figure; the budget is 6 ms.
#include "bench/bench_shell.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_ShellFrontPageFrame(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::NullAudioDevice audio;
    CQV2007App app(BenchShellOptions());
    if (!StartBenchShell(app, windows, audio, "tolvane-shell-bench"))
    {
        state.SkipWithError("the game program did not start on the sample content");
        return;
    }
    // The first passes load the page's textures and play its opening (about 100 frames at 20 ms): set-up, not
    // the cost of a frame of the page as it stands.
    for (int pass = 0; pass < 150; ++pass)
        app.RunOnePass();
    for (auto _ : state)
        app.RunOnePass();
}
BENCHMARK(BM_ShellFrontPageFrame)->Unit(benchmark::kMillisecond);

} // namespace
