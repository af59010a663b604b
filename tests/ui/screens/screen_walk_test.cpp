// The game's front-end pages in the window program's front end, run headless by input scripts: the options'
// choosers, the load page's slots, and small goldens of the main, options and load pages.
#include "support/screen_test.h"

#include "engine/core/locale.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{

std::string ReadScript(const std::string& name)
{
    std::ifstream in(window_test::UIScript(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ScreenTest, TheGamePagesSetTheOptionsAndShowTheSlotsAsTheirGoldens)
{
    ASSERT_EQ(RunScript(ReadScript("screens_walk.txt")), 0);
    ExpectGolden("main", "screens_main_english");
    ExpectGolden("options", "screens_options_english");
    ExpectGolden("load", "screens_load_english");
}

TEST_F(ScreenTest, TheSlotPagesShowTheEmptySlotTextInTheGameLanguage)
{
    const std::string script = "wait 60\nkey Enter\nwait 60\nclick LoadGame\nwait 60\nexpect-page loadgame\n"
                               "expect-text SlotManager \"Leerer Platz\"\n";
    EXPECT_EQ(RunScript(script, cLocale::kGerman), 0);
}

// The whole game through the pages (tests/ui/scripts/screens_game.txt) in the game program, whose flow asks the
// shell's questions: the options, a quick game, three days, a save to slot 2, back to the main page with other
// options, and the load of slot 2, which brings back the date, the club and the options. The program saves
// into its asset root, so it runs on a copy of the sample root; its quick game has Harland alone (--countries 29),
// the test game's world, so that the run stays short under the sanitizers.
TEST_F(ScreenTest, AQuickGameSavedToASlotLoadsBackWithItsDateAndOptions)
{
    const std::filesystem::path folder = FreshTestFolder();
    std::filesystem::copy(TOLVANE_SAMPLE_ROOT, folder / "root", std::filesystem::copy_options::recursive);
    const std::string command =
        "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder.string() + "' XDG_CONFIG_HOME='" + folder.string() +
        "' '" TOLVANE_SHELL_PROGRAM "' --headless --root '" + (folder / "root").string() + "' --script '" +
        window_test::UIScript("screens_game.txt") + "' --fixed-step 40 --size 320x256 --seed 7 --countries 29 2>'" +
        (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(folder / "err.txt");
    std::stringstream errors;
    errors << err.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << errors.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "root" / "QV09_1.SAV")) << "slot 2's save";
}

} // namespace
