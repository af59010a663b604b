#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

// The club's season-ticket holders are recomputed at each new league season by the club finances; until
// those exist the count set with the league tier stands. Answers 0.
int32_t UpdateSeasonTicketHolders(const RecordRef& club);
