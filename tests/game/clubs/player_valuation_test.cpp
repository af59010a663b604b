// Market values, asking prices and join chances of players of a small real game, each player set up field by
// field so the figures can be worked out by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/player_valuation.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "market_support.h"
#include "support/test_game.h"

namespace
{
constexpr uint32_t kYear = 525600;
constexpr uint32_t kDay = 1440;
constexpr int32_t kMidfielder = 9;
constexpr int32_t kGoalkeeper = 5;

class PlayerValuationTest : public market::PairTest
{
protected:
    void SetUp() override
    {
        market::PairTest::SetUp();
        if (HasFatalFailure()) return;
        seller->SetTier(1);
        buyer->SetTier(1);
        seller->SetSeasonLeagueState(0);
        buyer->SetSeasonLeagueState(0);
        Shape(kMidfielder, 26, 80);
    }

    uint32_t Now() const { return Core().clock.GetTime(); }

    // Position, age (half a year past the birthday) and ability; full form, no rated matches, no asking
    // price, an ordinary squad place, attitude 0 and two years of contract.
    void Shape(int32_t position, int32_t age, int32_t ability)
    {
        ShapePlayer(position, age, ability);
        PlayerFields& f = player->Fields();
        f.recentCount = 0;
        f.counters = 0;
        f.loanClub = 0;
        f.flags &= ~cPlayer::kFlagAboveClub;
        SetAttitude(0);
        player->SetContractEnd(Now() + 2 * kYear);
    }

    void SetAttitude(uint32_t attitude)
    {
        player->Fields().seedWord = (player->Fields().seedWord & ~(3u << 27)) | attitude << 27;
    }

