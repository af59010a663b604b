/*
 * Prices a player's personal terms: money moves in banded steps, each term is turned into points,
 * and their sum is measured against the score the player requires. Players and clubs are looked up
 * afresh through their references, so the scores follow the current records. MakeDefaultOffer runs
 * the chain backwards, fixing years, fee, bonuses and special terms first and then raising the
 * wage until the sum reaches the requirement. Score and GetRequiredScore also store their results
 * in the offer.
 */
#include "game/clubs/contract_offer.h"

#include <cstdint>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/player_valuation.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

namespace
{
struct MoneyBand
{
    uint32_t above;
    uint32_t step;
};

// Searched from the top for the first threshold below the amount.
constexpr MoneyBand kWageBands[] = {{1000000, 25000}, {500000, 10000}, {100000, 1000}, {75000, 5000},
                                    {50000, 2500},    {5000, 1000},    {0, 250}};
constexpr MoneyBand kFeeBands[] = {{20000000, 500000}, {10000000, 250000}, {1000000, 100000}, {500000, 25000},
                                   {100000, 10000},    {20000, 5000},      {10000, 1000},     {0, 500}};

// A table value other than kFeeTable means the wage table. The last band starts above 0, so the
// fallback after each loop is reached only by an amount of 0.
uint32_t StepOf(uint32_t amount, int32_t table)
{
    if (table == cContractOffer::kFeeTable)
    {
        for (const MoneyBand& band : kFeeBands)
            if (amount > band.above) return band.step;
        return 500;
    }
    for (const MoneyBand& band : kWageBands)
        if (amount > band.above) return band.step;
    return 250;
}

// Ages 16..36, lengths 1..8.
constexpr int16_t kYearsTable[21][8] = {
    {-15, 5, 10, 5, 0, -10, -20, -30},   // 16
    {-15, 5, 10, 0, -10, -20, -30, -40}, // 17
    {-30, 5, 10, 5, 0, -10, -20, -30},   // 18
    {-50, 0, 5, 10, 5, 0, -10, -20},     // 19
    {-70, -10, 0, 5, 10, 0, -10, -20},   // 20
    {-70, -10, 0, 5, 10, 0, -10, -20},   // 21
    {-80, -10, 0, 5, 10, 0, -10, -20},   // 22
    {-80, -10, 0, 10, 0, -10, -60, -80}, // 23
    {-80, -10, 0, 10, 0, -10, -60, -80}, // 24
    {-80, 0, 10, 0, -20, -30, -60, -80}, // 25
    {-80, 0, 10, 0, -20, -30, -60, -80}, // 26
    {-80, 0, 10, 0, -10, -20, -30, -60}, // 27
    {-80, 0, 10, 5, 0, -10, -20, -30},   // 28
    {-80, -10, 0, 10, 9, 9, 9, 9},       // 29
    {-80, -20, 0, 10, 9, 9, 9, 9},       // 30
    {-80, -20, 0, 10, 9, 9, 9, 9},       // 31
    {-60, 9, 10, 9, 9, 9, 9, 9},         // 32
    {-50, 10, 9, 9, 9, 9, 9, 9},         // 33
    {-10, 10, 9, 9, 9, 9, 9, 9},         // 34
    {0, 10, 9, 9, 9, 9, 9, 9},           // 35
    {9, 10, 9, 9, 9, 9, 9, 9},           // 36
};

// A score held to the signed 16-bit field it is kept in: a huge wage saturates rather than wrapping negative.
int32_t Clamp16(int64_t v)
{
    return v > INT16_MAX ? INT16_MAX : (v < INT16_MIN ? INT16_MIN : static_cast<int32_t>(v));
}

// amount / divisor truncated toward zero, in single precision; 0 for a divisor that is not above 0.
int32_t MoneyOver(uint32_t amount, float divisor)
{
    if (!(divisor > 0.0f)) return 0;
    const float q = static_cast<float>(amount) / divisor;
    return q >= 32767.0f ? INT16_MAX : static_cast<int32_t>(q);
}

int32_t AtMost(int32_t v, int32_t cap)
{
    return v > cap ? cap : v;
}

// Money loops stop here: a score that cannot be reached must not hold the game.
constexpr int32_t kMaxMoneySteps = 4000;

// Both the unit that earns a point and the cap depend on the category. For a midfielder worth
// 100000 the unit is 2000, so a bonus of 11000 scores 5 and nothing beyond 40000 adds to his 20.
// Goalkeepers score 0 here.
int32_t GoalBonusScoreOf(uint32_t bonus, int32_t category, float worth)
{
    switch (category)
    {
    case kPositionCategoryDEF:
        return AtMost(MoneyOver(bonus, worth * 0.05f), 10);
    case kPositionCategoryMID:
        return AtMost(MoneyOver(bonus, worth * 0.02f), 20);
    case kPositionCategoryATT:
        return AtMost(MoneyOver(bonus, worth * 0.03f), 40);
    default:
        return 0;
    }
}

int32_t CleanSheetScoreOf(uint32_t bonus, int32_t category, float worth)
{
    switch (category)
    {
    case kPositionCategoryDEF:
        return AtMost(MoneyOver(bonus, worth * 0.0375f), 4);
    case kPositionCategoryGK:
        return AtMost(MoneyOver(bonus, worth * 0.03f), 5);
    default:
        return 0;
    }
}

int32_t SigningFeeScoreOf(uint32_t fee, uint32_t unit)
{
    return AtMost(static_cast<int32_t>(fee / unit), 10);
}
} // namespace

