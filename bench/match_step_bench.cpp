// One simulation step of the real-time match on the sample world: every player of both teams steers toward
// his formation target or the ball, and the pitch rebuilds its influence grid for the new clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"

namespace
{
// Times 22 player updates and one read of the influence grid per iteration, on the match engine
// that belongs to a real headless game. The setup runs once: it makes the game, picks two clubs,
// binds them to a local fixture and places eleven men a side. The loop then only moves the clock
// and steps the players, so each iteration carries on from the positions the last one left. When
// the game or the two squads can't be had, the benchmark is skipped with a message.
void BM_MatchStep(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_ROOT, 1, {29}) != 0)
    {
        state.SkipWithError("no sample game");
        return;
    }
    cGameCore& core = *game.GetCore();
    cMatchEngine& engine = core.matchEngine;
    engine.Reset();
    uint32_t clubs[2] = {};
    int32_t found = 0;
    // Takes the first two clubs in table order with eleven or more men; the test on found also
    // keeps the write inside clubs[2].
    for (cClub& club : core.clubs)
        if (found < 2 && club.Personnel().GetSquad().GetLength() >= 11) clubs[found++] = club.GetRef().index;
    if (found < 2)
    {
        state.SkipWithError("no two full squads");
        return;
    }
    cFixture fixture;
    fixture.SetClubs(clubs[0], clubs[1]);
    engine.BindFixture(&fixture);
    engine.SetAdvancing(true);
    for (int32_t t = 0; t < 2; ++t)
    {
        cMatchTeam& team = engine.GetTeam(t);
        const RecordRefList& squad = team.GetClub()->Personnel().GetSquad();
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            cMatchPlayer& p = team.Player(slot);
            p.Setup(&team, squad.Get(slot), slot == 0 ? 5 : 7, slot);
            // Start and end are both set here because the first timed step already copies the end
            // into the start.
            p.SetRunStart(p.GetDisplayedPosition());
            p.SetRunEnd(p.GetDisplayedPosition());
        }
    }
    engine.GetBall().Current().target = {3000, 0, 9000};
    float clock = 0.0f;
    for (auto _ : state)
    {
        clock += 25.0f;
        // The record and the engine get the same clock: 25 in the first iteration, 50 in the
        // second.
        engine.LiveStep() = MatchStateRecord{4, 10, 10, clock, 25.0f, 0.0f};
        engine.SetClock(clock);
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                cMatchPlayer& p = engine.GetTeam(t).Player(slot);
                p.SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
                p.SetRunStart(p.GetRunEnd());
                p.StepUpdate();
            }
        benchmark::DoNotOptimize(engine.GetPitch().GridValue(engine.GetPitch().FineCellOf(3000, 9000), 3));
    }
}
BENCHMARK(BM_MatchStep);
} // namespace
