// The ball holder's open-play actions on a small scene of the real-time match: whom a pass goes to, what a
// holder does without anyone to pass to, where carries and long balls land, who wins the ball in a challenge
// and in the race for a loose ball, and the keeper walking out with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/play_fixture.h"

namespace
{
using OpenPlayTest = PlayTest;

TEST_F(OpenPlayTest, APassGoesToTheFirstFreeTeamMateAheadWithinReachBeforeANearerOneBehind)
{
    const Vector3f at{5500.0f, 0.0f, 8000.0f};
    ClearAround(at);
    cMatchPlayer& holder = Player(0, 5);
    Place(0, 6, {5500.0f, 0.0f, 7000.0f});  // nearest, behind
    Place(0, 7, {6000.0f, 0.0f, 10500.0f}); // ahead, within 3666.67
    Place(0, 8, {5500.0f, 0.0f, 12000.0f}); // ahead, out of reach
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SetRandomSeed(seed);
        OpenStep(45);
        Place(0, 7, {6000.0f, 0.0f, 10500.0f});
        HoldBall(&holder, at);
        EXPECT_EQ(MatchPhase::ShortPass(holder), 1);
        cMatchPlayer& receiver = Player(0, 7);
        ASSERT_EQ(engine.GetPassTarget(), &receiver) << seed;
        EXPECT_TRUE(receiver.HasStatsWord2Flag(cMatchPlayer::kUpdated));
        EXPECT_TRUE(receiver.HasStatsWord2Flag(cMatchPlayer::kPlaysBall));
        // He moves a little to meet it; the flight lasts at least 10 ticks and so does the step.
        EXPECT_LT(GroundDistance(receiver.GetRunEnd(), {6000.0f, 0.0f, 10500.0f}), 710.0f);
        EXPECT_GE(engine.LiveStep().phaseDuration, 10.0f);
        EXPECT_EQ(Ball().decay, engine.LiveStep().phaseDuration);
        EXPECT_EQ(receiver.GetRunTime(), engine.LiveStep().phaseDuration);
    }
}

TEST_F(OpenPlayTest, AHolderWithNobodyWithin3000DribblesOrRunsInsteadOfPassing)
{
    const Vector3f at{5500.0f, 0.0f, 8000.0f};
    bool seen[2] = {};
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SetRandomSeed(seed);
        OpenStep(45);
        ClearAround(at);
        HoldBall(&Player(0, 5), at);
        EXPECT_EQ(MatchPhase::ShortPass(Player(0, 5)), 0);
        ASSERT_TRUE(Phase() == 44 || Phase() == 49) << Phase();
        seen[Phase() == 49] = true;
        EXPECT_EQ(engine.GetHolder(), &Player(0, 5));
        EXPECT_EQ(engine.GetPassTarget(), nullptr);
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "a coin decides between the dribble and the run";
}

// Carries from in front of either goal, by both teams: the ball never ends in a goal area (it may go over a
// line elsewhere, and the restart follows).
TEST_F(OpenPlayTest, CarriesNeverEndInAGoalArea)
{
    const int32_t phases[] = {44, 49, 54};
    const Vector3f spots[] = {{5500.0f, 0.0f, 1100.0f}, {5000.0f, 0.0f, 15950.0f}, {50.0f, 0.0f, 16990.0f}};
    for (int32_t ends = 0; ends < 2; ++ends)
    {
        engine.endsFlag = ends;
        for (int32_t phase : phases)
            for (const Vector3f& spot : spots)
                for (uint32_t seed = 1; seed <= 40; ++seed)
                {
                    SetRandomSeed(seed);
                    OpenStep(phase);
                    ClearAround(spot);
                    cMatchPlayer& holder = Player(ends, 9);
                    HoldBall(&holder, spot);
                    EXPECT_EQ(engine.RunPhaseHandler(holder), 0);
                    const Vector3f end = Ball().target;
                    EXPECT_EQ(end, holder.GetRunEnd());
                    const bool inGoalArea = std::fabs(end.x - 5500.0f) < 1666.67f && (end.z < 1000.0f || end.z > 16000.0f);
                    EXPECT_FALSE(inGoalArea) << phase << " at " << end.x << ", " << end.z;
                    if (phase == 54)
                    {
                        EXPECT_GE(engine.LiveStep().phaseDuration, 10.0f);
                    }
                }
    }
}

// The goalkeeper's long ball: the grid cell furthest forward that his team controls, pulled back out of the
// last 3000 in three cases of four.
TEST_F(OpenPlayTest, AKeepersLongBallLandsShortOfTheLast3000ThreeTimesInFour)
{
    int32_t deep = 0, kicks = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        SetRandomSeed(seed);
        OpenStep(46);
        ClearAround({5500.0f, 0.0f, 500.0f});
        // A forward alone near the opponents' goal: the scan finds his cell.
        Place(0, 9, {5500.0f, 0.0f, 15500.0f});
        Place(1, 0, {5500.0f, 0.0f, 17000.0f});
        cMatchPlayer& keeper = Player(0, 0);
        HoldBall(&keeper, {5500.0f, 0.0f, 500.0f});
        EXPECT_EQ(MatchPhase::LongBall(keeper), 1);
        ASSERT_EQ(Phase(), 46);
        ++kicks;
        deep += Ball().target.z > 14000.0f;
        EXPECT_TRUE(Ball().IsLofted());
        EXPECT_EQ(engine.GetHolder(), nullptr);
    }
    EXPECT_GT(deep, kicks / 8);
    EXPECT_LT(deep, kicks * 3 / 8);
}

