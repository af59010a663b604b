// Not built yet: two operations the conversations call that no owner defines yet (the coach's player
// suggestions and the competition system's club class). Each keeps the smallest form its callers need.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cCoach;

// Not built yet: cCoach::SuggestPlayers; the coach suggests no players.
void CoachSuggestPlayers(cCoach& coach, int32_t count);
// Not built yet: cPnPCompSystem::GetClubClass (2, 1 or 0 from two fixed lists of club ids); every club is of
// class 0.
int32_t GetClubClass(const RecordRef& club);
