// A league club in mid-season in the game program (tests/ui/scripts/content_walk.txt): the hub with where the
// manager stands, a player of the squad, the market, the player search, the club's fixtures, the competitions
// with the country's cups, a cup's rounds, the ledger and the club's figures, the squad after the business pages,
// the manager's record, the staff search, the medical centre in depth, the season's progress with the staff's
// and the staff's skills, each against its golden.
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheListsAndFiguresOfALeagueClubInMidSeasonShowAsTheirGoldens)
{
    // About two minutes under the sanitizers: with the other walks of the game program.
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const GameRun run = RunGameProgram("content_walk.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"hub", "player", "player_season", "market", "player_search", "club_fixtures",
                             "competitions", "cup_rounds", "finance", "club_figures", "squad_after_business",
                             "manager_record", "staff_search", "centre", "progressor", "staff_progress", "skills"})
        ExpectGolden(shot, std::string("content_") + shot);
}

} // namespace
