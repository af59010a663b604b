// What the human manager does when the player asks for something or answers a message.
#include "game/people/user_manager.h"

#include "game/clubs/club.h"
#include "game/clubs/club_world.h"
#include "game/people/users.h"
