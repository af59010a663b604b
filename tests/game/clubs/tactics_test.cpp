/*
 * Tests how tactics are stored, loaded, drawn and named. A save record built by hand with distinct
 * values is read into a tactic and compared byte for byte when written back. For the packed form,
 * raw words are wrapped into a record file, framed, and unpacked into the slot their formation
 * number selects, so a test can set single bits and look at the result. Two tests need a whole
 * test game, as they resolve names through its data and table.
 */
#include "game/clubs/tactics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/people/positions.h"
#include "game/world/game_texts.h"

#include "game/world/save_record.h"

namespace
{
// A record as the save holds it, every field its own value: place p's player 300 + p, code p + 1,
// instructions 10 + p and 20 + p, place value -(p + 1), instruction 3 -p as s32.
std::vector<uint8_t> DistinctRecord()
{
    // The zero fill matters: bytes 6 and 7 of each place and bytes 150 and 151 are not set below,
    // so comparing a written record with this one also requires the writer to put zeros there.
    std::vector<uint8_t> record(cTactic::kSaveRecordSize, 0);
    cRecordWriter out(record.data(), record.size());
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        // Place 3, for example, starts at 36 with player 303, code 4, instructions 13 and 23, the
        // byte 0xFC for -4 and, at 44, the word -3. Place 10 ends at 132, where the substitutes
        // begin.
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
    // An emptied tactic is all zeros but for value D, whose 1 lies in the low byte at 152 because
    // the record is little-endian.
    expected[152] = 1;
    EXPECT_EQ(bytes, expected);

    // Formation 0 and player index 0 are no tactic and no player, whatever else the record holds.
    std::vector<uint8_t> partly = record;
    // Byte 144 is the formation number, and bytes 0 and 1 are the player index of place 0. The
    // rest of that place is still read, so its code stays 1.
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
    // The empty reference is not searched for; otherwise a place without a player would match it.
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

// --- "TACTICS.BIN" and the game's table

#include "game/clubs/lineup.h"
#include "game/world/record_file.h"
#include "support/scratch_folder.h"
#include "support/save_job.h"
#include "support/test_game.h"
#include "tools/content/tactics_writer.h"

namespace
{
// A record file of raw 24-byte records (six words each).
std::vector<uint8_t> TacticsFile(const std::vector<std::array<uint32_t, 6>>& records)
{
    // The record count goes at offset 8 of a 16-byte header whose other bytes stay zero. Word w of
    // record r lies at 16 + 24r + 4w, so word 2 of record 1 is at 48.
    std::vector<uint8_t> file(16 + 24 * records.size(), 0);
    cRecordWriter out(file.data(), file.size());
    out.U32(8, static_cast<uint32_t>(records.size()));
    for (size_t r = 0; r < records.size(); ++r)
        for (size_t w = 0; w < 6; ++w)
            out.U32(16 + 24 * r + 4 * w, records[r][w]);
    return file;
}

void LoadInto(cTactics& tactics, const std::vector<uint8_t>& file)
{
    // Framing has to come first: it ties the bytes to a record size of 24, and ReadBinRecords
    // works from the frame, not from the bytes. A failed frame ends this helper only, with the
    // table left unread.
    cRecordFile frame;
    ASSERT_EQ(frame.Frame(file.data(), file.size(), 24), 0);
    tactics.ReadBinRecords(frame);
}
} // namespace

// Sets one field at a time to all ones and expects that value in its own member and zero in the
// others. A wrong shift, width or target shows as a short value or as bits in a neighbour.
TEST(TacticsBin, EveryBitFieldLandsInItsPlace)
{
    enum What { kCode, kI1, kI2, kI3, kName };
    struct Field
    {
        // Place -1 marks the name, which belongs to the tactic and not to a place. The list has 45
        // entries: four members for each of eleven places, and the name.
        int word, shift, width, place;
        What what;
    };
    // The layout, field by field, as the file defines it.
    const Field fields[] = {
        {0, 0, 1, 0, kI3},   {0, 1, 16, -1, kName}, {0, 22, 5, 9, kCode},  {0, 27, 5, 4, kCode},
        {1, 0, 5, 5, kCode}, {1, 5, 5, 6, kCode},   {1, 10, 5, 7, kCode},  {1, 15, 5, 8, kCode},
        {1, 20, 4, 8, kI3},  {1, 24, 4, 9, kI2},    {1, 28, 4, 10, kI2},   {2, 0, 4, 1, kI1},
        {2, 4, 4, 2, kI1},   {2, 8, 4, 4, kI1},     {2, 12, 4, 5, kI1},    {2, 16, 4, 5, kI2},
        {2, 20, 4, 6, kI1},  {2, 24, 4, 6, kI2},    {2, 28, 4, 7, kI1},    {3, 0, 4, 7, kI2},
        {3, 4, 4, 8, kI1},   {3, 8, 4, 8, kI2},     {3, 12, 4, 10, kCode}, {3, 16, 4, 1, kCode},
        {3, 20, 4, 2, kCode}, {3, 24, 4, 3, kCode}, {3, 28, 3, 9, kI3},    {3, 31, 1, 1, kI3},
        {4, 0, 1, 2, kI3},   {4, 1, 3, 10, kI3},    {4, 4, 3, 4, kI3},     {4, 7, 3, 5, kI3},
        {4, 10, 3, 6, kI3},  {4, 13, 3, 7, kI3},    {4, 16, 3, 9, kI1},    {4, 19, 3, 10, kI1},
        {4, 22, 3, 0, kI1},  {4, 25, 3, 1, kI2},    {4, 28, 3, 2, kI2},    {4, 31, 1, 3, kI3},
        {5, 0, 1, 0, kI2},   {5, 1, 3, 3, kI1},     {5, 4, 3, 3, kI2},     {5, 7, 3, 4, kI2},
        {5, 10, 3, 0, kCode},
    };
    const auto read = [](const cTactic& t, const Field& f) -> int32_t
    {
        if (f.what == kName) return t.GetNameId();
        const TacticPlace& p = t.Place(f.place);
        switch (f.what)
        {
        case kCode:
            return p.code;
        case kI1:
            return p.instruction1;
        case kI2:
            return p.instruction2;
        default:
            return static_cast<uint8_t>(p.instruction3);
        }
    };
    for (const Field& f : fields)
    {
        SCOPED_TRACE(testing::Message() << "word " << f.word << " bit " << f.shift);
        std::array<uint32_t, 6> words = {};
        // The formation number in bits 17 to 21 picks the slot. It must accompany each field under
        // test, or the record would not reach slot 6.
        words[0] = 6u << 17; // formation 6
        // A width of 5 gives (1 << 5) - 1 = 31. Shifting a 32-bit one by 32 is undefined, so that
        // width has its own branch.
        const uint32_t all = f.width == 32 ? ~0u : (1u << f.width) - 1;
        words[static_cast<size_t>(f.word)] |= all << f.shift;
        cTactics tactics;
        LoadInto(tactics, TacticsFile({words}));
        const cTactic& slot = *tactics.GetSlot(6);
        EXPECT_EQ(slot.GetRef(), RecordRef(6, kKindTactic));
        EXPECT_EQ(read(slot, f), static_cast<int32_t>(all));
        // Nothing else took a bit.
        for (const Field& other : fields)
            if (&other != &f && !(other.place == f.place && other.what == f.what))
            {
                EXPECT_EQ(read(slot, other), 0) << "word " << other.word << " bit " << other.shift;
            }
    }
}

TEST(TacticsBin, LaterRecordsWinAndIdsPastTheTableAreRefused)
{
    cTactics tactics;
    // The first record gives slot 6 name 11 and, through 5 << 10 in its last word, code 5 for
    // place 0. The second selects the same slot with that word zero, so the code must drop to 0.
    LoadInto(tactics, TacticsFile({{6u << 17 | 11u << 1, 0, 0, 0, 0, 5u << 10},
                                   {6u << 17 | 22u << 1, 0, 0, 0, 0, 0},
                                   {0u << 17 | 33u << 1, 0, 0, 0, 0, 0},
                                   {28u << 17 | 44u << 1, 0, 0, 0, 0, 0},
                                   {31u << 17 | 55u << 1, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(tactics.GetSlot(6)->GetNameId(), 22);
    EXPECT_EQ(tactics.GetSlot(6)->Place(0).code, 0); // every field of the later record is taken
    for (int32_t i = 0; i < cTactics::kSlotCount; ++i)
        if (i != 6)
        {
            EXPECT_FALSE(tactics.GetSlot(i)->GetRef().IsSet()) << i;
        }
    // The five-bit number reaches 31 but the table ends at slot 27, so 28 and 31 have no slot to
    // go to.
    EXPECT_EQ(tactics.GetSlot(28), nullptr);
    EXPECT_EQ(tactics.LoadBin("no-such-folder"), cTactics::kMissing);
}

TEST(TacticsBin, TheSampleListGivesEveryFormationAGoalkeeperAndItsShape)
{
    TestGame game; // loads the sample's tactics with the rest of the world
    const cTactics& tactics = game.Core().tactics;
    EXPECT_EQ(game.Core().GetLoadFailures(), 0u);
    for (int32_t id = 1; id <= 25; ++id)
    {
        const cTactic& slot = *tactics.GetSlot(id);
        ASSERT_EQ(slot.GetRef(), RecordRef(static_cast<uint16_t>(id), kKindTactic)) << id;
        EXPECT_EQ(slot.Place(0).code, 5) << id;
        // The outfield places count as the shape's name says: defenders, midfielders, attackers.
        const std::string shape = slot.GetFormationName();
        // Counts are indexed by position category. A shape such as 4-4-2 has its digits at
        // characters 0, 2 and 4, and '4' - '0' gives 4. Starting at place 1 leaves out the
        // goalkeeper.
        int32_t counts[5] = {};
        for (int32_t p = 1; p < cTactic::kPlaceCount; ++p)
            ++counts[GetPositionCategory(slot.Place(p).code)];
        EXPECT_EQ(counts[1], shape[0] - '0') << id;
        EXPECT_EQ(counts[2], shape[2] - '0') << id;
        EXPECT_EQ(counts[3], shape[4] - '0') << id;
        // Each is named in the data table after its shape ("4-4-2 Balanced"), and goes by that name.
        char name[64] = {};
        slot.GetRef().GetName(name, sizeof name);
        // Searching with rfind from 0 can match only at the beginning, so a result of 0 means the
        // name starts with the shape and a space.
        EXPECT_EQ(std::string(name).rfind(shape + " ", 0), 0u) << id << ": " << name;
        EXPECT_STREQ(name, slot.GetName()) << id;
    }
    // A tactic without a name text goes by the kind's name.
    cTactic& renamed = *game.Core().tactics.GetSlot(1);
    renamed.SetNameId(0);
    char name[64] = {};
    renamed.GetRef().GetName(name, sizeof name);
    EXPECT_STREQ(name, renamed.GetRef().GetKindName());
}

TEST(TacticsBin, TheWriterRefusesWhatTheFileCannotHold)
{
    // Codes are listed in place order: 5 fits the three bits of place 0, and 15 is the largest
    // value the four bits of place 10 can hold. The bad lines break one rule each, from a number
    // past 25 to a list of three codes.
    const std::string good = "1: Flat | codes=5 1 7 8 3 9 11 14 10 6 15\n";
    EXPECT_EQ(content::ParseTacticsText(good, "t").size(), 1u);
    for (const char* bad : {"26: Far | codes=5 1 7 8 3 9 11 14 10 6 15\n",
                            "1: No keeper | codes=1 5 7 8 3 9 11 14 10 6 15\n",
                            "1: Wide code | codes=5 16 7 8 3 9 11 14 10 6 15\n", // place 1 holds 4 bits
                            "1: Short | codes=5 1 7\n"})
        EXPECT_THROW(content::ParseTacticsText(bad, "t"), std::runtime_error) << bad;
    EXPECT_THROW(content::ParseTacticsText(good + good, "t"), std::runtime_error);
}

TEST(Formations, ShapesVariantsAndNames)
{
    EXPECT_EQ(FormationFromShape(3, 3), -1);
    EXPECT_EQ(FormationFromShape(4, 5), 14);
    EXPECT_EQ(FormationFromShape(1, 0), 1);
    EXPECT_EQ(FormationFromShape(8, 0), -1);
    for (int32_t id = 1; id <= 25; ++id)
        EXPECT_EQ(FormationFromShape(ShapeOfFormation(id), VariantOfFormation(id)), id) << id;
    int32_t variants[5] = {};
    // Shape 3 has four variants, yet variant 3 is not among them and the second entry is 5.
    // Variant numbers have gaps, so a position in this list must not be used as a variant number.
    EXPECT_EQ(ListShapeVariants(3, variants), 4);
    EXPECT_EQ(variants[1], 5);
    EXPECT_EQ(ListShapeVariants(7, variants), 3);
    EXPECT_EQ(ListShapeVariants(0, variants), 0);
    EXPECT_EQ(VariantNameTextId(5), 338);
    EXPECT_EQ(VariantNameTextId(6), 222);
    cTactic t;
    t.SetRef(RecordRef(14, kKindTactic));
    char path[64];
    GetFormationPicturePath(t, path, sizeof path);
    EXPECT_STREQ(path, "TEXTURES\\PITCHES\\FRM_14.PNG");
}

TEST(TacticsTable, PickRandomNeverDrawsSlotZero)
{
    cTactics tactics;
    // Each slot is given its own index as reference, so the index drawn tells the slot.
    for (int32_t i = 0; i < cTactics::kSlotCount; ++i)
        tactics.GetSlot(i)->SetRef(RecordRef(static_cast<uint16_t>(i), kKindTactic));
    // The generator's state is shared, so the seed is kept and put back after the draws, and code
    // that runs later continues from the same point.
    const uint32_t seed = GetRandomSeed();
    std::set<uint16_t> seen;
    for (int32_t n = 0; n < 2000; ++n)
        seen.insert(tactics.PickRandom().index);
    SetRandomSeed(seed);
    EXPECT_EQ(seen.count(0), 0u);
    // A set is ordered, so its ends are the lowest and highest index drawn; the upper end may be
    // 26 or 27.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_GE(*seen.rbegin(), 26);
}

TEST(TacticsTable, TheChunkStoresSlotZeroEmptyAndRoundTripsByteForByte)
{
    ScratchRoot root;
    cTactics tactics;
    LoadInto(tactics, TacticsFile({{9u << 17 | 77u << 1 | 1, 0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321,
                                    0x00001FFF}}));
    // The packed file carries no players, so one is set by hand for the round trip to cover.
    tactics.GetSlot(9)->SetPlayer(3, RecordRef(412, kKindPlayer));
    // Slot 0 is filled on purpose. Saving must store it empty and also empty it in the table being
    // saved; if only the stored copy were cleared, the byte comparison below would differ at slot
    // 0.
    tactics.GetSlot(0)->SetRef(RecordRef(4, kKindTactic));
    tactics.GetSlot(0)->SetPlayer(0, RecordRef(5, kKindPlayer));
    ASSERT_EQ(RunSaveJob("TACTICS.SAV", true, tactics), 0);
    EXPECT_FALSE(tactics.GetSlot(0)->GetRef().IsSet());

    cTactics back;
    ASSERT_EQ(RunSaveJob("TACTICS.SAV", false, back), 0);
    for (int32_t i = 0; i < cTactics::kSlotCount; ++i)
    {
        uint8_t a[cTactic::kSaveRecordSize], b[cTactic::kSaveRecordSize];
        tactics.GetSlot(i)->WriteSaveRecord(a, sizeof a);
        back.GetSlot(i)->WriteSaveRecord(b, sizeof b);
        EXPECT_EQ(0, std::memcmp(a, b, sizeof a)) << i;
    }
    EXPECT_EQ(back.GetSlot(0)->GetPlayer(0), RecordRef());
    EXPECT_EQ(back.GetSlot(9)->GetPlayer(3), RecordRef(412, kKindPlayer));
}

TEST(TacticsTable, TheGameResolvesAndNamesItsTactics)
{
    TestGame game;
    const RecordRef ref(14, kKindTactic);
    // Addresses are compared: the reference must lead to the table's own slot, so that a change
    // made through it reaches the game.
    ASSERT_EQ(ref.GetTactic(), game.Core().tactics.GetSlot(14));
    char name[32];
    ref.GetName(name, sizeof name);
    EXPECT_STREQ(name, "5-3-2 Sweeper"); // the sample names it in the data table
    // Its style: formation 14 is variant 5, whose name is interface text 338; a number past 5 is text 222.
    EXPECT_STREQ(ref.GetTactic()->GetVariantName(), GetInterfaceText(338));
    EXPECT_STREQ(cTactic::GetVariantNameOf(5), "Sweeper");
    EXPECT_STREQ(cTactic::GetVariantNameOf(0), "Standard");
    EXPECT_STREQ(cTactic::GetVariantNameOf(6), GetInterfaceText(222));
    EXPECT_EQ(RecordRef(28, kKindTactic).GetTactic(), nullptr);
    // A computer manager's weekly draw names a tactic of the table, or nothing for slots 26 and 27, which
    // the sample leaves empty.
    for (int32_t n = 0; n < 50; ++n)
    {
        const RecordRef drawn = game.Core().tactics.PickRandom();
        EXPECT_TRUE((drawn.index >= 1 && drawn.index <= 25 && drawn.kind == kKindTactic) || !drawn.IsSet())
            << drawn.index;
    }
}
