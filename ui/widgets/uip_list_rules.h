// The game's rules that a list's cursor meets: the team-selection list's swaps and marks under the line-up
// and substitution rules of the live match, and whether an activated row's record is passed on.
//
// The team-selection list holds the squad in tactic order: rows 0-10 the starting eleven by position, then the
// substitutes, then the rest.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cUI_ListBinding;

namespace list_rules
{
// The squad list's data-link field.
inline constexpr uint32_t kSquadListField = 509;
// The first row that is not in the starting eleven.
inline constexpr int32_t kFirstBenchRow = 11;
// A side that has made this many substitutions makes no more from the list.
inline constexpr int32_t kSubstitutionLimit = 3;

// Exchanges rows a and b of the squad list, and the human manager's tactic follows (a substitution when the
// match is past kick-off). 0 for row -1, equal rows or a list without a store; 1 otherwise, also when the
// rules refuse the exchange and nothing changes. It changes the game: call it from the page's data pass,
// which holds the step lock.
int32_t SwapSquadRows(cUI_ListBinding& list, int32_t a, int32_t b);
// False when the human manager's running match forbids marking row s: a substitute once his side has made
// its substitutions, or a player already substituted.
bool CanMarkSquadRow(const cUI_ListBinding& list, int32_t s);
// Whether the human manager's side in the core's match has made the substitutions it may.
bool SquadSubstitutionsUsed();
// An activated record goes on unless it is a fixture that has not been played.
bool PassesRecordOn(const RecordRef& record);
} // namespace list_rules
