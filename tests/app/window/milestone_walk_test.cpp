// The whole sample front end walked by one script (tests/ui/scripts/milestone_walk.txt: navigation, the quit
// dialog, typing, the options, the hub popup, the list scrolled and chosen through, a row's popup and the page it
// opens, the club page and a bookmark of it): in Russian (every language with TOLVANE_ALL_LANGUAGE_WALKS=1) in a
// small window with every shot taken; in English at half the page's size against a golden picture of every page;
// and in a window under Xvfb, shot by shot the headless frames.
#include "app/window/window_program.h"
#include "scripted_run.h"
#include "engine/core/locale.h"
#include "platform/sdl/window_system.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const std::vector<std::string> kShots = {"bookmarks",    "club",        "front",         "hub",
                                         "list_country", "list_grounds", "list_popup",   "list_scrolled",
                                         "list_tooltip", "main",         "name",         "options",
                                         "quit",         "record"};

window_program::Options Walk(int32_t language, int w, int h, const std::string& shots)
{
    return window_test::Scripted(window_test::UIScript("milestone_walk.txt"), language, w, h, shots, 40);
}

class MilestoneWalk : public testing::TestWithParam<int32_t>
{
};

TEST_P(MilestoneWalk, ReachesEveryPage)
{
    // The walk is long under the sanitizers and the front and list walks already cross their pages in every
    // language: Russian (the other alphabet) runs always, English is the goldens' run, the rest on request.
    if (GetParam() != cLocale::kRussian && std::getenv("TOLVANE_ALL_LANGUAGE_WALKS") == nullptr)
        GTEST_SKIP() << "TOLVANE_ALL_LANGUAGE_WALKS=1 walks every language";
    const window_program::Options options = Walk(GetParam(), 160, 128, "milestone_" + std::to_string(GetParam()));
    ASSERT_EQ(window_program::Run(options), 0);
    EXPECT_EQ(window_test::ShotsIn(options.shots), kShots);
}
INSTANTIATE_TEST_SUITE_P(EveryLanguage, MilestoneWalk, testing::Range(cLocale::kEnglish, cLocale::kDutch + 1));

TEST(MilestoneWalkGoldens, EveryPageMatchesItsPictureInEnglish)
{
    const window_program::Options options = Walk(cLocale::kEnglish, 320, 256, "milestone_english");
    ASSERT_EQ(window_program::Run(options), 0);
    window_test::ExpectShotGoldens(options.shots, TOLVANE_WINDOW_GOLDEN_DIR, "milestone_", kShots);
}

TEST(MilestoneWalkWindow, ShowsTheHeadlessFramesShotByShot)
{
    std::string why;
    std::unique_ptr<platform::WindowSystem> sdl = platform::CreateSdlWindowSystem(&why);
    if (sdl == nullptr) GTEST_SKIP() << "no display: " << why;
    const window_program::Options headless = Walk(cLocale::kEnglish, 160, 128, "milestone_headless");
    ASSERT_EQ(window_program::Run(headless), 0);
    window_program::Options window = Walk(cLocale::kEnglish, 160, 128, "milestone_window");
    window.headless = false;
    ASSERT_EQ(window_program::Run(window, sdl.get()), 0);
    ASSERT_EQ(window_test::ShotsIn(window.shots), kShots);
    for (const std::string& shot : kShots)
    {
        test_png::Picture a, b;
        ASSERT_TRUE(test_png::Read((fs::path(headless.shots) / (shot + ".png")).string(), a)) << shot;
        ASSERT_TRUE(test_png::Read((fs::path(window.shots) / (shot + ".png")).string(), b)) << shot;
        EXPECT_EQ(a.argb, b.argb) << shot;
    }
}
} // namespace
