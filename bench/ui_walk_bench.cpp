// The sample front end's heaviest frame: the walk through every sample page (tests/ui/scripts/milestone_walk.txt)
// played headless at 1280 x 1024 on the software device, each iteration one whole walk, timed as its slowest
// frame (the processor time of the clock's tick, the page's refresh and drawing, the swap: a loaded machine
// stretches it less than the wall clock). The budget is 8 ms. TOLVANE_WALK_FRAMES=1 lists the frames over it.
#include "app/window/window_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void BM_FrontEndWalkHeaviestFrame(benchmark::State& state)
{
    window_program::Options options;
    options.ui = true;
    options.headless = true;
    options.width = 1280;
    options.height = 1024;
    options.root = TOLVANE_SAMPLE_ROOT;
    options.language = 1;
    options.script = std::string(TOLVANE_UI_SCRIPTS_DIR) + "/milestone_walk.txt";
    options.fixedStep = 40;
    std::vector<double> times;
    options.frameTimes = &times;
    size_t frames = 0;
    for (auto _ : state)
    {
        times.clear();
        if (window_program::Run(options) != 0 || times.empty())
        {
            state.SkipWithError("the walk did not run to its end");
            break;
        }
        // The first frames load the pages' textures and fonts: a cost of the start, not of a frame.
        const auto heaviest = std::max_element(times.begin() + std::min<size_t>(times.size(), 2), times.end());
        state.SetIterationTime((heaviest != times.end() ? *heaviest : times.back()) / 1000.0);
        frames = times.size();
        if (std::getenv("TOLVANE_WALK_FRAMES") != nullptr)
            for (size_t i = 0; i < times.size(); ++i)
                if (times[i] > 8.0) std::fprintf(stderr, "frame %zu: %.2f ms\n", i, times[i]);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FrontEndWalkHeaviestFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
