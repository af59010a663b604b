#include "game/clubs/club_finance.h"

int32_t UpdateSeasonTicketHolders(const RecordRef& /*club*/)
{
    return 0;
}
