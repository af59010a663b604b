#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cSaveStream;

// The human managers. None is made yet (they come with the human manager), so there is no current user, no
// daily work and nothing to save.
class cUsers
{
public:
    int32_t Init(int32_t /*capacity*/) { return 0; }
    void Clear() {}

    RecordRef GetCurrentUserRef() const { return {}; }
    RecordRef GetCurrentClubRef() const { return {}; }
    cClub* GetCurrentClub() const { return nullptr; }
    // The money the current user's record keeps for his club; false when there is no user with a club.
    bool GetCurrentClubMoney(int32_t& amount) const
    {
        amount = 0;
        return false;
    }

    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SumChecksums() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

// The player's profile: one global object. Its fields come with the human manager; it keeps nothing yet.
class cLogUser
{
public:
    void Init() {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

extern cLogUser g_LogUser;
