#pragma once

#include <cstdint>

class cSaveStream;

// The save pair of the match-statistics library ("PLRLIB"). The library holds nothing yet (it comes with the
// competitions), so the pair writes and reads nothing.
inline int32_t PlayerMatchStats_SaveChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
inline int32_t PlayerMatchStats_LoadChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
