// Game days per second: a new game on the compiled sample content advanced day by day as the shell does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"

namespace
{
// A game is started afresh after this many days, so that a long run never leaves the calendar.
constexpr int32_t kDaysPerGame = 400;

void BM_GameDays(benchmark::State& state)
{
    cHeadlessGame game;
    int32_t daysInGame = 0;
    if (game.NewGame(TOLVANE_SAMPLE_CONTENT_DIR, 1) != 0)
    {
        state.SkipWithError("the sample content could not be loaded");
        return;
    }
    for (auto _ : state)
    {
        if (daysInGame == kDaysPerGame)
        {
            state.PauseTiming();
            game.NewGame(TOLVANE_SAMPLE_CONTENT_DIR, 1);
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
    state.counters["clubs"] = game.GetCore()->world.CountClubs();
}
BENCHMARK(BM_GameDays)->Unit(benchmark::kMicrosecond);
} // namespace
