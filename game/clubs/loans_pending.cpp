#include "game/clubs/loans_pending.h"

// Not built yet: the transfer contract; see the header.
void CreateLoanContract(const RecordRef& /*player*/, const RecordRef& /*club*/, int32_t /*weeklyWage*/,
                        int32_t /*fee*/, uint32_t /*end*/)
{
}
