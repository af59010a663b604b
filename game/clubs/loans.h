#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// Not built yet: the loan market. No loan is offered, made or cancelled.
class cLoanList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // People: a computer club looks for a loan player of the position with an ability in the band; the
    // player's loans are cancelled; the human manager's club asks for the player on loan.
    void FindLoanTarget(const RecordRef& /*club*/, int32_t /*position*/, int32_t /*low*/, int32_t /*high*/) {}
    void CancelLoansOf(const RecordRef& /*player*/) {}
    void AddUserLoanRequest(const RecordRef& /*player*/, const RecordRef& /*club*/) {}
};
