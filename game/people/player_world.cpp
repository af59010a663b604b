/*
 * Holds the installed world behind a pointer that is never null.
 */
#include "game/people/player_world.h"

namespace
{
cPlayerWorld s_noGame;
cPlayerWorld* s_world = &s_noGame;
} // namespace

cPlayerWorld& PlayerWorld()
{
    return *s_world;
}

void SetPlayerWorld(cPlayerWorld* world)
{
    s_world = world ? world : &s_noGame;
}
