/*
 * Checks a pool that serves each request with a run of neighbouring equal blocks. Creation fixes
 * the block size and count, Alloc searches from a cursor and records the run in per-block flag
 * words, and Free uses those words to release the whole run. A fresh pool hands out blocks in
 * address order, which lets the tests predict exact pointers. Each test makes its own pools, and
 * the last one has two threads work on the same pool.
 */
#include "engine/core/pool_heap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Bit 0 is shifted out and bit 31 masked off, leaving the run length from bits 1 to 30.
std::uint32_t RunLength(std::uint32_t flagWord)
{
    return (flagWord >> 1) & 0x3FFFFFFFu;
}

TEST(PoolHeap, BlockSizeIsRoundedToTheAlignmentAndOneBlockIsAdded)
{
    cPoolHeap pool;
    // 30 bytes rounded up to the alignment of 16 give 32, and the ten blocks asked for become
    // eleven.
    ASSERT_EQ(1, pool.Create(30, 10, "Rounded", 5, 16));
    EXPECT_EQ(32u, pool.GetBlockSize());
    EXPECT_EQ(11u, pool.GetBlockCount());
    auto* first = static_cast<std::uint8_t*>(pool.Alloc(30));
    // The first block starts on a 64-byte boundary even though the pool asked for an alignment of
    // 16.
    EXPECT_EQ(0u, Address(first) % 64);
    EXPECT_EQ(first + 32, pool.Alloc(30));

    cPoolHeap players;
    ASSERT_EQ(1, players.Create(288, 4, "Players", 10, 1));
    // An alignment of 1 is raised to 4; 288 is already a multiple of that, so the size stays.
    EXPECT_EQ(4u, players.GetAlignment());
    EXPECT_EQ(288u, players.GetBlockSize());
}

TEST(PoolHeap, CreationLimits)
{
    struct Case
    {
        std::uint32_t blockSize, count;
        // Refused are a count of 0 or above 1000000, a block size of 0, and a total size that does
        // not fit in 32 bits.
        int created;
    } cases[] = {{32, 0, 0}, {32, 1000001, 0}, {0, 10, 0}, {0xFFFFFFF0u, 2, 0}, {4, 1000000, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.blockSize << " x " << c.count);
        cPoolHeap pool;
        EXPECT_EQ(c.created, pool.Create(c.blockSize, c.count, "Limits", 1, 4));
        EXPECT_EQ(c.created, pool.IsCreated());
        EXPECT_EQ(c.created ? c.count + 1 : 0u, pool.GetBlockCount());
        if (!c.created)
        {
            // A pool whose creation failed must still answer an allocation with null.
            EXPECT_EQ(nullptr, pool.Alloc(4));
        }
    }
}

// A request takes as many blocks as it needs to fit, never fewer, and a request for nothing gets nothing.
TEST(PoolHeap, RequestsAreRoundedUpToWholeBlocks)
{
    struct Case
    {
        std::uint32_t size, blocks;
    } cases[] = {{1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {96, 4}, {300, 10}};
    // The run length is the request divided by the unrounded 30, rounded up. 61 bytes therefore
    // take three blocks, although two blocks of 32 bytes would hold them.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        cPoolHeap pool;
        ASSERT_EQ(1, pool.Create(30, 20, "Rounding", 1, 16)); // 32-byte blocks, requests counted in 30s
        auto* p = static_cast<std::uint8_t*>(pool.Alloc(c.size));
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.blocks, RunLength(pool.GetFlagWord(0)));
        EXPECT_EQ(c.blocks, pool.CountUsed());
        std::memset(p, 0xAB, c.size); // the whole request lies inside the run
        // The next allocation starts right behind the run, so the blocks really taken match the
        // recorded length.
        EXPECT_EQ(p + 32 * c.blocks, pool.Alloc(1));
    }
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(30, 20, "Rounding", 1, 16));
    EXPECT_EQ(nullptr, pool.Alloc(0));
    EXPECT_EQ(0u, pool.CountUsed());
    EXPECT_NE(nullptr, pool.Alloc(1)); // a refused empty request does not stop the pool
}

