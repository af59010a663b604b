// The core's coaches, physios and commercial managers: made for a new game in the core's own tables, found by
// reference, and carried through a save and a load.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "game/people/coach.h"
#include "game/people/commercial_manager.h"
#include "game/people/physio.h"

TEST(CoreStaff, ANewGameMakesTheStaffAndALoadBringsThemBack)
{
    SampleContent content;
    // Kept outside the block because the first core and its tables are gone before the loaded ones
    // can be compared.
    uint32_t checksums[3] = {};
    {
        cGameCore core;
        StartSampleGame(core, 31);
        EXPECT_EQ(core.coaches.GetCount(), 99);
        EXPECT_EQ(core.physios.GetCount(), 99);
        EXPECT_EQ(core.commercialManagers.GetCount(), 9);
        EXPECT_EQ(RecordRef(99, kKindCoach).GetCoach(), core.coaches.Get(99));
        // With 99 coaches in slots 1 to 99, index 100 is the first one past the last record and
        // must answer null.
        EXPECT_EQ(RecordRef(100, kKindCoach).GetCoach(), nullptr);
        EXPECT_EQ(RecordRef(4, kKindPhysio).GetPerson(), core.physios.Get(4));
        EXPECT_EQ(RecordRef(9, kKindCommercialManager).GetPerson(), core.commercialManagers.Get(9));
        EXPECT_EQ(RecordRef(9, kKindPhysio).GetCoach(), nullptr);
        // The sums are taken before the day is advanced but compared with a save made after it, so
        // they also require that this day leaves the staff records unchanged.
        checksums[0] = core.coaches.SumChecksums();
        checksums[1] = core.physios.SumChecksums();
        checksums[2] = core.commercialManagers.SumChecksums();
        EXPECT_TRUE(AdvanceOneDay(core));
        ASSERT_EQ(SaveThroughStep(core, content.File("staff.sav").c_str()), 0);
    }
    cGameCore core;
    // This core gets another seed and no new game. Its tables start empty, so matching counts and
    // sums can only come from the file.
    ASSERT_EQ(InitCore(core, 5), 0);
    EXPECT_EQ(core.coaches.GetCount(), 0);
    ASSERT_EQ(LoadThroughStep(core, content.File("staff.sav").c_str()), 0);
    EXPECT_STREQ(core.coaches.GetName(), "Coaches");
    EXPECT_STREQ(core.physios.GetName(), "Physios");
    EXPECT_EQ(core.coaches.GetCount(), 99);
    EXPECT_EQ(core.physios.GetCount(), 99);
    EXPECT_EQ(core.commercialManagers.GetCount(), 9);
    EXPECT_EQ(core.coaches.SumChecksums(), checksums[0]);
    EXPECT_EQ(core.physios.SumChecksums(), checksums[1]);
    EXPECT_EQ(core.commercialManagers.SumChecksums(), checksums[2]);
}
