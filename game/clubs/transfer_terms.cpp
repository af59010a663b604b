// The transfer terms of an offer: how the fee is paid, the steps that change it, the selling club's score of
// it, the asking and counter terms, the payment plan and the buyer's money test.

#include "game/clubs/club.h"
#include "game/clubs/market_common.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_offer.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

namespace
{
// A fixed price score, given when the fee is at least eight times the value or when the asking
// price is zero.
constexpr int32_t kPriceScoreCap = 150;
// A fee beyond this is no money a club could hold; the counter terms stop raising there.
constexpr uint32_t kFeeCeiling = 4000000000u;

// With no player the category is none, so callers need no null test of their own and no position
// rule applies.
int32_t PositionCategoryOf(const cPlayer* player)
{
    return player ? GetPositionCategory(player->GetPosition()) : kPositionCategoryNone;
}

// Keeps the state between 1 and 0x7FFFFFFF: the top bit is dropped, and both 0 and 0x80000000
// become 1.
uint32_t SeedState(uint32_t value)
{
    value &= 0x7FFFFFFFu;
    return value == 0 ? 1 : value;
}

// Puts the kind above the low 24 bits, so a club and a player with the same small index give
// different numbers: kind 2, index 5 is 0x02000005.
uint32_t RefSeed(const RecordRef& ref)
{
    return ref.index + (static_cast<uint32_t>(ref.kind) << 24);
}
} // namespace

void cTransferOffer::SetFee(uint32_t fee)
{
    // No fee stays no fee: a pre-contract or a free agent costs nothing, and the machine asks "fee 0".
    m_Fee = fee == 0 ? 0 : RoundMoney(fee, kFeeTable);
}

void cTransferOffer::RaiseFee()
{
    // Adding 1 makes the step start from above the present fee; a zero fee is stepped from 1.
    m_Fee = RoundMoney(StepUpMoney(m_Fee + 1, kFeeTable), kFeeTable);
}

void cTransferOffer::SetPaymentSplit(int32_t upFront, int32_t instalments)
{
    // A full up-front payment leaves nothing to spread. The values are otherwise stored unchecked,
    // so callers must keep them in range.
    if (upFront == 100 && instalments != 0) instalments = 0;
    m_UpFront = static_cast<uint8_t>(upFront);
    m_Instalments = static_cast<uint8_t>(instalments);
}

void cTransferOffer::ReduceUpfront()
{
    if (m_UpFront <= 50) return;
    m_UpFront = static_cast<uint8_t>(m_UpFront - 10);
    // The 10 percent taken off needs an instalment to carry it: 100 percent with none becomes 90
    // percent with one.
    if (m_Instalments == 0) m_Instalments = 1;
}

void cTransferOffer::RaiseUpfront()
{
    if (m_UpFront >= 100) return;
    // Up-front and clauses already cover the fee, so the 10 percent has to come out of a clause,
    // goals first. The lowering step adds it to the up-front part itself: 70 up-front, 20
    // appearance and 10 goal become 80, 20 and 0.
    if (m_UpFront + ClausePercents() == 100)
    {
        m_Instalments = 0;
        if (m_GoalPercent != 0)
            LowerGoalPercent();
        else if (m_AppearancePercent != 0)
            LowerAppearancePercent();
        return;
    }
    SetPaymentSplit(m_UpFront + 10, m_Instalments);
    // SetPaymentSplit clears the instalments only at 100 percent up-front. With clauses the
    // instalment share runs out earlier: 80 up-front and 10 in clauses become 90 and 10, leaving
    // nothing to spread.
    if (m_UpFront == 100 - ClausePercents()) m_Instalments = 0;
}

void cTransferOffer::AddInstalment()
{
    if (m_Instalments >= 12) return;
    int32_t upFront = m_UpFront;
    // No share is left for instalments, so the first one takes 10 percent from the up-front part,
    // unless that is already down to 50.
    if (upFront + ClausePercents() == 100)
    {
        if (NonUpfrontPart() >= 50) return;
        upFront -= 10;
    }
    SetPaymentSplit(upFront, m_Instalments + 1);
}

void cTransferOffer::RemoveInstalment()
{
    if (m_Instalments == 0) return;
    // The last instalment's share goes back to the up-front part: 70 up-front with a 10 percent
    // clause becomes 90.
    if (m_Instalments == 1)
        SetPaymentSplit(100 - ClausePercents(), 0);
    else
        --m_Instalments;
}