    uint32_t Value() const { return ValuePlayer(player, buyer->GetRef(), false, false); }
    uint32_t Asking() const { return AskingPrice(player, buyer->GetRef(), false); }
};

TEST_F(PlayerValuationTest, TheValueFollowsQualityPositionAgeAndTier)
{
    // 80^4 x 0.07 is 2,867,200 before the position, age and tier factors.
    struct Case
    {
        int32_t position;
        int32_t age;
        int32_t ability;
        uint32_t tier;
        uint32_t value;
    };
    const Case cases[] = {
        {kMidfielder, 26, 80, 1, 2700000}, // x 0.95 = 2,723,840
        {kGoalkeeper, 30, 80, 1, 2200000}, // a goalkeeper of 30 counts as 28: x 0.75
        {kGoalkeeper, 32, 80, 1, 1700000}, // ... of 32 as 30: x 0.75 x 0.8
        {kMidfielder, 31, 80, 1, 1600000}, // x 0.95 x 0.6
        {kMidfielder, 26, 80, 2, 2200000}, // tier 2: x 0.8
        {kMidfielder, 26, 10, 1, 1000},    // 142 is raised to the least value
    };
    for (const Case& c : cases)
    {
        Shape(c.position, c.age, c.ability);
        seller->SetTier(c.tier);
        EXPECT_EQ(Value(), c.value) << "position " << c.position << " age " << c.age << " tier " << c.tier;
    }
}

TEST_F(PlayerValuationTest, AskingPriceAndClubOptionsOfTheValue)
{
    player->Fields().valuation = 123456;
    EXPECT_EQ(ValuePlayer(player, buyer->GetRef(), false, true), 123456u);
    EXPECT_EQ(Value(), 2700000u);
    EXPECT_EQ(AskingPrice(player, buyer->GetRef(), true), 123456u);

    player->Fields().valuation = -1;
    player->SetClubRef(RecordRef());
    EXPECT_EQ(Value(), 0u);
    EXPECT_EQ(ValuePlayer(player, buyer->GetRef(), true, false), 2700000u);
    EXPECT_EQ(Asking(), 0u);
    EXPECT_EQ(ValuePlayer(nullptr, buyer->GetRef(), true, false), 0u);
}

TEST_F(PlayerValuationTest, TheAskingPriceAddsAPremiumAndAFixedMarginAndFollowsTheContract)
{
    const uint32_t value = Value();
    const uint32_t eager = Asking();
    EXPECT_EQ(Asking(), eager) << "the same club asks the same margin";
    // Attitude 0 adds 35 % to 2.7 million, and the margin up to 25 % more.
    EXPECT_GE(eager, value * 135 / 100 - 50000);
    EXPECT_LE(eager, value * 135 / 100 * 126 / 100 + 50000);

    SetAttitude(3);
    const uint32_t plain = Asking();
    EXPECT_LT(plain, eager);
    // A player the club has listed carries no premium whatever his attitude.
    SetAttitude(0);
    player->Fields().squadStatus = 0x0010;
    EXPECT_EQ(Asking(), plain);
    player->Fields().squadStatus = cPlayer::kStatusSquad;

    // Six whole months left ask 60 % of the price with a year or more left (within one fee step).
    player->SetContractEnd(Now() + 6 * 30 * kDay + kDay / 2);
    EXPECT_NEAR(static_cast<double>(Asking()), eager * 0.6, 100000.0);
    player->SetContractEnd(Now() + kDay);
    EXPECT_EQ(Asking(), 0u) << "no whole month left";
    player->SetContractEnd(Now() + 2 * kYear);

    // A star whose club has moved league goes for 30 % at ability 80.
    player->Fields().flags |= cPlayer::kFlagAboveClub;
    seller->SetSeasonLeagueState(2);
    EXPECT_NEAR(static_cast<double>(Asking()), eager * 0.3, 100000.0);
    seller->SetSeasonLeagueState(0);
    player->Fields().flags &= ~cPlayer::kFlagAboveClub;

    // A free agent is priced 0.
    player->Fields().squadStatus = cPlayer::kStatusReleased;
    EXPECT_EQ(Asking(), 0u);
}

TEST_F(PlayerValuationTest, AComputerClubAsksBetweenTheValueAndItsAskingPrice)
{
    const uint32_t value = Value();
    const uint32_t asking = AskingPrice(player, buyer->GetRef(), true);
    ASSERT_GT(asking, value);
    for (int32_t i = 0; i < 20; ++i)
    {
        const uint32_t price = ComputerAskingPrice(player, buyer->GetRef());
        EXPECT_GE(price, value);
        EXPECT_LE(price, asking + 100000);
    }
    // An asking price below the value is the price.
    player->Fields().valuation = 500000;
    EXPECT_EQ(ComputerAskingPrice(player, buyer->GetRef()), 500000u);
}

class JoinChanceTest : public PlayerValuationTest
{
protected:
    void SetUp() override
    {
        PlayerValuationTest::SetUp();
        // Nothing moves the buyer's rating of 70: a manager rated 70 %, no season mark, equal tiers.
        buyer->SetRatingByte(70);
        if (cPerson* manager = buyer->Personnel().GetManagerRef().GetPerson()) manager->SetRating(500000);
        seller->SetRatingByte(60);
    }
};

TEST_F(JoinChanceTest, AReleasedPlayerWeighsHisQualityAgainstTheBuyer)
{
    // Column 6 reads the gap q - 70: 100 up to its start (10 below ability 70, 5 from 70), then 10 a point.
    struct Case
    {
        int32_t ability;
        int32_t offset;
        int32_t chance;
    };
    const Case cases[] = {{60, 0, 100}, {69, 0, 100}, {75, 0, 100}, {76, 0, 90},
                          {85, 0, 0},   {85, 5, 50},  {85, -20, 0}};
    for (const Case& c : cases)
    {
        Shape(kMidfielder, 33, c.ability);
        player->Fields().squadStatus = cPlayer::kStatusReleased;
        EXPECT_EQ(GetJoinChance(player, buyer, c.offset), c.chance) << "ability " << c.ability;
    }
}

TEST_F(JoinChanceTest, AWantedPlayerReadsTheStrongStepsFromAbility70)
{
    // Column 3 (status 0x0004) reads q - 70 too: 100 up to 16 for a weaker player, up to 9 from ability 70.
    struct Case
    {
        int32_t ability;
        int32_t chance;
    };
    const Case cases[] = {{69, 100}, {79, 100}, {80, 90}, {85, 40}, {95, 0}};
    for (const Case& c : cases)
    {
        Shape(kMidfielder, 33, c.ability);
        player->Fields().squadStatus = 0x0004;
        EXPECT_EQ(GetJoinChance(player, buyer, 0), c.chance) << "ability " << c.ability;
    }
}

TEST_F(JoinChanceTest, HisAttitudeAndTheClubsDecideTheColumnAndTheGap)
{
    // Attitude 1 (column 0) weighs his club's rating against the buyer's: 100 to -1, 20 a point above.
    SetAttitude(1);
    seller->SetRatingByte(71);
    EXPECT_EQ(GetJoinChance(player, buyer, 0), 60);
    seller->SetRatingByte(60);
    EXPECT_EQ(GetJoinChance(player, buyer, 0), 100);
    // A buyer two tiers below adds -4 to its rating: 71 - 66 = 5 is out of reach.
    seller->SetRatingByte(71);
    buyer->SetTier(3);
    EXPECT_EQ(GetJoinChance(player, buyer, 0), 0);
    buyer->SetTier(1);
    // A buyer that has finished its season is worth 3 more.
    buyer->SetSeasonLeagueState(1);
    EXPECT_EQ(GetJoinChance(player, buyer, 0), 100);
    buyer->SetSeasonLeagueState(0);

    EXPECT_EQ(GetJoinChance(nullptr, buyer, 0), 0);
    EXPECT_EQ(GetJoinChance(player, static_cast<const cClub*>(nullptr), 0), 0);
}

TEST_F(JoinChanceTest, AHumanBuyersPlaceCountsAgainstTheClubsItsLeagueStageHolds)
{
    ASSERT_EQ(game.JoinAsManager(buyer->GetIndex()), 0);
    cPnPComp* league = Core().compDefinitions.Find(RecordRef(1, kKindLeague));
    ASSERT_NE(league, nullptr);
    buyer->SetLeagueRef(league->GetRef());
    league->SetSeasonDates(Now() - kDay, Now() + kYear);
    std::vector<cClub*> others;
    for (cClub& club : Core().clubs)
        if (&club != buyer) others.push_back(&club);
    ASSERT_GE(others.size(), 11u);
    // A stage of twenty places whose table holds ten clubs (nothing else of the stage counts here).
    cCompStage stage;
    stage.SetId(RecordRef(9, kKindCompStage));
    stage.SetDefinition(league->GetRef());
    ASSERT_TRUE(stage.SetRules(20u << 10 | cCompStage::kRoundLeague << 21, 2u << 4));
    Core().compSystem.AttachStageNode(&stage);
    const RecordRef running = league->GetStageRef();
    league->SetStageRef(RecordRef());
    const int32_t without = GetJoinStanding(*buyer);
    league->SetStageRef(stage.GetId());
    struct Case
    {
        int32_t place;
        int32_t adjustment;
    };
    // The bottom places are those of the twenty, not of the ten rows.
    const Case cases[] = {{2, 2}, {5, 1}, {8, 0}, {10, 0}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(stage.ThisYear().Attach(stage), 0);
        for (int32_t place = 1, other = 0; place <= 10; ++place)
            ASSERT_NE(stage.ThisYear().AddClub((place == c.place ? buyer : others[static_cast<size_t>(other++)])
                                                   ->GetRef()),
                      nullptr);
        EXPECT_EQ(GetJoinStanding(*buyer) - without, c.adjustment) << "place " << c.place;
    }
    league->SetStageRef(running);
}

TEST_F(JoinChanceTest, TheSwitchAndTheRoll)
{
    seller->SetRatingByte(90);
    SetAttitude(1);
    ASSERT_EQ(GetJoinChance(player, buyer, 0), 0);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(RollJoinChance(player, buyer), 0);

    ASSERT_EQ(game.JoinAsManager(buyer->GetIndex()), 0);
    g_PlayersAlwaysAcceptOffers = true;
    const int32_t chance = GetJoinChance(player, buyer, 0);
    const int32_t roll = RollJoinChance(player, buyer);
    g_PlayersAlwaysAcceptOffers = false;
    EXPECT_EQ(chance, 100);
    EXPECT_EQ(roll, 1);
}
} // namespace
