#pragma once

#include <cstdint>

class cSaveStream;

// The players table. No player exists yet (players come with the people): it loads, updates and saves
// nothing.
class cPlayers
{
public:
    int32_t Init() { return 0; }
    void Clear() {}
    // Recounts the players that are not background players.
    void CountActive() {}
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SumChecksums() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
