#include <set>
#include <utility>

#include "game/match/ham_fixture.h"
#include "game/people/positions.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

float F(int32_t v)
{
    return static_cast<float>(v);
}
} // namespace

TEST(HAMGoalChance, TablePoints)
{
    struct Case
    {
        float v, chance;
    } cases[] = {{0.0f, 0.20f},   {0.60f, 0.40f},  {0.89f, 0.50f}, {0.99f, 0.50f}, {3.0f, 0.50f},
                 {-0.29f, 0.10f}, {-0.28f, 0.11f}, {-5.0f, 0.10f}, {0.30f, 0.30f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cHAM::GoalChance(c.v), c.chance) << c.v;
}

TEST(HAMInjuryType, SeverityListsGiveTheirKinds)
{
    SetRandomSeed(99);
    const std::set<int32_t> expected[] = {{1, 3}, {1, 3}, {4, 7}, {10}, {11, 15}};
    for (int32_t severity = 0; severity <= 4; ++severity)
    {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 400; ++i)
            seen.insert(cHAM::DrawInjuryType(severity));
        EXPECT_EQ(seen, expected[severity]) << severity;
    }
}

TEST_F(HAMTest, IdenticalLineupsShareEveryZoneButTheHomeEdge)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    c.teams[1] = c.teams[0];
    for (uint32_t seed : {1u, 2u, 3u, 4u})
    {
        SetRandomSeed(seed);
        c.zones.Compute(c.teams[0], c.teams[1]);
        // Level teams: the home side has its edge of a point and a half in every zone (rounded), no more. A
        // side's defence meets the other's attack, so the two end zones mirror each other around the edge.
        EXPECT_EQ(c.zones.zone[0][1], 52);
        EXPECT_EQ(c.zones.zone[1][1], 48);
        EXPECT_GE(c.zones.zone[0][0] + c.zones.zone[0][2], 103);
        EXPECT_LE(c.zones.zone[0][0] + c.zones.zone[0][2], 104);
        EXPECT_EQ(c.zones.possession[0], 51);
        EXPECT_EQ(c.zones.possession[0] + c.zones.possession[1], 100);
        EXPECT_EQ(c.zones.third[0] + c.zones.third[1] + c.zones.third[2], 100);
        EXPECT_LE(std::abs(c.zones.third[0] - c.zones.third[2]), 3); // a one-point push at M = 52
    }
}

// Two clubs meeting at either ground: what one side gains in a zone at home it gives back away, less the home
// edge (1.5 points each time, so 103 between the two, 104 when the balance lands on a whole point).
// Truncating side 0's share (side 1 taking the rest) handed the away side half a point of every zone: 99 or
// 100 without an edge.
TEST_F(HAMTest, SwappingTheSidesMirrorsTheZonesAroundTheHomeEdge)
{
    for (const auto& [a, b] : {std::pair{3, 4}, std::pair{5, 9}, std::pair{12, 20}, std::pair{7, 16}})
    {
        ASSERT_EQ(Ham().SetUp(Make(a, b)), 0);
        cHAMSide& c = Ham().Projection();
        c.zones.Compute(c.teams[0], c.teams[1]);
        const cHAMZones first = c.zones;
        std::swap(c.teams[0], c.teams[1]);
        c.zones.Compute(c.teams[0], c.teams[1]);
        EXPECT_GE(first.zone[0][0] + c.zones.zone[0][2], 103) << a << " v " << b;
        EXPECT_LE(first.zone[0][0] + c.zones.zone[0][2], 104) << a << " v " << b;
        EXPECT_GE(first.zone[0][1] + c.zones.zone[0][1], 103) << a << " v " << b;
        EXPECT_LE(first.zone[0][1] + c.zones.zone[0][1], 104) << a << " v " << b;
        EXPECT_GE(first.zone[0][2] + c.zones.zone[0][0], 103) << a << " v " << b;
        EXPECT_LE(first.zone[0][2] + c.zones.zone[0][0], 104) << a << " v " << b;
    }
}

TEST_F(HAMTest, ShotsBeyondThirtyAreSharedOnlyUpToThirty)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    c.sheet.GetTotals(0).Set(T::kShots, 38);
    Ham().ShareShots(0);
    uint32_t shared = 0;
    for (const S& slot : c.teams[0].GetSlots())
        shared += slot.Get(S::kShots);
    EXPECT_EQ(shared, 30u);
    EXPECT_EQ(c.sheet.GetTotals(0).Get(T::kShots), 38u);
    EXPECT_EQ(c.teams[0].Slot(0).Get(S::kShots), 0u); // the goalkeeper never shoots
}

