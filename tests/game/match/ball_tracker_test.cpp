#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/match/ball_tracker.h"
#include "match_fixture.h"

namespace
{
using BallTest = MatchTest;

TEST_F(BallTest, PositionAlongTheFlight)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    s.start = {0, 0, 0};
    s.target = {0, 0, 1000};
    // T = 100: accelerating to 10, full speed to 70 (v = 1000 / 80), then slowing.
    const struct
    {
        float clock;
        float z;
    } cases[] = {{0, 0}, {5, 15.625f}, {10, 62.5f}, {50, 562.5f}, {70, 812.5f}, {85, 953.125f}, {100, 1000}};
    for (const auto& c : cases)
    {
        SetStep(10, 0, 100, c.clock);
        Vector3f out;
        ball.ComputePosition(out, true);
        EXPECT_FLOAT_EQ(out.z, c.z) << c.clock;
        EXPECT_EQ(ball.GetPosition(), out);
    }
    // A stored position moves the old one back; without store nothing moves.
    const Vector3f last = ball.GetPosition();
    SetStep(10, 0, 100, 50);
    Vector3f out;
    ball.ComputePosition(out, false);
    EXPECT_EQ(ball.GetPosition(), last);

    // In the holding phases the ball is at the holder's feet.
    s.holder = &Place(0, 7, {2000, 0, 3000});
    SetStep(49, 0, 100, 50);
    ball.ComputePosition(out, true);
    EXPECT_EQ(out, (Vector3f{2000, 0, 3000}));
    EXPECT_EQ(ball.GetPreviousPosition(), last);
}

TEST_F(BallTest, ArcsOfALoftedBall)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    s.start = {0, 0, 0};
    s.target = {0, 0, 6000}; // a peak of 1000 for the first arc
    s.loftTime = 1.0f;
    const struct
    {
        int32_t arcs;
        float p;
        float height;
    } cases[] = {
        {1, 0.5f, 1000},        {2, 0.4375f, 1000}, // the middle of the first arc, which ends at 0.875
        {2, 0.875f, 0},                             // its end
        {2, 0.9375f, 142.857f},                     // the middle of the second: 0.125 / 0.875 of the peak
        {3, 0.3889f, 1000},                         // three arcs end at 0.778, 0.944 and 1
        {3, 0.8611f, 214.286f}, {3, 0.9722f, 71.428f}, {3, 1.05f, 0}, // past the last arc
        {0, 0.5f, 0},
    };
    for (const auto& c : cases)
    {
        s.flags = static_cast<uint8_t>(cBallState::kLofted | c.arcs);
        SetStep(10, 0, 10000, c.p * 10000);
        Vector3f point;
        EXPECT_NEAR(ball.ComputeHeight(point), c.height, 1.0f) << c.arcs << " arcs at " << c.p;
        EXPECT_EQ(point.y, ball.ComputeHeight(point));
    }
    EXPECT_EQ(ball.GetGroundDistanceSixth(), 1000.0f);
    s.flags = 2; // not lofted
    Vector3f point{0, 55, 0};
    EXPECT_EQ(ball.ComputeHeight(point), 0.0f);
}

TEST_F(BallTest, HistoryIsReadOldestFirstOutsideAStep)
{
    cBallTracker& ball = engine.GetBall();
    engine.SetAdvancing(false);
    // With an empty history the display reads entry 0.
    EXPECT_EQ(&ball.State(), &ball.History(0));
    for (float z : {100.0f, 200.0f, 300.0f})
    {
        ball.Current().target = {0, 0, z};
        ball.PushHistory();
    }
    EXPECT_EQ(ball.GetHistoryCount(), 3);
    EXPECT_EQ(ball.GetTarget().z, 100.0f);
    EXPECT_EQ(ball.History(0).target.z, 300.0f);
    engine.SetAdvancing(true);
    EXPECT_EQ(&ball.State(), &ball.Current());
    for (int32_t i = 0; i < 30; ++i)
        ball.PushHistory();
    EXPECT_EQ(ball.GetHistoryCount(), cBallTracker::kHistoryLimit);
}

TEST_F(BallTest, TheFirstPlayerToCutTheBallsPathIntercepts)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    s.start = {5500, 0, 8000};
    s.target = {5500, 0, 12000};
    // Crosses the path at z 11000, but is 1000 away from that point when the ball passes it.
    cMatchPlayer& late = Player(0, 1);
    late.SetRunStart({5400, 0, 9000});
    late.SetRunEnd({5600, 0, 13000});
    cMatchPlayer& cutter = Player(0, 3);
    cutter.SetRunStart({4000, 0, 10000});
    cutter.SetRunEnd({7000, 0, 10000});
    cMatchPlayer& second = Player(1, 2);
    second.SetRunStart({6000, 0, 9000}); // a quarter of his run when the ball is a quarter on
    second.SetRunEnd({4000, 0, 9000});

    Vector3f at;
    EXPECT_EQ(ball.FindInterceptor(at), &cutter);
    EXPECT_EQ(at, (Vector3f{5500, 0, 10000}));
    s.receiver = &cutter; // the receiver and the holder never intercept
    EXPECT_EQ(ball.FindInterceptor(at), &second);
    s.flags |= cBallState::kLofted;
    EXPECT_EQ(ball.FindInterceptor(at), nullptr);
}

