// The owners' fixed-capacity lists of numbers.
#include "game/world/int_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Copies up to the current length, not the capacity, so unused entries stay out of comparisons.
std::vector<int32_t> Values(const IntList& list)
{
    return std::vector<int32_t>(list.GetEntries(), list.GetEntries() + list.GetLength());
}

TEST(IntListTest, AppendStopsAtTheCapacityAndReverseTurnsTheOrder)
{
    IntList list;
    EXPECT_EQ(list.Append(1), 0); // no storage yet
    ASSERT_EQ(list.Allocate(3), 1);
    for (int32_t v : {5, 6, 7})
        EXPECT_EQ(list.Append(v), 1);
    EXPECT_EQ(list.Append(8), 0);
    EXPECT_EQ(list.Reverse(), -1);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{7, 6, 5}));
    // With three entries the valid positions are 0 to 2; Get answers 0 outside them and At answers
    // null.
    EXPECT_EQ(list.Get(3), 0);
    EXPECT_EQ(list.At(-1), nullptr);

    // The nines make it visible that Allocate clears lent storage.
    int32_t lent[2] = {9, 9};
    ASSERT_EQ(list.Allocate(2, lent), 1);
    EXPECT_EQ(lent[0], 0);
    list.Append(4);
    list.Append(2);
    list.Reverse();
    // 4, 2 reversed is 2, 4, seen directly in the caller's array.
    EXPECT_EQ(lent[0], 2);
    list.Reset(); // lent storage stays the caller's
    EXPECT_EQ(list.GetLength(), 0);
    EXPECT_EQ(list.Reverse(), -1); // empty
}

} // namespace
