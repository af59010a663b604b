#include <gtest/gtest.h>

#include <algorithm>

#include "game/match/pitch.h"
#include "match_fixture.h"

namespace
{
using PitchTest = MatchTest;

TEST_F(PitchTest, CrossesLineCodes)
{
    const cPitch& pitch = engine.GetPitch();
    cBallState& ball = engine.GetBall().State();
    struct Case
    {
        const char* name;
        Vector3f from, to;
        bool lofted;
        int32_t phase;
        int32_t code;
        Vector3f crossing;
    } const cases[] = {
        {"on the side line is on the pitch", {5000, 0, 5000}, {0, 0, 6000}, false, 10, 0, {}},
        {"on the goal line is on the pitch", {5000, 0, 5000}, {5500, 0, 17000}, false, 10, 0, {}},
        {"over the side line", {1000, 0, 5000}, {-1000, 0, 7000}, false, 10, 1, {0, 0, 6000}},
        {"over the goal line wide of the posts",
         {3000, 0, 15000},
         {3000, 0, 19000},
         false,
         10,
         2,
         {3000, 0, 17000}},
        {"between the posts", {5500, 0, 15000}, {5600, 0, 18000}, false, 10, 3, {5566.67f, 0, 17000}},
        {"a lofted shot between the posts",
         {5500, 0, 15000},
         {5500, 0, 18000},
         true,
         10,
         2,
         {5500, 0, 17000}},
        {"between the posts in phase 52", {5500, 0, 2000}, {5500, 0, -1000}, false, 52, 2, {5500, 0, 0}},
        {"between the posts in phase 58", {5500, 0, 2000}, {5500, 0, -1000}, false, 58, 2, {5500, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SetStep(c.phase, 0, 50, 10);
        ball.flags = c.lofted ? (ball.flags | cBallState::kLofted) : (ball.flags & ~cBallState::kLofted);
        engine.GetBall().SetPosition({1, 1, 1});
        Vector3f out{-1, -1, -1};
        EXPECT_EQ(pitch.CrossesLine(c.from, c.to, out), c.code) << c.name;
        if (c.code == 0) continue;
        EXPECT_NEAR(out.x, c.crossing.x, 0.01f) << c.name;
        EXPECT_NEAR(out.z, c.crossing.z, 0.01f) << c.name;
        // The ball stops where it crossed, unless it went in.
        if (c.code != 3)
            EXPECT_EQ(engine.GetBall().GetPosition(), out) << c.name;
        else
            EXPECT_EQ(engine.GetBall().GetPosition(), (Vector3f{1, 1, 1})) << c.name;
    }
    cPitch detached;
    Vector3f out;
    EXPECT_EQ(detached.CrossesLine({5000, 0, 5000}, {-100, 0, 5000}, out), 0);
}

TEST_F(PitchTest, OffsideOnlyOnAForwardPathBeyondTheSecondLastOpponent)
{
    // The second team defends the high end: its keeper at 16500, the last defender at 13000.
    for (int32_t slot = 0; slot < 11; ++slot)
        Place(1, slot, {500.0f + 900.0f * slot, 0, 11000});
    Place(1, 0, {5500, 0, 16500});
    Place(1, 4, {4000, 0, 13000});
    cMatchPlayer& runner = Place(0, 9, {6000, 0, 14000});
    Place(0, 10, {7000, 0, 12500}); // onside: behind the line
    ASSERT_EQ(engine.GetPitch().GetOffsideLine(Team(0)), 13000.0f);

    cBallState& live = engine.GetBall().Current();
    const auto pass = [&](float fromZ, float toZ, int32_t team = 0)
    {
        live.start = {5500, 0, fromZ};
        live.target = {6000, 0, toZ};
        engine.GetBall().PushHistory(); // the path of the step just finished
        return engine.GetPitch().FindOffsidePlayer(&Team(team));
    };
    EXPECT_EQ(pass(8000, 15000), &runner);
    EXPECT_EQ(pass(15000, 14000), nullptr); // backward
    EXPECT_EQ(pass(14000, 14000), nullptr); // square
    EXPECT_EQ(pass(8000, 10000), nullptr);  // forward, but he is 4000 from where it ends
    // Level within a fine cell (333.33) of the line is onside.
    Place(0, 9, {6000, 0, 13300});
    EXPECT_EQ(pass(8000, 15000), nullptr);
    Place(0, 9, {6000, 0, 13400});
    EXPECT_EQ(pass(8000, 15000), &runner);
    // The other way round: the first team defends the low end and the second attacks down.
    Place(1, 9, {5000, 0, 1500});
    Place(0, 0, {5500, 0, 500});
    for (int32_t slot = 1; slot < 11; ++slot)
        Place(0, slot, {500.0f + 900.0f * slot, 0, 2500});
    EXPECT_EQ(engine.GetPitch().GetOffsideLine(Team(1)), 2500.0f);
    EXPECT_EQ(pass(9000, 1000, 1), &Player(1, 9));
    EXPECT_EQ(pass(1000, 2000, 1), nullptr);
}

TEST_F(PitchTest, PlayersOnAShotLine)
{
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
            Place(t, slot, {300.0f + 400.0f * slot, 0, t == 0 ? 1000.0f : 9000.0f});
    const Vector3f from{5500, 0, 12000}, to{5500, 0, 17000};
    const cPitch& pitch = engine.GetPitch();
    Place(1, 0, {5500, 0, 16500});
    EXPECT_EQ(pitch.CountPlayersOnLine(from, to), -1); // the keeper alone
    Place(1, 5, {5650, 0, 14000});                     // inside 200 of the line
    Place(1, 4, {5450, 0, 15000});                     // on the line
    Place(0, 7, {5500, 0, 9000});                      // behind the shooter: not in the way
    Place(1, 6, {5800, 0, 14000});                     // 300 off the line
    EXPECT_EQ(pitch.CountPlayersOnLine(from, to), 2);  // three with the keeper, less one
    Place(1, 0, {9000, 0, 16500});
    EXPECT_EQ(pitch.CountPlayersOnLine(from, to), 2);
    Place(0, 8, {5550, 0, 12050}); // his circle holds the shooter's point
    Place(0, 9, {5500, 0, 17000}); // standing exactly at the aim
    EXPECT_EQ(pitch.CountPlayersOnLine(from, to), 2);
}

TEST_F(PitchTest, DiscDiameterIsOddAndAtMost31AndTheMaskIsADiamond)
{
    const int32_t cases[][2] = {{32, 31}, {40, 31}, {31, 31}, {8, 7}, {2, 1}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(cPitch::DiscDiameter(c[0]), c[1]) << c[0];
    cPitch& pitch = engine.GetPitch();
    pitch.BuildDiscMask(5); // h = 2 around (16, 16)
    EXPECT_TRUE(pitch.DiscMaskAt(16, 16));
    EXPECT_TRUE(pitch.DiscMaskAt(18, 17)); // |r| + |c| = 3 = h + 1
    EXPECT_FALSE(pitch.DiscMaskAt(18, 18));
    EXPECT_FALSE(pitch.DiscMaskAt(19, 16));
    int32_t cells = 0;
    for (int32_t r = 0; r < cPitch::kDiscSize; ++r)
        for (int32_t c = 0; c < cPitch::kDiscSize; ++c)
            cells += pitch.DiscMaskAt(r, c);
    EXPECT_EQ(cells, 21); // the 5 x 5 box without its four corners
}

TEST_F(PitchTest, InfluenceGridBySide)
{
    // Only one player of each side stays on; a long step makes each reach three fine cells across.
    SendOffAllBut({}, {});
    Player(0, 4).SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
    Player(1, 6).SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
    Place(0, 4, {5500, 0, 8500});
    Place(1, 6, {5500 + 333.4f, 0, 8500});
    // Timed by the slower of the two, whose pace their positions shape.
    const float speed = std::min(Player(0, 4).GetRunSpeed(), Player(1, 6).GetRunSpeed());
    SetStep(10, 0, 3.0f * (11000.0f / 33.0f) / speed + 1.0f, 100);
    ASSERT_EQ(cPitch::DiscDiameter(Player(0, 4).GetStepCells()), 3);
    ASSERT_EQ(cPitch::DiscDiameter(Player(1, 6).GetStepCells()), 3);

    cPitch& pitch = engine.GetPitch();
    const PitchCell mine = pitch.FineCellOf(5500, 8500),
                    between{static_cast<int16_t>(mine.column + 1), mine.row, 1};
    // Nobody holds the ball: side 1 is the first team.
    EXPECT_EQ(pitch.GridValue(mine, 1), -10);
    EXPECT_EQ(pitch.GridValue(mine, 2), 10);
    EXPECT_EQ(pitch.GridValue(mine, 3), 0);
    EXPECT_EQ(pitch.GridValue({static_cast<int16_t>(mine.column - 1), mine.row, 1}, 3), -10);
    EXPECT_EQ(pitch.GridValue({0, 0, 1}, 3), -1);
    EXPECT_EQ(pitch.GridValue({0, 0, 0}, 3), 0); // a formation cell is not on this grid
    EXPECT_EQ(pitch.GridSlot(between, 2), 6);
    EXPECT_EQ(pitch.GridSlot(between, 1), 4);
    EXPECT_EQ(pitch.GridSlot({0, 0, 1}, 1), -1);
    EXPECT_EQ(pitch.GetGridTime(), 100.0f);
}

TEST_F(PitchTest, LandmarksCellsAndClamps)
{
    const cPitch& pitch = engine.GetPitch();
    EXPECT_EQ(cPitch::CellPosition(0, 8), 16);
    EXPECT_EQ(cPitch::CellPosition(5, 12), 6);
    EXPECT_EQ(cPitch::CellPosition(10, 13), 13);
    EXPECT_EQ(cPitch::CellPosition(11, 0), 0);
    EXPECT_EQ(cPitch::PositionColumn(15), 36);
    EXPECT_EQ(cPitch::PositionColumn(5), 0);

    Vector3f p{12000, 0, 2000};
    pitch.Clamp(p, 0, true); // side 0 keeps to the high half
    EXPECT_EQ(p, (Vector3f{11000, 0, 8500}));
    p = {-5, 0, 12000};
    pitch.Clamp(p, 1, true);
    EXPECT_EQ(p, (Vector3f{0, 0, 8500}));
    p = {100, 0, 18000};
    pitch.Clamp(p, 1, false);
    EXPECT_EQ(p.z, 17000.0f);

    EXPECT_EQ(pitch.FineCellOf(-10, 99999), (PitchCell{0, 50, 1}));
    float x = -1, z = -1;
    EXPECT_FALSE(pitch.CellCentre({11, 0, 0}, x, z));
    EXPECT_EQ(x, -1.0f);
    EXPECT_TRUE(pitch.CellCentre({3, 4, 0}, x, z));
    EXPECT_EQ(x, 3500.0f);
    EXPECT_EQ(z, 4500.0f);
    EXPECT_EQ(cPitch::FormationSlotCell(nullptr, 0, true), (PitchCell{5, 16, 0}));
    EXPECT_EQ(cPitch::FormationSlotCell(nullptr, 3, false), PitchCell{});

    // The first team attacks up while the ends flag is clear.
    Vector3f left, right;
    pitch.GetAttackedGoalPosts(Team(0), left, right);
    EXPECT_EQ(left, (Vector3f{5500 - 666.67f, 0, 17000}));
    engine.endsFlag = 1;
    EXPECT_EQ(pitch.GetOwnGoalCentre(Team(0)), (Vector3f{5500, 0, 17000}));
    EXPECT_TRUE(pitch.InOwnArea({4000, 0, 14500}, Player(0, 3)));
    EXPECT_FALSE(pitch.InOwnArea({1000, 0, 16000}, Player(0, 3)));
    EXPECT_TRUE(pitch.InAttackedArea({5500, 0, 100}, Player(0, 3)));
}
} // namespace