TEST_F(BallTest, ArcCountByTheReceiversDistance)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    s.target = {5000, 0, 5000};
    s.receiver = &Place(0, 6, {5099, 0, 5000});
    SetStep(10, 0, 50, 10);
    for (int32_t i = 0; i < 30; ++i)
    {
        const int32_t arcs = ball.SetArcs(1);
        EXPECT_GE(arcs, 1);
        EXPECT_LE(arcs, 3);
        EXPECT_EQ(s.Arcs(), arcs);
    }
    Place(0, 6, {5100, 0, 5000});
    for (int32_t i = 0; i < 30; ++i)
    {
        const int32_t arcs = ball.SetArcs(1);
        EXPECT_GE(arcs, 3);
        EXPECT_LE(arcs, 6);
    }
    SetStep(58, 0, 50, 10);
    EXPECT_EQ(ball.SetArcs(1), 1);
    EXPECT_EQ(ball.SetArcs(0), 0);
}

TEST_F(BallTest, ScatterAndKick)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    s.target = {5000, 0, 5000};
    // A factor under a thousandth of a cell has nothing to draw from: three draws, no move.
    SetRandomSeed(777);
    ball.Scatter(0.0005f);
    EXPECT_EQ(s.target, (Vector3f{5000, 0, 5000}));
    uint32_t expected = 777;
    for (int i = 0; i < 3; ++i)
        expected = ParkMillerStep(expected);
    EXPECT_EQ(GetRandomSeed(), expected);
    ball.Scatter(1.0f);
    EXPECT_LT(std::abs(s.target.x - 5000), 1000.0f);
    EXPECT_LT(std::abs(s.target.z - 5000), 1000.0f);

    // The side goes by the last link set: link 3 of the second team wins over a first-team holder.
    s.holder = &Player(0, 5);
    s.link3 = &Player(1, 5);
    s.link5 = &Player(0, 2);
    s.flags = 0x1E;
    EXPECT_EQ(ball.Kick(), &Player(0, 2));
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.start, s.target);
    EXPECT_EQ(s.flags, 1);
    EXPECT_FLOAT_EQ(s.loftTime, 1.2f);
}

TEST_F(BallTest, WhereTheBallGoesForEachSide)
{
    cBallTracker& ball = engine.GetBall();
    cBallState& s = ball.Current();
    const cMatchPlayer* up = &Player(0, 1); // the first team attacks up
    const cMatchPlayer* down = &Player(1, 1);
    s.target = {5500, 0, 15000};
    EXPECT_TRUE(ball.IsInAttackingHalf(up));
    EXPECT_TRUE(ball.IsInOwnHalf(down));
    EXPECT_TRUE(ball.IsNearAttackedGoal(up));
    EXPECT_TRUE(ball.IsNearOwnGoal(down));
    EXPECT_FALSE(ball.IsNearOwnGoal(up));
    EXPECT_TRUE(ball.IsInAttackedBox(up));
    EXPECT_TRUE(ball.IsInOwnBox(down));
    s.target = {1000, 0, 15000};
    EXPECT_TRUE(ball.IsWideOfBox());
    EXPECT_FALSE(ball.IsInAttackedBox(up));
    s.target = {5500, 0, 8500}; // the halfway line is the low half
    EXPECT_FALSE(ball.IsInAttackingHalf(up));
    EXPECT_TRUE(ball.IsInAttackingHalf(down));
    EXPECT_FALSE(ball.IsInAttackingHalf(nullptr));

    cMatchPlayer* nearest0[2] = {};
    cMatchPlayer* nearest1[2] = {};
    Place(0, 0, {5500, 0, 8400});
    Place(0, 3, {5500, 0, 8000});
    Place(0, 8, {5500, 0, 9100});
    ball.FindNearestPlayers(nearest0, nearest1, 2, false);
    EXPECT_EQ(nearest0[0], &Player(0, 3));
    EXPECT_EQ(nearest0[1], &Player(0, 8));
    ball.FindNearestPlayers(nearest0, nearest1, 2, true);
    EXPECT_EQ(nearest0[0], &Player(0, 0));
}
} // namespace
