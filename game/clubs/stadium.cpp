#include "game/clubs/stadium.h"

#include <cstring>

#include "game/clubs/club_world.h"
#include "game/clubs/record_bytes.h"

using namespace ClubRecordBytes;

void cStadium::Reset()
{
    m_Ref = {};
    m_Loaded = 0;
    m_Name = 0;
    m_City = {};
    m_ValueA = 0;
    m_Capacity = 0;
    m_OwningClub = {};
    m_ValueB = 0;
    m_ValueC = 0;
    m_ValueD = 0;
}

int32_t cStadium::ReadBinRecord(const uint8_t* record, size_t size)
{
    if (!record || size < kBinRecordSize) return 0;
    const uint32_t w0 = GetU32(record, 0);
    const uint32_t w1 = GetU32(record, 4);
    const uint32_t w2 = GetU32(record, 8);
    const uint16_t id = static_cast<uint16_t>(Bits(w1, 0, 10));
    if (id == 0) return 0;

    m_Ref = RecordRef(id, kKindStadium);
    m_Name = static_cast<uint16_t>(Bits(w1, 10, 16));
    if (const uint32_t city = Bits(w0, 0, 10)) m_City = RecordRef(static_cast<uint16_t>(city), kKindCity);
    if (const uint32_t club = Bits(w2, 0, 16))
        m_OwningClub = RecordRef(static_cast<uint16_t>(club), kKindClub);
    m_Capacity = static_cast<int32_t>(Bits(w0, 10, 17));
    m_Loaded = 1;
    m_ValueD = 1;
    ClubWorld().MarkStadiumsLoaded();
    return 1;
}

bool cStadium::WriteSaveRecord(uint8_t* out, size_t size) const
{
    if (!out || size < kSaveRecordSize) return false;
    std::memset(out, 0, kSaveRecordSize);
    PutRecordRef(out, 0, m_Ref);
    PutU8(out, 4, m_Loaded);
    PutU16(out, 6, m_Name);
    PutRecordRef(out, 8, m_City);
    PutU32(out, 12, static_cast<uint32_t>(m_ValueA));
    PutU32(out, 16, static_cast<uint32_t>(m_Capacity));
    PutRecordRef(out, 20, m_OwningClub);
    PutU8(out, 24, static_cast<uint8_t>(m_ValueB));
    PutU8(out, 25, m_ValueC);
    PutU8(out, 26, static_cast<uint8_t>(m_ValueD));
    PutU32(out, 28, kSaveCheckValue);
    return true;
}

int32_t cStadium::ReadSaveRecord(const uint8_t* record, size_t size)
{
    if (!record || size < kSaveRecordSize) return kNoRecord;
    if (GetU32(record, 28) != kSaveCheckValue) return kBadCheckValue;
    m_Ref = GetRecordRef(record, 0);
    m_Loaded = GetU8(record, 4);
    m_Name = GetU16(record, 6);
    m_City = GetRecordRef(record, 8);
    m_ValueA = GetS32(record, 12);
    m_Capacity = GetS32(record, 16);
    m_OwningClub = GetRecordRef(record, 20);
    m_ValueB = static_cast<int8_t>(GetU8(record, 24));
    m_ValueC = GetU8(record, 25);
    m_ValueD = static_cast<int8_t>(GetU8(record, 26));
    return 0;
}

uint32_t cStadium::GetChecksum() const
{
    // Signed bytes are summed with their sign, as the stored save checksums were.
    uint32_t sum = (static_cast<uint32_t>(m_Ref.kind) << 24) + m_Ref.index;
    sum += static_cast<uint32_t>(static_cast<int32_t>(m_ValueD));
    sum += m_ValueC;
    sum += static_cast<uint32_t>(static_cast<int32_t>(m_ValueB));
    sum += m_OwningClub.index;
    sum += m_City.index;
    sum += m_Name;
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(m_Loaded)));
    sum += static_cast<uint32_t>(m_Capacity);
    sum += static_cast<uint32_t>(m_ValueA);
    return sum;
}

const char* cStadium::GetName() const
{
    const char* name = ClubWorld().GetDataString(m_Name);
    return name ? name : "";
}
