#include "game/people/scouts_table.h"

#include <vector>

#include "engine/core/random.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

int32_t cScouts::NewGame()
{
    if (Init(kNewGameName, kCapacity) != 0) return kTableFailed;
    for (int32_t i = 1; i < kCapacity; ++i)
    {
        if (CreateAt(i) == kNoSlot) continue;
        cScout* scout = Get(i);
        const uint16_t index = static_cast<uint16_t>(i);
        scout->GenerateRandom(static_cast<uint32_t>(i) + NextRandom(), kKindScout, index);
        scout->SetRef(RecordRef(index, kKindScout));
    }
    return 0;
}

int32_t cScouts::SaveChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginWriteChunk(kChunkTag, static_cast<uint16_t>(cScout::kRecordSize),
                                            static_cast<uint16_t>(GetCount()), cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    std::vector<uint8_t> scratch(cScout::kRecordSize);
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cScout* scout = Get(i))
        {
            // Every scout is written, but a failed writer is not answered as success.
            const int32_t written = scout->WriteRecord(stream, scratch.data(), scratch.size());
            if (result == 0) result = written;
        }
    return result;
}

int32_t cScouts::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk(kChunkTag);
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    const int32_t count = header.recordCount;
    // Made afresh before the empty-chunk answer, which lets the load go on: kept another game's scouts.
    Clear();
    if (Init(kLoadedName, kCapacity) != 0) return kTableFailed;
    if (count == 0) return kSaveErrNothing;
    if (header.recordSize != cScout::kRecordSize) return kSaveErrBadChunk;

    std::vector<uint8_t> scratch(cScout::kRecordSize);
    for (int32_t n = 0; n < count; ++n)
    {
        if ((result = stream.Read(scratch.data(), static_cast<uint32_t>(scratch.size()))) != 0) return result;
        const int32_t index = cRecordReader(scratch.data(), scratch.size()).U16(cScout::kPersonOffset);
        if (CreateAt(index) == kNoSlot) return kSaveErrBadChunk;
        // A refused record may leave the character skills that follow it unread, so nothing after it can be
        // read in step.
        if ((result = Get(index)->ReadRecord(stream, scratch.data(), scratch.size())) != 0)
        {
            DeleteAt(index);
            return result;
        }
    }
    return 0;
}
