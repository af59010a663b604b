#pragma once
// The competitions whose results today's results page shows: the flow's day-results question fills them on
// a day on which the human manager's club does not play, and the competition fields read and clear them.

#include "game/world/record_ref.h"

// Each a competition definition (kind 21 or 38), empty when it has no fixture today.
enum eDayResultComp : int32_t
{
    kDayResultSecondCup = 0, // the second cup of the user's country
    kDayResultEuropeanA = 1, // competition 31
    kDayResultFirstCup = 2,  // the first cup of the user's country
    kDayResultEuropeanB = 3, // competition 32
    kDayResultLeague = 4,    // the user's league
    kDayResultCompCount = 5,
};
inline RecordRef g_DayResultComps[kDayResultCompCount];
