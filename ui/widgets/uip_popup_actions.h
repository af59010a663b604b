// The game operations behind the action entries of the popups, by action code 1..34: shortlist, bids,
// listings, staff and board requests, scouting, squad picks and the live match's control. Each handler checks
// the entry's record first and changes nothing when it does not fit.
#pragma once

#include <cstdint>

class cUIP_Tree;
struct cUIP_TreeCell;

// What actions 1, 20 and 30 answer: the lists showing the record refill.
inline constexpr int32_t kPopupActionRefill = 999;

// 0 for a disabled entry or a code without a handler; else the handler's answer. Runs under the game step
// lock, since the handlers change the game.
int32_t RunPopupAction(cUIP_Tree* popup, const cUIP_TreeCell* entry);
