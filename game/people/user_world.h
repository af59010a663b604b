// What the human manager and the users table ask of the running game beyond the person and club views. The
// game core installs its answers (game/world/core_user_world.h); until then there is no game.
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"

class cUsers;

// An inbox message the human manager's work posts: its type, its sender and subject (from/about), the second
// reference, up to three parameters, and the counter byte (-1 leaves it as the inbox makes it).
struct UserMessage
{
    int32_t type = 0;
    RecordRef from;
    RecordRef about;
    RecordRef second;
    RecordRef params[3];
    int32_t counter = -1;
};

class cUserWorld
{
public:
    virtual ~cUserWorld() = default;

    // --- The game
    virtual bool HasGame() const { return false; }
    virtual bool IsNewDay() const { return false; }
    virtual cDateTime GetDate() const { return {}; }
    virtual bool IsSaveStreamBusy() const { return false; }
    virtual cUsers* GetUsers() const { return nullptr; }
    // Posts a message; false when the inbox refuses it (no free slot, no template, the generator declines).
    virtual bool PostMessage(const UserMessage& /*message*/) { return false; }

    // --- Daily work

    // --- Lists, honours and tactics
    // A new player of the club's country for the position (0: any), added to its squad; empty when none is
    // made.
    virtual RecordRef CreateFillInPlayer(const RecordRef& /*club*/, int32_t /*position*/) { return {}; }

    // --- Requests and replies
};

// The installed world, or one that has no game.
cUserWorld& UserWorld();
// Installs a world (null puts back the one that has no game); the caller keeps it alive while installed.
void SetUserWorld(cUserWorld* world);
