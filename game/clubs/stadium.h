#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/game_time.h"
#include "game/world/record_ref.h"

class cRecordReader;
class cRecordWriter;

// One stadium of the world (kind 16): its name, city, capacity and owning club.
class cStadium
{
public:
    static constexpr size_t kBinRecordSize = 12;
    static constexpr size_t kSaveRecordSize = 32;
    static constexpr uint32_t kSaveCheckValue = 223;
    // No buffer, or one shorter than a save record.
    static constexpr int32_t kNoRecord = 4;

    cStadium() { Reset(); }
    virtual ~cStadium() { Reset(); }
    cStadium(const cStadium&) = delete;
    cStadium& operator=(const cStadium&) = delete;

    // The stadiums' daily stage asks every stadium; a stadium has no daily work and is never skipped.
    virtual int32_t DailyUpdate(const cGameDay& /*today*/) { return 0; }
    // Every field 0.
    virtual void Reset();
    virtual int32_t IsSkipped() const { return 0; }

    // Fills the stadium from one "STADIUMS.BIN" record: 1, or 0 for no record, a short one or a stadium id
    // of 0 (the stadium is then unchanged).
    int32_t ReadBinRecord(cRecordReader& record);
    int32_t ReadBinRecord(const uint8_t* record, size_t size);
    // The 32-byte "STADIUM" save record, every byte written. False without room.
    bool WriteSaveRecord(cRecordWriter& out);
    bool WriteSaveRecord(uint8_t* out, size_t size);
    // 0; 4 without a whole record. The check value is written, not tested: the save's checksum guards the chunk.
    int32_t ReadSaveRecord(cRecordReader& record);
    int32_t ReadSaveRecord(const uint8_t* record, size_t size);
    uint32_t GetChecksum() const;

    RecordRef GetRef() const { return m_Ref; }
    uint16_t GetNameId() const { return m_Name; }
    // The name from the data string table.
    const char* GetName() const;
    RecordRef GetCityRef() const { return m_City; }
    int32_t GetCapacity() const { return m_Capacity; }
    void SetCapacity(int32_t capacity) { m_Capacity = capacity; }
    RecordRef GetOwningClubRef() const { return m_OwningClub; }
    void SetOwningClub(const RecordRef& club) { m_OwningClub = club; }
    uint8_t IsLoaded() const { return m_Loaded; }

    // Fields kept and saved that nothing reads.
    int32_t GetValueA() const { return m_ValueA; }
    void SetValueA(int32_t v) { m_ValueA = v; }
    int8_t GetValueB() const { return m_ValueB; }
    void SetValueB(int8_t v) { m_ValueB = v; }
    uint8_t GetValueC() const { return m_ValueC; }
    void SetValueC(uint8_t v) { m_ValueC = v; }
    int8_t GetValueD() const { return m_ValueD; }
    void SetValueD(int8_t v) { m_ValueD = v; }

private:
    // The save record's fields for both directions (IO: cRecordLoad or cRecordSave); the check value is the
    // callers'.
    template <class IO> void Transfer(IO& io);

    RecordRef m_Ref;
    uint8_t m_Loaded = 0;
    uint16_t m_Name = 0;
    RecordRef m_City;
    int32_t m_ValueA = 0;
    int32_t m_Capacity = 0;
    RecordRef m_OwningClub;
    int8_t m_ValueB = 0;
    uint8_t m_ValueC = 0;
    int8_t m_ValueD = 0;
};
