#pragma once

#include <cstdint>

#include "game/clubs/stadium.h"
#include "game/world/collection.h"
#include "game/world/game_time.h"

class cSaveStream;

// The stadiums' daily callback: a stadium that is not skipped has its day (day: the cGameDay); its non-zero
// answer becomes 4, which stops the walk.
int DailyObjectCallback(cStadium* record, void* day);

// The world's stadiums, loaded once from "STADIUMS.BIN". A save updates the stadiums loaded from the database
// and never creates one.
class cStadiums : public cCollection<cStadium>
{
public:
    static constexpr int32_t kCapacity = 1012;
    static constexpr const char* kChunkTag = "STADIUM";

    // The stadium id of a "STADIUMS.BIN" record (0: no stadium).
    static uint32_t IdOfRecord(cRecordReader& record) { return record.U32(4) & 0x3FF; }

    // "%s\ASSETS\STADIUMS.BIN" under the game data folder (".\" when null): 0, 13 when the file is missing,
    // 4 for a refused file, a failed Init, an id above 1012 or repeated, or a refused record.
    int32_t LoadBin(const char* dataFolder);

    // Stage 7 of the game step, on a new day: each stadium not skipped has its day (for an argument of 1 only
    // in an initialised table). 4 when a stadium's update answers non-zero (the rest wait), else 0.
    int32_t DailyUpdate(const cGameDay& today, const int32_t* arg);

    // The "STADIUM" chunk: one 32-byte record per stadium in index order.
    int32_t SaveChunk(cSaveStream& stream);
    // 9 for a chunk without records; 19 when its count differs from the stadiums in use (nothing is then
    // changed) or a record names no loaded stadium; 18 for a chunk of another shape or a stadium record that
    // fails its check; stream errors are passed on.
    int32_t LoadChunk(cSaveStream& stream);

    // The stadiums' term of the save's checksum record.
    uint32_t SumChecksums() const;
};
