/*
 * Tests a bounded list of record references: appending, removing, sorting and changing its
 * storage. Append, Remove and RemoveAt answer 1 when they did their work and 0 when they refused.
 * The storage is either the list's own or lent by the caller, and setting the list up again drops
 * its entries and resets the cursor to -1.
 */
#include "game/world/record_ref_list.h"

#include <gtest/gtest.h>

namespace
{
TEST(RecordRefList, FullListRefusesAppendAndKeepsItsEntries)
{
    RecordRefList list(3);
    ASSERT_EQ(list.GetCapacity(), 3);
    EXPECT_EQ(list.Append({1, 3}), 1);
    EXPECT_EQ(list.Append({2, 3}), 1);
    EXPECT_EQ(list.Append({3, 15}), 1);
    EXPECT_EQ(list.Append({4, 3}), 0);
    EXPECT_EQ(list.GetLength(), 3);
    EXPECT_EQ(list.Contains({1, 3}), 1);
    EXPECT_EQ(list.Contains({2, 3}), 1);
    EXPECT_EQ(list.Contains({3, 15}), 1);
    EXPECT_EQ(list.Contains({4, 3}), 0);
    EXPECT_EQ(list.Contains({3, 3}), 0); // same index, other kind
    // Owned storage keeps a zero entry after the last usable one.
    EXPECT_EQ(list.GetEntries()[3], RecordRef());
    EXPECT_EQ(list.Get(3), RecordRef()); // beyond the length
}

TEST(RecordRefList, LentStorageIsZeroedOnTakingAndNeverFreed)
{
    // One entry more than the list is told about, so that a write past its capacity would show.
    RecordRef storage[4] = {{9, 9}, {9, 9}, {9, 9}, {7, 7}};
    {
        RecordRefList list(3, storage);
        EXPECT_EQ(list.IsExternal(), 1);
        EXPECT_EQ(storage[0], RecordRef());
        EXPECT_EQ(storage[3], RecordRef(7, 7)); // only capacity entries are the list's
        list.Append({5, 3});
        // Reset lets go of lent storage without clearing it, so the reference just appended is
        // still there at the end.
        list.Reset();
        EXPECT_EQ(list.GetCapacity(), 0);
        EXPECT_EQ(list.GetEntries(), nullptr);
    }
    EXPECT_EQ(storage[0], RecordRef(5, 3));
}

TEST(RecordRefList, SetUpAgainStartsEmptyAndBadCapacityLeavesItEmpty)
{
    RecordRefList list(5);
    list.Append({1, 3});
    list.cursor = 2;
    ASSERT_EQ(list.Allocate(2), 1);
    EXPECT_EQ(list.GetLength(), 0);
    EXPECT_EQ(list.GetCapacity(), 2);
    EXPECT_EQ(list.cursor, -1);

    // The first pass starts from a working list of capacity 2, the second from the one just
    // emptied, so a bad capacity is tried on both.
    for (int32_t capacity : {0, -4})
    {
        list.Append({1, 3});
        list.cursor = 1;
        EXPECT_EQ(list.Allocate(capacity), 0);
        EXPECT_EQ(list.GetCapacity(), 0);
        EXPECT_EQ(list.GetLength(), 0);
        EXPECT_EQ(list.GetEntries(), nullptr);
        EXPECT_EQ(list.cursor, -1);
        EXPECT_EQ(list.Append({1, 3}), 0);
    }
}

TEST(RecordRefList, RemovalClosesTheGapAndZeroesTheOldLastEntry)
{
    RecordRefList list(4);
    for (uint16_t i = 1; i <= 4; ++i)
        list.Append({i, 3});
    // 1, 2, 3, 4 becomes 1, 3, 4, with the freed fourth place zeroed.
    EXPECT_EQ(list.Remove({2, 3}), 1);
    EXPECT_EQ(list.GetLength(), 3);
    EXPECT_EQ(list.Get(1), RecordRef(3, 3));
    EXPECT_EQ(list.GetEntries()[3], RecordRef());
    EXPECT_EQ(list.Remove({2, 3}), 0);

    EXPECT_EQ(list.RemoveAt(2), 1); // the last one
    EXPECT_EQ(list.GetLength(), 2);
    EXPECT_EQ(list.GetEntries()[2], RecordRef());
    EXPECT_EQ(list.RemoveAt(2), 0);
    EXPECT_EQ(list.RemoveAt(-1), 0);

    // A full list frees a place for one more.
    list.Append({7, 3});
    list.Append({8, 3});
    EXPECT_EQ(list.Append({9, 3}), 0);
    EXPECT_EQ(list.RemoveAt(0), 1);
    EXPECT_EQ(list.Append({9, 3}), 1);
    // The list was 1, 3, 7, 8; removing the first moves the rest down and leaves the last place
    // for 9.
    EXPECT_EQ(list.Get(3), RecordRef(9, 3));

    RecordRefList zeroIndex(2);
    zeroIndex.Append({0, 3});
    // A reference with index 0 cannot be taken out this way, although position 0 was appended to
    // just before.
    EXPECT_EQ(zeroIndex.RemoveAt(0), 0);
}

// Compares kinds only, so references of one kind are ties. The 16-bit kinds widen to int, so the
// subtraction cannot overflow.
int CompareByKind(const void* a, const void* b)
{
    return static_cast<const RecordRef*>(a)->kind - static_cast<const RecordRef*>(b)->kind;
}

TEST(RecordRefList, SortKeepsEqualEntriesInOrder)
{
    RecordRefList list(5);
    for (RecordRef ref :
         {RecordRef(1, 9), RecordRef(2, 3), RecordRef(3, 9), RecordRef(4, 3), RecordRef(5, 1)})
        list.Append(ref);
    EXPECT_EQ(list.Sort(CompareByKind), 0);
    // Kind 1 first, then 2 and 4 of kind 3, then 1 and 3 of kind 9, each pair in its order of
    // appending. The standard qsort would not promise that.
    const RecordRef expected[] = {{5, 1}, {2, 3}, {4, 3}, {1, 9}, {3, 9}};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(list.Get(i), expected[i]) << i;
}

TEST(RecordRefList, RawValuesRoundTrip)
{
    RecordRefList list;
    ASSERT_EQ(list.ReserveRaw(2), 1);
    EXPECT_EQ(list.AppendRaw(17007), 1);
    // The low half is the index and the high half the kind, so this reads back as index 1, kind
    // 0x12.
    EXPECT_EQ(list.AppendRaw(0x00120001), 1);
    EXPECT_EQ(list.GetRaw(0), 17007u);
    EXPECT_EQ(list.Get(1), RecordRef(1, 0x12));
    EXPECT_EQ(list.ContainsRaw(17007), 1);
}
} // namespace
