// The tactics page ("Tactics"): the human manager's tactic as eleven markers on the formation panel that glide
// to a new formation, the passing and marking animations of the chosen styles, and the roles panel that follows
// the captain and then the focused set-piece selector.
#pragma once

#include "ui/screens/page_types.h"

#include <cstdint>

#include "ui/screens/live_match_flags.h"

class cUI_Base;

// g_MatchBackFromTactics (live_match_flags.h) is set while the tactics page runs: the live match page knows
// that play comes back from tactics.

int32_t MenuCB_Tactics(cUI_Base* element, int32_t mode);

// The page's eleven markers (their records, drawings, elements and display positions), for the tests.
const PitchMarker& GetTacticsMarker(int32_t n);

// The share of the remaining distance a marker covers in one update.
float TacticsMarkerEasing();
