#include "game/inbox/conv_pending.h"

// Not built yet: see conv_pending.h.
void CoachSuggestPlayers(cCoach&, int32_t) {}

// Not built yet: see conv_pending.h.
int32_t GetClubClass(const RecordRef&)
{
    return 0;
}
