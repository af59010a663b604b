// The scouts of the game: 124 made at random for a new game, and the "SCOUT" save chunk.
#pragma once

#include <cstdint>

#include "game/people/scout.h"
#include "game/world/collection.h"

class cSaveStream;

class cScouts : public cCollection<cScout>
{
public:
    static constexpr int32_t kCapacity = 125;
    static constexpr const char* kChunkTag = "SCOUT";
    static constexpr const char* kNewGameName = "NG Scouts";
    static constexpr const char* kLoadedName = "Scouts";

    // Scouts 1..124, each generated at random at his own reference. 0, or 4 when the table cannot be made.
    int32_t NewGame();
    // One record per scout in index order; a writer's failure does not stop the others but is answered.
    int32_t SaveChunk(cSaveStream& stream);
    // 9 for an empty chunk, 4 when the table cannot be made, 18 for a record whose index cannot be made or
    // whose scout refuses it (the stream cannot be trusted past it); stream errors pass on.
    int32_t LoadChunk(cSaveStream& stream);
};
