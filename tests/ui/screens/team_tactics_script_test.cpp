// The tactics page in the game program, run headless by tests/ui/scripts/team_tactics.txt on a copy of the
// sample root: reached from the hub of a quick game, its formation changed by keys; the markers stand elsewhere
// after the change.
#include "support/png_file.h"
#include "support/screen_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{
TEST(TeamTacticsScript, TheHubLeadsToTheTacticsPageWhoseMarkersFollowAFormationChangedByKeys)
{
    const std::filesystem::path folder = FreshTestFolder();
    std::filesystem::copy(TOLVANE_SAMPLE_ROOT, folder / "root", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder / "shots");
    const std::string command =
        "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder.string() + "' XDG_CONFIG_HOME='" + folder.string() +
        "' '" TOLVANE_SHELL_PROGRAM "' --headless --root '" + (folder / "root").string() + "' --script '" +
        window_test::UIScript("team_tactics.txt") + "' --fixed-step 40 --size 320x256 --seed 7 --countries 29 --shots '" +
        (folder / "shots").string() + "' 2>'" + (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(folder / "err.txt");
    std::stringstream errors;
    errors << err.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << errors.str();
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors.str();
    test_png::Picture before, after;
    ASSERT_TRUE(test_png::Read((folder / "shots" / "tactics.png").string(), before));
    ASSERT_TRUE(test_png::Read((folder / "shots" / "tactics_new_formation.png").string(), after));
    EXPECT_NE(before.argb, after.argb) << "the formation panel did not change";
}
} // namespace
