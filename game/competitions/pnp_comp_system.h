#pragma once

#include <cstdint>

class cSaveStream;

// The competition definitions. None is loaded yet (they come with the competitions): no club or player data
// is read for a new game and nothing is saved.
class cPnPCompSystem
{
public:
    void Clear() {}
    int32_t Load() { return 0; }
    int32_t NewGame() { return 0; }
    int32_t DailyUpdate() { return 0; }
    int32_t GetChecksum() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
