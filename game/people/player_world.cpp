#include "game/people/player_world.h"

#include "game/people/person.h"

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

bool cPlayerWorld::PostMessage(const PlayerMessage& message)
{
    return PersonWorld().PostMessage(message.type, message.object) != nullptr;
}
