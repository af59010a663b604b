/*
 * Keeps the one installed world behind a pointer that is never null, so callers can ask it
 * questions before any game exists.
 */
#include "game/people/user_world.h"

namespace
{
cUserWorld s_noGame;
cUserWorld* s_world = &s_noGame;
} // namespace

cUserWorld& UserWorld()
{
    return *s_world;
}

void SetUserWorld(cUserWorld* world)
{
    s_world = world ? world : &s_noGame;
}

bool PostUserMessage(int32_t type, const RecordRef& from, const RecordRef& about)
{
    UserMessage message;
    message.type = type;
    message.from = from;
    message.about = about;
    return s_world->PostMessage(message);
}