void cTransferOffer::RaiseAppearanceCount()
{
    if (m_AppearanceCount < 10)
    {
        // Starting the clause costs 10 percent of up-front payment, which must not fall below 50.
        if (NonUpfrontPart() >= 50) return;
        m_AppearanceCount = 10;
        if (m_AppearancePercent == 0)
        {
            m_AppearancePercent = 10;
            m_UpFront = static_cast<uint8_t>(m_UpFront - 10);
        }
    }
    else if (m_AppearanceCount <= 40)
        m_AppearanceCount = static_cast<uint8_t>(m_AppearanceCount + 10);
}

void cTransferOffer::LowerAppearanceCount()
{
    if (m_AppearanceCount == 10)
    {
        // Lowering from 10 ends the clause. Its whole percentage returns to the up-front part
        // before it is cleared; if that makes 100, the instalments go too.
        SetPaymentSplit(m_UpFront + m_AppearancePercent, m_Instalments);
        m_AppearanceCount = 0;
        m_AppearancePercent = 0;
    }
    else if (m_AppearanceCount > 10)
        m_AppearanceCount = static_cast<uint8_t>(m_AppearanceCount - 10);
}

void cTransferOffer::RaiseAppearancePercent()
{
    if (m_AppearancePercent >= 50) return;
    // The step is tried first and undone if it takes the up-front part below 50. The count is kept
    // as well, because a new clause sets it to 10.
    const uint8_t upFront = m_UpFront, percent = m_AppearancePercent, count = m_AppearanceCount;
    m_UpFront = static_cast<uint8_t>(m_UpFront - 10);
    m_AppearancePercent = static_cast<uint8_t>(m_AppearancePercent + 10);
    if (m_AppearanceCount == 0) m_AppearanceCount = 10;
    if (NonUpfrontPart() > 50)
    {
        m_UpFront = upFront;
        m_AppearancePercent = percent;
        m_AppearanceCount = count;
    }
}

void cTransferOffer::LowerAppearancePercent()
{
    if (m_AppearancePercent == 0) return;
    SetPaymentSplit(m_UpFront + 10, m_Instalments);
    m_AppearancePercent = static_cast<uint8_t>(m_AppearancePercent - 10);
    // Count and percentage go to zero together, so no count is left without a payment.
    if (m_AppearancePercent == 0) m_AppearanceCount = 0;
}

int32_t cTransferOffer::GoalStepsRefused() const
{
    // Only the two raising steps ask this; the lowering steps work for any position. A missing
    // player is not refused.
    const int32_t category = PositionCategoryOf(GetPlayer().GetPlayer());
    return category == kPositionCategoryGK || category == kPositionCategoryDEF;
}

int32_t cTransferOffer::RaiseGoalCount()
{
    if (GoalStepsRefused()) return 0;
    if (m_GoalCount >= 50) return 1;
    if (NonUpfrontPart() <= 50)
    {
        m_GoalCount = static_cast<uint8_t>(m_GoalCount + 10);
        // The count is already above zero here, so RaiseGoalPercent does not call back into this
        // method.
        if (m_GoalPercent == 0) RaiseGoalPercent();
    }
    return 1;
}

int32_t cTransferOffer::LowerGoalCount()
{
    if (m_GoalCount == 0) return 1;
    m_GoalCount = static_cast<uint8_t>(m_GoalCount - 10);
    if (m_GoalCount == 0)
    {
        // As the count reaches zero, the clause's whole percentage returns to the up-front part,
        // so this must run before the percentage is cleared.
        SetPaymentSplit(m_UpFront + m_GoalPercent, m_Instalments);
        m_GoalPercent = 0;
    }
    return 1;
}

int32_t cTransferOffer::RaiseGoalPercent()
{
    if (GoalStepsRefused()) return 0;
    if (m_GoalPercent >= 50) return 1;
    const uint8_t upFront = m_UpFront, percent = m_GoalPercent, count = m_GoalCount;
    m_UpFront = static_cast<uint8_t>(m_UpFront - 10);
    m_GoalPercent = static_cast<uint8_t>(m_GoalPercent + 10);
    // The percentage is already set, so RaiseGoalCount does not call back. It adds nothing when
    // the up-front part has dropped below 50, and the test below then undoes the step.
    if (m_GoalCount == 0) RaiseGoalCount();
    if (NonUpfrontPart() > 50)
    {
        m_UpFront = upFront;
        m_GoalPercent = percent;
        m_GoalCount = count;
    }
    return 1;
}

