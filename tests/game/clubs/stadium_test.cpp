/*
 * Exercises how a stadium is unpacked from three packed words, written to and read back from its
 * save record, summed into a checksum and reset. One helper lays three words into twelve bytes;
 * the other loads such a record and then sets values A to D by hand, so the save and checksum
 * tests start from the same filled stadium. Each test builds its own stadiums and shares no state
 * with the others.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/clubs/stadium.h"
#include "game/world/packed_bits.h"
#include "record_bytes.h"

using namespace PackedBits;

namespace
{
std::array<uint8_t, 12> BinRecord(uint32_t w0, uint32_t w1, uint32_t w2)
{
    std::array<uint8_t, 12> record{};
    PutU32(record.data(), 0, w0);
    PutU32(record.data(), 4, w1);
    PutU32(record.data(), 8, w2);
    return record;
}

// Every field a distinct non-zero value; B and D negative to show the signed bytes survive.
void FillDistinct(cStadium& stadium)
{
    // The first word holds city 0x2A5 below capacity 41234, the second id 0x1E3 below name 0xBEEF.
    // The read comes before the setters because loading leaves value D at 1, which would replace
    // the -100. A failed assertion returns from this helper only; the calling test goes on.
    const auto record = BinRecord(0x2A5u | 41234u << 10, 0x1E3u | 0xBEEFu << 10, 0x0777u);
    ASSERT_EQ(stadium.ReadBinRecord(record.data(), record.size()), 1);
    stadium.SetValueA(-123456789);
    stadium.SetValueB(-7);
    stadium.SetValueC(0xC3);
    stadium.SetValueD(-100);
}
} // namespace

TEST(StadiumBinRecord, UnpacksTheThreeWords)
{
    struct Case
    {
        // The expected values run in another order than the words. In the first case 5 + 12500 *
        // 1024 is city 5 in bits 0 to 9 and capacity 12500 from bit 10 up.
        uint32_t w0, w1, w2;
        uint16_t id, name, city, club;
        int32_t capacity;
    };
    const Case cases[] = {
        {5u + 12500u * 1024u, 7u | 300u << 10, 42u, 7, 300, 5, 42, 12500},
        // Bits outside each field are ignored: the top of w0 and w1, the top half of w2.
        {0xF8000000u | 1023u | 131071u << 10, 0xFC000000u | 1023u | 0xFFFFu << 10, 0xFFFF0000u | 0xFFFFu,
         1023, 0xFFFF, 1023, 0xFFFF, 131071},
        // City and club bits 0: no city, no owning club.
        {0u | 900u << 10, 3u, 0u, 3, 0, 0, 0, 900},
    };
    for (const Case& c : cases)
    {
        cStadium stadium;
        const auto record = BinRecord(c.w0, c.w1, c.w2);
        ASSERT_EQ(stadium.ReadBinRecord(record.data(), record.size()), 1) << c.id;
        EXPECT_EQ(stadium.GetRef(), RecordRef(c.id, kKindStadium));
        EXPECT_EQ(stadium.GetNameId(), c.name);
        EXPECT_EQ(stadium.GetCapacity(), c.capacity);
        EXPECT_EQ(stadium.GetCityRef(), c.city ? RecordRef(c.city, kKindCity) : RecordRef());
        EXPECT_EQ(stadium.GetOwningClubRef(), c.club ? RecordRef(c.club, kKindClub) : RecordRef());
        EXPECT_EQ(stadium.IsLoaded(), 1);
        // Value D is not in the three words; loading sets it to 1.
        EXPECT_EQ(stadium.GetValueD(), 1);
    }
}

TEST(StadiumBinRecord, RefusesNoIdAShortRecordAndNoRecord)
{
    cStadium stadium;
    // Only bit 10 of the second word: a name but stadium id 0.
    const auto noId = BinRecord(5u + 12500u * 1024u, 1u << 10, 42u);
    EXPECT_EQ(stadium.ReadBinRecord(noId.data(), noId.size()), 0);
    const auto good = BinRecord(5u, 9u, 0u);
    EXPECT_EQ(stadium.ReadBinRecord(good.data(), good.size() - 1), 0);
    EXPECT_EQ(stadium.ReadBinRecord(nullptr, 12), 0);
    EXPECT_EQ(stadium.GetRef(), RecordRef());
    // The first refused record carried capacity 12500, so zero here shows that nothing of it was
    // left behind.
    EXPECT_EQ(stadium.GetCapacity(), 0);
}

TEST(StadiumSaveRecord, RoundTripsEveryFieldAtItsOffset)
{
    cStadium stadium;
    FillDistinct(stadium);
    uint8_t record[cStadium::kSaveRecordSize];
    std::memset(record, 0xEE, sizeof record); // a reused scratch record
    ASSERT_TRUE(stadium.WriteSaveRecord(record, sizeof record));

    EXPECT_EQ(GetU16(record, 0), 0x1E3);
    EXPECT_EQ(GetU16(record, 2), kKindStadium);
    EXPECT_EQ(GetU8(record, 4), 1);
    // Bytes 5 and 27 belong to no field. The writer must clear them, or the 0xEE fill would show
    // through.
    EXPECT_EQ(GetU8(record, 5), 0);
    EXPECT_EQ(GetU16(record, 6), 0xBEEF);
    EXPECT_EQ(GetU32(record, 8), RecordRef(0x2A5, kKindCity).ToWord());
    EXPECT_EQ(GetS32(record, 12), -123456789);
    EXPECT_EQ(GetS32(record, 16), 41234);
    EXPECT_EQ(GetU32(record, 20), RecordRef(0x777, kKindClub).ToWord());
    EXPECT_EQ(static_cast<int8_t>(GetU8(record, 24)), -7);
    EXPECT_EQ(GetU8(record, 25), 0xC3);
    EXPECT_EQ(static_cast<int8_t>(GetU8(record, 26)), -100);
    EXPECT_EQ(GetU8(record, 27), 0);
    EXPECT_EQ(GetU32(record, 28), 223u);

    cStadium loaded;
    // Success is 0 here, whereas ReadBinRecord answers 1.
    ASSERT_EQ(loaded.ReadSaveRecord(record, sizeof record), 0);
    uint8_t again[cStadium::kSaveRecordSize];
    ASSERT_TRUE(loaded.WriteSaveRecord(again, sizeof again));
    EXPECT_EQ(0, std::memcmp(record, again, sizeof record));
    EXPECT_EQ(loaded.GetChecksum(), stadium.GetChecksum());
    EXPECT_EQ(loaded.GetValueB(), -7);
    EXPECT_EQ(loaded.GetValueD(), -100);
}

// The check value is written but not tested: a record of another value loads all the same.
TEST(StadiumSaveRecord, TheCheckValueIsNotTestedAndAShortRecordFails)
{
    cStadium source;
    FillDistinct(source);
    uint8_t record[cStadium::kSaveRecordSize];
    ASSERT_TRUE(source.WriteSaveRecord(record, sizeof record));

    for (uint32_t check : {222u, 224u, 0u})
    {
        PutU32(record, 28, check);
        cStadium target;
        EXPECT_EQ(target.ReadSaveRecord(record, sizeof record), 0) << check;
        EXPECT_EQ(target.GetRef(), source.GetRef());
        EXPECT_EQ(target.GetCapacity(), source.GetCapacity());
    }
    // With the check value put back, the missing byte is the only cause left for a failure.
    PutU32(record, 28, 223);
    cStadium target;
    EXPECT_EQ(target.ReadSaveRecord(record, sizeof record - 1), cStadium::kNoRecord);
    EXPECT_FALSE(target.WriteSaveRecord(record, sizeof record - 1));
}

TEST(StadiumChecksum, ResetRecordSumsToZeroAndSignedBytesCountNegative)
{
    cStadium stadium;
    EXPECT_EQ(stadium.GetChecksum(), 0u);

    // Terms add up modulo 2^32, so the cast of -100 takes 100 off the sum. Value B's byte is 0xF9:
    // counted unsigned it would add 249, leaving the sum 256 too high. Value C does count
    // unsigned, as 195.
    FillDistinct(stadium);
    // (16 << 24) + id, D, C, B, club id, city id, name id, loaded mark, capacity, value A.
    const uint32_t expected = (16u << 24) + 0x1E3u + static_cast<uint32_t>(-100) + 0xC3u +
                              static_cast<uint32_t>(-7) + 0x777u + 0x2A5u + 0xBEEFu + 1u + 41234u +
                              static_cast<uint32_t>(-123456789);
    EXPECT_EQ(stadium.GetChecksum(), expected);

    stadium.Reset();
    // The constant 16 << 24 must vanish with the fields, since an empty record sums to 0.
    EXPECT_EQ(stadium.GetChecksum(), 0u);
    EXPECT_EQ(stadium.DailyUpdate(cGameDay{}), 0);
    EXPECT_EQ(stadium.IsSkipped(), 0);
}
