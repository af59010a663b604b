// The staff pages in the game program (whose flow asks the shell's questions): a quick game on Harland, the
// hub's Staff button, the staff page with the chairman focused, the manager's factfile and the coach's training
// against their goldens; the chairman's own page, the scout and an assignment's criteria against theirs; the
// scout's page with an assignment on a league given through the criteria, then three weeks on the hub.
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

TEST_F(ScreenTest, APersonTheScoutAndAnAssignmentsCriteriaShowAsTheirGoldens)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("staff_scout.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("person", "staff_person_english");
    ExpectGolden("scout", "staff_scout_english");
    ExpectGolden("criteria", "staff_criteria_english");
}

// The 21 days of the scout's work: the assignment given through the criteria page is on his list when Back
// returns to him (the page's record, the assignment, names no scout), and after three weeks on the hub his page
// and the comparison of his players come up again through the staff page.
TEST_F(ScreenTest, AnAssignmentGivenThroughTheCriteriaThenThreeWeeksOnTheHub)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("staff_scout_days.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("assigned", "staff_scout_assigned_english");
}

} // namespace
