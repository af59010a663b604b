// Whole real-time matches on a small real game under several seeds: each reaches full time within a bounded
// number of steps, every player stays on the pitch, and the kick-offs go to the side the rules name.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/random.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace
{
cFixture* NextFixture(cGameCore& core, uint32_t club = 0)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if ((club == 0 || fixture->HasClub(club)) && !fixture->IsPlayed() && fixture->GetStage())
                return fixture.get();
    return nullptr;
}

cFixture* UserFixture(TestGame& game)
{
    for (int32_t day = 0; day < 120 && !NextFixture(game.Core()); ++day)
        if (game.AdvanceDays(1) != 1) return nullptr;
    const cFixture* first = NextFixture(game.Core());
    if (!first || game.JoinAsManager(static_cast<int32_t>(first->GetHomeIndex())) != 0) return nullptr;
    return NextFixture(game.Core(), first->GetHomeIndex());
}

TEST(MatchSoak, EveryMatchReachesFullTimeWithEveryPlayerOnThePitchAndTheRightSideKickingOff)
{
    TestGame game(3);
    cFixture* fixture = UserFixture(game);
    ASSERT_NE(fixture, nullptr);
    cMatchEngine& engine = game.Core().matchEngine;
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SetRandomSeed(seed * 104729u);
        ASSERT_TRUE(engine.StartMatch(fixture));
        engine.NextPeriod();
        int32_t steps = 0, kickOffs = 0, offPitch = 0;
        int32_t lastPhase = 0;
        for (; steps < 60000 && engine.LiveStep().periodState != 13; ++steps)
        {
            engine.RunSimulationStep();
            for (int32_t t = 0; t < 2; ++t)
                for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                {
                    const Vector3f at = engine.GetTeam(t).Player(slot).LiveStep().runEnd;
                    offPitch += !(at.x >= 0.0f && at.x <= 11000.0f && at.z >= 0.0f && at.z <= 17000.0f);
                }
            const int32_t phase = engine.LiveStep().phase;
            // The first team kicks off the first half, the second team the second.
            const int32_t period = engine.LiveStep().periodState;
            if (phase == 1 && lastPhase != 1 && (period == 2 || period == 8))
            {
                ++kickOffs;
                const cMatchPlayer* kicker = engine.GetBall().Current().holder;
                ASSERT_NE(kicker, nullptr);
                EXPECT_EQ(engine.SideOf(kicker), period == 2 ? 0 : 1);
            }
            lastPhase = phase;
        }
        EXPECT_EQ(engine.LiveStep().periodState, 13) << "after " << steps << " steps";
        EXPECT_EQ(offPitch, 0);
        EXPECT_EQ(kickOffs, 2) << "both halves kick off";
        engine.Reset();
    }
}
} // namespace