int32_t cTransferOffer::LowerGoalPercent()
{
    if (m_GoalPercent == 0) return 1;
    SetPaymentSplit(m_UpFront + 10, m_Instalments);
    m_GoalPercent = static_cast<uint8_t>(m_GoalPercent - 10);
    if (m_GoalPercent == 0) m_GoalCount = 0;
    return 1;
}

void cTransferOffer::RaiseSellOn()
{
    // Sell-on moves in fives up to 30 and stands apart from the split of the fee, so no other
    // share changes.
    if (m_SellOn < 30) m_SellOn = static_cast<uint8_t>(m_SellOn + 5);
}

void cTransferOffer::LowerSellOn()
{
    if (m_SellOn != 0) m_SellOn = static_cast<uint8_t>(m_SellOn - 5);
}

// --- Scores

int32_t cTransferOffer::ComputeTermsScore()
{
    const int32_t sum = GetPriceScore() + GetPaymentScore() + GetAppearanceClauseScore() + GetGoalClauseScore() +
                        GetSellOnScore();
    // Stored in 16 bits and read back as signed, so a negative sum survives: -180 is held as 65356
    // and returned as -180.
    m_TermsScore = static_cast<uint16_t>(sum);
    return static_cast<int16_t>(m_TermsScore);
}

int32_t cTransferOffer::GetPriceScore() const
{
    const cPlayer* player = GetPlayer().GetPlayer();
    if (!player) return 0;
    const int32_t useAsking = (m_TransferFlags & kFlagAskingPrice) ? 1 : 0;
    // Settles the cases where the ratio says nothing, a zero fee or a score cut to 0: full marks
    // if the asking price is zero too, otherwise none.
    const auto byAskingPrice = [&] { return AskingPrice(player, GetClub(), useAsking != 0) == 0 ? kPriceScoreCap : 0; };
    if (m_Fee == 0) return byAskingPrice();
    // A human-run club on either side is judged by the asking price, a deal between computer clubs
    // by the player's valuation.
    const uint32_t value = IsHumanRun(player->cPerson::GetClubRef()) || IsHumanRun(GetClub())
                               ? AskingPrice(player, GetClub(), useAsking != 0)
                               : ValuePlayer(player, GetClub(), false, true);
    // Also catches a value of zero, which would otherwise be the divisor below.
    if (value <= m_Fee / 8) return kPriceScoreCap;
    // The fee as a percentage of the value, cut to a whole number: 900,000 against 1,000,000
    // scores 90.
    const int32_t score =
        static_cast<int32_t>(static_cast<float>(m_Fee) * 100.0f / static_cast<float>(value));
    return score == 0 ? byAskingPrice() : score;
}

int32_t cTransferOffer::GetUpfrontScore() const
{
    switch (m_UpFront)
    {
    case 50:
        return -4;
    case 60:
        return -3;
    case 70:
        return -2;
    case 80:
    case 90:
        return -1;
    default:
        return 0;
    }
}

int32_t cTransferOffer::GetInstalmentScore() const
{
    // Indexed by the number of instalments, 0 to 12, the limit AddInstalment keeps. The penalty
    // does not rise steadily: six cost 3 points, seven cost 1, twelve cost 6.
    static constexpr int32_t kByCount[13] = {0, -1, -1, -1, -1, -2, -3, -1, -2, -3, -4, -5, -6};
    return m_Instalments <= 12 ? kByCount[m_Instalments] : 0;
}

int32_t cTransferOffer::GetPaymentScore() const
{
    // Without instalments an up-front part below 100 is due to clauses, which are scored
    // separately. With them both penalties add up: 60 percent and three instalments give -3 - 1 =
    // -4.
    return m_Instalments == 0 ? 0 : GetUpfrontScore() + GetInstalmentScore();
}