TEST(PoolHeap, RunFlagsAndFreeOfARun)
{
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(32, 8, "Runs", 1, 16));
    void* single = pool.Alloc(32);
    auto* run = static_cast<std::uint8_t*>(pool.Alloc(96));
    ASSERT_EQ(static_cast<std::uint8_t*>(single) + 32, run);
    // The first block of a run carries its length: 3 shifted left by one, plus bit 0, is 7. The
    // other blocks carry the tail mark.
    EXPECT_EQ(7u, pool.GetFlagWord(1));
    EXPECT_EQ(cPoolHeap::kRunTail, pool.GetFlagWord(2));
    EXPECT_EQ(cPoolHeap::kRunTail, pool.GetFlagWord(3));
    EXPECT_EQ(0u, pool.GetFlagWord(4));

    EXPECT_EQ(0, pool.Free(run + 32)); // inside the run, not its start
    EXPECT_EQ(cPoolHeap::kRunTail, pool.GetFlagWord(2));

    EXPECT_EQ(1, pool.Free(run));
    for (std::uint32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(0u, pool.GetFlagWord(i));
    EXPECT_EQ(0, pool.Free(run)); // already free
    // Freeing moved the search back to the start of the run; without that, the free block 4 would
    // have been next.
    EXPECT_EQ(run, pool.Alloc(32));
}

TEST(PoolHeap, FailedSearchStopsAllocationUntilAFreeOrAClear)
{
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(16, 3, "Small", 1, 4)); // 4 blocks
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(pool.Alloc(16));
    ASSERT_EQ(nullptr, pool.Alloc(16));
    // A cursor of -1 marks the pool as exhausted, and it stays so until a block is freed or the
    // pool is cleared.
    EXPECT_EQ(-1, pool.GetCursor());
    // An answer of 0 means this call took the lock, so the Unlock has to follow.
    EXPECT_EQ(0u, pool.Lock(0)); // the failure left the busy word free
    pool.Unlock();

    pool.Free(blocks[2]);
    EXPECT_EQ(blocks[2], pool.Alloc(16));
    EXPECT_EQ(nullptr, pool.Alloc(16));

    // Clear releases the blocks without a Free for each, and the search starts again at the first
    // one.
    pool.Clear();
    EXPECT_EQ(0u, pool.CountUsed());
    EXPECT_EQ(blocks[0], pool.Alloc(16));
}

TEST(PoolHeap, SearchWrapsOnceFromTheFirstBlock)
{
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(8, 5, "Wrap", 1, 4)); // 6 blocks
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(pool.Alloc(8));
    pool.Free(blocks[0]);
    pool.Free(blocks[1]);
    pool.Free(blocks[4]); // cursor now at 4
    EXPECT_EQ(blocks[4], pool.Alloc(8));
    // Block 5 is still taken, so a run of two cannot start at the cursor and the search continues
    // from block 0.
    EXPECT_EQ(blocks[0], pool.Alloc(16)); // wraps to the run at 0..1
    EXPECT_EQ(nullptr, pool.Alloc(8));
}

TEST(PoolHeap, StatisticsOfAnUnnamedPool)
{
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(72, 294, nullptr, 20, 16));
    cHeapStats stats;
    pool.GetStats(&stats);
    EXPECT_STREQ("Not Defined", stats.name);
    // The statistics give the count as requested, 294, while the byte totals include the extra
    // block: 295 × 80.
    EXPECT_EQ(294u, stats.blockCount);
    EXPECT_EQ(80u, stats.blockSize);
    EXPECT_EQ(20u, stats.growBy);
    EXPECT_EQ(1u, stats.kind);
    EXPECT_EQ(295u * 80, pool.GetFreeBytes());
    pool.Alloc(72);
    // Used bytes count whole blocks, so a request for 72 shows as 80.
    EXPECT_EQ(80u, pool.GetUsedBytes());
    // Resizing is not offered, even for a block that is in use.
    EXPECT_EQ(nullptr, pool.Realloc(pool.GetStart(), 10));
}

