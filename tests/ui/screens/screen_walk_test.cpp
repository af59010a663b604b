// The game's front-end pages in the window program's front end, run headless by input scripts: the options'
// choosers, the load page's slots, and small goldens of the main, options and load pages.
#include "support/screen_test.h"

#include "engine/core/locale.h"

#include <fstream>
#include <sstream>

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

// The whole game through the pages (tests/ui/scripts/screens_game.txt): a quick game, days, a save and its load.
// Not built yet: the window program's flow has no question hooks (the game program's have just come), and the
// script in the game program ran past four minutes under the sanitizers before its checks; it waits for a
// lighter quick game.
TEST_F(ScreenTest, AQuickGameSavedToASlotLoadsBackWithItsDateAndOptions)
{
    GTEST_SKIP() << "the quick game, next day, save and load script is not run yet";
}

} // namespace
