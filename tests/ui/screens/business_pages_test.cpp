// The club's business pages in the game program (whose flow asks the shell's questions): a quick game on
// Harland, then the business menu, the league table of a league chosen on the competitions page with its
// rankings and fixtures by round, the ledger of the user's club, the training centre's building choices and
// the centres with their pictures, and the coach's skills with the skill dial, against their goldens.
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheBusinessPagesOfAQuickGameShowAsTheirGoldens)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("business_pages.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("business", "business_menu");
    ExpectGolden("league_table", "business_league_table");
    ExpectGolden("rankings", "business_rankings");
    ExpectGolden("fixtures_by_round", "business_fixtures_by_round");
    ExpectGolden("finance", "business_finance");
    ExpectGolden("building", "business_building");
    ExpectGolden("facilities", "business_facilities");
    ExpectGolden("skills", "business_skills");
}

} // namespace
