/*
 * Checks an allocator that hands out the lowest free id, from 1 up to and including its capacity.
 * It keeps a set of used ids together with their count and the highest one, and the tests follow
 * all three through marking, releasing, locking and resetting. Id 0 is never handed out, because 0
 * is the answer when no id is free. Init has to come first; before it, the allocator has no ids to
 * give.
 */
#include "engine/core/uid_allocator.h"

#include <gtest/gtest.h>

namespace
{
TEST(UidAllocator, IdZeroIsReservedAndUncounted)
{
    cUidAllocator ids;
    ASSERT_EQ(ids.Init(10), 1);
    // A request for 10 is raised to 32. This is a lower bound and not a rounding step, since 100
    // stays 100 in the next test.
    EXPECT_EQ(ids.GetCapacity(), 32u);
    EXPECT_EQ(ids.IsUsed(0), 1);
    EXPECT_EQ(ids.GetCount(), 0u);
    EXPECT_EQ(ids.Allocate(), 1u);
    EXPECT_EQ(ids.GetCount(), 1u);
    EXPECT_EQ(ids.GetHighest(), 1u);

    ids.MarkUsed(0);
    ids.Release(0);
    EXPECT_EQ(ids.IsUsed(0), 1);
    EXPECT_EQ(ids.GetCount(), 1u);
    // The capacity plus the used bits: ids 0 and 1 set the two lowest bits, so 32 + 3 = 35.
    EXPECT_EQ(ids.Checksum(), 32u + 0x3u);
}

// Every word of the set has spare bits above the capacity; exhaustion must stop at the capacity itself.
TEST(UidAllocator, ExhaustionStopsAtTheCapacity)
{
    // 32 and 64 are whole multiples of a 32-bit word and 100 ends inside one, so the limit is
    // tried in both positions.
    for (uint32_t capacity : {32u, 64u, 100u, 7500u})
    {
        cUidAllocator ids;
        ASSERT_EQ(ids.Init(capacity), 1);
        for (uint32_t id = 1; id <= capacity; ++id)
            ASSERT_EQ(ids.Allocate(), id) << capacity;
        EXPECT_EQ(ids.GetCount(), capacity);
        EXPECT_EQ(ids.GetHighest(), capacity);
        EXPECT_EQ(ids.PeekFree(), 0u) << capacity;
        EXPECT_EQ(ids.Allocate(), 0u) << capacity;
        EXPECT_EQ(ids.GetCount(), capacity);
        EXPECT_EQ(ids.IsUsed(capacity + 1), 0);

        ids.Release(capacity / 2);
        // With every other id taken, the one just released is the only possible answer.
        EXPECT_EQ(ids.Allocate(), capacity / 2);
    }
}

TEST(UidAllocator, FirstFitAndHighest)
{
    cUidAllocator ids;
    ids.Init(100);
    for (uint32_t id : {5u, 40u, 70u})
        ids.MarkUsed(id);
    EXPECT_EQ(ids.GetCount(), 3u);
    EXPECT_EQ(ids.GetHighest(), 70u);
    ids.MarkUsed(40); // already marked: not counted twice
    EXPECT_EQ(ids.GetCount(), 3u);

    for (uint32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(ids.Allocate(), id);
    // Id 5 was marked above, so the search steps over it.
    EXPECT_EQ(ids.Allocate(), 6u);

    ids.Release(70);
    // Releasing the highest id searches downwards for the next one in use, past the gap from 69 to
    // 41.
    EXPECT_EQ(ids.GetHighest(), 40u);
    ids.Release(69); // not marked
    EXPECT_EQ(ids.GetCount(), 7u);
    EXPECT_EQ(ids.GetHighest(), 40u);
    ids.Release(3);
    EXPECT_EQ(ids.GetHighest(), 40u);
    EXPECT_EQ(ids.PeekFree(), 3u);
    // Peeking doesn't take the id, so the second call gives the same answer.
    EXPECT_EQ(ids.PeekFree(), 3u);
    EXPECT_EQ(ids.GetCount(), 6u);
    EXPECT_EQ(ids.IsUsed(3), 0);

    // The capacity itself is a valid id and counts as the highest.
    ids.MarkUsed(100);
    ids.MarkUsed(101);
    EXPECT_EQ(ids.IsUsed(100), 1);
    EXPECT_EQ(ids.IsUsed(101), 0);
    EXPECT_EQ(ids.GetHighest(), 100u);
    EXPECT_EQ(ids.RecomputeHighest(), 100u);
    ids.Release(100);
    EXPECT_EQ(ids.GetHighest(), 40u);
}

TEST(UidAllocator, LockRefusesAllocationAndIgnoresChanges)
{
    cUidAllocator ids;
    ids.Init(32);
    ids.MarkUsed(1);
    ids.SetLocked(1);
    EXPECT_EQ(ids.Allocate(), cUidAllocator::kLockedResult);
    // Under the lock, marking and releasing are ignored without any report, so a caller has to
    // check the lock itself.
    ids.MarkUsed(2);
    ids.Release(1);
    EXPECT_EQ(ids.IsUsed(1), 1);
    EXPECT_EQ(ids.IsUsed(2), 0);
    EXPECT_EQ(ids.GetCount(), 1u);
    ids.SetLocked(0);
    EXPECT_EQ(ids.Allocate(), 2u);
}

TEST(UidAllocator, ValueTableAnswersUpToTheHighestId)
{
    cUidAllocator ids;
    EXPECT_EQ(ids.CreateValueTable(), nullptr);
    ids.Init(32);
    ASSERT_NE(ids.CreateValueTable(), nullptr);
    ids.MarkUsed(3);
    ids.SetValue(3, 77);
    // The value is stored but reads as 0 until an id at least that high is in use, as the last
    // check shows.
    ids.SetValue(10, 99); // beyond the highest id in use
    EXPECT_EQ(ids.GetValue(3), 77u);
    EXPECT_EQ(ids.GetValue(10), 0u);
    EXPECT_EQ(ids.GetValue(0), 0u);
    ids.MarkUsed(10);
    EXPECT_EQ(ids.GetValue(10), 99u);
}

TEST(UidAllocator, ResetEmptiesEverything)
{
    cUidAllocator ids;
    EXPECT_EQ(ids.Allocate(), 0u);
    EXPECT_EQ(ids.Checksum(), 0u);
    // Id 0 counts as used only after Init has set it aside.
    EXPECT_EQ(ids.IsUsed(0), 0);
    ids.Init(64);
    ids.CreateValueTable();
    ids.Allocate();
    ids.SetLocked(1);
    // Resetting works in spite of the lock and clears the lock as well.
    ids.Reset();
    EXPECT_EQ(ids.GetCapacity(), 0u);
    EXPECT_EQ(ids.GetCount(), 0u);
    EXPECT_EQ(ids.GetHighest(), 0u);
    EXPECT_EQ(ids.IsLocked(), 0u);
    EXPECT_EQ(ids.Checksum(), 0u);
    EXPECT_EQ(ids.Allocate(), 0u);
    ids.MarkUsed(1);
    EXPECT_EQ(ids.IsUsed(1), 0);
}
} // namespace
