// The window program's front end (--ui): the walk script through the sample front end in every language, the
// front page's animations against golden pictures, the window's frames against the headless ones shot by
// shot, the quit dialog's Yes, and a script's bad line.
#include "app/window/window_program.h"
#include "scripted_run.h"
#include "engine/core/locale.h"
#include "platform/sdl/window_system.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using window_program::Options;
namespace fs = std::filesystem;

const std::string kScripts = TOLVANE_UI_SCRIPTS_DIR;

using window_test::Scripted;

std::string WriteScript(const std::string& name, const std::string& text)
{
    const std::string path = (fs::path(TOLVANE_TEST_DATA_DIR) / name).string();
    std::ofstream(path) << text;
    return path;
}

using window_test::MaxDifference;
const auto Shots = window_test::ShotsIn;

// A checked walk at 160 x 128: what the program said on its error stream (the checker's lines), once it ended
// with 0.
std::string CheckedWalkSays(const std::string& name, const std::string& text, int32_t language)
{
    const Options options = Scripted(WriteScript(name + ".txt", text), language, 160, 128, name);
    testing::internal::CaptureStderr();
    const int32_t ended = window_program::Run(options);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ended, 0) << said.substr(said.size() > 2000 ? said.size() - 2000 : 0);
    return said;
}

// The walk runs at 25 frames a second (its waits are counted for that), in a small window to keep it quick; the
// clicks are in page units whatever the size.
Options Walk(int32_t language, int w, int h, const std::string& shots)
{
    return Scripted(kScripts + "/front_walk.txt", language, w, h, shots, 40);
}

class FrontEndWalk : public testing::TestWithParam<int32_t>
{
};

TEST_P(FrontEndWalk, ReachesEveryPage)
{
    const Options options = Walk(GetParam(), 160, 128, "walk_" + std::to_string(GetParam()));
    ASSERT_EQ(window_program::Run(options), 0);
    EXPECT_EQ(Shots(options.shots), (std::vector<std::string>{"front", "main", "name_typed", "quit_dialog"}));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, FrontEndWalk, testing::Range(cLocale::kEnglish, cLocale::kDutch + 1));

// The animation script's shots against the goldens front_end_<language>_<shot>.png. A quarter of the page's
// size keeps the run short; the goldens show the same frames smaller.
void ExpectAnimationGoldens(int32_t language, const std::string& prefix, const std::vector<std::string>& checked)
{
    const Options options = Scripted(kScripts + "/front_animations.txt", language, 320, 256, prefix + "shots");
    ASSERT_EQ(window_program::Run(options), 0);
    window_test::ExpectShotGoldens(options.shots, TOLVANE_UI_GOLDEN_DIR, prefix, checked);
}

TEST(FrontEnd, TheFrontPagesAnimationsMatchTheirGoldensInEnglish)
{
    ExpectAnimationGoldens(cLocale::kEnglish, "front_end_english_",
                           {"focus_moved", "focus_moving", "opened", "opening_20", "opening_35", "opening_50"});
}

TEST(FrontEnd, TheFrontPageMatchesItsGoldensInRussian)
{
    ExpectAnimationGoldens(cLocale::kRussian, "front_end_russian_", {"focus_moved", "opened"});
}

// Each script headless and then in a window (SDL, under Xvfb in the suite), shot by shot.
class FrontEndWindow : public testing::TestWithParam<const char*>
{
};

