// The players' pages in one run of the game program over a quick one-country game (tests/ui/scripts/
// players_walk.txt): the hub's squad, one of the user's players showing his numbers, the search for
// left-sided young defenders, a player of another club showing "~" for what the user cannot know of him, the
// shortlist and the market's list; the squad and player pages against their goldens. The program writes into
// its asset root, so it runs on a copy of the sample root.
#include "support/screen_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{

TEST_F(ScreenTest, TheSquadAPlayerTheSearchTheShortlistAndTheMarketInTheGameProgram)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const std::filesystem::path folder = FreshTestFolder();
    std::filesystem::copy(TOLVANE_SAMPLE_ROOT, folder / "root", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder / "shots");
    const std::string command =
        "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder.string() + "' XDG_CONFIG_HOME='" +
        folder.string() + "' '" TOLVANE_SHELL_PROGRAM "' --headless --root '" + (folder / "root").string() +
        "' --script '" + window_test::UIScript("players_walk.txt") + "' --shots '" +
        (folder / "shots").string() + "' --fixed-step 40 --size 640x512 --seed 7 --countries 29 2>'" +
        (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(folder / "err.txt");
    std::stringstream errors;
    errors << err.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << errors.str();
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors.str();
    UseShots((folder / "shots").string());
    ExpectGolden("squad", "players_squad_english");
    ExpectGolden("player", "players_player_english");
    ExpectGolden("shortlist", "players_shortlist_english");
}

} // namespace
