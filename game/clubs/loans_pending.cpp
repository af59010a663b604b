// Not built yet: see loans_pending.h.
#include "game/clubs/loans_pending.h"

void EndActiveLoanOfPlayer(const RecordRef& /*player*/) {}

void EndLoanEntriesOfPlayer(const RecordRef& /*player*/) {}

bool PlayerWouldJoinOnLoan(const RecordRef& /*player*/, const RecordRef& /*club*/)
{
    return true;
}

void AddLoanRequest(const RecordRef& /*player*/, const RecordRef& /*club*/) {}
