#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps the process-wide state as it was for the tests that follow.
class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Saved = GetRandomSeed(); }
    void TearDown() override { SetRandomSeed(m_Saved); }
    uint32_t m_Saved = 0;
};

TEST_F(RandomTest, SequenceFromTheDefaultSeed)
{
    SetRandomSeed(kDefaultRandomSeed);
    EXPECT_EQ(NextRandom(), 912973047u);
    EXPECT_EQ(NextRandom(), 567343114u);
    EXPECT_EQ(NextRandom(), 508324318u);
    EXPECT_EQ(GetRandomSeed(), 508324318u);
}

TEST_F(RandomTest, RestoredStateContinuesTheSameSequence)
{
    SetRandomSeed(kDefaultRandomSeed);
    NextRandom();
    const uint32_t saved = GetRandomSeed();
    std::vector<uint32_t> first;
    for (int n = 0; n < 5; ++n)
        first.push_back(NextRandom());
    SetRandomSeed(saved);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(NextRandom(), first[n]) << n;
}

TEST(ParkMillerStep, MatchesTheMinimalStandardGenerator)
{
    // From state 1 the sequence is the published minimal standard one.
    uint32_t x = 1;
    for (uint32_t expected : {16807u, 282475249u, 1622650073u, 984943658u, 1144108930u})
    {
        x = ParkMillerStep(x);
        EXPECT_EQ(x, expected);
    }
    EXPECT_EQ(ParkMillerStep(2147483646u), 2147466840u);

    // The 16-bit-half reduction must agree with the plain 64-bit product everywhere, including the seeds
    // next to the carry boundaries, and never produce 0 or 2^31 - 1.
    const uint32_t seeds[] = {1u,          2u,          0xFFFFu,     0x10000u,    0x7FFFu,     127773u,
                              127774u,     2836u,       1043618065u, 2147483645u, 2147483646u, 0x40000000u,
                              0x3FFFFFFFu, 0x7FFF0000u, 0x7FFEFFFFu, 54321u};
    for (uint32_t s : seeds)
    {
        const uint32_t step = ParkMillerStep(s);
        EXPECT_EQ(step, uint32_t(uint64_t(s) * 16807u % 2147483647u)) << s;
        EXPECT_NE(step, 0u);
        EXPECT_NE(step, 2147483647u);
    }
    uint32_t walk = 54321;
    for (int n = 0; n < 100000; ++n)
    {
        const uint32_t next = ParkMillerStep(walk);
        ASSERT_EQ(next, uint32_t(uint64_t(walk) * 16807u % 2147483647u)) << walk;
        walk = next;
    }
}

// The reduction the stored sequences were produced with, in 16-bit halves.
uint32_t StepInHalves(uint32_t seed)
{
    const uint32_t hi = (seed >> 16) * 16807u;
    uint32_t lo = (seed & 0xFFFF) * 16807u;
    lo += (hi & 0x7FFF) << 16;
    if (lo > 0x7FFFFFFF) lo = (lo & 0x7FFFFFFF) + 1;
    lo += hi >> 15;
    if (lo >= 0x7FFFFFFF) lo = (lo & 0x7FFFFFFF) + 1;
    return lo;
}

TEST(ParkMillerStep, AnswersAsTheHalvesReductionForEveryState)
{
    // States outside 1 .. 2^31 - 2 too (a hash handed to the step, a hostile save): 2^31 - 1 is the one a plain
    // fold of the product would answer 0 for.
    for (uint32_t s : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFF0000u, 0x8000FFFFu})
        EXPECT_EQ(ParkMillerStep(s), StepInHalves(s)) << s;
    for (uint64_t s = 0; s <= 0xFFFFFFFFu; s += 65521)
        ASSERT_EQ(ParkMillerStep(static_cast<uint32_t>(s)), StepInHalves(static_cast<uint32_t>(s))) << s;
}
} // namespace