TEST_F(OpenPlayTest, ATackleHandsTheBallToTheNearestOpponentAndAFoulMarksItsSpotFirst)
{
    const Vector3f at{4000.0f, 0.0f, 9000.0f};
    for (int32_t phase : {50, 51})
    {
        SetRandomSeed(5);
        OpenStep(phase);
        ClearAround(at);
        Place(1, 4, {4100.0f, 0.0f, 9100.0f});
        Place(1, 6, {4400.0f, 0.0f, 9300.0f});
        cMatchPlayer& holder = Player(0, 7);
        HoldBall(&holder, at);
        engine.restartSide = 1;
        EXPECT_EQ(engine.RunPhaseHandler(holder), 0);
        cMatchPlayer& winner = Player(1, 4);
        EXPECT_EQ(engine.GetHolder(), &winner);
        EXPECT_TRUE(winner.HasStatsWord2Flag(cMatchPlayer::kUpdated)) << "not handed to his own handler again";
        EXPECT_EQ(Ball().target, winner.GetRunEnd());
        EXPECT_GE(engine.LiveStep().phaseDuration, 8.0f);
        if (phase == 51)
        {
            EXPECT_EQ(Ball().spot, at);
            EXPECT_EQ(engine.restartSide, 0);
            EXPECT_EQ(engine.GetFouled(), &holder);
            EXPECT_EQ(engine.GetOffender(), &winner);
        }
    }
}

TEST_F(OpenPlayTest, TheLooseBallRaceGoesToTheFasterRunnerAndOnEqualTimesToTheSecondTeam)
{
    const Vector3f ball{5500.0f, 0.0f, 8500.0f};
    struct Case
    {
        float firstAway, secondAway;
        int32_t winner;
        bool firstKeeperOff;
    };
    // Both within the five-tick minimum: equal times.
    const Case cases[] = {{300.0f, 900.0f, 0, false}, {900.0f, 300.0f, 1, false}, {20.0f, 20.0f, 1, false},
                          // With the first keeper off the pitch the first call is an outfield player's: the
                          // race still runs.
                          {300.0f, 900.0f, 0, true}};
    for (const Case& c : cases)
    {
        OpenStep(53);
        ClearAround(ball);
        HoldBall(nullptr, ball);
        Place(0, 5, {5500.0f - c.firstAway, 0.0f, 8500.0f});
        Place(1, 5, {5500.0f + c.secondAway, 0.0f, 8500.0f});
        Player(0, 0).SetStatsWord2Flag(cMatchPlayer::kOffPitch, c.firstKeeperOff);
        // The engine hands the players over as MovePlayers does: the first team's first.
        Team(0).Update();
        Team(1).Update();
        cMatchPlayer& winner = Player(c.winner, 5);
        cMatchPlayer& loser = Player(1 - c.winner, 5);
        EXPECT_EQ(engine.GetHolder(), &winner) << c.firstAway << " " << c.secondAway;
        EXPECT_EQ(winner.GetRunEnd(), ball);
        EXPECT_EQ(winner.GetRunTime(), engine.LiveStep().phaseDuration);
        EXPECT_EQ(loser.GetRunTime(), engine.LiveStep().phaseDuration);
        EXPECT_GE(engine.LiveStep().phaseDuration, 5.0f);
        Player(0, 0).SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
    }
}

TEST_F(OpenPlayTest, TheKeeperWalksOutWithTheBallInsideTheGoalsWidth)
{
    for (int32_t phase : {62, 63})
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            SetRandomSeed(seed);
            OpenStep(phase);
            ClearAround({5500.0f, 0.0f, 16800.0f});
            cMatchPlayer& keeper = Player(1, 0);
            HoldBall(&keeper, {5500.0f, 0.0f, 16800.0f});
            EXPECT_EQ(engine.RunPhaseHandler(keeper), 0);
            const Vector3f end = keeper.GetRunEnd();
            EXPECT_EQ(Ball().target, end);
            EXPECT_FALSE(Ball().IsLofted());
            EXPECT_GE(end.x, 4833.0f);
            EXPECT_LT(end.x, 6167.0f);
            const float out = 17000.0f - end.z;
            EXPECT_GE(out, 1666.0f);
            EXPECT_LT(out, phase == 62 ? 2667.0f : 3333.0f);
            const float c = engine.LiveStep().phaseDuration;
            EXPECT_EQ(keeper.GetRunTime(), c);
            EXPECT_TRUE(phase == 62 ? (c == 125.0f || c == 150.0f) : (c >= 125.0f && c <= 250.0f)) << c;
        }
}

// Time on the pitch is the whole step: its final length and the restart delay spent in it, for everyone on
// the pitch, the receiver whose run the passer set included; nothing in a break.
TEST_F(OpenPlayTest, EveryoneWhoTookPartInAStepIsCreditedWithItsWholeLength)
{
    struct Case
    {
        int32_t phase, period;
        bool counted;
    };
    for (const Case& c : {Case{45, 4, true}, Case{12, 4, true}, Case{45, 7, false}})
    {
        MatchTest::SetUp();
        SetRandomSeed(8);
        OpenStep(c.phase, c.period);
        const Vector3f at{5500.0f, 0.0f, 8000.0f};
        ClearAround(at);
        Place(0, 6, {5600.0f, 0.0f, 9500.0f});
        HoldBall(&Player(0, 5), at);
        engine.MovePlayers();
        const float step = engine.LiveStep().phaseDuration + (engine.LiveStep().phaseStart - 1000.0f);
        if (c.counted)
        {
            EXPECT_GT(step, c.phase == 12 ? 125.0f : 10.0f) << c.phase;
        }
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
                EXPECT_FLOAT_EQ(Player(t, slot).GetTimeOnPitch(), c.counted ? step : 0.0f)
                    << c.phase << " team " << t << " slot " << slot;
    }
}
} // namespace