// Penalties are capped, and their records and goals carry minute 0: the running match never takes them over,
// so a penalty counts only in the shots it adds.
TEST_F(HAMTest, PenaltiesAreCappedAndCountOnlyAsShots)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    bool sawFour = false;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        SetRandomSeed(seed);
        c.Reset();
        c.zones.zone[0][0] = 100;
        c.zones.zone[1][2] = 100;
        c.sheet.GetTotals(0).Set(T::kFouls, 127);
        c.sheet.GetTotals(1).Set(T::kFouls, 127);
        Ham().SimulatePenalties();
        const uint32_t p0 = c.sheet.GetTotals(0).Get(T::kPenalties),
                       p1 = c.sheet.GetTotals(1).Get(T::kPenalties);
        EXPECT_LE(p0, 3u);
        EXPECT_LE(p1, 3u);
        EXPECT_LE(p0 + p1, 4u);
        sawFour = sawFour || p0 + p1 == 4;
        for (int32_t side = 0; side < 2; ++side)
        {
            const T& t = c.sheet.GetTotals(side);
            for (const T::Goal& g : t.goals)
            {
                if (g.scorer.index == 0) continue;
                EXPECT_EQ(g.penalty, 1);
                bool matched = false;
                for (const T::Penalty& p : t.penalties)
                    matched = matched || (p.taker == g.scorer && p.minute == g.minute);
                EXPECT_TRUE(matched);
                EXPECT_EQ(g.minute, 0);
            }
        }
    }
    EXPECT_TRUE(sawFour);
}

// In a domestic cup tie the quick simulator bars the one club whose league definition is of division zero;
// league and European ties bar nobody.
TEST_F(HAMTest, CupGoalBarHoldsBackTheDivisionZeroClubInADomesticCup)
{
    const cClub& silent = *Core().clubs.Get(1);
    cPnPComp* league = silent.GetLeagueRef().GetLeague();
    ASSERT_NE(league, nullptr);
    int32_t other = 0; // a club of another league
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !other; ++i)
        if (const cClub* club = Core().clubs.Get(i);
            club && club->GetLeagueRef().IsSet() && club->GetLeagueRef() != silent.GetLeagueRef())
            other = i;
    ASSERT_NE(other, 0);
    ASSERT_EQ(Core().clubs.Get(4)->GetLeagueRef(), silent.GetLeagueRef());
    UseCup();
    Ham().SetFixture(Make(1, other));
    EXPECT_EQ(Ham().CupGoalBar(), 0); // every league of a numbered division
    league->SetDivision(0);
    struct Case
    {
        int32_t home, away, bar;
    } cases[] = {{1, other, 1}, {other, 1, 2}, {1, 4, 0}};
    for (const Case& c : cases)
    {
        Ham().SetFixture(Make(c.home, c.away));
        EXPECT_EQ(Ham().CupGoalBar(), c.bar) << c.home << "-" << c.away;
    }
    UseLeague();
    Ham().SetFixture(Make(1, other));
    EXPECT_EQ(Ham().CupGoalBar(), 0);
    ASSERT_NE(RecordRef(32, kKindCup).GetCompetition(), nullptr);
    ASSERT_TRUE(RecordRef(32, kKindCup).GetCompetition()->IsEuropean());
    stage.SetDefinition(RecordRef(32, kKindCup));
    Ham().SetFixture(Make(1, other));
    EXPECT_EQ(Ham().CupGoalBar(), 0);

    // Every chance of the barred side becomes a save of the other goalkeeper.
    UseCup();
    ASSERT_EQ(Ham().SetUp(Make(1, other)), 0);
    cHAMSide& p = Ham().Projection();
    int32_t chances = 0;
    for (int32_t i = 1; i < cHAMTeamSheet::kStarters; ++i)
    {
        p.teams[0].Slot(i).Set(S::kOnTarget, 2);
        chances += 2;
    }
    Ham().SimulateGoals();
    EXPECT_EQ(p.sheet.GetTotals(0).Get(T::kGoals), 0u);
    const int32_t keeper = p.teams[1].FindGoalkeeper();
    ASSERT_GE(keeper, 0);
    EXPECT_EQ(p.teams[1].Slot(keeper).Get(S::kSaves), static_cast<uint32_t>(chances));
}

