// The real-time engine on a small real game: the human manager's next league fixture set up, kicked off and
// played step by step to full time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/match/match_phases.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace
{
// The first fixture not played yet (of the club, when one is given).
cFixture* NextFixture(cGameCore& core, uint32_t club = 0)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if ((club == 0 || fixture->HasClub(club)) && !fixture->IsPlayed() && fixture->GetStage())
                return fixture.get();
    return nullptr;
}

// Days pass until fixtures exist; the human manager then takes over the home club of the first one.
cFixture* UserFixture(TestGame& game)
{
    for (int32_t day = 0; day < 120 && !NextFixture(game.Core()); ++day)
        if (game.AdvanceDays(1) != 1) return nullptr;
    const cFixture* first = NextFixture(game.Core());
    if (!first || game.JoinAsManager(static_cast<int32_t>(first->GetHomeIndex())) != 0) return nullptr;
    return NextFixture(game.Core(), first->GetHomeIndex());
}

struct Played
{
    std::vector<int32_t> periods;
    int32_t steps = 0;
    int32_t goals[2] = {};
    int32_t shots[2] = {};
    int32_t bookings = 0;
    uint32_t seedAfter = 0;
    float end = 0.0f;
};

// Simulation steps from the first-half kick-off until the match is over; every period state entered.
Played Simulate(cMatchEngine& engine, cFixture* fixture)
{
    Played out;
    EXPECT_TRUE(engine.StartMatch(fixture));
    out.periods.push_back(engine.LiveStep().periodState);
    engine.NextPeriod();
    out.periods.push_back(engine.LiveStep().periodState);
    for (int32_t step = 0; step < 100000 && engine.LiveStep().periodState != 13; ++step)
    {
        engine.RunSimulationStep();
        if (engine.LiveStep().periodState != out.periods.back())
            out.periods.push_back(engine.LiveStep().periodState);
        ++out.steps;
    }
    for (int32_t t = 0; t < 2; ++t)
    {
        out.goals[t] = engine.GetTeam(t).CountGoals();
        out.shots[t] = engine.GetTeam(t).SumShots();
        out.bookings += engine.GetTeam(t).CountBookings(2);
    }
    out.seedAfter = GetRandomSeed();
    out.end = engine.LiveStep().phaseStart;
    return out;
}

TEST(MatchEngine, ALeagueFixturePlaysThroughEveryNormalPeriodToFullTimeTheSameWayFromTheSameSeed)
{
    Played a;
    {
        TestGame game(3);
        cFixture* fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        cMatchEngine& engine = game.Core().matchEngine;
        a = Simulate(engine, fixture);
        EXPECT_EQ(game.Core().GetState(), cGameCore::kStateMatch);
        EXPECT_EQ(game.Core().Step(1440, 0), 0) << "no game step while the match runs";
        engine.Reset();
        EXPECT_EQ(game.Core().GetState(), cGameCore::kStateIdle);
    }
    EXPECT_EQ(a.periods, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Both halves and at most four minutes of stoppage in each.
    EXPECT_GT(a.end, 135000.0f);
    EXPECT_LT(a.end, 135000.0f + 6000.0f + 3000.0f);
    EXPECT_GT(a.shots[0] + a.shots[1], 0);

    TestGame again(3);
    cFixture* fixture = UserFixture(again);
    ASSERT_NE(fixture, nullptr);
    const Played b = Simulate(again.Core().matchEngine, fixture);
    again.Core().matchEngine.Reset();
    EXPECT_EQ(b.steps, a.steps);
    EXPECT_EQ(b.goals[0], a.goals[0]);
    EXPECT_EQ(b.goals[1], a.goals[1]);
    EXPECT_EQ(b.bookings, a.bookings);
    EXPECT_EQ(b.seedAfter, a.seedAfter);
}
} // namespace
