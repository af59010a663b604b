// The friendly-match request screen: the opponent (club field 50), a free date (hub field 48), home or away
// (49) and sending the request (51) into the form the friendly talk leaves in the user's conversation. Stored
// straight into their slots by RegisterFriendlyFields.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cUI_CallbackRegistry;

// The request as the screen last showed it.
struct FriendlyRequest
{
    RecordRef opponent;
    uint32_t date = 0; // game minutes
    int32_t home = 0;  // 1 home, 0 away
};
extern FriendlyRequest g_FriendlyRequest;

// Fields 20/48, 20/49, 20/51 and 4/50, each only into a still empty slot.
void RegisterFriendlyFields(cUI_CallbackRegistry& registry);
