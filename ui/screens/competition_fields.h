// Category 5: the competition screens (names and trophies, fixture dates and fixtures, form table, rankings,
// best players, progress and knowledge), and the competitions of the day's results page.
#pragma once

#include "game/world/record_ref.h"
#include "ui/screens/day_result_comps.h" // g_DayResultComps, filled by the flow's day-results question

class cUI_CallbackRegistry;


void RegisterFields_Competition(cUI_CallbackRegistry& registry);
