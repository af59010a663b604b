/*
 * Checks how a transfer offer scores its terms, keeps its percentages consistent and computes
 * fees. The fixture finds a midfielder and a second club in the test game, and most tests build an
 * offer from the two after writing an asking price into the player's record. Price, payment and
 * clause scores are checked first part by part, then as the sum that counter terms move by
 * changing the fee. Expected numbers depend on the player's age and valuation, so tests set these
 * before reading a score.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/clubs/transfer_offer.h"
#include "market_support.h"

using namespace market;

namespace
{
class TransferTermsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        player = FindPlayerOfCategory(kPositionCategoryMID);
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests can
        // use both pointers without checking them again.
        ASSERT_NE(player, nullptr);
        buyer = OtherClub({player->GetClub()});
        ASSERT_NE(buyer, nullptr);
        // Sell-on and goal clause scores change with age, so a fixed age keeps them independent of
        // which midfielder was found.
        SetAge(*player, 25);
    }

    // An offer of the buyer for the player, priced against the player's asking price.
    cTransferOffer Offer(int32_t askingPrice, uint32_t fee)
    {
        // The price goes into the shared player record, not the offer, so it stays in force for
        // later offers in the same test.
        player->Fields().valuation = askingPrice;
        cTransferOffer offer(player->GetRef(), buyer->GetRef());
        offer.SetTransferFlags(cTransferOffer::kFlagAskingPrice);
        offer.SetFee(fee);
        return offer;
    }

    cPlayer* player = nullptr;
    cClub* buyer = nullptr;
};
} // namespace

TEST_F(TransferTermsTest, ThePriceScoresTheFeeAgainstTheValue)
{
    struct Case
    {
        int32_t value;
        uint32_t fee;
        int32_t score;
    };
    // The score is fee x 100 / value: 450,000 against 500,000 gives 90. The first case would give
    // 800, but its value is exactly an eighth of the fee, so it gets the cap of 150.
    const Case cases[] = {
        {100000, 800000, 150},  // a value of an eighth of the fee or less is the cap
        {500000, 450000, 90},   // else the fee's share of the value
        {1000000, 1000000, 100},
        {1000000, 0, 0},        // no fee for a priced player is worth nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offer(c.value, c.fee).GetPriceScore(), c.score) << c.value << " " << c.fee;

    // A free agent is asked nothing, so any offer for him is worth the cap.
    player->Fields().valuation = -1;
    player->Fields().squadStatus = cPlayer::kStatusReleased;
    // Built directly, because Offer() would overwrite the valuation of -1.
    cTransferOffer free(player->GetRef(), buyer->GetRef());
    EXPECT_EQ(free.GetPriceScore(), 150);
}

TEST_F(TransferTermsTest, PaymentAndClausePartsOfTheScore)
{
    cTransferOffer offer = Offer(1000000, 1000000);
    EXPECT_EQ(offer.GetPaymentScore(), 0);
    offer.SetPaymentSplit(90, 2);
    EXPECT_EQ(offer.GetPaymentScore(), -2);
    offer.SetPaymentSplit(50, 12);
    EXPECT_EQ(offer.GetUpfrontScore(), -4);
    EXPECT_EQ(offer.GetInstalmentScore(), -6);
    EXPECT_EQ(offer.GetPaymentScore(), -10);
    // With 100 percent up front nothing is left to spread, so the three instalments asked for are
    // dropped and the payment penalty disappears.
    offer.SetPaymentSplit(100, 3);
    EXPECT_EQ(offer.GetInstalments(), 0);
    EXPECT_EQ(offer.GetPaymentScore(), 0);

    struct SellOn
    {
        int32_t age, percent, score;
    };
    // The same 25 percent is worth 5 at age 27 but 3 at age 30.
    for (const SellOn c : {SellOn{26, 30, 12}, SellOn{27, 25, 5}, SellOn{30, 25, 3}, SellOn{32, 20, 2}})
    {
        SetAge(*player, c.age);
        offer.SetSellOnPercent(c.percent);
        EXPECT_EQ(offer.GetSellOnScore(), c.score) << c.age;
    }

    // A 34-year-old's appearance clause costs four points for every ten appearances.
    SetAge(*player, 34);
    offer.SetAppearancePercent(20);
    offer.SetAppearanceCount(30);
    // The 12 is 30 appearances / 10 x 4.
    EXPECT_EQ(offer.GetAppearanceClauseScore(), 4 - 12);
    // A midfielder's goal clause: (band 2 / 2) x (base - percent).
    SetAge(*player, 25);
    offer.SetGoalCount(20);
    offer.SetGoalPercent(10);
    // At age 25 the base is -10 and 20 goals give a factor of 1, so a 10 percent clause scores
    // -20.
    EXPECT_EQ(offer.GetGoalClauseScore(), -10 - 10);
}

TEST_F(TransferTermsTest, ClauseStepsRefuseWhatWouldBreakTheSplit)
{
    cTransferOffer offer = Offer(1000000, 1000000);
    offer.SetPaymentSplit(50, 5);
    // The up-front share already stands at 50, the lowest the random-step test accepts. The step
    // is refused whole: percent, count and up-front share all stay as they were.
    offer.RaiseAppearancePercent();
    EXPECT_EQ(offer.GetAppearancePercent(), 0);
    EXPECT_EQ(offer.GetAppearanceCount(), 0);
    EXPECT_EQ(offer.GetUpfrontPercent(), 50);

    cPlayer* defender = FindPlayerOfCategory(kPositionCategoryDEF);
    ASSERT_NE(defender, nullptr);
    cTransferOffer forDefender(defender->GetRef(), buyer->GetRef());
    // A refused step returns 0. The goal clause is closed to a defender, and the new offer keeps
    // its 100 percent up front.
    EXPECT_EQ(forDefender.RaiseGoalCount(), 0);
    EXPECT_EQ(forDefender.RaiseGoalPercent(), 0);
    EXPECT_EQ(forDefender.GetGoalCount(), 0);
    EXPECT_EQ(forDefender.GetUpfrontPercent(), 100);
}

TEST_F(TransferTermsTest, RandomStepSequencesKeepEveryRange)
{
    cTransferOffer offer = Offer(1000000, 1000000);
    // A fixed start makes a failure repeatable, with the step number in the message. It must not
    // be zero, since a Park-Miller sequence never leaves zero.
    uint32_t state = 99991;
    for (int32_t i = 0; i < 4000; ++i)
    {
        switch (ParkMillerStep(state = ParkMillerStep(state)) % 14)
        {
        case 0: offer.ReduceUpfront(); break;
        case 1: offer.RaiseUpfront(); break;
        case 2: offer.AddInstalment(); break;
        case 3: offer.RemoveInstalment(); break;
        case 4: offer.RaiseAppearanceCount(); break;
        case 5: offer.LowerAppearanceCount(); break;
        case 6: offer.RaiseAppearancePercent(); break;
        case 7: offer.LowerAppearancePercent(); break;
        case 8: offer.RaiseGoalCount(); break;
        case 9: offer.LowerGoalCount(); break;
        case 10: offer.RaiseGoalPercent(); break;
        case 11: offer.LowerGoalPercent(); break;
        case 12: offer.RaiseSellOn(); break;
        default: offer.LowerSellOn(); break;
        }
        const int32_t up = offer.GetUpfrontPercent();
        ASSERT_TRUE(up >= 50 && up <= 100 && up % 10 == 0) << i << " up-front " << up;
        // The up-front share and both clause shares draw on one budget of 100, whatever order the
        // steps came in.
        ASSERT_LE(up + offer.GetAppearancePercent() + offer.GetGoalPercent(), 100) << i;
        ASSERT_TRUE(offer.GetInstalments() >= 0 && offer.GetInstalments() <= 12) << i;
        if (up == 100)
        {
            ASSERT_EQ(offer.GetInstalments(), 0) << i;
        }
        for (const int32_t count : {offer.GetAppearanceCount(), offer.GetGoalCount()})
            ASSERT_TRUE(count <= 50 && count % 10 == 0) << i << " count " << count;
        for (const int32_t percent : {offer.GetAppearancePercent(), offer.GetGoalPercent()})
            ASSERT_TRUE(percent <= 50 && percent % 10 == 0) << i << " percent " << percent;
        ASSERT_TRUE(offer.GetSellOnPercent() <= 30 && offer.GetSellOnPercent() % 5 == 0) << i;
    }
}

TEST_F(TransferTermsTest, CounterTermsStopWhenNoFeeCanReachTheTarget)
{
    // A player asked for nothing prices every fee at the cap, and a 34-year-old midfielder's goal clause
    // scores 2 x (-80 - 50): no fee brings the terms to 100.
    SetAge(*player, 34);
    cTransferOffer offer = Offer(0, 500000);
    // Paying 50 up front leaves room for the 50 percent goal clause within the 100.
    offer.SetPaymentSplit(50, 0);
    offer.SetGoalCount(50);
    offer.SetGoalPercent(50);
    offer.SetCounterProposalsLeft(0);
    offer.SetCounterTerms();
    EXPECT_EQ(offer.GetPriceScore(), 150);
    EXPECT_EQ(offer.ComputeTermsScore(), 150 - 260);
    // The price score is already at its cap, so a search that kept raising the fee would never
    // end. The bound allows at most 100,000 above the starting 500,000.
    EXPECT_LE(offer.GetFee(), 600000u);
}

TEST_F(TransferTermsTest, ACounterRaisesTheFeeToItsTarget)
{
    // Score 80 with two proposals left aims at 80 + 5 x 2.
    cTransferOffer offer = Offer(1000000, 800000);
    offer.SetCounterProposalsLeft(2);
    offer.SetCounterTerms();
    EXPECT_EQ(offer.ComputeTermsScore(), 90);
    // At a value of 1,000,000 each score point costs 10,000, so going from 80 to 90 lifts the fee
    // from 800,000 to 900,000.
    EXPECT_EQ(offer.GetFee(), 900000u);
}

TEST_F(TransferTermsTest, AskingTermsAreRepeatableAndFreeForAPreContract)
{
    player->Fields().valuation = -1;
    cTransferOffer first(player->GetRef(), buyer->GetRef());
    cTransferOffer second(player->GetRef(), buyer->GetRef());
    // A computer club's price draws once from the game's sequence: the same state, the same terms.
    const uint32_t seed = GetRandomSeed();
    first.SetAskingTerms(100, 1);
    // The first call moved the sequence on; without restoring the seed the second offer would draw
    // a different number.
    SetRandomSeed(seed);
    second.SetAskingTerms(100, 1);
    // Rules out the two fees matching merely because both are zero.
    EXPECT_GT(first.GetFee(), 0u);
    EXPECT_EQ(first.GetFee(), second.GetFee());
    EXPECT_EQ(first.GetUpfrontPercent(), second.GetUpfrontPercent());
    EXPECT_EQ(first.GetInstalments(), second.GetInstalments());
    EXPECT_EQ(first.GetAppearancePercent(), second.GetAppearancePercent());

    cTransferOffer preContract(player->GetRef(), buyer->GetRef());
    // Set before the asking terms, which depend on it: the fee becomes 0 and everything is up
    // front.
    preContract.SetTransferFlags(cTransferOffer::kFlagPreContract);
    preContract.SetAskingTerms(100, 1);
    EXPECT_EQ(preContract.GetFee(), 0u);
    EXPECT_EQ(preContract.GetUpfrontPercent(), 100);
}

TEST_F(TransferTermsTest, PaymentPlanSplitsTheFee)
{
    cTransferOffer offer = Offer(1000000, 1000000);
    offer.SetPaymentSplit(80, 0);
    offer.SetAppearancePercent(20);
    offer.SetAppearanceCount(10);
    offer.SetPaymentSplit(60, 2);
    // The entries are the up-front sum, one instalment, the appearance part and the goal part.
    // Here 480,000 + 2 x 160,000 + 200,000 adds up to the whole fee.
    uint32_t plan[4] = {};
    offer.GetPaymentPlan(plan);
    EXPECT_EQ(plan[0], 480000u); // 60 % of the 800,000 not bound to clauses
    EXPECT_EQ(plan[1], 160000u); // the rest in two
    EXPECT_EQ(plan[2], 200000u);
    EXPECT_EQ(plan[3], 0u);

    // The balance is held against the full fee, not the 480,000 due up front, so one unit short
    // fails and an exact match passes.
    buyer->SetBankBalance(999999);
    EXPECT_FALSE(offer.CanBuyerAfford());
    buyer->SetBankBalance(1000000);
    EXPECT_TRUE(offer.CanBuyerAfford());
}
