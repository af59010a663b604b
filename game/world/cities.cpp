/*
 * Loads cities from 8-byte records: LoadBin builds the path and gives the shared loader one
 * callback that reads a record's id and another that fills the city created at that index, whose
 * name GetName looks up on request.
 */
#include "game/world/cities.h"

#include <cstdio>

#include "game/world/game_texts.h"

int32_t cCity::ReadBinRecord(cRecordReader& record)
{
    if (record.Size() < kRecordSize) return 0;
    const uint32_t id = IdOfRecord(record);
    if (id == 0) return 0;
    const uint32_t word = record.U32(0);
    m_Id = static_cast<uint16_t>(id);
    m_Kind = kKindCity;
    // The low byte is the country and the upper 24 bits are kept apart: 0x00012345 gives country
    // 0x45 and value 0x123.
    m_CountryId = word & 0xFF;
    m_UnreadValue24 = word >> 8;
    m_Name = record.U16(4);
    m_Named = 1;
    m_Loaded = 1;
    return 1;
}

const char* cCity::GetName() const
{
    return m_Named ? GetDataText(m_Name) : nullptr;
}

int32_t cCities::LoadBin(const char* dataFolder)
{
    char folder[280], path[300];
    std::snprintf(folder, sizeof folder, "%s\\ASSETS", dataFolder ? dataFolder : ".\\");
    std::snprintf(path, sizeof path, "%s\\CITIES.BIN", folder);
    RecordFileLoad how;
    how.path = path;
    how.recordSize = cCity::kRecordSize;
    how.missingResult = kFileMissing;
    how.initName = "Cities";
    how.initCapacity = kCapacity;
    return LoadRecordFile(
        how, [](cRecordReader& r) { return cCity::IdOfRecord(r); },
        [](cCity& city, cRecordReader& r) { return city.ReadBinRecord(r) != 0; });
}
