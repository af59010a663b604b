// A whole season headless: a new game with a human manager on the compiled sample world, normal and large,
// advanced day by day from its start in June to the next 19 June, every match played by the quick simulator.
// The targets: the large world at most 2 s of CPU, the normal world at most 0.5 s, and the season time growing
// no faster than the number of matches played from the one to the other, or than the number of players (the
// active ones at the season's end: every daily pass walks them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/headless/headless_runner.h"
#include "game/competitions/fix_system.h"
#include "game/world/game_core.h"

namespace
{
constexpr int32_t kSeasonDays = 362;

void BM_HeadlessSeason(benchmark::State& state)
{
    const char* root = state.range(0) ? TOLVANE_SAMPLE_LARGE_ROOT : TOLVANE_SAMPLE_ROOT;
    int32_t played = 0;
    int32_t players = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto owned = std::make_unique<cHeadlessGame>();
        cHeadlessGame& game = *owned;
        if (game.NewGame(root, 1) != 0 || game.JoinAsManager(1) != 0)
        {
            state.SkipWithError("the sample world could not be loaded");
            return;
        }
        state.ResumeTiming();
        if (game.AdvanceDays(kSeasonDays) != kSeasonDays)
        {
            state.SkipWithError("the game halted");
            return;
        }
        state.PauseTiming();
        played = 0;
        for (const auto& day : game.GetCore()->compSystem.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
                played += fixture->IsPlayed() ? 1 : 0;
        players = 0;
        for (const cPlayer& player : game.GetCore()->players)
            players += player.IsActive() ? 1 : 0;
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["matches"] = played;
    state.counters["players"] = players;
}
BENCHMARK(BM_HeadlessSeason)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
