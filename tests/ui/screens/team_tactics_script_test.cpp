// The tactics and pre-match pages in the game program, run headless by the scripts of tests/ui/scripts on a
// copy of the sample root: reached from the hub of a quick game, the tactics page's markers follow a formation
// changed by keys (team_tactics.txt); in a new game of one country, a substitute dragged onto a starter's row
// takes his place and the first match day's pre-match page shows both sides (team_match_day.txt).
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

// The script's own checks hold the two players' places before and after the drag; the pictures hold the
// line-up list after it, the markers at rest in the new formation, and each side of the pre-match page.
TEST_F(ScreenTest, ADraggedSubstituteTakesTheStartersPlaceAndThePreMatchPageShowsBothSides)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameIn(FreshTestFolder(), window_test::UIScript("team_match_day.txt"), "");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("tactics", "team_drag_tactics");
    ExpectGolden("prematch_home", "team_prematch_home");
    ExpectGolden("prematch_away", "team_prematch_away");
}
} // namespace
