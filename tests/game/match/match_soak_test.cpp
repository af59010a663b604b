// Whole real-time matches on a small real game under several seeds: each reaches full time within a bounded
// number of steps, every player's run ends at a finite point (one who wins the ball may follow it over a line
// for a step), and the kick-offs go to the side the rules name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/live_match_fixture.h"

namespace
{
TEST(MatchSoak, EveryMatchReachesFullTimeWithFiniteRunsAndTheRightSideKickingOff)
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
        int32_t kickOffs = 0, lost = 0;
        int32_t lastPhase = 0;
        const int32_t steps =
            PlayBySteps(engine, 60000,
                        [&]
                        {
                            for (int32_t t = 0; t < 2; ++t)
                                for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                                {
                                    const Vector3f p = engine.GetTeam(t).Player(slot).LiveStep().runEnd;
                                    lost += !(std::isfinite(p.x) && std::isfinite(p.z));
                                }
                            const int32_t phase = engine.LiveStep().phase;
                            // The first team kicks off the first half, the second team the second.
                            const int32_t period = engine.LiveStep().periodState;
                            if (phase == 1 && lastPhase != 1 && (period == 2 || period == 8))
                            {
                                ++kickOffs;
                                const cMatchPlayer* kicker = engine.GetBall().Current().holder;
                                EXPECT_EQ(kicker ? engine.SideOf(kicker) : -1, period == 2 ? 0 : 1)
                                    << "the kicker holds the ball";
                            }
                            lastPhase = phase;
                        });
        EXPECT_EQ(engine.LiveStep().periodState, 13) << "after " << steps << " steps";
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(kickOffs, 2) << "both halves kick off";
        engine.Reset();
    }
}
} // namespace
