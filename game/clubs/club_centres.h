#pragma once

#include <cstdint>

class cSaveStream;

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
