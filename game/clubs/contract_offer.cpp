#include "game/clubs/contract_offer.h"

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
} // namespace

uint32_t RoundMoney(uint32_t amount, int32_t table)
{
    if (amount == 0) amount = table == cContractOffer::kFeeTable ? 500 : 250;
    const uint32_t step = StepOf(amount, table);
    return step * ((amount + step / 2) / step);
}

uint32_t StepUpMoney(uint32_t amount, int32_t table)
{
    const uint32_t rounded = RoundMoney(amount, table);
    return rounded + StepOf(rounded, table);
}

void cContractOffer::SetWage(uint32_t wage)
{
    m_Wage = RoundMoney(wage, kWageTable);
}

void cContractOffer::RaiseWage()
{
    m_Wage = StepUpMoney(m_Wage, kWageTable);
}

int32_t cContractOffer::Score(const cContractOffer* /*other*/)
{
    m_Score = 0;
    return m_Score;
}

int32_t cContractOffer::GetRequiredScore(int32_t /*withAbilityStep*/)
{
    m_RequiredScore = 100;
    return m_RequiredScore;
}

int32_t cContractOffer::GetYearsTableScore(int32_t age, int32_t years)
{
    if (age < 16) return 0;
    if (age > kOldestAgeRow) age = kOldestAgeRow;
    if (years < 1) years = 1;
    if (years > kMaxYears) years = kMaxYears;
    return kYearsTable[age - 16][years - 1];
}

int32_t cContractOffer::GetDefaultYears(int32_t age)
{
    for (int32_t years = 1; years <= 7; ++years)
        if (GetYearsTableScore(age, years) == 10) return years;
    return 1;
}
