// A frame of the live match page in the game program, headless at 1280 x 1024 on the software device, with the
// engine at normal speed (match speed 1): the page's update (which advances the engine one step), the data
// pass and the drawing, the swap. The budget is 8 ms; run with TOLVANE_RENDER_THREADS=1 for the one-core
// figure. A quick game's first fixture with a stage is set up in the engine and the flow's match page opened
// over it, kicked off; the frames after the page's opening are measured (least and median as counters).
#include "bench/bench_shell.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{

// The quick game's match page opened and kicked off; an error text, empty when it plays.
std::string OpenLiveMatch(CQV2007App& app)
{
    if (std::string error = OpenLiveMatchPage(app); !error.empty()) return error;
    g_MatchPlayPressed = 1;
    for (int pass = 0; pass < 20; ++pass)
        app.RunOnePass();
    if (g_GameCore->matchEngine.GetRunState() != cMatchEngine::kRunPlaying) return "the match did not kick off";
    return {};
}

void BM_LiveMatchPageFrame(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::NullAudioDevice audio;
    CQV2007App app(BenchShellOptions());
    if (!StartBenchShell(app, windows, audio, "tolvane-live-match-bench"))
    {
        state.SkipWithError("the game program did not start on the sample content");
        return;
    }
    g_QuickGameCountries = {29};
    g_NewGameSeed = 7;
    g_OptionMatchSpeed = 1;
    g_OptionPlayerPopups = g_OptionEventPopups = 0;
    if (const std::string error = OpenLiveMatch(app); !error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const float clockBefore = g_GameCore->matchEngine.GetClock();
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        app.RunOnePass();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    if (g_GameCore->matchEngine.GetClock() <= clockBefore) state.SkipWithError("the engine did not advance");
    std::sort(times.begin(), times.end());
    if (!times.empty())
    {
        state.counters["least_ms"] = times.front();
        state.counters["median_ms"] = times[times.size() / 2];
    }
}
BENCHMARK(BM_LiveMatchPageFrame)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace
