#include <gtest/gtest.h>

#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/scout.h"
#include "player_world_fixture.h"

namespace
{
class PlayerKnowledgeTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        // A scale of 5, one point a level: "Total Discovery Time" is whole days, so the active players are
        // made a multiple of five (a few become background players) and the days a fifth of them.
        cPlayers& players = Core().players;
        for (int32_t i = 1; players.GetActiveCount() % 5 != 0 && i <= players.GetHighestIndex(); ++i)
            if (cPlayer* player = players.Get(i); player && !(player->Fields().flags & cPlayer::kFlagBackground))
            {
                player->Fields().flags |= cPlayer::kFlagBackground;
                players.CountActive();
            }
        g_TotalDiscoveryDays = players.GetActiveCount() / 5;
    }
    void TearDown() override { g_TotalDiscoveryDays = cPlayer::kDefaultKnowledgeDivisor; }
};
} // namespace

TEST_F(PlayerKnowledgeTest, ScaleAndLevel)
{
    cPlayer& p = MakePlayer();
    EXPECT_FLOAT_EQ(p.GetKnowledgeScale(), 5.0f);
    struct Case
    {
        float knowledge;
        int32_t level;
    } cases[] = {{0.0f, 0}, {0.99f, 0}, {0.9995f, 1}, {1.0f, 1}, {4.99f, 4}, {4.9995f, 5}, {5.0f, 5}};
    for (const Case& c : cases)
    {
        p.Fields().knowledge = c.knowledge;
        EXPECT_EQ(p.GetKnowledgeLevel(), c.level) << c.knowledge;
    }
    // The divisor is the program-wide "Total Discovery Time".
    const float active = static_cast<float>(Core().players.GetActiveCount());
    g_TotalDiscoveryDays *= 2;
    EXPECT_FLOAT_EQ(p.GetKnowledgeScale(), 2.5f);
    // The scale follows the players table's count of players that are not background players.
    g_TotalDiscoveryDays = cPlayer::kDefaultKnowledgeDivisor;
    EXPECT_FLOAT_EQ(p.GetKnowledgeScale(), active / static_cast<float>(cPlayer::kDefaultKnowledgeDivisor));
}

TEST_F(PlayerKnowledgeTest, AGainStopsAtTheNextLevelAndHandsBackTheRest)
{
    struct Case
    {
        float knowledge, points;
        float knowledgeAfter, pointsAfter;
        int32_t result;
    } cases[] = {
        // 0.3 known: the level boundary (less the level's rounding allowance) is 0.6995 away.
        {0.3f, 2.0f, 0.9995f, 1.3005f, 0},
        {0.3f, 0.5f, 0.8f, 0.0f, 0},
        // Within a hundredth of the boundary: the boundary itself, and the points stay.
        {0.995f, 2.0f, 1.0f, 2.0f, 0},
        // The last level: the knowledge becomes the scale.
        {4.5f, 10.0f, 5.0f, 9.5005f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.knowledge);
        cPlayer& p = MakePlayer();
        p.Fields().knowledge = c.knowledge;
        float points = c.points;
        EXPECT_EQ(p.AddKnowledge(&points), c.result);
        EXPECT_NEAR(p.Fields().knowledge, c.knowledgeAfter, 1e-5);
        EXPECT_NEAR(points, c.pointsAfter, 1e-5);
        EXPECT_EQ(p.GetPlayerFlags() & 0x3000u, 0x3000u);
    }
    // Repeated calls climb one level at a time until he is fully known.
    cPlayer& p = MakePlayer();
    float points = 100.0f;
    int32_t calls = 0;
    while (p.AddKnowledge(&points) == 0)
    {
        ++calls;
        EXPECT_EQ(p.GetKnowledgeLevel(), calls);
    }
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(p.Fields().knowledge, 5.0f);
    // Known already, or nothing to add: nothing changes.
    const float before = points;
    EXPECT_EQ(p.AddKnowledge(&points), 1);
    EXPECT_EQ(points, before);
    cPlayer& q = MakePlayer();
    points = 0.0f;
    EXPECT_EQ(q.AddKnowledge(&points), 0);
    EXPECT_EQ(q.GetPlayerFlags() & 0x3000u, 0u);
    EXPECT_EQ(q.AddKnowledge(nullptr), 0);
}

