// Categories 15, 16 and 32 (registered through field_registrars.h): a league's calendar and week selector, a
// cup's rounds and their fixtures, and the live match clock.
#pragma once

#include <cstdint>

// The week the league calendar's selector showed last (0-based); its next query preselects it.
extern int32_t g_LeagueWeekSelection;
