#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/clubs/club.h"
#include "game/world/collection.h"
#include "game/world/record_file.h"
#include "record_bytes.h"
#include "support/test_game.h"

// The records as the tables use them: filled from a framed record file, written into reused scratch records
// and read back by the index each record carries.

namespace
{
std::vector<uint8_t> Frame(uint32_t recordSize, const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> file(cRecordFile::kHeaderSize);
    PutU32(file.data(), cRecordFile::kCountOffset, static_cast<uint32_t>(records.size()));
    for (const auto& record : records)
    {
        EXPECT_EQ(record.size(), recordSize);
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

std::vector<uint8_t> ClubBinRecord(uint32_t index, uint32_t balance)
{
    std::vector<uint8_t> record(cClub::kBinRecordSize);
    PutU32(record.data(), 0, balance << 3);
    PutU32(record.data(), 8, index << 12);
    return record;
}
} // namespace

TEST(ClubTable, FillsFromAFileSkippingRepeatedIdsAndRoundTripsThroughScratchRecords)
{
    TestGame game; // a club takes its facility types from the running game
    const auto bytes = Frame(cClub::kBinRecordSize, {ClubBinRecord(7, 400'000), ClubBinRecord(0, 1),
                                                     ClubBinRecord(7, 900'000), ClubBinRecord(3, 0)});
    cRecordFile file;
    ASSERT_EQ(file.Frame(bytes.data(), bytes.size(), cClub::kBinRecordSize), 0);

    cCollection<cClub> clubs;
    ASSERT_EQ(clubs.Init("Clubs", 1076), 0);
    auto idOf = [](cRecordReader& r) { return (r.U32(8) >> 12) & 0x7FF; };
    auto fill = [](cClub& club, cRecordReader& r) { return club.ReadClubsBinRecord(r) != 0; };
    ASSERT_EQ(clubs.FillFromRecords(file, idOf, fill, true), 0);
    ASSERT_EQ(clubs.GetCount(), 2);
    EXPECT_EQ(clubs.Get(7)->GetBankBalance(), 400'000);
    EXPECT_EQ(clubs.Get(3)->GetBankBalance(), 250'000);

    // Save as the table does, into one scratch record reused from club to club; load into a fresh table at
    // the index of each record's own reference.
    std::vector<std::vector<uint8_t>> saved;
    std::vector<uint8_t> scratch(cClub::kSaveRecordSize, 0xCD);
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
        if (cClub* club = clubs.Get(i))
        {
            cRecordWriter writer(scratch.data(), scratch.size());
            ASSERT_EQ(club->WriteSaveRecord(writer), 0);
            saved.push_back(scratch);
        }
    cCollection<cClub> loaded;
    ASSERT_EQ(loaded.Init("CLUBS", 1076), 0);
    for (auto& record : saved)
    {
        cRecordReader reader(record.data(), record.size());
        const int32_t index = reader.U16(cClub::kSaveOwnRefOffset);
        ASSERT_EQ(loaded.CreateAt(index), index);
        ASSERT_EQ(loaded.Get(index)->ReadSaveRecord(reader), 0);
        EXPECT_EQ(loaded.Get(index)->GetChecksum(), clubs.Get(index)->GetChecksum());
    }
    EXPECT_EQ(loaded.Get(7)->GetRef(), RecordRef(7, kKindClub));

    RecordRefList list(4);
    EXPECT_EQ(loaded.Collect(
                  &list, [](void*, cClub*) { return 1; }, nullptr),
              2);
    EXPECT_EQ(list.Get(0), RecordRef(3, kKindClub));
}
