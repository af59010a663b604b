// How players of a small real game weigh personal terms: the scores, the score they require and the cheapest
// acceptable offer of a computer club.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"
#include "market_support.h"
#include "support/test_game.h"

namespace
{
// These numbers are cast to PlayerPosition in the tests below, so they have to stay equal to the
// values of that enum.
constexpr int32_t kDefender = 1;
constexpr int32_t kGoalkeeper = 5;
constexpr int32_t kMidfielder = 9;
constexpr int32_t kAttacker = 6;

class ContractOfferTest : public market::PairTest
{
protected:
    // Builds on the pair of clubs from the base fixture. A fatal failure there only leaves the
    // base's SetUp, so it is checked here before seller and buyer are used. The ratings 70 and 50
    // give the reputation gap of 20, and the ability of 60 lies ten points above the buyer, which
    // the required-score test counts on.
    void SetUp() override
    {
        market::PairTest::SetUp();
        if (HasFatalFailure()) return;
        seller->SetRatingByte(70);
        buyer->SetRatingByte(50);
        Shape(kMidfielder, 26, 60);
    }

    void Shape(int32_t position, int32_t age, int32_t ability) { ShapePlayer(position, age, ability); }

    // Only the player and the buying club are set; the player's present club is filled in by the
    // offer itself. All other terms keep their starting values, so a test sets just the ones it
    // scores.
    cContractOffer Offer() const
    {
        cContractOffer offer;
        offer.SetPlayer(player->GetRef());
        offer.SetClub(buyer->GetRef());
        return offer;
    }
};

TEST(MoneyStepTest, EveryStepUpMovesOnAcrossTheBands)
{
    // Just above a threshold an amount rounds into the band below; the next step must still move on.
    EXPECT_EQ(StepUpMoney(5250, cContractOffer::kWageTable), 6000u);
    EXPECT_EQ(StepUpMoney(51000, cContractOffer::kWageTable), 52500u);
    EXPECT_EQ(StepUpMoney(21000, cContractOffer::kFeeTable), 25000u);
    EXPECT_EQ(StepUpMoney(0, cContractOffer::kWageTable), 500u);
    for (int32_t table : {int32_t(cContractOffer::kWageTable), int32_t(cContractOffer::kFeeTable)})
    {
        // The step count bounds the loop. An amount that fails to grow stops the test at the
        // assertion, and one that creeps up too slowly to reach 30,000,000 ends at 10,000 steps
        // and fails the check after the loop.
        int32_t steps = 0;
        for (uint32_t amount = 1; amount < 30000000u && steps < 10000; ++steps)
        {
            const uint32_t next = StepUpMoney(amount, table);
            ASSERT_GT(next, amount) << "table " << table;
            amount = next;
        }
        EXPECT_LT(steps, 10000) << "table " << table;
    }
}

TEST_F(ContractOfferTest, ANewOfferRecordsThePlayersClubAndDrawsOnlyItsStyle)
{
    const cContractOffer offer = Offer();
    EXPECT_EQ(offer.GetPlayerClub(), seller->GetRef());
    // The style bits are drawn, so their value can't be fixed here. They are masked out and every
    // other flag has to be clear.
    EXPECT_EQ(offer.GetFlags() & ~cContractOffer::kStyleMask, 0);
    EXPECT_EQ(offer.GetWage(), 0u);
    EXPECT_EQ(offer.GetScore(), 0);
}

TEST_F(ContractOfferTest, TheRequiredScoreByFreedomReputationListingAndAbility)
{
    cContractOffer offer = Offer();
    EXPECT_EQ(offer.GetReputationGap(), 20);
    // The argument chooses whether ability counts. Without it the gap of 20 goes with a score of
    // 120; with it 10 * (60 - 50) = 100 is added, which makes 220.
    EXPECT_EQ(offer.GetRequiredScore(0), 120);
    // Ten a point of his ability (60) above the buyer's rating (50).
    EXPECT_EQ(offer.GetRequiredScore(1), 220);
    // The call without an argument returns the result of the last calculation, so it has to follow
    // the call with 1 directly; a call with 0 in between would leave 120.
    EXPECT_EQ(offer.GetRequiredScore(), 220) << "stored";

    player->Fields().squadStatus = 0x0010;
    EXPECT_EQ(offer.GetRequiredScore(0), 100) << "a listed player asks no more than 100";
    player->Fields().squadStatus = 0x0020;
    EXPECT_EQ(offer.GetReputationGap(), 0);

    player->Fields().squadStatus = cPlayer::kStatusReleased;
    EXPECT_EQ(offer.GetRequiredScore(0), 150);
    // The ordinary status is put back first, so that the 150 below comes from the offer's
    // free-agent flag and not from the released status tested just before.
    player->Fields().squadStatus = cPlayer::kStatusSquad;
    offer.SetFlags(offer.GetFlags() | cContractOffer::kFlagFreeAgent);
    EXPECT_EQ(offer.GetRequiredScore(0), 150);

    // With neither player nor club there is no gap and no ability to compare, and the score stays
    // at 100 even when ability is asked for.
    cContractOffer none;
    EXPECT_EQ(none.GetRequiredScore(1), 100);
}

TEST_F(ContractOfferTest, TermScoresByPosition)
{
    cContractOffer offer = Offer();
    // The bonuses are set as multiples of his worth, so they stay large in proportion whatever
    // that worth is. A worth of zero would make both bonuses zero and no cap would be reached,
    // hence the assertion.
    const float w = player->ComputeWorth();
    ASSERT_GT(w, 0.0f);
    offer.SetGoalBonus(static_cast<uint32_t>(w * 10.0f));
    offer.SetCleanSheetBonus(static_cast<uint32_t>(w * 10.0f));
    struct Case
    {
        int32_t position;
        int32_t goal;
        int32_t cleanSheet;
    };
    // Huge bonuses reach each cap; a goalkeeper's goal bonus and a forward's clean sheets score nothing.
    const Case cases[] = {{kDefender, 10, 4}, {kMidfielder, 20, 0}, {kAttacker, 40, 0}, {kGoalkeeper, 0, 5}};
    for (const Case& c : cases)
    {
        // The offer looks the player up when it scores, so changing his position is enough; the
        // same offer and bonuses serve all the cases.
        player->SetPosition(static_cast<PlayerPosition>(c.position));
        EXPECT_EQ(offer.GetGoalBonusScore(), c.goal) << "position " << c.position;
        EXPECT_EQ(offer.GetCleanSheetBonusScore(), c.cleanSheet) << "position " << c.position;
    }
}

TEST_F(ContractOfferTest, TheScoreAgainstAnotherOfferAndItsLimits)
{
    cContractOffer demand = Offer();
    demand.SetWage(100000);
    demand.SetYears(3);
    cContractOffer offer = Offer();
    offer.SetWage(100000);
    offer.SetYears(3);
    // Matching the demand is worth 80 for the wage and 10 for the years. One year too few costs
    // 100, while one too many merely loses the 10.
    EXPECT_EQ(offer.GetWageScore(&demand), 80);
    EXPECT_EQ(offer.GetYearsScore(&demand), 10);
    offer.SetYears(2);
    EXPECT_EQ(offer.GetYearsScore(&demand), -100);
    offer.SetYears(4);
    EXPECT_EQ(offer.GetYearsScore(&demand), 0);

    // The signing-on fee that counts in full scores 5; the star term 5 more.
    const int32_t base = offer.Score(&demand);
    offer.SetFlags(offer.GetFlags() | cContractOffer::kFlagSigningFeeInFull);
    offer.SetStarPlayerTerm(true);
    EXPECT_EQ(offer.Score(&demand), base + 10);

    // A wage far above his worth saturates; it never wraps into a refusal.
    offer.SetWage(2000000000u);
    EXPECT_EQ(offer.GetWageScore(), INT16_MAX);
    EXPECT_GT(offer.Score(nullptr), 0);
}

TEST_F(ContractOfferTest, TheDefaultOfferIsTheCheapestThatReachesTheRequiredScore)
{
    struct Case
    {
        int32_t position;
        int32_t age;
        // The length expected for the age: 5 years at 20, 3 at 26, 4 at 30 and 2 at 36.
        int32_t years;
    };
    const Case cases[] = {{kMidfielder, 26, 3}, {kDefender, 30, 4}, {kGoalkeeper, 36, 2}, {kAttacker, 20, 5}};
    for (const Case& c : cases)
    {
        Shape(c.position, c.age, 60);
        cContractOffer offer = Offer();
        offer.MakeDefaultOffer(100);
        SCOPED_TRACE(testing::Message() << "position " << c.position << " age " << c.age);
        EXPECT_EQ(offer.GetYears(), c.years);
        EXPECT_EQ(offer.GetSigningFeeScore(), 5);
        if (c.position == kDefender)
        {
            EXPECT_EQ(offer.GetCleanSheetBonusScore(), 4);
        }
        if (c.position == kGoalkeeper)
        {
            EXPECT_EQ(offer.GetCleanSheetBonusScore(), 5);
        }
        if (c.position == kMidfielder || c.position == kAttacker)
        {
            EXPECT_GT(offer.GetGoalBonusScore(), 0);
        }
        EXPECT_TRUE(offer.HasStarPlayerTerm()) << "the buyer is rated below his ability";

        const int32_t required = offer.GetRequiredScore(0);
        const int32_t kept = offer.GetScore();
        // Scoring again without a demand has to give the stored score, since the cheaper offer
        // below is judged by that same call.
        EXPECT_EQ(offer.Score(nullptr), kept) << "the score kept is the terms' own";
        EXPECT_GE(kept, required);
        // One wage step less would not do.
        cContractOffer less = offer;
        // Climbs the wage steps from 250 and stops at the last one whose next step is no longer
        // below the offered wage. An offer at 250 itself has no lower step to try, so the
        // comparison is skipped for it.
        uint32_t wage = 250;
        while (StepUpMoney(wage, cContractOffer::kWageTable) < offer.GetWage())
            wage = StepUpMoney(wage, cContractOffer::kWageTable);
        less.SetWage(wage);
        if (offer.GetWage() > 250)
        {
            EXPECT_LT(less.Score(nullptr), required);
        }

        // The same player gets the same terms: the terms draws start from him every time.
        cContractOffer again = Offer();
        // The argument is 0 here and 100 above, yet the wage and the three lowest flag bits have
        // to come out the same.
        again.MakeDefaultOffer(0);
        EXPECT_EQ(again.GetWage(), offer.GetWage());
        EXPECT_EQ(again.GetFlags() & 0x07, offer.GetFlags() & 0x07);
    }
}

TEST_F(ContractOfferTest, TheFortyByteFormRoundTrips)
{
    cContractOffer offer = Offer();
    offer.MakeDefaultOffer(0);
    offer.SetTurnsLeft(3);
    // The 40-byte record is written at offset 2, which leaves two guard bytes on either side.
    // Filling everything with 0xEE shows both a write outside the record, at bytes 1 or 42, and a
    // reserved byte that was skipped instead of set to 0.
    uint8_t bytes[cContractOffer::kSaveSize + 4];
    std::fill(std::begin(bytes), std::end(bytes), uint8_t{0xEE});
    cRecordWriter writer(bytes, sizeof bytes);
    cRecordSave save(writer, 2);
    offer.Transfer(save);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(bytes[2 + 37], 0) << "reserved bytes are written as 0";
    EXPECT_EQ(bytes[2 + 40], 0xEE);

    // Starts empty, so the values compared below can only have come from the bytes. The same
    // Transfer method reads or writes depending on the object it is given.
    cContractOffer copy;
    cRecordReader reader(bytes, sizeof bytes);
    cRecordLoad load(reader, 2);
    copy.Transfer(load);
    EXPECT_EQ(copy.GetPlayer(), offer.GetPlayer());
    EXPECT_EQ(copy.GetPlayerClub(), offer.GetPlayerClub());
    EXPECT_EQ(copy.GetWage(), offer.GetWage());
    EXPECT_EQ(copy.GetSigningFee(), offer.GetSigningFee());
    EXPECT_EQ(copy.GetYears(), offer.GetYears());
    EXPECT_EQ(copy.GetScore(), offer.GetScore());
    EXPECT_EQ(copy.GetRequiredScore(), offer.GetRequiredScore());
    EXPECT_EQ(copy.GetFlags(), offer.GetFlags());
    EXPECT_EQ(copy.GetTurnsLeft(), 3);
}
} // namespace
