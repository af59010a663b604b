/*
 * Checks the counting memory functions, from one thread and from several, and the assert that
 * records a failure and lets the program continue. The counters are shared by the whole process,
 * so each memory test takes a reading first and compares later readings with it.
 */
#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Quarry_lib;

namespace
{

TEST(qPlatformMem, CountsAllocationsReallocationsAndFrees)
{
    qMemCounters start = qPlatform_MemGetCounters();

    void* a = qPlatform_MemAlloc(6, 16);
    void* b = qPlatform_MemRealloc(17, nullptr, 8); // a null block allocates
    ASSERT_TRUE(a && b);
    b = qPlatform_MemRealloc(17, b, 4096); // a resize keeps the live count
    ASSERT_TRUE(b);
    qMemCounters mid = qPlatform_MemGetCounters();
    EXPECT_EQ(mid.allocations - start.allocations, 1);
    // The null block and the resize both count as reallocations, but only the first adds a live
    // block; with the plain allocation that makes two.
    EXPECT_EQ(mid.reallocations - start.reallocations, 2);
    EXPECT_EQ(mid.live - start.live, 2);
    EXPECT_GE(mid.peak, mid.live);

    // Freeing through a resize counts as a third reallocation, not as a free, so only one free is
    // expected at the end.
    EXPECT_EQ(qPlatform_MemRealloc(17, b, 0), nullptr); // size 0 frees
    qPlatform_MemFree(a);
    qPlatform_MemFree(nullptr); // nothing freed, nothing counted
    EXPECT_EQ(qPlatform_MemRealloc(17, nullptr, 0), nullptr);

    qMemCounters end = qPlatform_MemGetCounters();
    EXPECT_EQ(end.live, start.live);
    EXPECT_EQ(end.frees - start.frees, 1);
    EXPECT_EQ(end.reallocations - start.reallocations, 3);
    // The peak is a high mark and stays put when blocks are freed.
    EXPECT_EQ(end.peak, mid.peak);
}

TEST(qPlatformMem, CountersStayTrueUnderConcurrentUse)
{
    qMemCounters start = qPlatform_MemGetCounters();
    std::vector<std::thread> threads;
    // Four threads with 20000 rounds each give the 80000 allocations and frees expected below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 20000; ++i)
                {
                    void* p = qPlatform_MemAlloc(0, 8);
                    p = qPlatform_MemRealloc(0, p, 24);
                    qPlatform_MemFree(p);
                }
            });
    for (auto& t : threads)
        t.join();
    qMemCounters end = qPlatform_MemGetCounters();
    EXPECT_EQ(end.live, start.live);
    EXPECT_EQ(end.allocations - start.allocations, 80000);
    EXPECT_EQ(end.frees - start.frees, 80000);
    // Each thread holds at most one block at a time, so four threads can lift the peak to four
    // above the starting live count, unless an older peak was higher.
    EXPECT_LE(end.peak, std::max(start.peak, start.live + 4));
}

TEST(qAssert, RecordsFunctionAndFileAndCarriesOn)
{
    qAssertFailed("qArray::SetReserve", "engine\\core\\q_array.h", 12, "!m_fixed");
    // The record joins function and file with a colon and leaves out the line and the expression.
    EXPECT_STREQ(qAssertLastFailure(), "qArray::SetReserve:engine\\core\\q_array.h");

    int reached = 0;
    qASSERT(1 + 1 == 3);
    ++reached;
    EXPECT_EQ(reached, 1);
    // Searched for instead of compared, since the compiler may put a folder before the file name.
    EXPECT_NE(std::strstr(qAssertLastFailure(), "test_q_memory.cpp"), nullptr);

    // Longer than the buffer: cut to 2048 characters, never past it.
    std::string longName(3000, 'f');
    qAssertFailed(longName.c_str(), "file.cpp", 1, "x");
    EXPECT_EQ(std::strlen(qAssertLastFailure()), 2048u);

    // Null names count as empty text, leaving just the colon.
    qAssertFailed(nullptr, nullptr, 0, nullptr);
    EXPECT_STREQ(qAssertLastFailure(), ":");
}

} // namespace
