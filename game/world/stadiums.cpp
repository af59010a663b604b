/*
 * Fills the stadium table from its binary file, runs its daily walk and moves its state to and
 * from the save stream. LoadChunk only updates stadiums already in the table, so LoadBin has to
 * come first.
 */
#include "game/world/stadiums.h"

#include <cstdio>

#include "game/world/save_stream.h"

int32_t cStadiums::LoadBin(const char* dataFolder)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\STADIUMS.BIN", dataFolder ? dataFolder : ".\\");
    RecordFileLoad how;
    how.path = path;
    how.recordSize = static_cast<uint32_t>(cStadium::kBinRecordSize);
    how.initName = "Stadiums";
    how.initCapacity = kCapacity;
    return LoadRecordFile(
        how, [](cRecordReader& r) { return IdOfRecord(r); },
        [](cStadium& stadium, cRecordReader& r) { return stadium.ReadBinRecord(r) != 0; });
}

int DailyObjectCallback(cStadium* record, void* day)
{
    if (record->IsSkipped() != 0) return 0;
    return record->DailyUpdate(*static_cast<const cGameDay*>(day)) != 0 ? kTableFailed : 0;
}

int32_t cStadiums::DailyUpdate(const cGameDay& today, const int32_t* arg)
{
    // An argument of 1 makes an uninitialised table count as success; null or another value goes
    // on to the walk.
    if (arg && *arg == 1 && !IsInitialised()) return 0;
    // The callback takes its day through a non-const void pointer, so a copy is passed.
    cGameDay day = today;
    return ForEach(DailyObjectCallback, &day);
}

int32_t cStadiums::SaveChunk(cSaveStream& stream)
{
    return SaveRecords(stream, kChunkTag, cStadium::kSaveRecordSize,
                       [](cStadium& stadium, cRecordWriter& out) { stadium.WriteSaveRecord(out); });
}

int32_t cStadiums::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    int32_t result = BeginLoadRecords(stream, kChunkTag, cStadium::kSaveRecordSize, count);
    if (result != 0) return result;
    if (count == 0) return kSaveErrNothing;
    // Checked before the records are read: 900 records against 901 stadiums are refused with the
    // table untouched.
    if (count != GetCount()) return kSaveErrRecordMismatch;
    return LoadRecords(stream, count, cStadium::kSaveRecordSize,
                       [this](cRecordReader& record)
                       {
                           // The record names its stadium by index, so matching does not rest on
                           // record order.
                           cStadium* stadium = Get(record.U16(0));
                           return stadium ? stadium->ReadSaveRecord(record) : kSaveErrRecordMismatch;
                       });
}

uint32_t cStadiums::SumChecksums() const
{
    uint32_t sum = 0;
    // Indexes start at 1 and include the highest; empty places are skipped and the sum wraps at 32
    // bits.
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cStadium* stadium = Get(i)) sum += stadium->GetChecksum();
    return sum;
}
