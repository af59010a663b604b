// Restarts of the real-time match on a small scene (two squads of the test game on the pitch): goal kicks,
// throw-ins and corners, the free-kick families with their walls and markers, and penalties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "engine/core/random.h"
#include "game/match/match_phases.h"
#include "game/match/phase_scene.h"

namespace
{
constexpr float kCircle = 1666.67f;

struct SetPlayTest : PhaseScene
{
    // The first team attacks toward z = 17000 while the ends flag is 0.
    void Ends(int32_t flag) { engine.endsFlag = flag; }
};

TEST_F(SetPlayTest, TheDefaultStateWordPlacesTheCornerDefendersAndAttackers)
{
    const uint32_t word = cMatchTeam::kResetStateWord;
    const int32_t defenders[11] = {-1,
                                   MatchPhase::kCornerAtSpot,
                                   MatchPhase::kCornerAtSpot,
                                   MatchPhase::kCornerAtSpot,
                                   MatchPhase::kCornerAtSpot,
                                   MatchPhase::kCornerNearPost,
                                   MatchPhase::kCornerFarPost,
                                   MatchPhase::kCornerNearSpot,
                                   MatchPhase::kCornerEdge,
                                   MatchPhase::kCornerBack,
                                   MatchPhase::kCornerBack};
    for (int32_t slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(MatchPhase::CornerDefenderPlace(word, slot), defenders[slot]) << slot;
    const int32_t attackers[11] = {MatchPhase::kCornerAtSpot,   MatchPhase::kCornerNearPost,
                                   MatchPhase::kCornerFarPost,  MatchPhase::kCornerOnKeeper,
                                   MatchPhase::kCornerEdge,     MatchPhase::kCornerEdge,
                                   MatchPhase::kCornerEdge,     MatchPhase::kCornerBack,
                                   MatchPhase::kCornerBack,     MatchPhase::kCornerBack,
                                   MatchPhase::kCornerBack};
    for (int32_t i = 0; i <= 10; ++i)
        EXPECT_EQ(MatchPhase::CornerAttackerPlace(word, i), attackers[i]) << i;
    // An empty word sends everybody back; two at the near post only puts slots 1 and 2 there.
    EXPECT_EQ(MatchPhase::CornerDefenderPlace(0, 1), MatchPhase::kCornerBack);
    EXPECT_EQ(MatchPhase::CornerAttackerPlace(0, 0), MatchPhase::kCornerBack);
    EXPECT_EQ(MatchPhase::CornerAttackerPlace(2u << 14, 1), MatchPhase::kCornerNearPost);
    EXPECT_EQ(MatchPhase::CornerAttackerPlace(2u << 14, 2), MatchPhase::kCornerBack);
}

TEST_F(SetPlayTest, ACornerPutsTheTakerOnTheBallTheKeeperOnHisLineAndTheSpareAttackersNearTheCentre)
{
    Ends(0);
    // The ball went out over the second team's goal line (z = 17000) off the second team: the first takes it.
    const Vector3f corner{0.0f, 0.0f, 17000.0f};
    Play(14, corner, 1);
    const uint8_t taker = Team(0).GetRoleHolder(1);
    ASSERT_NE(taker, cMatchTeam::kNoSlot);
    EXPECT_EQ(engine.GetHolder(), &Player(0, taker));
    EXPECT_EQ(Player(0, taker).GetRunEnd(), corner);
    EXPECT_EQ(Player(1, 0).GetRunEnd(), (Vector3f{5500.0f, 0.0f, 16750.0f}));
    const uint8_t* order = Team(0).GetPlayerOrder(cMatchTeam::kOrderSetPieces);
    for (int32_t i = 7; i < 11 && order[i] != cMatchTeam::kNoSlot; ++i)
    {
        if (order[i] == taker || order[i] == 0) continue;
        const Vector3f at = Player(0, order[i]).GetRunEnd();
        EXPECT_LT(std::fabs(at.x - 5500.0f), 4000.0f) << i;
        EXPECT_LT(std::fabs(at.z - 8500.0f), 4000.0f) << i;
    }
    // Defenders 1-4 crowd the spot, 9 and 10 stay in their own half.
    for (int32_t slot = 1; slot <= 4; ++slot)
        EXPECT_GT(Player(1, slot).GetRunEnd().z, 15000.0f - 2000.0f) << slot;
    for (int32_t slot = 9; slot <= 10; ++slot)
        EXPECT_GE(Player(1, slot).GetRunEnd().z, 8500.0f - 2000.0f) << slot;
}

TEST_F(SetPlayTest, ACornerIsDeliveredInsideTheLineToOneOfTheThreeNearestOutfieldTeamMates)
{
    Ends(0);
    std::set<int32_t> receivers;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        SetRandomSeed(seed);
        Play(14, {11000.0f, 0.0f, 17000.0f}, 1);
        cMatchPlayer* taker = engine.GetHolder();
        ASSERT_NE(taker, nullptr);
        Next(18);
        EXPECT_LE(Ball().target.z, 17000.0f - 166.67f);
        EXPECT_TRUE(Ball().IsLofted());
        EXPECT_GE(Ball().decay, 10.0f);
        EXPECT_EQ(engine.LiveStep().phaseDuration, Ball().decay);
        cMatchPlayer* receiver = engine.GetPassTarget();
        ASSERT_NE(receiver, nullptr);
        EXPECT_NE(receiver->GetSlot(), 0);
        EXPECT_TRUE(receiver->HasStatsWord2Flag(cMatchPlayer::kUpdated));
        EXPECT_EQ(receiver->GetRunTime(), Ball().decay);
        receivers.insert(receiver->GetSlot());
        // No more than two outfield team-mates stood nearer the flight end than him.
        const float his = GroundDistance(receiver->GetRunStart(), Ball().target);
        int32_t nearer = 0;
        for (int32_t slot = 1; slot < 11; ++slot)
            if (&Player(0, slot) != taker && GroundDistance(Player(0, slot).GetRunStart(), Ball().target) < his)
                ++nearer;
        EXPECT_LE(nearer, 2);
    }
    EXPECT_GE(receivers.size(), 2u);
}

TEST_F(SetPlayTest, TheGoalKickIsTakenByTheKeeperOfTheHalfTheBallIsInWhoeverTouchedItLast)
{
    for (int32_t ends = 0; ends < 2; ++ends)
        for (int32_t last = 0; last < 2; ++last)
        {
            Ends(ends);
            Play(6, {4000.0f, 0.0f, 1000.0f}, last);
            // The low end's goal belongs to the team that attacks upward.
            const int32_t keeperSide = ends == 0 ? 0 : 1;
            EXPECT_EQ(engine.GetHolder(), &Player(keeperSide, 0)) << ends << last;
            EXPECT_EQ(Player(keeperSide, 0).GetRunEnd(), (Vector3f{4000.0f, 0.0f, 1000.0f}));
        }
}

TEST_F(SetPlayTest, TheGoalKickGoesToTheFartherHalfOfTheListAndAShortListNeverDividesByZero)
{
    EXPECT_EQ(MatchPhase::GoalKickReceiverIndex(0), -1);
    EXPECT_EQ(MatchPhase::GoalKickReceiverIndex(1), 0);
    EXPECT_EQ(MatchPhase::GoalKickReceiverIndex(2), 1);
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 200; ++i)
        seen.insert(MatchPhase::GoalKickReceiverIndex(10));
    EXPECT_EQ(seen, (std::set<int32_t>{5, 6, 7, 8, 9}));