uint32_t RoundMoney(uint32_t amount, int32_t table)
{
    if (amount == 0) amount = table == cContractOffer::kFeeTable ? 500 : 250;
    const uint32_t step = StepOf(amount, table);
    // Half a step rounds up: 7500 has step 1000 and becomes 8000, while 7400 becomes 7000. In the
    // wage table 1 to 124 round down to 0, since (124 + 125) / 250 is 0.
    return step * ((amount + step / 2) / step);
}

uint32_t StepUpMoney(uint32_t amount, int32_t table)
{
    // 0 is taken as 250 before stepping, so the wage table goes from 0 straight to 500, whereas 1
    // rounds to 0 and steps to 250.
    if (amount == 0) amount = table == cContractOffer::kFeeTable ? 500 : 250;
    // The step of the amount's own band: rounding can drop an amount just above a band's threshold into the
    // band below, whose smaller step would lead straight back to the same amount.
    return RoundMoney(amount, table) + StepOf(amount, table);
}

void cContractOffer::SetWage(uint32_t wage)
{
    m_Wage = RoundMoney(wage, kWageTable);
}

void cContractOffer::RaiseWage()
{
    m_Wage = StepUpMoney(m_Wage, kWageTable);
}

// Writes the generator's state back after the draw, so each offer built this way shifts the random
// draws that follow it.
cContractOffer::cContractOffer()
{
    uint32_t state = GetRandomSeed();
    const int32_t style = GameRandom::Between(state, 1, 4) % 4;
    SetRandomSeed(state);
    m_Flags = static_cast<uint8_t>(style << kStyleShift);
}

void cContractOffer::SetPlayer(const RecordRef& player)
{
    m_Player = player;
    if (!player.IsSet()) return;
    // His own club, not the one he is on loan to.
    if (const cPlayer* p = player.GetPlayer()) m_PlayerClub = p->cPerson::GetClubRef();
}

float cContractOffer::GetWorth() const
{
    const cPlayer* player = m_Player.GetPlayer();
    return player ? player->ComputeWorth() : 0.0f;
}

// Both comparisons are scaled so that matching the yardstick scores about 80. Against another
// offer's 10000 the step is 125, and a wage of 8000 scores 64. The step is a whole number, so
// small wages overshoot: 250 against 250 gives step 3 and a score of 83.
int32_t cContractOffer::GetWageScore(const cContractOffer* other) const
{
    if (other)
    {
        const uint32_t step = other->m_Wage / 80;
        return step ? Clamp16(m_Wage / step) : (m_Wage ? INT16_MAX : 0);
    }
    return MoneyOver(m_Wage, GetWorth() / 80.0f);
}

int32_t cContractOffer::GetYearsScore(const cContractOffer* other) const
{
    if (other)
    {
        // Only the order of the two lengths counts: one year short costs the same 100 points as
        // five, and a longer offer earns nothing.
        if (m_Years < other->m_Years) return -100;
        return m_Years == other->m_Years ? 10 : 0;
    }
    const cPlayer* player = m_Player.GetPlayer();
    return player ? GetYearsTableScore(player->GetAge(), m_Years) : 0;
}

