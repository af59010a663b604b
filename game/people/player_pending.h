// Stand-ins for the player operations that the daily update and the contract rules own (the development
// curve, the squad-status rules). Each is named after the operation it waits for; when that lands, its
// callers call it directly and this file goes.
#pragma once

#include <cstdint>

#include "game/people/player.h"

namespace player_pending
{
// Waits for cPlayer::EstimatePeakAbility: the stored peak stands (the baseline when none is stored).
inline int32_t EstimatePeakAbility(const cPlayer& p)
{
    return p.GetPeakAbility() != 0 ? p.GetPeakAbility() : p.GetBaselineAbility();
}

// Waits for cPlayer::UpdateDevelopmentFactor: the factor stands.
inline void UpdateDevelopmentFactor(cPlayer& /*p*/, uint32_t /*time*/) {}

// Waits for cPlayer::GetPeakAge (the peak-end age): 0, so the worth rests on the current ability.
inline int32_t GetPeakAge(const cPlayer& /*p*/)
{
    return 0;
}

// Waits for cPlayer::SetSquadStatus: the status is stored without its checks, side effects and messages.
inline void SetSquadStatus(cPlayer& p, uint16_t status)
{
    p.Fields().squadStatus = status;
}
} // namespace player_pending