TEST_F(PlayerKnowledgeTest, TheUsersScoutEstimatesTheAbility)
{
    const auto scouted = [](const cPlayer& p) { return (p.GetPlayerFlags() >> 15) & 0x7F; };
    const cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    cPlayer& n = MakePlayer(computerRef);
    n.SetPeakAbility(60);
    ASSERT_EQ(n.GetAbility(), 60);
    float points = 0.5f;
    n.AddKnowledge(&points);
    EXPECT_EQ(scouted(n), static_cast<uint32_t>(scout->EstimateWithError(60, n.GetRef(), 99)));
    // The market value is estimated too: a range about a value above nothing.
    EXPECT_GT(n.Fields().scoutedHigh, 0);
    EXPECT_LE(n.Fields().scoutedLow, n.Fields().scoutedHigh);
    // Fully known, the estimate is the ability itself.
    for (points = 100.0f; n.AddKnowledge(&points) == 0;)
        ;
    EXPECT_EQ(scouted(n), 60u);

    // A background player is not estimated.
    cPlayer& b = MakePlayer(computerRef);
    b.Fields().flags |= cPlayer::kFlagBackground;
    b.SetPeakAbility(60);
    points = 0.5f;
    b.AddKnowledge(&points);
    EXPECT_EQ(scouted(b), 0u);

    // Without a scout knowledge still grows, but nothing is estimated.
    human->Personnel().RemovePerson(human->Personnel().GetScoutRef(), 0);
    ASSERT_EQ(GetUserScout(), nullptr);
    cPlayer& m = MakePlayer(computerRef);
    m.SetPeakAbility(60);
    points = 0.5f;
    m.AddKnowledge(&points);
    EXPECT_GT(m.Fields().knowledge, 0.0f);
    EXPECT_EQ(scouted(m), 0u);
}

TEST_F(PlayerKnowledgeTest, PlayersOfAHumanClubAreFullyKnown)
{
    cPlayer& own = MakePlayer(humanRef);
    cPlayer& other = MakePlayer(computerRef);
    cPlayer& loaned = MakePlayer(computerRef);
    loaned.Fields().loanClub = humanRef.index;
    for (cPlayer* p : {&own, &other, &loaned})
        p->MarkKnownAtUserClub();
    EXPECT_EQ(own.GetKnowledgeLevel(), 5);
    EXPECT_EQ(own.GetPlayerFlags() & 0x3000u, 0x3000u);
    EXPECT_EQ(loaned.GetKnowledgeLevel(), 5);
    EXPECT_EQ(other.GetKnowledgeLevel(), 0);
    EXPECT_EQ(other.GetPlayerFlags() & 0x3000u, 0u);
}

// --- Worth

namespace
{
class PlayerWorthTest : public PlayerWorldTest
{
protected:
    cPlayer& Player(int32_t ability, int32_t age, PlayerPosition position)
    {
        cPlayer& p = MakePlayer({}, position);
        p.SetPeakAbility(ability);
        p.SetBirthDate(Now() - static_cast<uint32_t>(age) * cPerson::kMinutesPerYear - 1440);
        return p;
    }
};
} // namespace

