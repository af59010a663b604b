#include "game/people/player.h"

namespace
{
// The wage a player of ability 0..100 is worth, before his age and position.
constexpr int32_t kWageTable[101] = {
    100,    100,   100,   100,   100,   100,   100,   100,   100,   100,    // 0-9
    150,    150,   150,   150,   150,   150,   150,   150,   150,   150,    // 10-19
    150,    150,   150,   150,   150,   150,   200,   200,   200,   200,    // 20-29
    200,    200,   200,   200,   200,   200,   250,   250,   250,   250,    // 30-39
    500,    500,   500,   500,   500,   750,   750,   750,   750,   750,    // 40-49
    1000,   1000,  1000,  1000,  1000,  1250,  1250,  1250,  1500,  1500,   // 50-59
    1500,   1750,  1750,  2000,  2250,  2500,  2750,  3000,  3500,  4000,   // 60-69
    4500,   5000,  5500,  6000,  6500,  7000,  8000,  9000,  10000, 11000,  // 70-79
    12000,  13000, 14000, 15000, 17500, 20000, 25000, 30000, 35000, 40000,  // 80-89
    45000,  50000, 55000, 60000, 65000, 70000, 75000, 80000, 90000, 100000, // 90-99
    110000,                                                                 // 100
};

float AgeFactor(int32_t age)
{
    if (age <= 20) return 0.8f;
    if (age <= 23) return 0.9f;
    if (age <= 28) return 1.0f;
    if (age <= 30) return 1.1f;
    if (age <= 33) return 1.3f;
    return 1.5f;
}

float PositionFactor(PositionCategory category)
{
    switch (category)
    {
    case kPositionCategoryDEF:
    case kPositionCategoryGK:
        return 1.0f;
    case kPositionCategoryMID:
        return 1.1f;
    case kPositionCategoryATT:
        return 1.2f;
    default:
        return 0.0f;
    }
}

// The nearest multiple of the step; a fraction of exactly one half goes down.
float RoundToStep(float w, float step)
{
    const float q = w / step;
    float n = static_cast<float>(static_cast<int32_t>(q));
    if (q - n > 0.5f) n += 1.0f;
    return n * step;
}
} // namespace

float cPlayer::ComputeWorth() const
{
    const int32_t age = GetAge();
    const int32_t current = CalcAbility();
    const int32_t b = age < GetPeakAge() ? GetPeakAbility() : current;
    // A 7-bit peak can lie above 100; the table ends there.
    int32_t index = (b + 4 * current) / 5;
    if (index > 100) index = 100;
    const float m = static_cast<float>(kWageTable[index]);
    const float w = m * AgeFactor(age) * PositionFactor(GetPositionCategory(GetPosition()));
    if (w < 150.0f) return 100.0f;
    if (w <= 1000.0f) return RoundToStep(w, 250.0f);
    if (w <= 10000.0f) return RoundToStep(w, 500.0f);
    if (w <= 20000.0f) return RoundToStep(w, 1000.0f);
    return RoundToStep(w, 5000.0f);
}

int32_t cPlayer::GetWorth()
{
    if ((m_Fields.worthWord & 0x3FFFFu) == 0)
    {
        const uint32_t worth = static_cast<uint32_t>(ComputeWorth()) & 0x3FFFFu;
        m_Fields.worthWord = (m_Fields.worthWord & ~0x3FFFFu) | worth;
    }
    return static_cast<int32_t>(m_Fields.worthWord & 0x3FFFFu);
}
