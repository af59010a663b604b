// The tactics page in the game program, run headless by tests/ui/scripts/team_tactics.txt on a copy of the
// sample root: reached from the hub of a quick game (its golden: the line-up list with its role labels, the
// markers at rest), its formation changed by keys; the markers stand elsewhere after the change.
#include "support/png_file.h"
#include "support/screen_test.h"

#include <filesystem>

namespace
{
TEST_F(ScreenTest, TheHubLeadsToTheTacticsPageWhoseMarkersFollowAFormationChangedByKeys)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("team_tactics.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::filesystem::path folder = run.folder;
    test_png::Picture before, after;
    ASSERT_TRUE(test_png::Read((folder / "shots" / "tactics.png").string(), before));
    ASSERT_TRUE(test_png::Read((folder / "shots" / "tactics_new_formation.png").string(), after));
    EXPECT_NE(before.argb, after.argb) << "the formation panel did not change";
    // The line-up list with its role labels and the markers at rest.
    ExpectGolden("tactics", "team_tactics_english");
}
} // namespace
