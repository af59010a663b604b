// Kicks at goal on a small scene of the real-time match, many at a time under a fixed seed: how often they are
// on target by distance, the penalty taker who cannot miss, the goal cap, the cup side that may not score, and
// where saved and missed balls go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/play_fixture.h"

namespace
{
enum eOutcome
{
    kGoal,
    kSaved,
    kMissed,
};

struct ShotTest : PlayTest
{
    // One kick by a team's player 9 from a point (the first team, attacking toward z = 17000, unless told
    // otherwise); the other team's keeper in his goal.
    eOutcome Kick(int32_t phase, const Vector3f& from, int32_t side = 0)
    {
        OpenStep(phase);
        ClearAround(from);
        cMatchPlayer& shooter = Player(side, 9);
        HoldBall(&shooter, from);
        if (phase == 23)
            MatchPhase::DirectFreeKickShot(shooter);
        else
            engine.RunPhaseHandler(shooter);
        EXPECT_EQ(engine.GetHolder(), nullptr);
        EXPECT_EQ(engine.GetShooter(), &shooter);
        if (Phase() == 57 || Phase() == 58) return kMissed;
        if (Phase() == 56) return kSaved;
        // The free kick writes no outcome: a ball that stops short of the line was saved or missed.
        const Vector3f end = Ball().target;
        if (end.z < 17000.0f) return kSaved;
        return end.x > 4833.33f && end.x < 6166.67f ? kGoal : kMissed;
    }
};

TEST_F(ShotTest, OpenPlayShotsAreOnTargetFarLessOftenFromAfar)
{
    struct Case
    {
        float distance;
        int32_t lowPercent, highPercent;
    };
    const Case cases[] = {{6000.0f, 13, 16}, {3000.0f, 40, 49}};
    SetRandomSeed(4242);
    for (const Case& c : cases)
    {
        constexpr int32_t kKicks = 3000;
        int32_t onTarget = 0;
        for (int32_t i = 0; i < kKicks; ++i)
            onTarget += Kick(55, {5500.0f, 0.0f, 17000.0f - c.distance}) != kMissed;
        EXPECT_GE(onTarget * 100, c.lowPercent * kKicks) << c.distance;
        EXPECT_LE(onTarget * 100, c.highPercent * kKicks) << c.distance;
    }
}

// The keeper's contest decides what becomes of a ball on target. Between a shooter and a keeper of equal
// skill the duel table reads 20: one open-play shot on target in five goes in, and one direct free kick in
// ten. This, with the on-target share above, is what sets the goals of a whole match.
TEST_F(ShotTest, AKeeperOfEqualSkillLetsInOneShotOnTargetInFiveAndOneFreeKickInTen)
{
    struct Case
    {
        int32_t phase;
        float distance;
        int32_t lowPercent, highPercent;
    };
    const Case cases[] = {{55, 2000.0f, 17, 23}, {23, 2500.0f, 8, 12}};
    SetRandomSeed(77);
    Player(0, 9).SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
    Player(1, 0).SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
    for (const Case& c : cases)
    {
        int32_t onTarget = 0, goals = 0;
        for (int32_t i = 0; onTarget < 2000 && i < 20000; ++i)
        {
            const eOutcome outcome = Kick(c.phase, {5500.0f, 0.0f, 17000.0f - c.distance});
            onTarget += outcome != kMissed;
            goals += outcome == kGoal;
        }
        ASSERT_EQ(onTarget, 2000) << c.phase;
        EXPECT_GE(goals * 100, c.lowPercent * onTarget) << c.phase;
        EXPECT_LE(goals * 100, c.highPercent * onTarget) << c.phase;
    }
}

TEST_F(ShotTest, APenaltyTakerOfFullSkillIsAlwaysOnTarget)
{
    Player(0, 9).SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
    SetRandomSeed(77);
    int32_t goals = 0;
    for (int32_t i = 0; i < 300; ++i)
    {
        const eOutcome outcome = Kick(43, {5500.0f, 0.0f, 15000.0f});
        ASSERT_NE(outcome, kMissed) << i;
        goals += outcome == kGoal;
        // The keeper is the pass target either way, and on a save takes the ball where it stops.
        EXPECT_EQ(engine.GetPassTarget(), &Player(1, 0));
        if (outcome == kSaved)
        {
            EXPECT_EQ(Player(1, 0).GetRunEnd(), Ball().target);
        }
    }
    EXPECT_GT(goals, 0);
}

// Missed penalties go 10 or more wide of a post, or between the posts over the bar, before the 1.2 factor.
TEST_F(ShotTest, AWidePenaltyLandsWellOutsideAPost)
{
    SetRandomSeed(9);
    int32_t wide = 0;
    for (int32_t i = 0; i < 400; ++i)
        if (Kick(43, {5500.0f, 0.0f, 15000.0f}) == kMissed && Phase() == 57)
        {
            ++wide;
            const Vector3f end = Ball().target;
            const float x = end.x / 1.2f;
            EXPECT_TRUE(x <= 4833.33f - 9.9f || x >= 6166.67f + 9.9f) << x;
            EXPECT_NEAR(end.z, 17100.0f * 1.2f, 1.0f);
        }
    EXPECT_GT(wide, 0);
}

TEST_F(ShotTest, ATeamWithEightGoalsNeverScoresAgain)
{
    for (int32_t g = 0; g < 8; ++g)
        Team(0).RecordGoal(&Player(0, 9), false);
    Player(0, 9).SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
    SetRandomSeed(31);
    for (int32_t phase : {55, 43, 23})
    {
        int32_t onTarget = 0;
        for (int32_t i = 0; i < 200; ++i)
        {
            const eOutcome outcome = Kick(phase, {5500.0f, 0.0f, phase == 55 ? 15500.0f : 14500.0f});
            ASSERT_NE(outcome, kGoal) << phase;
            onTarget += outcome == kSaved;
        }
        EXPECT_GT(onTarget, 0) << phase;
    }
}

TEST_F(ShotTest, TheHeldBackSideOfACupTieNeverScoresFromOpenPlay)
{
    ASSERT_TRUE(HoldBackFirstTeam());
    const int32_t side = 0;
    SetRandomSeed(12);
    int32_t saved = 0;
    for (int32_t i = 0; i < 300; ++i)
    {
        const eOutcome outcome = Kick(55, {5500.0f, 0.0f, 15800.0f}, side);
        ASSERT_NE(outcome, kGoal);
        saved += outcome == kSaved;
    }
    EXPECT_GT(saved, 0);
}

// Every shoot-out kick of the held-back side is on target and saved: none goes wide or over.
TEST_F(ShotTest, TheHeldBackSidesShootOutKicksAreAllSaved)
{
    ASSERT_TRUE(HoldBackFirstTeam());
    cMatchPlayer& kicker = Player(0, 9);
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        OpenStep(73, 13);
        const Vector3f spot{5500.0f, 0.0f, 1833.33f};
        ClearAround(spot);
        HoldBall(&kicker, spot);
        engine.SetShooter(&kicker);
        SetRandomSeed(seed);
        MatchPhase::ShootOutKick(kicker);
        const Vector3f end = Ball().target;
        ASSERT_GT(end.z, 0.0f) << seed; // a miss flies beyond the line, at z -120
        ASSERT_GE(end.x, 4833.33f) << seed;
        ASSERT_LE(end.x, 6166.67f) << seed;
    }
    EXPECT_EQ(engine.shootOutScored[0], 0);
}

