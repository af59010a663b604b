#include "engine/core/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kStorage = 64 * 1024;

std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

class GeneralHeap : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(1, heap.Create(kStorage, "General")); }

    // The heap is whole again: one free block spanning the storage, nothing used, nothing damaged.
    void ExpectWhole()
    {
        EXPECT_EQ(1u, heap.CountFree());
        EXPECT_EQ(0u, heap.CountUsed());
        EXPECT_EQ(kStorage, heap.GetFreeBytes());
        EXPECT_EQ(kStorage - cHeap::kBlockOverhead, heap.GetLargestFree());
        EXPECT_EQ(0u, heap.Check());
    }

    cHeap heap;
};

TEST(Heap, WithoutStorageRefusesEveryAllocation)
{
    cHeap heap;
    EXPECT_EQ(nullptr, heap.Alloc(16, 16, "x"));
    EXPECT_EQ(nullptr, heap.Realloc(nullptr, 16));
    EXPECT_EQ(0, heap.Owns(&heap));
    EXPECT_EQ(0u, heap.CountFree());
}

TEST(Heap, BusyWordWithoutWaitDoesNotTakeATakenWord)
{
    cHeap heap;
    EXPECT_EQ(0u, heap.Lock(0));
    EXPECT_EQ(1u, heap.Lock(0));
    heap.Unlock();
    EXPECT_EQ(0u, heap.Lock(0));
    heap.Unlock();
}

// Neighbouring blocks freed in either order merge into one block that serves their combined payload.
TEST_F(GeneralHeap, NeighboursFreedInEitherOrderMerge)
{
    for (bool firstThenSecond : {true, false})
    {
        SCOPED_TRACE(firstThenSecond);
        heap.Clear();
        void* a = heap.Alloc(100, 1);
        void* b = heap.Alloc(100, 1);
        void* c = heap.Alloc(100, 1);
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(Address(a) + 120, Address(b));
        EXPECT_EQ(1, heap.Free(firstThenSecond ? a : b));
        EXPECT_EQ(1, heap.Free(firstThenSecond ? b : a));
        EXPECT_EQ(2u, heap.CountFree()); // the merged pair and the tail behind c
        EXPECT_EQ(a, heap.Alloc(220, 1));
        heap.Free(a);
        heap.Free(c);
        ExpectWhole();
    }
}

TEST_F(GeneralHeap, FreeRefusesPointersThatAreNotLiveBlocks)
{
    auto* a = static_cast<std::uint8_t*>(heap.Alloc(64, 1));
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0, heap.Free(a + 2));
    EXPECT_EQ(1, heap.Free(a));
    EXPECT_EQ(0, heap.Free(a));
    int outside = 0;
    EXPECT_EQ(0, heap.Free(&outside)); // no registry to find an owner
    ExpectWhole();
}

// The first block of the storage has no predecessor to take the alignment pad.
TEST_F(GeneralHeap, AlignmentHoldsOnTheFirstBlockAndBehindOthers)
{
    for (std::uint32_t alignment : {8u, 32u, 64u, 256u})
    {
        SCOPED_TRACE(alignment);
        void* first = heap.Alloc(40, alignment);
        void* second = heap.Alloc(40, alignment);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(0u, Address(first) % alignment);
        EXPECT_EQ(0u, Address(second) % alignment);
        heap.Free(first);
        heap.Free(second);
        ExpectWhole();
    }
}

TEST_F(GeneralHeap, FailedAllocationLeavesTheHeapUsable)
{
    EXPECT_EQ(nullptr, heap.Alloc(kStorage, 1));
    EXPECT_EQ(0u, heap.Lock(0));
    heap.Unlock();
    void* p = heap.Alloc(kStorage - cHeap::kBlockOverhead - 64, 1);
    EXPECT_NE(nullptr, p);
    EXPECT_EQ(nullptr, heap.Alloc(128, 1));
    EXPECT_EQ(1, heap.Free(p));
    ExpectWhole();
}