    // The keeper with one team-mate left plays it to him; with none he keeps it.
    Ends(0);
    SendOffAllBut({0, 4}, {0});
    Play(6, {4000.0f, 0.0f, 1000.0f});
    Next(10);
    EXPECT_EQ(engine.GetPassTarget(), &Player(0, 4));
    EXPECT_TRUE(Ball().IsLofted());
    SendOffAllBut({0}, {0});
    Play(6, {4000.0f, 0.0f, 1000.0f});
    Next(10);
    EXPECT_EQ(engine.GetPassTarget(), nullptr);
    EXPECT_EQ(engine.GetHolder(), &Player(0, 0));
}

TEST_F(SetPlayTest, TheThrowInTakerWalksToTheBallAndThrowsToHisNearestTeamMate)
{
    Ends(0);
    const Vector3f out{0.0f, 0.0f, 6000.0f};
    Play(11, out, 1);
    const int32_t slot = MatchPhase::FindThrowInTaker(Player(0, 1), true);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(engine.GetHolder(), &Player(0, slot));
    EXPECT_EQ(Player(0, slot).GetRunEnd(), out);

    int32_t mate = 0;
    float d = 0.0f;
    ASSERT_EQ(Player(0, slot).FindNearestTeamMates(&mate, &d, 1), 1);
    Next(13);
    EXPECT_EQ(engine.GetPassTarget(), &Player(0, mate));
    EXPECT_FALSE(Ball().IsLofted());
    EXPECT_FLOAT_EQ(Ball().decay, std::max(10.0f, d / (Player(0, slot).GetKickSpeed() + 35.0f)));
}

