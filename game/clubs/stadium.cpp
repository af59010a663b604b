/*
 * Fills a stadium from a packed data record or a save record, writes it to a save record and sums
 * its fields into a checksum. The overloads taking a raw buffer turn away null, wrap the buffer in
 * a reader or writer and hand it to the overload that checks the size. Saving and loading run
 * through one shared field layout.
 */
#include "game/clubs/stadium.h"

#include "game/world/game_texts.h"
#include "game/world/packed_bits.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

using namespace PackedBits;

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
    if (!record) return 0;
    cRecordReader r(record, size);
    return ReadBinRecord(r);
}

int32_t cStadium::ReadBinRecord(cRecordReader& r)
{
    if (r.Size() < kBinRecordSize) return 0;
    const uint32_t w0 = r.U32(0);
    const uint32_t w1 = r.U32(4);
    const uint32_t w2 = r.U32(8);
    const uint16_t id = static_cast<uint16_t>(Bits(w1, 0, 10));
    if (id == 0) return 0;

    m_Ref = RecordRef(id, kKindStadium);
    m_Name = static_cast<uint16_t>(Bits(w1, 10, 16));
    // City and club are set only when their number is not 0; otherwise the reference keeps what it
    // held, which is empty after Reset.
    if (const uint32_t city = Bits(w0, 0, 10)) m_City = RecordRef(static_cast<uint16_t>(city), kKindCity);
    if (const uint32_t club = Bits(w2, 0, 16))
        m_OwningClub = RecordRef(static_cast<uint16_t>(club), kKindClub);
    m_Capacity = static_cast<int32_t>(Bits(w0, 10, 17));
    m_Loaded = 1;
    m_ValueD = 1;
    return 1;
}

bool cStadium::WriteSaveRecord(uint8_t* out, size_t size)
{
    if (!out) return false;
    cRecordWriter w(out, size);
    return WriteSaveRecord(w);
}

// The offsets are the save format: moving one changes writing and reading together, and existing
// saves no longer fit. The fields and the two one-byte gaps cover bytes 0 to 27, leaving 28 to 31
// for the check value.
template <class IO> void cStadium::Transfer(IO& io)
{
    io.Ref(0, m_Ref);
    io.U8(4, m_Loaded);
    io.Zero(5, 1);
    io.U16(6, m_Name);
    io.Ref(8, m_City);
    io.S32(12, m_ValueA);
    io.S32(16, m_Capacity);
    io.Ref(20, m_OwningClub);
    io.S8(24, m_ValueB);
    io.U8(25, m_ValueC);
    io.S8(26, m_ValueD);
    io.Zero(27, 1);
}

bool cStadium::WriteSaveRecord(cRecordWriter& w)
{
    if (w.Size() < kSaveRecordSize) return false;
    cRecordSave save(w);
    Transfer(save);
    w.U32(28, kSaveCheckValue);
    return true;
}

int32_t cStadium::ReadSaveRecord(const uint8_t* record, size_t size)
{
    if (!record) return kNoRecord;
    cRecordReader r(record, size);
    return ReadSaveRecord(r);
}

int32_t cStadium::ReadSaveRecord(cRecordReader& r)
{
    if (r.Size() < kSaveRecordSize) return kNoRecord;
    cRecordLoad load(r);
    Transfer(load);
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
    // m_Loaded is stored unsigned but summed as signed: 255 would lower the sum by 1, while the
    // same byte in m_ValueC adds 255.
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(m_Loaded)));
    sum += static_cast<uint32_t>(m_Capacity);
    sum += static_cast<uint32_t>(m_ValueA);
    return sum;
}

const char* cStadium::GetName() const
{
    return GetDataText(m_Name);
}
