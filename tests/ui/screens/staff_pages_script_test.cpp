// The staff pages in the game program (whose flow asks the shell's questions): a quick game on Harland, the
// hub's Staff button, the staff page with the chairman focused, the manager's factfile and the coach's training
// against their goldens.
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheStaffFactfileAndTrainingPagesOfAQuickGameShowAsTheirGoldens)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("staff_pages.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("staff", "staff_page_english");
    ExpectGolden("factfile", "staff_factfile_english");
    ExpectGolden("training", "staff_training_english");
}

} // namespace
