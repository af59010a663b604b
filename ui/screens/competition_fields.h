// Category 5: the competition screens (names and trophies, fixture dates and fixtures, form table, rankings,
// best players, progress and knowledge), and the competitions of the day's results page.
#pragma once

#include "game/world/record_ref.h"

class cUI_CallbackRegistry;

// The competitions whose results the day's results page shows on a day the human manager's club does not
// play, filled by the flow's day-results hook: [0] the second cup of his country, [1] competition 31, [2]
// the first cup of his country, [3] competition 32, [4] his league; each empty without a fixture today.
extern RecordRef g_DayResultComps[5];

void RegisterFields_Competition(cUI_CallbackRegistry& registry);
