/*
 * Tests a record reference, which pairs an index with a kind, and the table that describes the
 * kinds. Whether a reference is set, a player or a person depends on both halves, while its kind
 * name depends on the kind alone. That name is found in two steps: the kind's row gives a text id,
 * and the string table published in g_LanguageStringTable gives the text.
 */
#include "game/world/record_ref.h"

#include <gtest/gtest.h>

#include "engine/core/string_table.h"
#include "support/scratch_folder.h"

namespace
{
TEST(RecordRef, SetAndKindTestsNeedBothHalves)
{
    struct Case
    {
        RecordRef ref;
        bool set, player, person;
    };
    // A reference is set only when both halves are non-zero. Of the kinds tried here, 3 is a
    // player and a person, 23 a person only and 15 neither.
    const Case cases[] = {
        {{0, 0}, false, false, false}, {{5, 0}, false, false, false},
        {{0, 3}, false, false, false}, // kind 3 without an index is not a player
        {{1, 3}, true, true, true},    {{7, 15}, true, false, false},
        {{9, 23}, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ref.index << "/" << c.ref.kind);
        EXPECT_EQ(c.ref.IsSet(), c.set);
        EXPECT_EQ(c.ref.IsPlayer(), c.player);
        EXPECT_EQ(c.ref.IsPerson(), c.person);
    }
}

TEST(RecordRef, EqualityAndDiffersCompareBothHalves)
{
    // Differs answers 0 for equal references, the opposite sense of ==.
    EXPECT_EQ(RecordRef(4, 3).Differs(RecordRef(4, 3)), 0);
    EXPECT_EQ(RecordRef(4, 3).Differs(RecordRef(4, 7)), 1);
    EXPECT_FALSE(RecordRef(4, 3) == RecordRef(5, 3));
    RecordRef copy;
    EXPECT_EQ(copy.Assign(RecordRef(12, 18)), RecordRef(12, 18));
}

TEST(RecordRef, StoredWordHasIndexInTheLowHalf)
{
    // The kind is shifted up by 16 bits and the index fills the low ones: 0x0012 and 0x1234 give
    // 0x00121234.
    EXPECT_EQ(RecordRef(0x1234, 0x0012).ToWord(), 0x00121234u);
    EXPECT_EQ(RecordRef::FromWord(0x00121234u), RecordRef(0x1234, 0x12));
}

// The person test is a fixed list: kinds the table flags as persons but that have no table are not persons.
TEST(RecordRef, PersonTestIgnoresTheTableFlag)
{
    // The index is 1 so that the kind alone decides; with index 0 even kind 3 is no person.
    for (uint16_t kind : {2, 5, 9, 10, 11})
    {
        EXPECT_EQ(GetRecordKindInfo(kind).flags & kRecordKindIsPerson, 1) << kind;
        EXPECT_FALSE(RecordRef(1, kind).IsPerson()) << kind;
    }
    for (uint16_t kind : {3, 4, 6, 7, 8, 23, 26})
        EXPECT_TRUE(RecordRef(1, kind).IsPerson()) << kind;
}

TEST(RecordKindInfo, RowsMatchTheKindTable)
{
    struct Row
    {
        uint32_t kind;
        int32_t name, flags, type;
    };
    // Kind 72 still has a row. 73 and 0xFFFF do not, and get an entry of zeros instead of a read
    // past the table.
    const Row rows[] = {
        {0, 222, 0, 0},    {1, 244, 0, 0},  {2, 243, 1, 0},  {3, 226, 1, 1},  {4, 227, 1, 6},
        {5, 245, 1, 6},    {6, 229, 1, 3},  {7, 246, 1, 7},  {8, 230, 1, 8},  {9, 231, 1, 9},
        {10, 247, 1, 7},   {11, 248, 1, 7}, {12, 249, 0, 0}, {13, 228, 0, 4}, {14, 250, 0, 0},
        {15, 442, 0, 0},   {16, 196, 0, 0}, {17, 251, 0, 0}, {18, 252, 0, 0}, {19, 420, 0, 0},
        {20, 253, 0, 0},   {21, 254, 0, 0}, {22, 136, 0, 0}, {23, 255, 1, 6}, {24, 256, 0, 0},
        {25, 257, 0, 0},   {26, 232, 1, 5}, {27, 207, 0, 0}, {28, 222, 0, 0}, {29, 258, 0, 0},
        {30, 259, 0, 0},   {31, 260, 0, 0}, {32, 261, 0, 0}, {33, 262, 0, 0}, {34, 208, 0, 10},
        {35, 263, 0, 0},   {36, 264, 0, 0}, {37, 265, 0, 0}, {38, 222, 0, 0}, {40, 222, 0, 0},
        {41, 266, 0, 0},   {42, 267, 0, 0}, {43, 268, 0, 0}, {44, 269, 0, 0}, {45, 222, 0, 0},
        {60, 222, 0, 0},   {61, 374, 0, 0}, {62, 222, 0, 0}, {72, 222, 0, 0}, {73, 0, 0, 0},
        {0xFFFF, 0, 0, 0}, // no row
    };
    for (const Row& r : rows)
    {
        const RecordKindInfo& info = GetRecordKindInfo(r.kind);
        EXPECT_EQ(info.nameTextId, r.name) << r.kind;
        EXPECT_EQ(info.flags, r.flags) << r.kind;
        EXPECT_EQ(info.characterType, r.type) << r.kind;
    }
    // Every row not listed with a person flag or character type has neither.
    int32_t flagged = 0;
    for (const RecordKindInfo& info : g_RecordKindInfo)
        flagged += (info.flags != 0 || info.characterType != 0);
    // These are kinds 2 to 11, 13, 23, 26 and 34. A row with both a flag and a type counts once.
    EXPECT_EQ(flagged, 14);
    EXPECT_EQ(RecordRef(3, 26).GetPersonKind(), 5);
    // The person kind is the row's character type, and it does not need the person flag: kind 34
    // has flags 0 but type 10.
    EXPECT_EQ(RecordRef::GetPersonKindOfKind(34), 10);
}
// Kind names come from the interface string table by the row's name text id.
TEST(RecordRef, KindNameIsTheRowsInterfaceText)
{
    ScratchRoot root;
    // The length must be given, as the string would otherwise end at the first zero byte. The
    // texts start at 0, 5, 12 and 17 and take 25 bytes.
    const std::string texts("zero\0player\0club\0unnamed\0", 25);
    // Ids run up to 442, hence 443 offsets of 4 bytes. Those left at 0 point to the first text,
    // "zero".
    std::vector<uint8_t> offsets(443 * 4, 0);
    // Sets only the lowest byte of an entry, which is enough for offsets below 256.
    auto offset = [&](int index, uint32_t at) { offsets[index * 4] = static_cast<uint8_t>(at); };
    offset(226, 5);
    offset(442, 12);
    offset(222, 17);
    root.Write("ASSETS/P_STRING.SIN", std::vector<uint8_t>(texts.begin(), texts.end()));
    root.Write("ASSETS/P_STRING.SOF", offsets);

    EXPECT_STREQ(RecordRef(1, 3).GetKindName(), cStringTable::kNotLocalised); // no table published

    cStringTable table;
    ASSERT_EQ(table.Init("ASSETS\\P_STRING.SIN"), 1);
    ASSERT_EQ(table.GetCount(), 443);
    g_LanguageStringTable = &table;
    // Kind 0 gives a single space without using its row, whose text id 222 would have given
    // "unnamed".
    EXPECT_STREQ(RecordRef(0, 0).GetKindName(), " ");
    EXPECT_STREQ(RecordRef(5, 0).GetKindName(), " ");
    EXPECT_STREQ(RecordRef(1, 3).GetKindName(), "player");
    EXPECT_STREQ(RecordRef(0, 3).GetKindName(), "player"); // the kind alone decides
    EXPECT_STREQ(RecordRef(2, 15).GetKindName(), "club");
    EXPECT_STREQ(RecordRef(2, 28).GetKindName(), "unnamed");
    EXPECT_STREQ(RecordRef(2, 500).GetKindName(), "zero"); // no row: name id 0
    // The table is a local, so the global pointer must be cleared before it goes out of scope.
    g_LanguageStringTable = nullptr;
}
} // namespace