int32_t cTransferOffer::GetAppearanceClauseScore() const
{
    if (m_AppearancePercent == 0) return 0;
    if (m_AppearanceCount < 10 || m_AppearanceCount > 100 || m_AppearanceCount % 10 != 0) return 0;
    const cPlayer* player = GetPlayer().GetPlayer();
    const int32_t age = player ? player->GetAge() : 0;
    // The band is 1 up to age 31, then 2, 3 and 4 for ages 32 to 34, and 5 from 35.
    const int32_t band = age <= 31 ? 1 : age >= 35 ? 5 : age - 30;
    // For 20 percent after 30 appearances, a player of 30 gives 4 - 3 = 1 and one of 33 gives 4 -
    // 9 = -5: the older he is, the more a high count costs.
    return m_AppearancePercent / 5 - band * m_AppearanceCount / 10;
}

int32_t cTransferOffer::GetGoalClauseScore() const
{
    if (m_GoalPercent == 0 || m_GoalCount == 0) return 0;
    const cPlayer* player = GetPlayer().GetPlayer();
    static constexpr int32_t kMidfield[5] = {-5, -10, -20, -40, -80};
    static constexpr int32_t kAttack[5] = {-2, -4, -8, -16, -32};
    // Turns counts 10 to 50 into table indexes 0 to 4; other counts give -1 and leave the base at
    // zero.
    const int32_t step = m_GoalCount % 10 == 0 && m_GoalCount <= 50 ? m_GoalCount / 10 - 1 : -1;
    int32_t base = 0;
    const int32_t category = PositionCategoryOf(player);
    if (step >= 0 && category == kPositionCategoryMID) base = kMidfield[step];
    if (step >= 0 && category == kPositionCategoryATT) base = kAttack[step];
    const int32_t age = player ? player->GetAge() : 0;
    const int32_t band = age <= 29 ? 2 : age <= 31 ? 3 : age <= 33 ? 4 : 5;
    // Whole-number division makes the factor 1 up to age 31 and 2 from 32. A midfielder's 10
    // percent after 20 goals scores -10 - 10 = -20, doubled to -40 at 32.
    return band / 2 * (base - m_GoalPercent);
}

int32_t cTransferOffer::GetSellOnScore() const
{
    if (m_SellOn == 0 || m_SellOn > 30 || m_SellOn % 5 != 0) return 0;
    // Two points for each 5 percent, then reduced with age: 20 percent is worth 8 up to age 26, 4
    // up to 29, and 2 after that.
    const int32_t full = m_SellOn / 5 * 2;
    const cPlayer* player = GetPlayer().GetPlayer();
    const int32_t age = player ? player->GetAge() : 0;
    if (age <= 26) return full;
    if (age <= 29) return full / 2;
    if (age <= 31) return full / 3;
    return full / 4;
}

// --- Asking and counter terms

void cTransferOffer::SetAskingTerms(int32_t /*ignored*/, int32_t randomise)
{
    const cPlayer* player = GetPlayer().GetPlayer();
    if (!player) return;
    // Seeded from the club and the player, so the same pair starts from the same state each time.
    uint32_t state = SeedState(RefSeed(GetClub()) + RefSeed(GetPlayer()));
    const RecordRef playerClub = player->cPerson::GetClubRef();
    const bool human = playerClub.IsOfKind(kKindClub) ? IsHumanRun(GetClub()) || IsHumanRun(playerClub)
                                                      : IsHumanRun(GetClub());
    if (!GetClub().IsOfKind(kKindClub)) return;
    uint32_t fee = human ? ValuePlayer(player, GetClub(), false, true) : ComputerAskingPrice(player, GetClub());
    if (IsPreContract() || player->IsFreeAgent()) fee = 0;
    SetFee(fee);
    // With no fee there is nothing to split, so the payment terms stay as they are.
    if (!randomise || m_Fee == 0) return;

    const auto draw = [&](uint32_t mod) { return static_cast<int32_t>(GameRandom::Next(state) % mod); };
    switch (draw(3))
    {
    case 0:
        // The reductions come first and create the first instalment. From 100 percent, three
        // reductions and two additions give 70 percent and three instalments.
        for (int32_t i = draw(5) + 1; i > 0; --i)
            ReduceUpfront();
        for (int32_t i = draw(5) + 1; i > 0; --i)
            AddInstalment();
        break;
    case 1:
        for (int32_t i = draw(4) + 1; i > 0; --i)
            RaiseAppearanceCount();
        // Draws beyond what the 50 percent up-front floor allows change nothing.
        for (int32_t i = draw(6) + 1; i > 0; --i)
            RaiseAppearancePercent();
        break;
    default:
        break;
    }
    // At most three raises, stopping once the terms reach the required score. The score is
    // computed and stored even when none is drawn.
    int32_t n = draw(4);
    for (int32_t score = ComputeTermsScore(); score < kRequiredTermsScore && n > 0; --n)
    {
        RaiseFee();
        score = ComputeTermsScore();
    }
}