int32_t cContractOffer::GetGoalBonusScore() const
{
    const cPlayer* player = m_Player.GetPlayer();
    return player ? GoalBonusScoreOf(m_GoalBonus, GetPositionCategory(player->GetPosition()), player->ComputeWorth())
                  : 0;
}

int32_t cContractOffer::GetCleanSheetBonusScore() const
{
    const cPlayer* player = m_Player.GetPlayer();
    return player ? CleanSheetScoreOf(m_CleanSheetBonus, GetPositionCategory(player->GetPosition()),
                                      player->ComputeWorth())
                  : 0;
}

int32_t cContractOffer::GetSigningFeeScore() const
{
    if (m_Flags & kFlagSigningFeeInFull) return 5;
    return SigningFeeScoreOf(m_SigningFee, GetSigningFeeUnit());
}

// A player valued at 1000000 gives a unit of 20000; one valued at 10000 would give 200 and is
// lifted to 250. The floor also keeps SigningFeeScoreOf from dividing by 0.
uint32_t cContractOffer::GetSigningFeeUnit() const
{
    const uint32_t f =
        static_cast<uint32_t>(static_cast<float>(ValuePlayer(m_Player.GetPlayer(), m_Club, true, true)) * 0.02f);
    return f < 250 ? 250 : f;
}

// A midfielder worth 80000 who is offered a wage of 80000, his preferred length, one point of goal
// bonus and a five-point fee comes to 80 + 10 + 1 + 5 = 96. MakeDefaultOffer repeats this sum in
// its own loop, so a change to the terms here must be made there too.
int32_t cContractOffer::Score(const cContractOffer* other)
{
    int64_t sum = int64_t(GetWageScore(other)) + GetYearsScore(other) + GetGoalBonusScore() +
                  GetCleanSheetBonusScore() + GetSigningFeeScore();
    if (HasYoungPlayerTerm()) sum += 1;
    if (HasVeteranTerm()) sum += 1;
    if (HasStarPlayerTerm()) sum += 5;
    m_Score = static_cast<int16_t>(Clamp16(sum));
    return m_Score;
}

// A negative gap means the offering club is rated higher and lowers the score required: 70 against
// 85 gives -15, so GetRequiredScore starts from 85.
int32_t cContractOffer::GetReputationGap() const
{
    const cPlayer* player = m_Player.GetPlayer();
    if (!player) return 0;
    const RecordRef present = player->GetClubRef();
    const cClub* own = present.IsOfKind(kKindClub) ? Game().clubs.Get(present.index) : nullptr;
    if (!own) return 0;
    if (player->GetSquadStatus() & 0x0060) return 0;
    const cClub* offering = m_Club.IsOfKind(kKindClub) ? Game().clubs.Get(m_Club.index) : nullptr;
    return own->GetRatingByte() - (offering ? offering->GetRatingByte() : 0);
}

int32_t cContractOffer::GetRequiredScore(int32_t withAbilityStep)
{
    const cPlayer* player = m_Player.GetPlayer();
    int64_t required = 100;
    if (player)
    {
        if (player->IsFreeAgent() || (m_Flags & kFlagFreeAgent))
            required = 150;
        else
        {
            required = 100 + GetReputationGap();
            if (player->IsTransferListed() && required > 100) required = 100;
        }
        const cClub* offering = m_Club.IsOfKind(kKindClub) ? Game().clubs.Get(m_Club.index) : nullptr;
        if (withAbilityStep && offering)
            required += int64_t(player->CalcAbility() - offering->GetRatingByte()) * 10;
    }
    m_RequiredScore = static_cast<int16_t>(Clamp16(required));
    return m_RequiredScore;
}

