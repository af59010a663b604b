// A whole real-time match on the sample world: the human manager's next league fixture set up and simulated
// step by step from the first-half kick-off to the end of the match, without presentation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"

namespace
{
// Plays one league fixture again and again, timing each match from StartMatch through its steps to
// Reset. NextFixture walks the days in their stored order and picks the first unplayed fixture
// with a stage, for one club or, when club is 0, for any; null means none is left. The benchmark
// uses it to find a home club to manage and then that club's match.
cFixture* NextFixture(cGameCore& core, uint32_t club)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if ((club == 0 || fixture->HasClub(club)) && !fixture->IsPlayed() && fixture->GetStage())
                return fixture.get();
    return nullptr;
}

void BM_WholeMatch(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_ROOT, 1, {29}) != 0)
    {
        state.SkipWithError("no sample game");
        return;
    }
    cGameCore& core = *game.GetCore();
    // Days are advanced only until some fixture qualifies, and at most 120 times; if none turns
    // up, the null check below skips the benchmark.
    for (int32_t day = 0; day < 120 && !NextFixture(core, 0); ++day)
        game.AdvanceDays(1);
    const cFixture* first = NextFixture(core, 0);
    if (!first || game.JoinAsManager(static_cast<int32_t>(first->GetHomeIndex())) != 0)
    {
        state.SkipWithError("no fixture for a human manager");
        return;
    }
    cFixture* fixture = NextFixture(core, first->GetHomeIndex());
    cMatchEngine& engine = core.matchEngine;
    int64_t steps = 0;
    for (auto _ : state)
    {
        if (!engine.StartMatch(fixture))
        {
            state.SkipWithError("the match does not start");
            return;
        }
        engine.NextPeriod();
        // NextPeriod has to start play before the stepping; the loop then ends only when the
        // period state reaches 13, the end of the match.
        while (engine.LiveStep().periodState != 13)
        {
            engine.RunSimulationStep();
            ++steps;
        }
        engine.Reset();
    }
    // The total is divided by the iterations, so the counter shows steps per match.
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);
} // namespace
