/*
 * Holds a never-null pointer to the installed world, with an empty one as fallback.
 */
#include "game/clubs/club_world.h"

namespace
{
cClubWorld g_EmptyClubWorld;
cClubWorld* g_ClubWorld = &g_EmptyClubWorld;
} // namespace

cClubWorld& ClubWorld()
{
    return *g_ClubWorld;
}

void SetClubWorld(cClubWorld* world)
{
    g_ClubWorld = world ? world : &g_EmptyClubWorld;
}
