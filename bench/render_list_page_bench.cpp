// A frame of the sample list page (the clubs of a country in a spreadsheet, its rows filling the sheet) at
// 1280 x 1024, headless on the software device: the UI clock's tick, the page's refresh and drawing, the
// swap. The budget is 8 ms. The front end is walked to the page (front, main, list) and left standing there.
// BM_ListPageFrame: each frame's processor time on the front end's thread, least and median of the standing
// frames (with TOLVANE_RENDER_THREADS=1 the painting is on that thread too, so this is the whole frame).
// BM_ListPageFrameWall: the wall clock of the standing frames on every painting thread, as the difference of
// a walk that stands there kStanding frames longer than another, per frame.
#include "app/window/window_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kStanding = 150;

// The walk to the list page, then standing frames; answers the script's path.
std::string ListScript(int standing)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tolvane-list-bench-" + std::to_string(standing) + ".txt");
    std::ofstream out(path);
    out << "wait 60\nexpect-page front\nkey Enter\nwait 60\nexpect-page main\nkey Enter\nwait 60\n"
           "expect-page list\nwait "
        << standing << "\nexpect-page list\n";
    return path.string();
}

window_program::Options ListOptions(int standing)
{
    window_program::Options options;
    options.ui = true;
    options.headless = true;
    options.width = 1280;
    options.height = 1024;
    options.root = TOLVANE_SAMPLE_ROOT;
    options.language = 1;
    options.script = ListScript(standing);
    options.fixedStep = 40;
    return options;
}

void BM_ListPageFrame(benchmark::State& state)
{
    window_program::Options options = ListOptions(kStanding);
    std::vector<double> times;
    options.frameTimes = &times;
    std::vector<double> standing;
    for (auto _ : state)
    {
        times.clear();
        if (window_program::Run(options) != 0 || times.size() < static_cast<size_t>(kStanding))
        {
            state.SkipWithError("the walk to the list page did not run to its end");
            break;
        }
        std::vector<double> last(times.end() - (kStanding - 10), times.end());
        std::sort(last.begin(), last.end());
        state.SetIterationTime(last[last.size() / 2] / 1000.0);
        standing.insert(standing.end(), last.begin(), last.end());
    }
    if (!standing.empty())
    {
        std::sort(standing.begin(), standing.end());
        state.counters["least_ms"] = standing.front();
        state.counters["median_ms"] = standing[standing.size() / 2];
    }
}
BENCHMARK(BM_ListPageFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ListPageFrameWall(benchmark::State& state)
{
    auto run = [](int standing)
    {
        const window_program::Options options = ListOptions(standing);
        const auto start = std::chrono::steady_clock::now();
        const int code = window_program::Run(options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return code == 0 ? took.count() : -1.0;
    };
    for (auto _ : state)
    {
        const double shorter = run(10), longer = run(10 + kStanding);
        if (shorter < 0 || longer < 0)
        {
            state.SkipWithError("the walk to the list page did not run to its end");
            break;
        }
        state.SetIterationTime(std::max(0.0, longer - shorter) / kStanding);
    }
}
BENCHMARK(BM_ListPageFrameWall)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