TEST_F(HAMTest, DisciplineFoulsCardsAndInjuries)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    const cHAMSide start = c;
    uint32_t early = 0, late = 0, keeperFouls = 0;
    int32_t injuries = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        SetRandomSeed(seed);
        c = start;
        Ham().SimulateDiscipline(0);
        const T& t = c.sheet.GetTotals(0);
        uint32_t fouls = 0;
        for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
            fouls += c.teams[0].Slot(i).Get(S::kFouls);
        EXPECT_EQ(fouls, t.Get(T::kFouls));
        EXPECT_LE(t.Get(T::kCautions), 5u);
        keeperFouls += c.teams[0].Slot(0).Get(S::kFouls);
        early += c.teams[0].Slot(1).Get(S::kFouls);
        late += c.teams[0].Slot(10).Get(S::kFouls);
        // Every sending-off has its event; injuries come in pairs against the other side.
        int32_t sentOff = 0;
        for (const S& slot : c.teams[0].GetSlots())
            sentOff += slot.Get(S::kCardState) != 0;
        EXPECT_EQ(c.CountEvents(cHAMEvent::kSendingOff, 0), sentOff);
        EXPECT_EQ(c.CountEvents(cHAMEvent::kInjuryFoul, 0), c.CountEvents(cHAMEvent::kInjury, 1));
        injuries += c.CountEvents(cHAMEvent::kInjury, 1);
    }
    EXPECT_GT(keeperFouls, 0u); // the goalkeeper fouls like anyone else
    EXPECT_GT(early, late);     // the scan restarts from the first slot
    EXPECT_GT(injuries, 0);

    // With three injury events against the other side already, no further one is added.
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        SetRandomSeed(seed);
        c = start;
        for (int32_t k = 0; k < 3; ++k)
            c.AddEvent(cHAMEvent::kInjury, 10, c.teams[1].Slot(k + 1).player, 1, 4);
        Ham().SimulateDiscipline(0);
        EXPECT_EQ(c.CountEvents(cHAMEvent::kInjuryFoul, 0), 0);
    }

    // Every outfield player cautioned already: the cautions left are dropped, no booking changes.
    for (uint32_t seed = 1; seed <= 100; ++seed)
    {
        SetRandomSeed(seed);
        c = start;
        for (int32_t i = 1; i < cHAMTeamSheet::kStarters; ++i)
        {
            c.teams[0].Slot(i).Set(S::kCautions, 1);
            c.teams[0].Slot(i).Set(S::kBookingMinute, 5);
        }
        Ham().SimulateDiscipline(0);
        for (int32_t i = 1; i < cHAMTeamSheet::kStarters; ++i)
            EXPECT_EQ(c.teams[0].Slot(i).Get(S::kBookingMinute), 5u);
    }
}

// A card's minute comes from the cards still to hand against the side's fouls, a fifth of the match added
// below four fifths: with at most four cautions and at least twelve fouls, every card falls between minute
// 90 / 18 and (4 / 12 + 0.2) x 90, stretched with the match to 120 minutes once extra time has begun.
TEST_F(HAMTest, CardMinutesFollowTheCardsStillToHand)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    const cHAMSide start = c;
    for (const int32_t length : {90, 120})
    {
        Ham().Running().flags = length == 120 ? cHAMSide::kFullTime : 0;
        int32_t cards = 0, latest = 0;
        for (uint32_t seed = 1; seed <= 400; ++seed)
        {
            SetRandomSeed(seed * 1000003u); // small seeds make small first draws, and so no cards
            c = start;
            Ham().SimulateDiscipline(0);
            const int32_t fouls = static_cast<int32_t>(c.sheet.GetTotals(0).Get(T::kFouls));
            for (const S& slot : c.teams[0].GetSlots())
                for (const bool sentOff : {false, true})
                {
                    if (sentOff ? slot.Get(S::kCardState) == 0 : slot.Get(S::kCautions) == 0) continue;
                    const int32_t m =
                        static_cast<int32_t>(slot.Get(sentOff ? S::kSentOffMinute : S::kBookingMinute));
                    EXPECT_GE(m, length / fouls) << length;
                    EXPECT_LE(m, static_cast<int32_t>((4.0f / F(fouls) + 0.2f) * F(length))) << length;
                    latest = std::max(latest, m);
                    ++cards;
                }
        }
        ASSERT_GT(cards, 200) << length;
        EXPECT_GT(latest, length / 4) << length;
    }
    Ham().Running().flags = 0;
}

