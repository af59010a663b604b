#pragma once

#include <cstdint>

#include "game/world/collection.h"
#include "game/world/game_time.h"
#include "game/world/record_ref.h"

// One city of the world (kind 17).
class cCity
{
public:
    static constexpr uint32_t kRecordSize = 8;

    // The city id of a "CITIES.BIN" record (0: no city).
    static uint32_t IdOfRecord(cRecordReader& record) { return record.U16(6) & 0x3FF; }
    // Fills the city from one record: 1, or 0 when refused (a short record or id 0), leaving it as it was.
    int32_t ReadBinRecord(cRecordReader& record);

    RecordRef GetRef() const { return RecordRef(m_Id, m_Kind); }
    uint16_t GetId() const { return m_Id; }
    uint16_t GetNameId() const { return m_Name; }
    // The name from the data texts; null for a city that was never named.
    const char* GetName() const;
    bool IsNamed() const { return m_Named != 0; }
    bool IsLoaded() const { return m_Loaded != 0; }
    // The country the city lies in (0: none).
    RecordRef GetCountryRef() const
    {
        return m_CountryId ? RecordRef(static_cast<uint16_t>(m_CountryId), kKindCountry) : RecordRef();
    }
    uint32_t GetCountryId() const { return m_CountryId; }
    // A 24-bit value the data file carries that no rule of the game reads; kept as read.
    uint32_t GetUnreadValue24() const { return m_UnreadValue24; }

private:
    uint16_t m_Id = 0;
    uint16_t m_Kind = 0;
    uint16_t m_Name = 0;
    uint32_t m_UnreadValue24 = 0;
    uint32_t m_CountryId = 0;
    uint8_t m_Named = 0;
    uint8_t m_Loaded = 0;
};

// The world's cities, loaded once from "CITIES.BIN"; never saved.
class cCities : public cCollection<cCity>
{
public:
    static constexpr int32_t kCapacity = 673;
    static constexpr int32_t kFileMissing = 21;

    // "%s\CITIES.BIN" in "%s\ASSETS" under the game data folder (".\" when null): 0, 21 when the file is
    // missing, 4 for a refused file, a failed Init, an id above 673 or repeated, or a refused record.
    int32_t LoadBin(const char* dataFolder);

    // Stage 8 of the game step, on a new day: a city has no daily work. 0.
    int32_t DailyUpdate(const cGameDay& /*today*/) { return 0; }
};
