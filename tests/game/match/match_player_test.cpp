#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "game/match/match_player.h"
#include "match_fixture.h"

namespace
{
using MatchPlayerTest = MatchTest;

TEST_F(MatchPlayerTest, SetupRefusesTheBenchAndNonPlayers)
{
    cMatchPlayer p;
    const RecordRef person = Player(0, 4).GetPerson();
    EXPECT_FALSE(p.Setup(&Team(0), person, 7, 11));
    EXPECT_EQ(p.GetSlot(), 0);
    EXPECT_FALSE(p.Setup(&Team(0), RecordRef(person.index, kKindClub), 7, 4));
    EXPECT_FALSE(p.Setup(nullptr, person, 7, 4));
    ASSERT_TRUE(p.Setup(&Team(0), person, 7, 4));
    // He stands on his formation cell: tactic 1 is a 4-4-2, place 4 its right back at (9, 3).
    EXPECT_EQ(p.GetFormationCell(), (PitchCell{9, 3, 0}));
    EXPECT_EQ(p.GetDisplayedPosition(), (Vector3f{9500, 0, 3500}));
    EXPECT_EQ(p.GetPositionByte(), cPitch::CellPosition(9, 3));
    EXPECT_TRUE(p.IsDefenderSlot());
    EXPECT_FALSE(p.IsMidfieldSlot());

    // The other end mirrors the cell; the goalkeeper keeps his own position.
    engine.endsFlag = 1;
    ASSERT_TRUE(p.Setup(&Team(0), person, 5, 0));
    EXPECT_EQ(p.GetFormationCell(), (PitchCell{5, 16, 0}));
    EXPECT_EQ(p.GetPositionByte(), 5);
    EXPECT_FALSE(p.IsDefenderSlot());
}

TEST_F(MatchPlayerTest, MatchSkills)
{
    cMatchPlayer& p = Player(0, 6);
    const cPlayer& person = *p.GetPlayer();
    const int32_t rating = Team(0).GetClub()->GetRatingByte();
    const float fit = p.GetPositionFit(), condition = p.GetConditionFactor();
    const auto finish = [&](float base) { return (static_cast<int32_t>(base * condition) + rating) / 2; };

    EXPECT_EQ(p.GetMatchSkill(3), finish(std::trunc(person.GetEffectiveSkill(12) * fit)));
    EXPECT_EQ(
        p.GetMatchSkill(10),
        finish(static_cast<float>((person.GetEffectiveSkill(20) - person.GetEffectiveSkill(19) + 100) / 2)));
    EXPECT_EQ(p.GetMatchSkill(12), 0);
    EXPECT_LE(fit, 1.0f);

    p.SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
    for (int32_t type = 1; type <= 11; ++type)
        EXPECT_EQ(p.GetMatchSkill(type), 100) << type;
}

TEST_F(MatchPlayerTest, SpeedsAreComputedOnceUntilAFullReset)
{
    cMatchPlayer& p = Player(0, 6);
    SetRandomSeed(4242);
    const float run = p.GetRunSpeed(), kick = p.GetKickSpeed();
    EXPECT_GT(run, 0.0f);
    EXPECT_GE(kick, 1666.67f / 25.0f * 0.5f);
    const uint32_t seed = GetRandomSeed();
    p.GetPlayer()->SetStoredSkill(16, p.GetPlayer()->GetStoredSkill(16) > 50 ? 10 : 90);
    EXPECT_EQ(p.GetRunSpeed(), run);
    EXPECT_EQ(p.GetKickSpeed(), kick);
    EXPECT_EQ(GetRandomSeed(), seed); // no further draw
    const RecordRef person = p.GetPerson();
    ASSERT_TRUE(p.Setup(&Team(0), person, 7, 6));
    EXPECT_NE(p.GetRunSpeed(), run);
}

TEST_F(MatchPlayerTest, SteeringReachAndClamps)
{
    cMatchPlayer& p = Place(0, 6, {500, 0, 6000});
    cBallState& ball = engine.GetBall().Current();
    ball.target = {-4000, 0, 6000}; // a clearance past the side line; he is the nearest of his team
    const float speed = p.GetRunSpeed();

    // A zero-length phase reaches three times the run speed.
    SetStep(10, 0, 0, 100);
    p.Steer();
    EXPECT_FLOAT_EQ(GroundDistance(p.GetRunStart(), p.GetRunEnd()), 3.0f * speed);
    EXPECT_EQ(p.GetRunTime(), 0.0f);

    // A whole step: the run aims past the line and is held on the pitch.
    SetStep(10, 0, 100, 100);
    p.SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
    p.StepUpdate();
    EXPECT_EQ(p.GetRunEnd().x, 0.0f);

    // A goalkeeper with his team on the ball guards the line from his goal to the ball.
    ball.holder = &Player(0, 6);
    ball.target = {5500, 0, 17000};
    cMatchPlayer& keeper = Place(0, 0, {5500, 0, 0});
    SetStep(10, 0, 10000, 100);
    keeper.Steer();
    EXPECT_NEAR(keeper.GetRunEnd().z, 3000.0f, 0.01f);
    EXPECT_EQ(keeper.GetRunTime(), 10000.0f);
}

TEST_F(MatchPlayerTest, TiringStopsAtFiftyAndTheOffsideCounterAtFifteen)
{
    cMatchPlayer& p = Player(0, 6);
    cMatchPlayer& keeper = Player(0, 0);
    p.GetPlayer()->SetCondition(53);
    keeper.GetPlayer()->SetCondition(53);
    // Every tick of a long match: the condition drops only inside the tiring windows and never to 50.
    for (int32_t tick = 0; tick < 135000; tick += 3)
    {
        SetStep(10, 0, 3, static_cast<float>(tick));
        p.Tire();
        keeper.Tire();
    }
    EXPECT_EQ(p.GetPlayer()->GetCondition(), 50);
    EXPECT_EQ(keeper.GetPlayer()->GetCondition(), 50);
    p.GetPlayer()->SetCondition(80);
    SetStep(10, 0, 3, 0);
    p.Tire(); // the kick-off tick never tires
    EXPECT_EQ(p.GetPlayer()->GetCondition(), 80);

    for (int32_t i = 0; i < 200; ++i)
        p.CountOffside();
    EXPECT_EQ(p.GetOffsides(), 15);
    EXPECT_EQ(Team(0).SumOffsides(), 15);
}

TEST_F(MatchPlayerTest, SearchesSortByDistance)
{
    cMatchPlayer& me = Place(0, 5, {5000, 0, 5000});
    for (int32_t slot = 0; slot < 11; ++slot)
        if (slot != 5)
            Place(0, slot, {5000, 0, slot == 0 ? 0.0f : 5000.0f + 100.0f * (slot < 5 ? -slot : slot)});
    int32_t slots[11];
    float distances[11];
    EXPECT_EQ(me.FindNearestTeamMates(slots, distances, 3), 3);
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[1], 2);
    EXPECT_FLOAT_EQ(distances[2], 300.0f);
    EXPECT_EQ(me.FindNearestTeamMates(nullptr, distances, 3), -1);
    EXPECT_EQ(me.FindNearestTeamMates(slots, distances, 0), -1);
    Player(0, 1).SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
    EXPECT_EQ(me.FindNearestTeamMates(slots, distances, 11), 9);
    EXPECT_EQ(slots[0], 2);
    // Slots 6..10 stand 600..1000 further up the pitch, the way the first team attacks.
    EXPECT_EQ(me.FindForwardTeamMates(slots, distances, 800.0f), 3);
    EXPECT_EQ(slots[0], 8);
    EXPECT_EQ(me.FindForwardTeamMates(slots, distances, -1.0f), 0);
    EXPECT_EQ(me.FindNearestOpponents(slots, distances, 1), 1);
}

