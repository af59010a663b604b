// The physios table: 99 physios made for a new game and saved in the "PHYSIO" chunk.
#pragma once

#include <cstdint>

#include "game/people/physio.h"
#include "game/world/collection.h"

class cPhysios : public cCollection<cPhysio>
{
public:
    static constexpr int32_t kCapacity = 100;

    // "NG Physios" with physios 1..99 generated at random: 0, or 4 when the table cannot be made.
    int32_t NewGame();
    uint32_t SumChecksums() const;
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);
};
