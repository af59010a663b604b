// The game's front-end pages in the game program, whose flow asks the shell's questions, run headless by input
// scripts: the options' choosers, the load page's slots (over the fresh core the flow makes for them, so that an
// empty slot reads the game language's text from the start), and goldens of the main, options and load pages.
#include "support/screen_test.h"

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
    std::string errors;
    ASSERT_EQ(RunGameScript(ReadScript("screens_walk.txt"), errors), 0) << errors;
    ExpectGolden("main", "screens_main_english");
    ExpectGolden("options", "screens_options_english");
    ExpectGolden("load", "screens_load_english");
}

TEST_F(ScreenTest, TheSlotPagesShowTheEmptySlotTextInTheGameLanguage)
{
    const std::string script = "wait 60\nkey Enter\nwait 60\nclick LoadGame\nwait 60\nexpect-page loadgame\n"
                               "expect-text SlotManager \"Leerer Platz\"\n";
    std::string errors;
    EXPECT_EQ(RunGameScript(script, errors, "--language german"), 0) << errors;
}

// The whole game through the pages (tests/ui/scripts/screens_game.txt) in the game program, whose flow asks the
// shell's questions: the options, a quick game, three days, a save to slot 2, back to the main page with other
// options, and the load of slot 2, which brings back the date, the club and the options.
TEST_F(ScreenTest, AQuickGameSavedToASlotLoadsBackWithItsDateAndOptions)
{
    const GameRun run = RunGameProgram("screens_game.txt");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(run.folder / "root" / "QV09_1.SAV")) << "slot 2's save";
}

} // namespace