TEST_F(PlayerWorthTest, WageTableAgeAndPositionWithTheirMoneySteps)
{
    constexpr PlayerPosition kDef = 1, kMid = 12, kAtt = 6, kGk = 5;
    struct Case
    {
        int32_t ability, age;
        PlayerPosition position;
        float worth;
    } cases[] = {
        {9, 25, kDef, 100},    {10, 25, kDef, 250},   {25, 25, kDef, 250},    // 100 stays; 150 to 250
        {26, 25, kGk, 250},    {40, 21, kDef, 500},   {45, 25, kMid, 750},    // 825 down to 750
        {55, 25, kDef, 1000},  {78, 25, kDef, 10000}, {78, 25, kMid, 11000},  // half a step goes down
        {85, 25, kDef, 20000}, {85, 25, kAtt, 25000}, {99, 34, kAtt, 180000}, // 24000 up to 25000
        {70, 20, kDef, 3500},  {70, 21, kDef, 4000},  {70, 23, kDef, 4000},   // the age factor's edges
        {70, 24, kDef, 4500},  {70, 28, kDef, 4500},  {70, 29, kDef, 5000},
        {70, 30, kDef, 5000},  {70, 31, kDef, 6000},  {70, 33, kDef, 6000},
        {70, 34, kDef, 6500},  {90, 25, 0, 100}, // no position: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Player(c.ability, c.age, c.position).ComputeWorth(), c.worth)
            << "ability " << c.ability << " age " << c.age << " position " << int(c.position);
}

TEST_F(PlayerWorthTest, TheWorthIsCachedInEighteenBits)
{
    cPlayer& p = Player(99, 34, 6);
    p.Fields().worthWord |= 0xFFu << 24 | 1u << 21;
    EXPECT_EQ(p.GetWorth(), 180000);
    EXPECT_EQ(p.Fields().worthWord & 0x3FFFFu, 180000u);
    EXPECT_EQ(p.Fields().worthWord >> 21, 0xFFu << 3 | 1u); // the word's other bits stay
    // The cache answers until it is cleared.
    p.SetPeakAbility(40);
    EXPECT_EQ(p.GetWorth(), 180000);
    p.ClearWorth();
    EXPECT_EQ(p.GetWorth(), 1000); // 900 to the next 250
}

// --- Position and set-piece duties

TEST_F(PlayerWorldTest, NormalisedPositions)
{
    cPlayer& p = MakePlayer();
    for (auto [from, to] : {std::pair{9, 2}, {10, 4}, {2, 2}, {5, 5}, {18, 18}, {0, 0}})
    {
        p.SetPosition(static_cast<PlayerPosition>(from));
        p.NormalisePosition();
        EXPECT_EQ(p.GetPosition(), to) << from;
    }
}

TEST_F(PlayerWorldTest, SetPieceDutiesFollowTheClubsRoles)
{
    cPlayer& p = MakePlayer(computerRef);
    struct Case
    {
        int32_t role;
        bool captain, penalties, freeKicks, defender, corners;
    } cases[] = {
        {0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 1}, {3, 0, 0, 1, 0, 0},
        {4, 0, 0, 1, 0, 0}, {5, 0, 0, 1, 0, 0}, {6, 0, 0, 0, 1, 0}, {7, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        computer->ClearSetPieceTakers();
        computer->SetSetPieceSlot(c.role, p.GetRef());
        EXPECT_EQ(p.IsCaptain(), c.captain) << c.role;
        EXPECT_EQ(p.TakesPenalties(), c.penalties) << c.role;
        EXPECT_EQ(p.TakesFreeKicks(), c.freeKicks) << c.role;
        EXPECT_EQ(p.HoldsDefenderRole(), c.defender) << c.role;
        EXPECT_EQ(p.TakesCorners(), c.corners) << c.role;
    }
    // Without a club he holds no role, whatever a club's slots say.
    computer->SetSetPieceSlot(0, RecordRef(2, kKindPlayer));
    cPlayer& free = MakePlayer();
    EXPECT_FALSE(free.IsCaptain());
}

TEST_F(PlayerWorldTest, PlaysInHisClubsCompetitions)
{
    computer->SetLeagueRef({4, kKindLeague});
    computer->SetEntry(1, 40, 0);
    cPlayer& p = MakePlayer(computerRef);
    EXPECT_TRUE(p.PlaysInCompetition({4, kKindLeague}));
    EXPECT_TRUE(p.PlaysInCompetition({40, kKindCup}));
    EXPECT_FALSE(p.PlaysInCompetition({5, kKindLeague}));
    EXPECT_FALSE(p.PlaysInCompetition({}));
    EXPECT_FALSE(MakePlayer().PlaysInCompetition({4, kKindLeague}));
}