TEST_F(MatchPlayerTest, TheFiguresMovePlansAndEasesWithoutTheGameGenerator)
{
    cMatchPlayer& p = Player(0, 6);
    p.LiveStep() = {{1000, 0, 1000}, {1000, 0, 2000}, 1.0f};
    p.PushHistory();
    engine.SetAdvancing(false);
    engine.lastTickStep = 1.0f;
    const float v = p.GetRunSpeed();
    const float M = 1000.0f / v; // the move is shorter than the phase
    const float a = std::trunc(M / 4 + 0.5f);
    SetRandomSeed(99);
    engine.ShownStep() = MatchStateRecord{4, 10, 0, 100, 1000, 0.0f};
    engine.SetClock(101);
    p.FrameUpdate(); // plans at the first tick
    EXPECT_EQ(GetRandomSeed(), 99u);
    EXPECT_LT(p.GetDisplayedPosition().z, 1000.0f + v);

    const float W = M - (a + (M - std::trunc(3 * M / 4 + 0.5f))) / 2;
    engine.SetClock(100 + a);
    p.FrameUpdate();
    EXPECT_NEAR(p.GetDisplayedPosition().z, 1000.0f + 1000.0f / W * a / 2, 0.01f);
    // Past the move's end: he sways about his end point, his sway held to his run speed.
    for (float c = 100 + a + 1; c < 100 + M + 20; c += 1)
    {
        engine.SetClock(c);
        p.FrameUpdate();
        const Vector3f sway = p.GetSway();
        EXPECT_LE(std::sqrt(sway.x * sway.x + sway.y * sway.y + sway.z * sway.z), v + 1e-3f);
    }
    EXPECT_LT(GroundDistance(p.GetDisplayedPosition(), {1000, 0, 2000}), 20.0f * v);
    // Frames that jump more than a tick put him on his end point.
    engine.lastTickStep = 2.0f;
    p.FrameUpdate();
    EXPECT_EQ(p.GetDisplayedPosition(), (Vector3f{1000, 0, 2000}));
    EXPECT_EQ(GetRandomSeed(), 99u);
}