// A direct free kick in the first team's attacking third, the ball at a distance from the second team's goal.
struct WallCase
{
    float distance;
    int32_t wall;
};

TEST_F(SetPlayTest, ADirectFreeKickHasAWallOfFiveAt3600AndNoneAt5400)
{
    Ends(0);
    engine.restartSide = 0;
    for (const WallCase c : {WallCase{3600.0f, 5}, WallCase{4000.0f, 4}, WallCase{5000.0f, 3}, WallCase{5400.0f, 0}})
    {
        const Vector3f ball{5300.0f, 0.0f, 17000.0f - std::sqrt(c.distance * c.distance - 200.0f * 200.0f)};
        Play(19, ball);
        // Wall player k of n stands on the line from his point of the goal line to the ball, at the minimum
        // distance from the ball: the ball is left of centre, so the points run from the left post inward.
        for (int32_t slot = 11 - c.wall; slot <= 10; ++slot)
        {
            const float k = static_cast<float>(slot + c.wall - 11);
            const Vector3f base{4833.33f + 666.67f * k / static_cast<float>(c.wall), 0.0f, 17000.0f};
            const Vector3f expected = ball + (base - ball) * (kCircle / GroundDistance(base, ball));
            EXPECT_NEAR(Player(1, slot).GetRunEnd().x, expected.x, 0.5f) << c.distance << " slot " << slot;
            EXPECT_NEAR(Player(1, slot).GetRunEnd().z, expected.z, 0.5f) << c.distance << " slot " << slot;
        }
        // Without a wall the last slot, a forward, stays up at the halfway line.
        if (c.wall == 0)
        {
            EXPECT_GT(GroundDistance(Player(1, 10).GetRunEnd(), ball), 2000.0f);
        }
        for (int32_t slot = 1; slot <= 10; ++slot)
            EXPECT_GE(GroundDistance(Player(1, slot).GetRunEnd(), ball), kCircle - 0.5f) << c.distance;
        const uint8_t taker = Team(0).GetRoleHolder(4);
        if (taker != cMatchTeam::kNoSlot)
        {
            EXPECT_EQ(Player(0, taker).GetRunEnd(), ball);
        }
    }
}

TEST_F(SetPlayTest, NoDefenderOfAFreeKickStandsInsideTheMinimumDistance)
{
    for (int32_t ends = 0; ends < 2; ++ends)
        for (const int32_t phase : {19, 24, 29})
            for (uint32_t seed = 1; seed <= 5; ++seed)
            {
                SetRandomSeed(seed);
                Ends(ends);
                engine.restartSide = 0;
                // In the first team's attacking third, its opponents' half, or its own half.
                const float z = phase == 19 ? 13500.0f : phase == 24 ? 10500.0f : 6000.0f;
                const Vector3f ball{4000.0f + 500.0f * seed, 0.0f, ends == 0 ? z : 17000.0f - z};
                Play(phase, ball);
                for (int32_t slot = 1; slot < 11; ++slot)
                    EXPECT_GE(GroundDistance(Player(1, slot).GetRunEnd(), ball), kCircle - 0.5f)
                        << phase << " ends " << ends << " slot " << slot;
            }
}

