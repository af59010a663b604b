#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// The human manager's training, medical, business and stadium centres. The centres and their facilities come
// with the clubs' centres: until then there is nothing to set up, release or run.
class cClubCentres
{
public:
    void Reset() {}
    void Setup(const RecordRef& /*club*/) {}
    // Hands the centre levels back to the club record.
    void Release() {}
    int32_t DailyUpdate(uint32_t /*now*/) { return 0; }
};

// The save pair of the human club's four centres. There are no centres yet (they come with the human
// manager's club), so the pair writes and reads nothing.
inline int32_t ClubCentres_SaveChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
inline int32_t ClubCentres_LoadChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