// The wage comes last because it is the one term raised until the total reaches the requirement;
// changing another term after that loop would leave m_Score out of date.
void cContractOffer::MakeDefaultOffer(int32_t /*ignored*/)
{
    const cPlayer* player = m_Player.GetPlayer();
    if (!player) return;
    cTransferList& market = Game().transfers;
    market.SeedNegotiationRandom(m_Player.index);
    const int32_t age = player->GetAge();
    m_Years = static_cast<uint16_t>(GetDefaultYears(age));

    // The player's worth and value do not move while the terms are stepped up: each is worked out once, and
    // every step is scored as Score would score it (hundreds of steps for a star).
    const float worth = player->ComputeWorth();
    const bool feeInFull = (m_Flags & kFlagSigningFeeInFull) != 0;
    const uint32_t feeUnit = feeInFull ? 0 : GetSigningFeeUnit();
    // With the fee counted in full feeUnit is 0, so this must answer 5 without reaching the
    // division.
    const auto feeScore = [&] { return feeInFull ? 5 : SigningFeeScoreOf(m_SigningFee, feeUnit); };

    // Starts at 1 so that the first step gives 250; from 0 it would give 500. When the fee counts
    // in full the loop does not run and the fee stays 1.
    m_SigningFee = 1;
    for (int32_t i = 0; i < kMaxMoneySteps && feeScore() < 5; ++i)
        m_SigningFee = StepUpMoney(m_SigningFee, kWageTable);

    m_GoalBonus = 0;
    m_CleanSheetBonus = 0;
    const int32_t category = GetPositionCategory(player->GetPosition());
    if (category == kPositionCategoryDEF || category == kPositionCategoryGK)
    {
        // The targets are the caps in CleanSheetScoreOf, while midfielders and attackers below
        // stop at their first point of goal bonus.
        const int32_t target = category == kPositionCategoryDEF ? 4 : 5;
        for (int32_t i = 0; i < kMaxMoneySteps && CleanSheetScoreOf(m_CleanSheetBonus, category, worth) < target;
             ++i)
            m_CleanSheetBonus = StepUpMoney(m_CleanSheetBonus, kWageTable);
    }
    else if (category == kPositionCategoryMID || category == kPositionCategoryATT)
        for (int32_t i = 0; i < kMaxMoneySteps && GoalBonusScoreOf(m_GoalBonus, category, worth) <= 0; ++i)
            m_GoalBonus = StepUpMoney(m_GoalBonus, kWageTable);

    SetYoungPlayerTerm(age < 25 && market.NegotiationChance(25.0f));
    SetVeteranTerm(age > 32 && market.NegotiationChance(10.0f));
    const cClub* offering = m_Club.IsOfKind(kKindClub) ? Game().clubs.Get(m_Club.index) : nullptr;
    SetStarPlayerTerm(offering && offering->GetRatingByte() < player->CalcAbility());

    const int32_t required = GetRequiredScore(0);
    // Score(nullptr) with only the wage left to move.
    const int64_t otherTerms = int64_t(GetYearsTableScore(age, m_Years)) +
                               GoalBonusScoreOf(m_GoalBonus, category, worth) +
                               CleanSheetScoreOf(m_CleanSheetBonus, category, worth) + feeScore() +
                               (HasYoungPlayerTerm() ? 1 : 0) + (HasVeteranTerm() ? 1 : 0) +
                               (HasStarPlayerTerm() ? 5 : 0);
    const float wageUnit = worth / 80.0f;
    const auto score = [&]
    {
        m_Score = static_cast<int16_t>(Clamp16(int64_t(MoneyOver(m_Wage, wageUnit)) + otherTerms));
        return m_Score;
    };
    m_Wage = 250;
    // With worth 80000, other terms of 16 and 100 required, the wage has to score 84. Its last
    // steps are 75000, 77500 and 85000, where it scores 85 and the loop ends. The condition stores
    // m_Score as it goes.
    for (int32_t i = 0; i < kMaxMoneySteps && score() < required; ++i)
        m_Wage = StepUpMoney(m_Wage, kWageTable);
}

int32_t cContractOffer::GetYearsTableScore(int32_t age, int32_t years)
{
    if (age < 16) return 0;
    // Clamped so the indexes stay inside the 21 by 8 table: age 40 with 0 years reads row 36,
    // length 1, which is 9.
    if (age > kOldestAgeRow) age = kOldestAgeRow;
    if (years < 1) years = 1;
    if (years > kMaxYears) years = kMaxYears;
    return kYearsTable[age - 16][years - 1];
}

int32_t cContractOffer::GetDefaultYears(int32_t age)
{
    // Age 23 gives 4 years and age 33 gives 2. Each row has a 10 within its first seven entries,
    // so the fallback of 1 is reached only below age 16.
    for (int32_t years = 1; years <= 7; ++years)
        if (GetYearsTableScore(age, years) == 10) return years;
    return 1;
}
