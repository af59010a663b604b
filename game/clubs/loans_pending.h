// Not built yet: the loan market's answers that the transfer completion and the squad review ask, until the
// loan list names them itself (cLoanList::EndActiveLoanForPlayer, FindNextForPlayer, PlayerConsidersLoan,
// AddEntry with a new cLoanOffer). No loan runs, none is found and none is made.
#pragma once

#include "game/world/record_ref.h"

// Not built yet: ends the player's running loan at once (force); there is none.
void EndActiveLoanOfPlayer(const RecordRef& player);
// Not built yet: every loan entry of the player goes to state 2 with its deadline now; there are none.
void EndLoanEntriesOfPlayer(const RecordRef& player);
// Not built yet: the player's quick answer to a trial loan by the club (true: he would go); he always would,
// and since no request is made the search only chooses.
bool PlayerWouldJoinOnLoan(const RecordRef& player, const RecordRef& club);
// Not built yet: a loan entry with random terms for the player by the club, added in state 1; none is made.
void AddLoanRequest(const RecordRef& player, const RecordRef& club);
