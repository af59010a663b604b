/*
 * Packs country, city, stadium and club data into fixed-size records and joins packed records into
 * one file. Each Pack fills a zeroed buffer, using Field for values that share a 32-bit word and
 * Put for values on whole bytes, then takes the buffer out. Bits that no call sets stay 0.
 * BuildRecordFile puts the header with the count in front of the records.
 */
#include "tools/content/record_file_writer.h"

#include "tools/content/source_text.h"

#include <stdexcept>
#include <string>

namespace content
{
namespace
{
class RecordBytes
{
public:
    explicit RecordBytes(uint32_t size) : m_bytes(size, 0) {}

    void Put(uint32_t offset, uint32_t value, int size) { PutLittleEndian(m_bytes, offset, value, size); }
    // ORs the value into the u32 at offset, at bit `shift`.
    void Field(uint32_t offset, int shift, int bits, uint32_t value, const char* name)
    {
        // The word is read back first, so fields packed earlier survive. At offset 8 of a club,
        // manager index 5 and id 3 give 5 | 3 << 12 = 0x3005. Bits are only ever added, so a field
        // must be written once.
        const uint32_t bitsAt = FieldBits(value, shift, bits, name);
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(m_bytes.at(offset + i)) << (8 * i);
        Put(offset, word | bitsAt, 4);
    }
    // Only the range check is wanted; the packed bits are dropped.
    static void Check(uint32_t value, int bits, const char* name) { FieldBits(value, 0, bits, name); }

    // Moves the buffer out, so this must be the last call on the object.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// The place of each kit code's colour name in a club record.
constexpr uint32_t kKitColourOffsets[ClubRecord::kKitCodeCount] = {46, 56, 58, 50, 52, 54, 48, 22,
                                                                   20, 34, 36, 30, 32, 24, 26, 28};
} // namespace

std::vector<uint8_t> BuildRecordFile(uint32_t recordSize, const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> file(16, 0);
    const uint32_t count = static_cast<uint32_t>(records.size());
    // 300 records are 0x12C, stored as 2C 01 00 00. An empty list gives just the 16 header bytes
    // with count 0.
    for (int i = 0; i < 4; ++i)
        file[8 + i] = static_cast<uint8_t>(count >> (8 * i));
    for (const std::vector<uint8_t>& record : records)
    {
        // Records carry no length of their own, so one of another size would shift those after it.
        if (record.size() != recordSize)
            throw std::invalid_argument("a record of " + std::to_string(record.size()) +
                                        " bytes in a file of " + std::to_string(recordSize) +
                                        "-byte records");
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

std::vector<uint8_t> CountryRecord::Pack() const
{
    RecordBytes r(kSize);
    r.Field(0, 0, 5, valueA, "country value A");
    // Bits 5 to 20 of this word stay 0.
    r.Field(0, 21, 8, id, "country id");
    r.Field(4, 0, 7, valueB, "country value B");
    r.Field(4, 7, 16, valueC, "country value C");
    // The names follow the record's order here, which differs from the order of the struct's
    // members.
    r.Put(8, frenchName, 2);
    r.Put(10, germanName, 2);
    r.Put(12, italianName, 2);
    r.Put(14, englishName, 2);
    r.Put(16, russianName, 2);
    r.Put(18, shortName, 2);
    return r.Take();
}

std::vector<uint8_t> CityRecord::Pack() const
{
    RecordBytes r(kSize);
    r.Field(0, 0, 8, valueE, "city value E");
    r.Field(0, 8, 24, valueD, "city value D");
    r.Put(4, name, 2);
    // The id fills two bytes but may use only 10 bits, at most 1023. Put takes no field name, so
    // the check is made separately.
    RecordBytes::Check(id, 10, "city id");
    r.Put(6, id, 2);
    return r.Take();
}

std::vector<uint8_t> StadiumRecord::Pack() const
{
    RecordBytes r(kSize);
    r.Field(0, 0, 10, city, "stadium city");
    r.Field(0, 10, 17, capacity, "stadium capacity");
    r.Field(4, 0, 10, id, "stadium id");
    // The name starts at bit 10 and so crosses byte borders: id 3 with name 2 gives 3 + 2 * 1024 =
    // 2051.
    r.Field(4, 10, 16, name, "stadium name");
    r.Field(8, 0, 16, owningClub, "stadium owning club");
    return r.Take();
}

std::vector<uint8_t> ClubRecord::Pack() const
{
    RecordBytes r(kSize);
    r.Field(0, 0, 3, facilityGrade, "club facility grade");
    r.Field(0, 3, 26, bankBalance, "club bank balance");
    r.Field(4, 0, 5, status, "club status");
    r.Field(4, 5, 18, crowdValue, "club crowd value");
    r.Field(8, 0, 12, managerIndex, "club manager index");
    r.Field(8, 12, 11, id, "club id");
    r.Field(12, 0, 17, baseAttendance, "club base attendance");
    r.Field(12, 17, 5, attendanceValue, "club attendance value");
    // Kit codes do not follow the byte order: code 0 goes to 46, code 7 to 22 and code 8 to 20.
    // Bytes 38 to 45 stay 0.
    for (int code = 0; code < kKitCodeCount; ++code)
        r.Put(kKitColourOffsets[code], kitColourNames[code], 2);
    r.Put(60, entry3Id, 2);
    r.Put(66, groundName, 2);
    r.Put(68, kitTexture, 2);
    r.Put(70, clubName, 2);
    r.Field(72, 0, 16, fileValue, "club file value");
    r.Field(72, 16, 16, schemeName, "club colour scheme name");
    r.Field(76, 0, 10, city, "club city");
    r.Field(76, 10, 6, badgeCellPlus1, "club badge cell");
    r.Field(76, 16, 10, stadium, "club stadium");
    r.Field(80, 0, 7, country, "club country");
    // Bits 7 to 13, between country and league, stay 0.
    r.Field(80, 14, 6, league, "club league");
    return r.Take();
}
} // namespace content
