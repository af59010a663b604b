#include <gtest/gtest.h>

#include "game/competitions/ref_value_list.h"

namespace
{
const RefValueEntry kEntry{RecordRef(5, kKindClub), {1, 2, 3, 4}};
const RefValueEntry kLeftOver{RecordRef(9, kKindPlayer), {-1, -1, -1, -1}};
} // namespace

// Own storage keeps a zeroed spare entry past the capacity; a count of 0 or less gives no list.
TEST(RefValueListTest, AllocateMakesRoomForTheCountAndASpareEntry)
{
    RefValueList list;
    ASSERT_EQ(list.Allocate(3), 1);
    EXPECT_EQ(list.GetCapacity(), 3);
    EXPECT_EQ(list.GetLength(), 0);
    EXPECT_EQ(list.IsExternal(), 0);
    for (int32_t i = 0; i <= 3; ++i)
        EXPECT_EQ(list.GetEntries()[i], RefValueEntry{}) << i;
    EXPECT_EQ(list.Allocate(0), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.GetEntries(), nullptr);
    EXPECT_FALSE(list.Append(kEntry));
}

// A lent buffer is zeroed and filled in place, never freed (the sanitizers see a stack buffer freed), and the
// list holds no more than its capacity; a copy has storage of its own.
TEST(RefValueListTest, ALentBufferIsAdoptedAndLeftToItsOwner)
{
    RefValueEntry buffer[3] = {kLeftOver, kLeftOver, kLeftOver};
    RefValueList copy;
    {
        RefValueList list;
        ASSERT_EQ(list.Allocate(2, buffer), 1);
        EXPECT_EQ(list.IsExternal(), 1);
        EXPECT_EQ(buffer[0], RefValueEntry{});
        EXPECT_EQ(buffer[1], RefValueEntry{});
        EXPECT_EQ(buffer[2], kLeftOver) << "only the capacity is zeroed";
        EXPECT_TRUE(list.Append(kEntry));
        EXPECT_TRUE(list.Append(kEntry));
        EXPECT_FALSE(list.Append(kEntry)) << "full";
        EXPECT_EQ(buffer[1], kEntry);
        EXPECT_EQ(list.GetAt(1), kEntry);
        EXPECT_EQ(list.GetAt(2), RefValueEntry{});

        copy = list;
        EXPECT_EQ(copy.IsExternal(), 0);
        EXPECT_NE(copy.GetEntries(), buffer);
        EXPECT_EQ(copy.GetLength(), 2);
        list.Clear();
        EXPECT_EQ(list.GetLength(), 0);
        EXPECT_EQ(list.GetEntries(), nullptr);
        EXPECT_EQ(buffer[0], kEntry) << "the buffer stays its owner's";
        ASSERT_EQ(list.Allocate(1, buffer), 1);
    }
    EXPECT_EQ(copy.GetAt(0), kEntry);
}