TEST(PoolHeap, CreateOverUsesExactlyTheCallersBlocksAndOwnsTheMemory)
{
    // Three blocks of 10 rounded up to 12 need 36 bytes; the other 64 leave room to align the
    // start.
    void* memory = std::malloc(3 * 12 + 64);
    cPoolHeap pool;
    ASSERT_EQ(1, pool.CreateOver(memory, 10, 3, "Over", 1));
    EXPECT_EQ(12u, pool.GetBlockSize());
    EXPECT_EQ(3u, pool.GetBlockCount());
    EXPECT_EQ(0u, Address(pool.GetStart()) % 64);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, pool.Alloc(10));
    EXPECT_EQ(nullptr, pool.Alloc(10));
    // Offset 36 is the first byte behind the three blocks, so it is no longer the pool's.
    EXPECT_FALSE(pool.Owns(pool.GetStart() + 36));
    // The pool frees the memory when it goes away; the leak checker holds it to that.
}

// Two threads allocating and freeing at once: no block is ever handed to both, and nobody else writes into
// a block while it is held.
TEST(PoolHeap, TwoThreadsNeverShareABlock)
{
    constexpr std::uint32_t kBlocks = 63; // 64 with the extra block
    cPoolHeap pool;
    ASSERT_EQ(1, pool.Create(24, kBlocks, "Shared", 1, 8));
    // One entry per block holds the id of the thread that has it, or 0. The vector keeps its size,
    // since atomics cannot be moved.
    std::vector<std::atomic<int>> holder(pool.GetBlockCount());
    std::atomic<int> clashes{0};
    std::atomic<int> corrupted{0};
    std::atomic<bool> go{false};

    auto worker = [&](int id)
    {
        // A fixed seed per thread repeats its random sequence, though not the way the two threads
        // interleave.
        std::mt19937 rng(static_cast<unsigned>(id) * 7919u);
        struct Held
        {
            std::uint8_t* p;
            std::uint32_t blocks;
        };
        std::vector<Held> held;
        auto release = [&](std::size_t i)
        {
            Held h = held[i];
            auto index = static_cast<std::uint32_t>((h.p - pool.GetStart()) / 24);
            for (std::uint32_t k = 0; k < h.blocks * 24; ++k)
                if (h.p[k] != id) corrupted.fetch_add(1);
            // The entries must be zeroed before Free. Afterwards the other thread may get the
            // block at once and would count a leftover id as a clash.
            for (std::uint32_t b = index; b < index + h.blocks; ++b)
                holder[b].store(0);
            pool.Free(h.p);
            // The last entry fills the gap, so removal is cheap but the order of the held runs
            // changes.
            held[i] = held.back();
            held.pop_back();
        };
        // Both threads wait for the flag so that their loops overlap.
        while (!go.load())
        {
        }
        for (int step = 0; step < 20000; ++step)
        {
            // Each thread may hold up to 40 runs, together more than the 64 blocks, so the pool
            // also runs full.
            if (held.size() < 40 && rng() % 3 != 0)
            {
                std::uint32_t blocks = 1 + rng() % 2;
                auto* p = static_cast<std::uint8_t*>(pool.Alloc(blocks * 24));
                if (!p)
                {
                    // Releasing a run makes room and also ends the pool's stopped state after a
                    // failed search.
                    if (!held.empty()) release(rng() % held.size());
                    continue;
                }
                auto index = static_cast<std::uint32_t>((p - pool.GetStart()) / 24);
                // The exchange claims the block and returns its former holder in one step, so two
                // threads claiming the same block cannot both see 0.
                for (std::uint32_t b = index; b < index + blocks; ++b)
                    if (holder[b].exchange(id) != 0) clashes.fetch_add(1);
                std::memset(p, id, blocks * 24);
                held.push_back({p, blocks});
            }
            else if (!held.empty())
            {
                release(rng() % held.size());
            }
        }
        // Everything still held goes back, which lets the final check expect a block count of
        // zero.
        while (!held.empty())
            release(held.size() - 1);
    };

    std::thread a(worker, 1), b(worker, 2);
    go.store(true);
    a.join();
    b.join();
    EXPECT_EQ(0, clashes.load());
    EXPECT_EQ(0, corrupted.load());
    EXPECT_EQ(0u, pool.CountUsed());
}
} // namespace