void cTransferOffer::SetCounterTerms()
{
    const cPlayer* player = GetPlayer().GetPlayer();
    if (!player) return;
    if (IsHumanRun(GetClub()))
    {
        const uint64_t asked = AskingPrice(player, GetClub(), true);
        // Each counter-proposal left adds 5.75 percent: 1,000,000 with three left gives 1,172,500
        // before rounding. The 64-bit sum is held to the ceiling before it is narrowed.
        const uint64_t fee = asked + static_cast<uint64_t>(m_CountersLeft) * (asked * 23 / 400);
        m_Fee = RoundMoney(static_cast<uint32_t>(fee < kFeeCeiling ? fee : kFeeCeiling), kFeeTable);
        return;
    }
    int32_t score = ComputeTermsScore();
    // Terms this far off drop the asking-price basis and are scored again. Clearing the counters
    // makes this the last proposal, so the fee is then raised towards the full required score.
    if ((m_TransferFlags & kFlagAskingPrice) && score < 60)
    {
        m_TransferFlags = static_cast<uint8_t>(m_TransferFlags & ~kFlagAskingPrice);
        score = ComputeTermsScore();
        m_CountersLeft = 0;
    }
    // A quarter of the gap to 100 for each counter used up: from a score of 60, three left aims at
    // 70, one left at 90 and none at 100.
    const int32_t step = (100 - score) / 4 * (4 - m_CountersLeft);
    // Only the price part grows with the fee. Once a raise leaves it at the cap of 150 twice running (the
    // value is an eighth of the fee or less, or nothing), no higher fee changes the score: a target the other
    // parts hold down is out of reach.
    const auto raiseTo = [&](int32_t target) {
        int32_t lastPrice = GetPriceScore();
        while (score < target && m_Fee < kFeeCeiling)
        {
            RaiseFee();
            score = ComputeTermsScore();
            const int32_t price = GetPriceScore();
            if (price == kPriceScoreCap && lastPrice == kPriceScoreCap) break;
            lastPrice = price;
        }
    };
    // A gap under 4 gives a step of zero; aiming one point higher still raises the fee.
    raiseTo(step == 0 ? score + 1 : score + step);
    if (m_CountersLeft == 0) raiseTo(kRequiredTermsScore);
}

// --- Payment

void cTransferOffer::GetPaymentPlan(uint32_t (&amounts)[4]) const
{
    const float a = static_cast<float>(m_Fee);
    const float b = a - static_cast<float>(ClausePercents()) * a / 100.0f;
    const float upFront = static_cast<float>(m_UpFront) * b * 0.01f;
    amounts[0] = static_cast<uint32_t>(upFront);
    // The amount of a single instalment, not their total; the test avoids dividing by zero.
    amounts[1] = m_Instalments ? static_cast<uint32_t>((b - upFront) / static_cast<float>(m_Instalments)) : 0;
    amounts[2] = static_cast<uint32_t>(static_cast<float>(m_AppearancePercent) * a / 100.0f);
    amounts[3] = static_cast<uint32_t>(static_cast<float>(m_GoalPercent) * a / 100.0f);
}

bool cTransferOffer::CanBuyerAfford() const
{
    const cClub* club = GetClub().GetClub();
    if (!club) return false;
    // A computer club pays from its bank balance, a human-managed one from the current user's
    // transfer budget.
    int64_t money = club->GetBankBalance();
    if (club->IsHumanManaged())
    {
        const cUserManager* user = Game().users.GetCurrentUser();
        if (!user) return false;
        money = user->GetTransferBudget();
    }
    // The whole fee must be covered at once, whatever the split, along with the signing fee. The
    // sum is 64-bit because a fee near the ceiling could overflow 32 bits.
    return money >= static_cast<int64_t>(m_Fee) + GetSigningFee();
}
