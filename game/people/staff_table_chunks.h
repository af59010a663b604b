// The save chunks of the staff tables: one record per person in index order, each written by the person
// (who also writes his skills after it), and loaded into a table made afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/collection.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

struct StaffChunk
{
    const char* tag;
    uint16_t recordSize;
    // Where the person record, whose first u16 is the person's index, lies in the record.
    size_t indexOffset;
    const char* loadedName;
    int32_t capacity;
    // An empty chunk answers "nothing to load" and leaves the table as it was.
    bool emptyIsNothing;
    // A person whose own record does not read is passed over rather than ending the load.
    bool ignoreReaderResult;
    // With ignoreReaderResult: the offset of the record's own check value, which must still match, since
    // a record that is not read leaves its skills record unread in the stream. 0 for none.
    size_t checkOffset;
    uint32_t checkValue;
};

// 0, the stream's error or the first writer's error (answered at once for every staff table: a failed writer
// that the scouts' and coaches' chunks went past was answered as success).
template <class T>
int32_t SaveStaffChunk(const cCollection<T>& table, cSaveStream& stream, const StaffChunk& chunk)
{
    if (table.GetCount() > 0xFFFF) return kTableFailed;
    int32_t result = stream.BeginWriteChunk(
        chunk.tag, chunk.recordSize, static_cast<uint16_t>(table.GetCount()), cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    std::vector<uint8_t> scratch(chunk.recordSize);
    for (int32_t i = 1; i <= table.GetHighestIndex(); ++i)
    {
        T* person = table.Get(i);
        if (!person) continue;
        if ((result = person->WriteRecord(stream, scratch.data(), scratch.size())) != 0) return result;
    }
    return 0;
}

// 0; 9 for an empty chunk when the chunk says so; 4 when the table cannot be made; 18 for a record whose
// index the table cannot take (0, beyond the table or taken); the stream's and the readers' errors.
template <class T> int32_t LoadStaffChunk(cCollection<T>& table, cSaveStream& stream, const StaffChunk& chunk)
{
    int32_t count = 0;
    int32_t result = cCollection<T>::BeginLoadRecords(stream, chunk.tag, chunk.recordSize, count);
    if (result != 0) return result;
    // Made afresh before the empty-chunk answer, which lets the load go on: kept another game's people.
    table.Clear();
    if (table.Init(chunk.loadedName, chunk.capacity) != 0) return kTableFailed;
    if (count == 0 && chunk.emptyIsNothing) return kSaveErrNothing;
    std::vector<uint8_t> scratch(chunk.recordSize);
    for (int32_t i = 0; i < count; ++i)
    {
        if ((result = stream.Read(scratch.data(), chunk.recordSize)) != 0) return result;
        cRecordReader record(scratch.data(), scratch.size());
        const int32_t index = record.U16(chunk.indexOffset);
        if (table.CreateAt(index) == kNoSlot) return kSaveErrBadChunk;
        if (chunk.checkOffset != 0 && record.U32(chunk.checkOffset) != chunk.checkValue)
            return kSaveErrBadChunk;
        result = table.Get(index)->ReadRecord(stream, scratch.data(), scratch.size());
        if (result != 0 && !chunk.ignoreReaderResult) return result;
    }
    return 0;
}