TEST_P(FrontEndWindow, ShowsTheHeadlessFramesShotByShot)
{
    std::string why;
    std::unique_ptr<platform::WindowSystem> sdl = platform::CreateSdlWindowSystem(&why);
    if (sdl == nullptr) GTEST_SKIP() << "no display: " << why;
    const std::string script = GetParam();
    const int32_t step = script == "front_walk.txt" ? 40 : 20;
    const std::string name = script.substr(0, script.find('.'));
    const Options headless = Scripted(kScripts + "/" + script, cLocale::kEnglish, 160, 128, name + "_headless", step);
    ASSERT_EQ(window_program::Run(headless), 0);
    Options window = Scripted(kScripts + "/" + script, cLocale::kEnglish, 160, 128, name + "_window", step);
    window.headless = false;
    ASSERT_EQ(window_program::Run(window, sdl.get()), 0);
    const std::vector<std::string> shots = Shots(headless.shots);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(Shots(window.shots), shots);
    for (const std::string& shot : shots)
    {
        test_png::Picture a, b;
        ASSERT_TRUE(test_png::Read((fs::path(headless.shots) / (shot + ".png")).string(), a));
        ASSERT_TRUE(test_png::Read((fs::path(window.shots) / (shot + ".png")).string(), b));
        ASSERT_EQ(a.width, b.width);
        EXPECT_EQ(MaxDifference(a, b), 0) << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrontEndWindow, testing::Values("front_walk.txt", "front_animations.txt"));

TEST(FrontEnd, TheQuitDialogsYesEndsTheProgram)
{
    const std::string script = WriteScript("quit.txt", "wait 60\nclick 440 412\nwait 60\nexpect-page quit\n"
                                                       "click 250 296\nwait 100\nshot still_running\n");
    const Options options = Scripted(script, cLocale::kEnglish, 160, 128, "quit");
    ASSERT_EQ(window_program::Run(options), 0);
    EXPECT_TRUE(Shots(options.shots).empty()); // the program ended before the last shot
}

// The page checker looks at what the player sees: an exception page while its flag is raised, in the run's own
// language, and a dialog the program opens by its number.
TEST(FrontEnd, TheCheckerSeesTheExceptionPageAndTheDialogOpenedByNumber)
{
    const std::string said = CheckedWalkSays("exception",
                                             "wait 60\nflag CoreBusy 1\nwait 30\nexpect-page corebusy\n"
                                             "check-page\nflag CoreBusy 0\nwait 30\nexpect-page front\n"
                                             "open-node 9950\nwait 30\nexpect-page twopoly\ncheck-page\n",
                                             cLocale::kGerman);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(said.find("page-checked: corebusy 160x128 German"), std::string::npos) << said;
    EXPECT_NE(said.find("page-checked: twopoly 160x128 German"), std::string::npos) << said;
    EXPECT_EQ(said.find("page-check: "), std::string::npos) << said;
}

// The club page's skill spinner over a club whose players hold no skill draws nothing, as the widget does without
// a skill: its unplaced disc is no finding.
TEST(FrontEnd, TheCheckerPassesOverTheClubPagesSpinnerWithoutASkill)
{
    const std::string said =
        CheckedWalkSays("club",
                        "wait 60\nclick 200 372\nwait 60\nexpect-page main\nwait 30\nkey Enter\n"
                        "wait 60\nexpect-page list\nwait 30\nclick 80 100\nwait 5\nkey Enter\nwait 60\n"
                        "expect-page club\ncheck-page\n",
                        cLocale::kEnglish);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(said.find("page-checked: club 160x128 English"), std::string::npos) << said;
    EXPECT_EQ(said.find("page-check: "), std::string::npos) << said;
}

TEST(FrontEnd, AScriptsBadLineOrAWrongPageStopsTheRunWithItsLineNumber)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 2\nclick 700 10\n", "line 2: the point (700, 10) is off the 640 x 512 page"},
        {"key Sideways\n", "line 1: unknown key \"Sideways\""},
        {"wait 60\n\nexpect-page main\n", "line 3: expected page main, the page is front"},
        {"wait 2\nflag Nowhere 1\n", "line 2: the flow has no bound flag Nowhere"},
        {"open-node 12345\n", "line 1: the flow has no menu node 12345 to open"},
    };
    for (const auto& c : cases)
    {
        const Options options = Scripted(WriteScript("bad.txt", c.text), cLocale::kEnglish, 64, 64, "bad");
        testing::internal::CaptureStderr();
        EXPECT_EQ(window_program::Run(options), 1) << c.text;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
    // The front end's options go with --ui only.
    Options o;
    std::string error;
    EXPECT_FALSE(window_program::ParseOptions({"--script", "walk.txt"}, o, error));
    EXPECT_TRUE(window_program::ParseOptions({"--ui", "--language", "russian", "--fixed-step", "20"}, o, error));
    EXPECT_EQ(o.language, cLocale::kRussian);
    EXPECT_FALSE(window_program::ParseOptions({"--ui", "--language", "Klingon"}, o, error));
}

} // namespace
