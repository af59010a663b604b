#include "game/clubs/tactics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/world/save_record.h"

namespace
{
// A record as the save holds it, every field its own value: place p's player 300 + p, code p + 1,
// instructions 10 + p and 20 + p, place value -(p + 1), instruction 3 -p as s32.
std::vector<uint8_t> DistinctRecord()
{
    std::vector<uint8_t> record(cTactic::kSaveRecordSize, 0);
    cRecordWriter out(record.data(), record.size());
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        const size_t at = 12 * static_cast<size_t>(p);
        out.U16(at, static_cast<uint16_t>(300 + p));
        out.U8(at + 2, static_cast<uint8_t>(p + 1));
        out.U8(at + 3, static_cast<uint8_t>(10 + p));
        out.U8(at + 4, static_cast<uint8_t>(20 + p));
        out.U8(at + 5, static_cast<uint8_t>(-(p + 1)));
        out.S32(at + 8, -p);
    }
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
        out.U16(132 + 2 * static_cast<size_t>(j), static_cast<uint16_t>(400 + j));
    out.U16(142, 0x1234);
    out.U8(144, 17);
    out.U8(145, 0xA5);
    out.U16(146, 0xB6C7);
    out.U16(148, 0xD8E9);
    out.S32(152, -123456);
    return record;
}
} // namespace

TEST(Tactic, SaveRecordReadsEveryFieldAndWritesTheSameBytes)
{
    const std::vector<uint8_t> record = DistinctRecord();
    cTactic tactic;
    ASSERT_EQ(tactic.ReadSaveRecord(record.data(), record.size()), 0);
    EXPECT_EQ(tactic.GetRef(), RecordRef(17, kKindTactic));
    EXPECT_EQ(tactic.GetNameId(), 0x1234);
    EXPECT_EQ(tactic.valueA, 0xA5);
    EXPECT_EQ(tactic.valueB, 0xB6C7);
    EXPECT_EQ(tactic.valueC, 0xD8E9);
    EXPECT_EQ(tactic.valueD, -123456);
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        const TacticPlace& place = tactic.Place(p);
        EXPECT_EQ(place.player, RecordRef(static_cast<uint16_t>(300 + p), kKindPlayer)) << p;
        EXPECT_EQ(place.code, p + 1);
        EXPECT_EQ(place.instruction1, 10 + p);
        EXPECT_EQ(place.instruction2, 20 + p);
        EXPECT_EQ(place.instruction3, -p);
        EXPECT_EQ(place.value, -(p + 1)); // sign-extended from its byte
    }
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
        EXPECT_EQ(tactic.GetSubstitute(j), RecordRef(static_cast<uint16_t>(400 + j), kKindPlayer));

    std::vector<uint8_t> back(cTactic::kSaveRecordSize, 0xEE);
    ASSERT_EQ(tactic.WriteSaveRecord(back.data(), back.size()), 0);
    EXPECT_EQ(back, record);

    // A short buffer is refused and leaves the tactic as it was.
    EXPECT_EQ(tactic.ReadSaveRecord(record.data(), record.size() - 1), 4);
    EXPECT_EQ(tactic.WriteSaveRecord(back.data(), back.size() - 1), 4);
    EXPECT_EQ(tactic.GetRef(), RecordRef(17, kKindTactic));
}

TEST(Tactic, ResetEmptiesTheSlotAndAnEmptySlotReadsBackEmpty)
{
    const std::vector<uint8_t> record = DistinctRecord();
    cTactic tactic;
    ASSERT_EQ(tactic.ReadSaveRecord(record.data(), record.size()), 0);
    tactic.Reset();
    EXPECT_FALSE(tactic.IsDefined());
    EXPECT_EQ(tactic.valueD, 1);

    std::vector<uint8_t> bytes(cTactic::kSaveRecordSize, 0xEE);
    ASSERT_EQ(tactic.WriteSaveRecord(bytes.data(), bytes.size()), 0);
    std::vector<uint8_t> expected(cTactic::kSaveRecordSize, 0);
    expected[152] = 1;
    EXPECT_EQ(bytes, expected);

    // Formation 0 and player index 0 are no tactic and no player, whatever else the record holds.
    std::vector<uint8_t> partly = record;
    partly[144] = 0;
    partly[0] = partly[1] = 0;
    ASSERT_EQ(tactic.ReadSaveRecord(partly.data(), partly.size()), 0);
    EXPECT_EQ(tactic.GetRef(), RecordRef());
    EXPECT_EQ(tactic.GetPlayer(0), RecordRef());
    EXPECT_EQ(tactic.Place(0).code, 1);
}

TEST(Tactic, PlayersAreFoundRemovedAndCopiedWithoutTheirPlaces)
{
    const RecordRef a(5, kKindPlayer), b(6, kKindPlayer);
    cTactic tactic;
    tactic.SetSubstitute(2, a);
    tactic.SetPlayer(4, a);
    tactic.Place(4).code = 9;
    EXPECT_EQ(tactic.FindPlayer(a), 4);
    EXPECT_EQ(tactic.FindSubstitute(a), 2);
    EXPECT_EQ(tactic.FindPlayer(RecordRef()), -1);

    // The place goes first, then the bench.
    EXPECT_TRUE(tactic.RemovePlayer(a));
    EXPECT_EQ(tactic.FindPlayer(a), -1);
    EXPECT_EQ(tactic.FindSubstitute(a), 2);
    EXPECT_TRUE(tactic.RemovePlayer(a));
    EXPECT_FALSE(tactic.RemovePlayer(a));

    cTactic other;
    other.SetPlayer(4, b);
    other.Place(4).code = 14;
    other.SetSubstitute(0, a);
    tactic.CopyPlayersFrom(other);
    EXPECT_EQ(tactic.GetPlayer(4), b);
    EXPECT_EQ(tactic.Place(4).code, 9);
    EXPECT_EQ(tactic.GetSubstitute(0), a);
}