// A block may not end exactly at the storage's end; and a free block starting less than 40 bytes before the
// end is left on its own when the block in front of it is freed.
TEST_F(GeneralHeap, TheStoragesEndRefusesABlockAndKeepsASmallTailApart)
{
    struct Case
    {
        std::uint32_t tail; // bytes left behind the block
        bool granted;
        std::uint32_t freeBlocksAfterFree;
    };
    const Case cases[] = {
        {0, false, 1}, // the whole payload: it would reach the end
        {4, true, 1},  // the remainder is too small to split: the whole block is taken, and given back whole
        {24, true, 2}, // a 24-byte free block behind it stays apart
        {36, true, 2},
        {40, true, 1}, // 40 bytes before the end: merged
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tail);
        heap.Clear();
        void* p = heap.Alloc(kStorage - cHeap::kBlockOverhead - c.tail, 1);
        EXPECT_EQ(c.granted, p != nullptr);
        if (p) {
            EXPECT_EQ(1, heap.Free(p));
        }
        EXPECT_EQ(c.freeBlocksAfterFree, heap.CountFree());
        EXPECT_EQ(kStorage, heap.GetFreeBytes());
        EXPECT_EQ(0u, heap.CountUsed());
    }
}

TEST_F(GeneralHeap, ReallocKeepsContentsAndTheOldBlockOnFailure)
{
    auto* p = static_cast<std::uint8_t*>(heap.Realloc(nullptr, 32));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, Address(p) % 16);
    for (int i = 0; i < 32; ++i)
        p[i] = static_cast<std::uint8_t>(i);

    auto* grown = static_cast<std::uint8_t*>(heap.Realloc(p, 200));
    ASSERT_NE(nullptr, grown);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(i, grown[i]);
    EXPECT_EQ(1u, heap.CountUsed());

    EXPECT_EQ(nullptr, heap.Realloc(grown, kStorage));
    EXPECT_EQ(1u, heap.CountUsed());
    EXPECT_EQ(31, grown[31]);

    auto* shrunk = static_cast<std::uint8_t*>(heap.Realloc(grown, 8));
    ASSERT_NE(nullptr, shrunk);
    EXPECT_EQ(7, shrunk[7]);
    heap.Free(shrunk);
    ExpectWhole();
}

// Random sizes, alignments and release orders: blocks never overlap, keep their contents, honour their
// alignment, and the heap is whole once everything is freed.
TEST_F(GeneralHeap, RandomWorkloadKeepsBlocksDisjointAndEndsWhole)
{
    struct Live
    {
        std::uint8_t* p;
        std::uint32_t size;
        std::uint8_t fill;
    };
    std::mt19937 rng(1234);
    std::vector<Live> live;
    const std::uint32_t alignments[] = {1, 4, 6, 16, 64};
    for (int step = 0; step < 4000; ++step)
    {
        if (live.empty() || rng() % 3 != 0)
        {
            std::uint32_t size = rng() % 700;
            std::uint32_t alignment = alignments[rng() % 5];
            auto* p = static_cast<std::uint8_t*>(heap.Alloc(size, alignment));
            if (!p) continue;
            ASSERT_EQ(0u, Address(p) % alignment);
            ASSERT_TRUE(heap.Owns(p) && (size == 0 || heap.Owns(p + size - 1)));
            auto fill = static_cast<std::uint8_t>(step);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
        else
        {
            std::size_t i = rng() % live.size();
            Live block = live[i];
            for (std::uint32_t k = 0; k < block.size; ++k)
                ASSERT_EQ(block.fill, block.p[k]) << "block overwritten at step " << step;
            ASSERT_EQ(1, heap.Free(block.p));
            live[i] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(live.size(), heap.CountUsed());
    }
    std::shuffle(live.begin(), live.end(), rng);
    for (const Live& block : live)
        ASSERT_EQ(1, heap.Free(block.p));
    // Whole again, but for a free block that started too near the end to be merged.
    EXPECT_EQ(0u, heap.CountUsed());
    EXPECT_EQ(kStorage, heap.GetFreeBytes());
    EXPECT_LE(heap.CountFree(), 2u);
    EXPECT_EQ(0u, heap.Check());
}
} // namespace
