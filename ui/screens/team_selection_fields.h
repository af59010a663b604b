// Category 21: the human manager's team on screen (formation names, the squad in line-up order with each
// player's role, the formation shape and variant that switch his active tactic, two team instructions, the
// set-piece roles of his club with their candidate lists).
#pragma once

#include <cstdint>

class cTactic;
class cUI_CallbackRegistry;
struct cUI_FieldRequest;

// Raised when a formation field switched the active tactic; the tactics page redraws its markers and clears it.
extern int32_t g_FormationChanged;

// The current human manager's active tactic slot, or null.
cTactic* GetUserActiveTactic();

// Fills the request's list with the active tactic's line-up players in slot order: all eleven, or the ten
// outfield places without the goalkeeper. 0 without a holder; else 1.
int32_t ListTacticPlayers(cUI_FieldRequest& request, bool withGoalkeeper);

void RegisterFields_TeamSelection(cUI_CallbackRegistry& registry);
