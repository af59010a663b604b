// Categories 9 and 10: a club's physio and commercial manager, and the human manager's medical room (the
// physio's task slots, the task selector, setting and clearing a slot, his treatments of injured players and
// the lists of the club's injured players).
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;

// The task the selector last chose: 0 nothing, a routine type 2..7, or a player (his index in the low 16
// bits, kind 3 in the top 8); setting a slot reads it, clearing one empties it.
extern uint32_t PendingPhysioTaskChoice;

void RegisterFields_Physio(cUI_CallbackRegistry& registry);
void RegisterFields_CommercialManager(cUI_CallbackRegistry& registry);
