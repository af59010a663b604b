// The commercial managers table ("BusMans"): nine commercial managers made for a new game, run by the game
// step's own stage and saved in the "BUSMAN" chunk.
#pragma once

#include <cstdint>

#include "game/people/commercial_manager.h"
#include "game/world/collection.h"

class cGameClock;

class cCommercialManagers : public cCollection<cCommercialManager>
{
public:
    static constexpr int32_t kCapacity = 10;

    // "BusMans" with commercial managers 1..9: 0, or 4 when the table cannot be made.
    int32_t NewGame();
    // On a new day every commercial manager's daily job; 4 when one answers non-zero.
    int32_t DailyUpdate(const cGameClock& clock, const int32_t* arg);
    uint32_t SumChecksums() const;
    // The template's Collect, the predicate always receiving no user data.
    int32_t Collect(RecordRefList* list, Predicate predicate);
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);
};
