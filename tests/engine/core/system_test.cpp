/*
 * Checks the life cycle of the single cSystem object: its defaults, what Init builds, and what
 * Shutdown and Reset undo. The object, the calendar and the heap slots are shared by the whole
 * process, so the fixture resets the system after each of its tests. The last test builds its
 * calendar itself and frees it itself.
 */
#include "engine/core/system.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/date_time.h"

namespace
{
class SystemTest : public ::testing::Test
{
protected:
    // Without this reset a changed language or a live calendar would carry over, and the defaults
    // test would depend on test order.
    void TearDown() override { GetSystem().Reset(); }
};

TEST_F(SystemTest, OneObjectForTheProcess)
{
    EXPECT_EQ(&GetSystem(), &GetSystem());
}

TEST_F(SystemTest, StartsWithDefaults)
{
    cSystem& system = GetSystem();
    EXPECT_FALSE(system.IsUp());
    EXPECT_EQ(system.locale.GetLanguage(), cLocale::kEnglish);
    EXPECT_EQ(system.platform.GetPlatform(), cPlatform::kPC);
    EXPECT_FLOAT_EQ(system.version.m_Version, 6.44f);
    EXPECT_STREQ(system.version.m_Text, "Version 6.44");
    for (int i = 0; i < cCharMaps::kMapCount; ++i)
        EXPECT_FALSE(system.charMaps.GetMap(i).IsLoaded());
}

TEST_F(SystemTest, InitBuildsTheCalendarAndShutdownReleasesEverything)
{
    cSystem& system = GetSystem();
    EXPECT_EQ(system.Init(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), 1);
    EXPECT_TRUE(system.IsUp());
    EXPECT_TRUE(IsCalendarBuilt());

    // Non-default values are set first, so the checks after Shutdown show that it restores the
    // defaults.
    system.locale.SetLanguage(cLocale::kRussian);
    system.platform.SetPlatform(cPlatform::kPS2);
    const uint8_t bytes[] = {1, 0, 0, 0}; // version 1, nothing else: too short, refused
    EXPECT_EQ(system.charMaps.GetMap(1).Parse(bytes, sizeof bytes), 0);

    EXPECT_EQ(system.Shutdown(), 1);
    EXPECT_FALSE(system.IsUp());
    EXPECT_FALSE(IsCalendarBuilt());
    EXPECT_EQ(system.locale.GetLanguage(), cLocale::kEnglish);
    EXPECT_EQ(system.platform.GetPlatform(), cPlatform::kPC);
}

TEST_F(SystemTest, ResetDestroysTheHeapsAndClearsItsHeapSlots)
{
    cSystem& system = GetSystem();
    const int slot = system.heaps.CreatePoolHeap(32, 8, "Players", 10, 4);
    ASSERT_GE(slot, 0);
    cHeap* pool = system.heaps.GetHeap(slot);
    // This heap is not one of the system's own, so clearing the three slots that point to it
    // cannot be a side effect of destroying the pool. It lives on the stack, and a slot left set
    // would dangle after the test.
    cHeap other;
    g_HeapSlots[HEAP_SLOT_CALENDAR] = &other;
    g_HeapSlots[HEAP_SLOT_GAME] = &other;
    g_HeapSlots[HEAP_SLOT_SPARE_0] = &other;
    g_HeapSlots[HEAP_SLOT_UID] = pool;

    system.Reset();
    EXPECT_EQ(system.heaps.GetHeap(slot), nullptr);
    EXPECT_EQ(g_HeapSlots[HEAP_SLOT_CALENDAR], nullptr);
    EXPECT_EQ(g_HeapSlots[HEAP_SLOT_GAME], nullptr);
    EXPECT_EQ(g_HeapSlots[HEAP_SLOT_SPARE_0], nullptr);
    EXPECT_EQ(g_HeapSlots[HEAP_SLOT_UID], nullptr); // pointed at a destroyed heap
}

// Built on first use, the object must not undo a calendar that was built before it.
TEST(SystemFirstUseTest, ConstructionLeavesAnEarlierCalendarAlone)
{
    // The calendar has to come first: a constructor that reset it would free the one just built.
    ASSERT_EQ(InitCalendar(), 1);
    GetSystem();
    EXPECT_TRUE(IsCalendarBuilt());
    FreeYearTable();
}
} // namespace
