// Game days per second: a new game on the compiled sample world, normal and large, advanced day by day as the
// shell does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"

namespace
{
// A game is started afresh after this many days, so that a long run never leaves the calendar.
constexpr int32_t kDaysPerGame = 400;

void BM_GameDays(benchmark::State& state)
{
    const char* root = state.range(0) ? TOLVANE_SAMPLE_LARGE_ROOT : TOLVANE_SAMPLE_ROOT;
    cHeadlessGame game;
    if (game.NewGame(root, 1) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return;
    }
    int32_t daysInGame = 0;
    for (auto _ : state)
    {
        if (daysInGame == kDaysPerGame)
        {
            state.PauseTiming();
            game.NewGame(root, 1);
            daysInGame = 0;
            state.ResumeTiming();
        }
        if (game.AdvanceDays(1) != 1)
        {
            state.SkipWithError("the game halted");
            return;
        }
        ++daysInGame;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["clubs"] = game.GetCore()->clubs.GetCount();
}
BENCHMARK(BM_GameDays)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