// The home side's prevention leans on its defenders (0.75 / 0.25), the away side's on its goalkeeper
// (0.3 / 0.7); the home goalkeeper counts while he is in the line-up, the away one only while he is on the
// pitch. One chance at a time, the goal follows from the chance those values give against the draw.
TEST_F(HAMTest, PreventionWeighsDefendersAndGoalkeeperBySide)
{
    struct Case
    {
        int32_t shooters; // the side with the chance; the other side defends
        bool keeperOff;   // the defending goalkeeper substituted
        float defenders, keeper;
    } cases[] = {
        {1, false, 0.75f, 0.25f}, {1, true, 0.75f, 0.25f}, {0, false, 0.3f, 0.7f}, {0, true, 0.3f, 0.0f}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "shooters " << k.shooters << (k.keeperOff ? ", keeper off" : ""));
        ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
        cHAMSide& c = Ham().Projection();
        cHAMTeamSheet& shooting = c.teams[k.shooters];
        cHAMTeamSheet& defending = c.teams[1 - k.shooters];
        int32_t shooter = -1;
        for (int32_t i = 1; i < cHAMTeamSheet::kStarters && shooter < 0; ++i)
            if (GetPositionCategory(shooting.Slot(i).position) == kPositionCategoryATT) shooter = i;
        ASSERT_GE(shooter, 0);
        shooting.Slot(shooter).Set(S::kOnTarget, 1);
        const int32_t keeper = defending.FindGoalkeeper();
        ASSERT_GE(keeper, 0);
        if (k.keeperOff) defending.Slot(keeper).Set(S::kSubMinute, 30);

        float sum = 0.0f;
        int32_t count = 0;
        for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
            if (const S& slot = defending.Slot(i);
                Ham().IsAvailable(slot.player) && GetPositionCategory(slot.position) == kPositionCategoryDEF)
            {
                sum += cHAM::DefenderValue(*slot.player.GetPlayer());
                ++count;
            }
        ASSERT_GT(count, 0);
        const float prevention = k.defenders * (sum / F(count)) +
                                 k.keeper * cHAM::GoalkeeperValue(*defending.Slot(keeper).player.GetPlayer());
        const float chance = cHAM::GoalChance(
            (cHAM::FinishingValue(*shooting.Slot(shooter).player.GetPlayer()) - prevention) / 100.0f);

        const cHAMSide start = c;
        int32_t goals = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            c = start;
            SetRandomSeed(seed * 7919u);
            Ham().SimulateGoals();
            const bool scored = c.sheet.GetTotals(k.shooters).Get(T::kGoals) == 1;
            SetRandomSeed(seed * 7919u);
            HAMDraw::Uniform(); // the goal's minute
            EXPECT_EQ(scored, chance >= HAMDraw::Uniform()) << "seed " << seed;
            goals += scored;
        }
        EXPECT_GT(goals, 0);
    }
}

TEST_F(HAMTest, NoDisciplineWithoutFullSquads)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    // Twelve injured players leave the away club without a full squad.
    cClub* away = Core().clubs.Get(4);
    const RecordRefList& squad = away->Personnel().GetSquad();
    for (int32_t i = 0, hurt = 0; i < squad.GetLength() && hurt < 12; ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer())
        {
            p->Injury().Start(15, 0);
            ++hurt;
        }
    ASSERT_FALSE(away->HasFullSquad(RecordRef(1, kKindLeague)));
    Ham().SimulateDiscipline(0);
    Ham().SimulateDiscipline(1);
    const cHAMSide& c = Ham().GetProjection();
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(c.sheet.GetTotals(0).Get(T::kFouls), 0u);
    EXPECT_EQ(c.sheet.GetTotals(1).Get(T::kCautions), 0u);
}

TEST_F(HAMTest, FouledPlayerFitsTheFoulersLineAndFlank)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    S opponents[cHAMTeamSheet::kStarters];
    Ham().Projection().teams[1].CopySlots(opponents);
    // Opponents: 1 left back, 2 left wing back, 3 right back, 4 right wing back, 9 left midfield, 10 right
    // midfield, 11 central midfield, 15 central forward, 6 forward, 5 a second goalkeeper code.
    const uint8_t codes[] = {5, 1, 2, 3, 4, 9, 10, 11, 15, 6, 5};
    for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
        opponents[i].position = codes[i];
    struct Case
    {
        uint8_t fouler;
        std::set<int32_t> allowed; // opponents' position codes
    } cases[] = {
        {9, {10, 11, 15, 6}},     // left midfielder: right or central forwards and midfielders
        {11, {9, 10, 11, 15, 6}}, // central midfielder: any forward or midfielder
        {6, {1, 2, 3, 4}},        // central forward: any defender
        {3, {9, 11, 15, 6}},      // right back: left or central forwards and midfielders
        {5, {9, 10, 11, 2, 4}},   // goalkeeper: midfielders and the codes 2 and 4
    };
    for (const Case& c : cases)
    {
        S fouler;
        fouler.position = c.fouler;
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 300; ++i)
        {
            const RecordRef r = Ham().PickFouledPlayer(fouler, opponents);
            ASSERT_TRUE(r.IsPlayer());
            for (const S& o : opponents)
                if (o.player == r) seen.insert(o.position);
        }
        EXPECT_EQ(seen, c.allowed) << int(c.fouler);
    }
}

TEST_F(HAMTest, PassEndsWithTheOutfieldEmptied)
{
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& c = Ham().Projection();
    for (int32_t i = 1; i < cHAMTeamSheet::kSlots; ++i)
        c.teams[0].Slot(i).player = RecordRef();
    c.sheet.GetTotals(0).Set(T::kShots, 20);
    Ham().SimulateMinute(); // must end: nobody can take the shots, cards or penalties of side 0
    EXPECT_EQ(c.sheet.GetTotals(0).Get(T::kGoals), 0u);
}