// The open-play shot draws its on-target percentage before the on-target number, whatever the compiler: the
// outcome of every seed follows the draws taken in that order.
TEST_F(ShotTest, TheOpenPlayShotDrawsItsPercentageBeforeTheOnTargetNumber)
{
    const Vector3f from{5500.0f, 0.0f, 14000.0f};
    int32_t disagreeing = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        // The aim takes two draws (its offset and its side), then the percentage and the on-target number.
        uint32_t draws[4];
        uint32_t state = seed;
        for (uint32_t& d : draws)
            d = state = ParkMillerStep(state);
        const int32_t percent = 40 + 30 * static_cast<int32_t>(draws[2] % 31) / 100; // within 4000: H = 1
        const bool expected = static_cast<int32_t>(draws[3] % 100) < percent;
        disagreeing += expected != (static_cast<int32_t>(draws[2] % 100) <
                                    40 + 30 * static_cast<int32_t>(draws[3] % 31) / 100);
        OpenStep(55);
        ClearAround(from);
        cMatchPlayer& shooter = Player(0, 9);
        HoldBall(&shooter, from);
        SetRandomSeed(seed);
        engine.RunPhaseHandler(shooter);
        EXPECT_EQ(Phase() != 57 && Phase() != 58, expected) << seed;
    }
    EXPECT_GT(disagreeing, 0); // the seeds tell the two orders apart
}

// A saved open-play shot stops between the posts in front of the line, the keeper there to take it; the goal
// kick follows a miss from the side that shot.
TEST_F(ShotTest, ASavedShotStopsAtTheKeeperAndAMissLeavesThePitchBeyondTheLine)
{
    SetRandomSeed(3);
    int32_t saves = 0, misses = 0;
    for (int32_t i = 0; i < 300; ++i)
    {
        const eOutcome outcome = Kick(55, {4000.0f, 0.0f, 14500.0f});
        const Vector3f end = Ball().target;
        if (outcome == kSaved)
        {
            ++saves;
            EXPECT_EQ(engine.GetPassTarget(), &Player(1, 0));
            EXPECT_EQ(Player(1, 0).GetRunEnd(), end);
            EXPECT_GE(end.x, 4833.33f);
            EXPECT_LE(end.x, 6166.67f);
            EXPECT_LT(end.z, 17000.0f);
            EXPECT_GT(end.z, 17000.0f - 1666.67f);
        }
        else if (outcome == kMissed)
        {
            ++misses;
            EXPECT_GT(end.z, 17000.0f);
            EXPECT_EQ(engine.restartSide, 0);
        }
        EXPECT_GE(engine.LiveStep().phaseDuration, 5.0f);
        EXPECT_TRUE(AllOnPitch());
    }
    EXPECT_GT(saves, 0);
    EXPECT_GT(misses, 0);
}
} // namespace
