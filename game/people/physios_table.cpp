/*
 * Fills the table with randomly generated physios for a new game, sums their checksums, and hands
 * saving and loading to the shared staff chunk code. One constant describes the physio record to
 * both directions, so they agree on its size, offsets and check value.
 */
#include "game/people/physios_table.h"

#include "engine/core/random.h"
#include "game/people/staff_table_chunks.h"

namespace
{
constexpr StaffChunk kChunk = {"PHYSIO",  cPhysio::kRecordSize,  cPhysio::kPersonOffset,
                               "Physios", cPhysios::kCapacity,   true,
                               true,      cPhysio::kCheckOffset, cPhysio::kCheckValue};
} // namespace

int32_t cPhysios::NewGame()
{
    if (Init("NG Physios", kCapacity) != 0) return kTableFailed;
    for (int32_t i = 1; i < kCapacity; ++i)
    {
        // A slot that cannot be made is skipped, so 0 can be returned with fewer than 99 physios.
        if (CreateAt(i) == kNoSlot) continue;
        cPhysio* physio = Get(i);
        const uint16_t index = static_cast<uint16_t>(i);
        physio->GenerateRandom(static_cast<uint32_t>(i) + NextRandom(), kKindPhysio, index);
        physio->SetRef(RecordRef(index, kKindPhysio));
    }
    return 0;
}

uint32_t cPhysios::SumChecksums() const
{
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cPhysio* physio = Get(i)) sum += physio->GetPersonChecksum();
    return sum;
}

int32_t cPhysios::SaveChunk(cSaveStream& stream)
{
    return SaveStaffChunk(*this, stream, kChunk);
}

int32_t cPhysios::LoadChunk(cSaveStream& stream)
{
    return LoadStaffChunk(*this, stream, kChunk);
}