TEST_F(MatchPlayerTest, InfoPanelTextsAreCutToTheirBuffers)
{
    cMatchPlayer& p = Player(0, 6);
    Vector3f radar;
    char lines[8][3] = {};
    p.BindInfoPanel(&radar);
    for (int32_t i = 0; i < 8; ++i)
        p.BindPanelText(i, lines[i], sizeof lines[i]);
    for (int32_t i = 0; i < 4; ++i)
        p.AddTackle();
    p.RefreshInfoPanel();
    EXPECT_EQ(radar, cPitch::RadarPoint(p.GetDisplayedPosition()));
    EXPECT_LE(std::strlen(lines[0]), 2u);
    EXPECT_STREQ(lines[3], "4");
    p.GetPlayer()->SetCondition(100);
    p.RefreshInfoPanel();
    EXPECT_STREQ(lines[1], "10"); // "100" cut to the buffer
}
} // namespace

namespace
{
TEST_F(MatchPlayerTest, TheCoachRemarksOnceOnAStarOfTheHumanManagersTeam)
{
    cMatchPlayer& star = Player(0, 9);
    for (int32_t i = 0; i < 10; ++i)
    {
        star.AddTackle();
        star.AddOnTarget();
    }
    SetStep(10, 0, 10, 20 * 1500.0f);
    Team(0).RecordGoal(&star, false);
    Team(0).RecordGoal(&star, false);
    ASSERT_EQ(star.GetLiveRating(), 100);

    star.Comment(); // a computer club's player: no remark
    EXPECT_FALSE(engine.HasCommentary());
    ASSERT_EQ(game.JoinAsManager(Team(0).GetClubRef().index), 0);
    star.Comment(); // too early: the remark waits for a minute from 55 to 89
    EXPECT_FALSE(engine.HasCommentary());
    SetStep(10, 0, 10, 89 * 1500.0f, 8);
    star.Comment();
    EXPECT_EQ(engine.GetCommentaryType(), 1233); // two goals of his
    EXPECT_EQ(engine.GetCommentarySecond(), star.GetPerson());
    EXPECT_EQ(engine.GetCommentaryFirst(), Team(0).GetClub()->Personnel().GetCoachRef());
    EXPECT_TRUE(star.HasStatsWord2Flag(cMatchPlayer::kCommented));
    engine.ClearCommentary();
    star.Comment();
    EXPECT_FALSE(engine.HasCommentary());
}
} // namespace
