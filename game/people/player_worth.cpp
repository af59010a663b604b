/*
 * Derives a player's worth from ability, age and position, and caches it in the low 18 bits of
 * worthWord, where zero means it is still to be computed.
 */
#include "game/people/player.h"

#include "game/clubs/transfer_contract.h"

float cPlayer::ComputeWorth() const
{
    const int32_t age = GetAge();
    const int32_t current = CalcAbility();
    // With current 70 and peak 90, a player below peak age gets (90 + 280) / 5 = 74.
    const int32_t b = age < GetPeakAge() ? GetPeakAbility() : current;
    // A 7-bit peak can lie above 100; the table ends there.
    int32_t index = (b + 4 * current) / 5;
    if (index > 100) index = 100;
    const float m = static_cast<float>(GetWorthBase(index));
    return RoundWorth(m * GetWorthAgeFactor(age) * GetWorthPositionFactor(GetPosition()));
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
