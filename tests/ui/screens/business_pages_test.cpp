// The club's business pages in the game program (whose flow asks the shell's questions): a quick game on
// Harland, then the league table of a league chosen on the competitions page and the ledger of the user's club
// against their goldens.
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheLeagueTableAndTheLedgerOfAQuickGameShowAsTheirGoldens)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("business_pages.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("league_table", "business_league_table");
    ExpectGolden("finance", "business_finance");
}

} // namespace
