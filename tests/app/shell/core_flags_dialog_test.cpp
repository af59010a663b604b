#include <gtest/gtest.h>

#include "app/shell/core_flags_dialog.h"
#include "game/clubs/transfer_offer.h"
#include "game/inbox/informer.h"
#include "game/people/users.h"
#include "game/world/debug_switches.h"
#include "game/world/game_core.h"
#include "shell_fixture.h"

using shell_test::ShellTest;

// After start-up the bit word is 0xB9F; the dialog opens without a game, each box flips its owner's word at
// once, and opened again it shows what the first opening changed.
TEST_F(ShellTest, SetCoreFlagsFlipsEachSwitchAtItsOwner)
{
    Start();
    EXPECT_EQ(g_DebugSwitches.bits, 0xB9Fu);
    bool filters = false;
    ASSERT_TRUE(GetCoreFlag("Filters", filters));
    EXPECT_TRUE(filters) << "the message filters start on";
    CMainFrame& frame = *app->GetFrame();
    ASSERT_TRUE(frame.RunCommand(CMainFrame::kCmdSetFlags));
    EXPECT_TRUE(frame.GetCoreFlagsDialog().IsOpen());

    int32_t boxes = 0;
    for (const CoreFlagBox& box : kCoreFlagBoxes)
    {
        bool before = false, after = false;
        if (!GetCoreFlag(box.word, before)) continue;
        ++boxes;
        ASSERT_TRUE(FlipCoreFlag(box.word)) << box.word;
        ASSERT_TRUE(GetCoreFlag(box.word, after));
        EXPECT_NE(before, after) << box.word;
    }
    EXPECT_EQ(boxes, 14);
    // The words as their owners keep them: a ticked "User Sackings" is the word that stops the sackings.
    EXPECT_NE(g_UserSackingsOff, 0);
    EXPECT_TRUE(g_UserTransferOffers);
    EXPECT_NE(g_DebugSwitches.bits & kDebugBitSkipUserMatches, 0u);
    EXPECT_FALSE(g_MessageFilters);
    for (const CoreFlagBox& box : kCoreFlagBoxes)
        FlipCoreFlag(box.word);
    EXPECT_EQ(g_UserSackingsOff, 0);
    EXPECT_TRUE(g_MessageFilters);
    EXPECT_EQ(g_DebugSwitches.bits, 0xB9Fu);
    EXPECT_FALSE(FlipCoreFlag("No Such Box"));
}
