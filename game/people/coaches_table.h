// The coaches table: 99 coaches made for a new game and saved in the "COACH" chunk.
#pragma once

#include <cstdint>

#include "game/people/coach.h"
#include "game/world/collection.h"

class cCoaches : public cCollection<cCoach>
{
public:
    static constexpr int32_t kCapacity = 100;

    // "NG Coaches" with coaches 1..99 generated at random: 0, or 4 when the table cannot be made.
    int32_t NewGame();
    uint32_t SumChecksums() const;
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);
};
