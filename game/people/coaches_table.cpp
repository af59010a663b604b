/*
 * Makes the random coaches of a new game, sums their person checksums, and hands saving and
 * loading to the shared staff chunk code, with kChunk describing the layout.
 */
#include "game/people/coaches_table.h"

#include "engine/core/random.h"
#include "game/people/staff_table_chunks.h"

namespace
{
constexpr StaffChunk kChunk = {
    "COACH", cCoach::kRecordSize, cCoach::kPersonOffset, "Coaches", cCoaches::kCapacity, true, false, 0, 0};
} // namespace

int32_t cCoaches::NewGame()
{
    if (Init("NG Coaches", kCapacity) != 0) return kTableFailed;
    for (int32_t i = 1; i < kCapacity; ++i)
    {
        if (CreateAt(i) == kNoSlot) continue;
        cCoach* coach = Get(i);
        const uint16_t index = static_cast<uint16_t>(i);
        // Each coach made takes one draw from the shared random sequence, so changing how many are
        // made here shifts every later draw. Adding the index keeps equal draws from giving equal
        // seeds.
        coach->GenerateRandom(static_cast<uint32_t>(i) + NextRandom(), kKindCoach, index);
        coach->SetRef(RecordRef(index, kKindCoach));
    }
    return 0;
}

uint32_t cCoaches::SumChecksums() const
{
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cCoach* coach = Get(i)) sum += coach->GetPersonChecksum();
    return sum;
}

int32_t cCoaches::SaveChunk(cSaveStream& stream)
{
    return SaveStaffChunk(*this, stream, kChunk);
}

int32_t cCoaches::LoadChunk(cSaveStream& stream)
{
    return LoadStaffChunk(*this, stream, kChunk);
}
