// The sample list page walked by its script in every language: the sheet scrolls by keys and by its scroll
// bar, the choosers step through countries and sheet pages, and a row opens the club page; in a window (under
// Xvfb in the suite) the frames are the headless ones.
#include "app/window/window_program.h"
#include "scripted_run.h"
#include "engine/core/locale.h"
#include "platform/sdl/window_system.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

window_program::Options WalkOptions(int32_t language, bool headless, const std::string& shots)
{
    window_program::Options options =
        window_test::Scripted(window_test::UIScript("list_walk.txt"), language, 160, 128, shots, 40);
    options.headless = headless;
    return options;
}

const char* const kShots[] = {"list_scrolled", "list_bar_clicked", "list_country", "list_grounds", "club"};

class ListWalk : public testing::TestWithParam<int32_t>
{
};

TEST_P(ListWalk, ScrollsChoosesAndOpensAClub)
{
    const window_program::Options options = WalkOptions(GetParam(), true, "list_walk_" + std::to_string(GetParam()));
    ASSERT_EQ(window_program::Run(options), 0);
    for (const char* shot : kShots)
        EXPECT_TRUE(fs::exists(fs::path(options.shots) / (std::string(shot) + ".png"))) << shot;
}
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ListWalk, testing::Range(cLocale::kEnglish, cLocale::kDutch + 1));

TEST(ListWalkWindow, ShowsTheHeadlessFramesShotByShot)
{
    std::string why;
    std::unique_ptr<platform::WindowSystem> sdl = platform::CreateSdlWindowSystem(&why);
    if (sdl == nullptr) GTEST_SKIP() << "no display: " << why;
    const window_program::Options headless = WalkOptions(cLocale::kEnglish, true, "list_walk_headless");
    ASSERT_EQ(window_program::Run(headless), 0);
    const window_program::Options window = WalkOptions(cLocale::kEnglish, false, "list_walk_window");
    ASSERT_EQ(window_program::Run(window, sdl.get()), 0);
    for (const char* shot : kShots)
    {
        test_png::Picture a, b;
        ASSERT_TRUE(test_png::Read((fs::path(headless.shots) / (std::string(shot) + ".png")).string(), a)) << shot;
        ASSERT_TRUE(test_png::Read((fs::path(window.shots) / (std::string(shot) + ".png")).string(), b)) << shot;
        EXPECT_EQ(a.argb, b.argb) << shot;
    }
}
} // namespace