TEST_F(SetPlayTest, AtAPenaltyTheAttackersKeepAsManyDefendersBackAsTheOpponentsHaveForwards)
{
    for (int32_t ends = 0; ends < 2; ++ends)
    {
        Ends(ends);
        engine.restartSide = 0;
        const bool up = ends == 0;
        const auto own = [up](float z) { return up ? z : 17000.0f - z; };
        const Vector3f spot{5500.0f, 0.0f, own(15000.0f)};
        Play(39, spot);
        const int32_t d = Team(0).GetFormationValue1();
        const int32_t fo = Team(1).GetFormationValue3();
        ASSERT_LT(fo, d);
        const uint8_t taker = Team(0).GetRoleHolder(7);
        for (int32_t slot = 1; slot <= fo; ++slot)
            if (slot != taker)
            {
                EXPECT_EQ(Player(0, slot).GetRunEnd().z, 8500.0f) << slot;
            }
        if (fo + 1 != taker)
        {
            EXPECT_EQ(Player(0, fo + 1).GetRunEnd().z, own(12750.0f));
        }
        for (int32_t slot = fo + 2; slot <= 10; ++slot)
            if (slot != taker)
            {
                EXPECT_EQ(Player(0, slot).GetRunEnd().z, own(14000.0f)) << slot;
            }
        if (taker != cMatchTeam::kNoSlot)
        {
            EXPECT_EQ(Player(0, taker).GetRunEnd(), spot);
        }
        EXPECT_EQ(Player(1, 0).GetRunEnd(), (Vector3f{5500.0f, 0.0f, own(17000.0f)}));
        for (int32_t slot = 1; slot <= 10; ++slot)
            if (Player(1, slot).IsMidfieldSlot())
            {
                EXPECT_EQ(Player(1, slot).GetRunEnd().z, own(14000.0f)) << slot;
            }
            else if (Player(1, slot).IsForwardSlot())
            {
                EXPECT_EQ(Player(1, slot).GetRunEnd().z, 8500.0f) << slot;
            }
    }
}

TEST_F(SetPlayTest, AWideFreeKickNearTheGoalLineBringsEveryoneCloseAndMarkersFollowTheirMen)
{
    Ends(0);
    // The first team's player 7 was fouled out wide, 1500 from the second team's goal line.
    const Vector3f ball{1000.0f, 0.0f, 15500.0f};
    OpenStep(34);
    engine.ClearBallPlayers();
    engine.PlaceBall(ball);
    engine.SetFouled(&Player(0, 7));
    engine.restartSide = 0;
    RunHandlers();
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            const float z = Player(t, slot).GetRunEnd().z;
            EXPECT_GE(z, 17000.0f - 2666.67f - 0.5f) << t << " " << slot;
            EXPECT_LE(z, 17000.0f - 1000.0f + 0.5f) << t << " " << slot;
        }
    // The attacker at position i of the order is marked by the defender of slot i + 1.
    const uint8_t* order = Team(0).GetPlayerOrder(cMatchTeam::kOrderSetPieces);
    const uint8_t taker = Team(0).GetRoleHolder(3);
    for (int32_t i = 0; i < 7 && order[i] != cMatchTeam::kNoSlot; ++i)
        if (order[i] != taker && order[i] != 0)
        {
            EXPECT_EQ(Player(1, i + 1).GetRunEnd(), Player(0, order[i]).GetRunEnd()) << i;
        }
}

TEST_F(SetPlayTest, MirroredSetUpsKeepEveryPlayerOnThePitch)
{
    const int32_t phases[] = {6, 11, 14, 19, 24, 29, 34, 39};
    for (uint32_t seed = 1; seed <= 24; ++seed)
        for (int32_t phase : phases)
        {
            SetRandomSeed(seed * 7919u);
            Ends(static_cast<int32_t>(seed & 1));
            engine.restartSide = static_cast<int32_t>((seed >> 1) & 1);
            // The ball anywhere, the edges included.
            const float x = static_cast<float>(NextRandom() % 11001);
            const float z = static_cast<float>(NextRandom() % 17001);
            OpenStep(phase);
            engine.ClearBallPlayers();
            engine.PlaceBall({phase == 11 ? (seed & 2 ? 0.0f : 11000.0f) : x, 0.0f, z});
            engine.SetFouled(&Player(static_cast<int32_t>((seed >> 2) & 1), 7));
            RunHandlers();
            // The run-ups that follow stay on the pitch as well.
            for (int32_t next = phase + 1; next <= phase + 3 && engine.GetHolder(); ++next)
                Next(next);
        }
    EXPECT_EQ(offPitch, 0);
}
} // namespace
