// Quick-simulated matches per second: fixtures between the first-division clubs of the sample world, each set
// up and played by the core's quick simulator. The target is 150 us a match on one core (release), so that a
// large world's season fits its 5 s.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "engine/core/date_time.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/match/ham.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
// Keeps one game and one hand-made league stage for the whole run and feeds the quick simulator a
// fresh fixture each iteration. Fixture creation, score reading and clean-up happen with the timer
// paused, so the figure covers SetUp and Play. After each full round of pairings the players are
// reset and the fixture table emptied, which keeps later matches comparable with the first ones.
constexpr int32_t kFirstClub = 3;
constexpr int32_t kClubs = 21; // clubs 3..23 share the first division

void HealEveryone(cGameCore& core)
{
    // Indexes start at 1 and the highest one is included; an index without a player gives null and
    // is passed over.
    for (int32_t i = 1; i <= core.players.GetHighestIndex(); ++i)
        if (cPlayer* p = core.players.Get(i))
        {
            p->Injury().Reset();
            p->Discipline().Reset();
        }
}

void BM_QuickMatch(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_ROOT, 1) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return;
    }
    cGameCore& core = *game.GetCore();
    cCompStage stage;
    stage.SetId(RecordRef(7, kKindCompStage));
    stage.SetDefinition(RecordRef(1, kKindLeague));
    stage.SetRules(3u << 6 | 1u << 2 | 22u << 10 | 1u << 21, 1u << 4);
    core.compSystem.AttachStageNode(&stage);
    cFixSystem& fixtures = core.compSystem.GetFixSystem();
    const uint32_t kickOff = cDateTime(2008, 9, 13, 15, 0).GetMinutes();

    int64_t played = 0, goals = 0;
    int32_t round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const int32_t home = kFirstClub + static_cast<int32_t>(played % kClubs);
        // The offset from home runs from 1 to 20, so a club never meets itself. With round 0,
        // match 20 has home 23 and away 3 + 21 % 21 = 3; with round 19, home 3 meets away 23.
        const int32_t away = kFirstClub + (home - kFirstClub + 1 + round % (kClubs - 1)) % kClubs;
        cFixture* f = fixtures.AddFixture(0, kickOff, &stage, static_cast<uint32_t>(home),
                                          static_cast<uint32_t>(away), 0);
        state.ResumeTiming();
        if (!f || core.GetHAM()->SetUp(f) != 0)
        {
            state.SkipWithError("a fixture could not be set up");
            break;
        }
        core.GetHAM()->Play();
        state.PauseTiming();
        goals += f->GetMatchRecord().GetScore(0) + f->GetMatchRecord().GetScore(1);
        // After 21 matches each club has played once at home and once away. The score is added
        // before this point because Clear empties the table that f came from.
        if (++played % kClubs == 0)
        {
            ++round;
            HealEveryone(core);
            fixtures.Clear();
        }
        state.ResumeTiming();
    }
    // A run can end in the middle of a round, leaving fixtures that were given the address of the
    // local stage.
    fixtures.Clear();
    state.SetItemsProcessed(played);
    state.counters["goals_per_match"] =
        played ? static_cast<double>(goals) / static_cast<double>(played) : 0.0;
}
BENCHMARK(BM_QuickMatch)->Unit(benchmark::kMicrosecond);
} // namespace
