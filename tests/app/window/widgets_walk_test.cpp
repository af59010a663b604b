// The options page's widgets walked through the window program's front end
// (tests/ui/scripts/widgets_walk.txt): in every language headless, and in a window under Xvfb shot by shot
// against the headless frames.
#include "app/window/window_program.h"
#include "scripted_run.h"
#include "engine/core/locale.h"
#include "platform/sdl/window_system.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Kept in alphabetical order, because ShotsIn returns sorted names and the tests compare the two
// lists whole: a missing, extra or misplaced name fails.
const std::vector<std::string> kShots = {"music_off", "music_on", "options", "options_display",
                                         "options_sound"};

window_program::Options WalkOptions(int32_t language, const std::string& shots)
{
    return window_test::Scripted(window_test::UIScript("widgets_walk.txt"), language, 160, 128, shots, 40);
}

using window_test::ShotsIn;

// An unreadable picture counts as different, so a false result proves a change only once the list
// of shots has been checked. Sizes are compared as well as pixels, since two shapes can hold
// equally many.
bool Same(const std::string& a, const std::string& b)
{
    test_png::Picture x, y;
    return test_png::Read(a, x) && test_png::Read(b, y) && x.width == y.width && x.height == y.height &&
           x.argb == y.argb;
}

class WidgetsWalk : public testing::TestWithParam<int32_t>
{
};

TEST_P(WidgetsWalk, TogglesAndSwitchesTabsOnTheOptionsPage)
{
    // The language number in the folder name keeps the instances apart, as Scripted deletes the
    // folder it is given.
    const window_program::Options options =
        WalkOptions(GetParam(), "widgets_walk_" + std::to_string(GetParam()));
    ASSERT_EQ(window_program::Run(options), 0);
    // Stops the test here when a shot is absent; the expected differences below would otherwise
    // pass on a file that is not there.
    ASSERT_EQ(ShotsIn(options.shots), kShots);
    const auto shot = [&](const char* name)
    { return (fs::path(options.shots) / (std::string(name) + ".png")).string(); };
    // Each step shows something new: the other panel, the first again, the tick going and coming back.
    EXPECT_FALSE(Same(shot("options"), shot("options_display")));
    EXPECT_FALSE(Same(shot("options_display"), shot("options_sound")));
    EXPECT_FALSE(Same(shot("music_off"), shot("music_on")));
}

// Range leaves out its end, so the + 1 takes in kDutch.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, WidgetsWalk, testing::Range(cLocale::kEnglish, cLocale::kDutch + 1));

TEST(WidgetsWalkWindow, ShowsTheHeadlessFramesShotByShot)
{
    std::string why;
    std::unique_ptr<platform::WindowSystem> sdl = platform::CreateSdlWindowSystem(&why);
    if (sdl == nullptr) GTEST_SKIP() << "no display: " << why;
    const window_program::Options headless = WalkOptions(cLocale::kEnglish, "widgets_walk_headless");
    ASSERT_EQ(window_program::Run(headless), 0);
    // A second folder is needed: building options on the headless one would delete the frames to
    // compare with.
    window_program::Options window = WalkOptions(cLocale::kEnglish, "widgets_walk_window");
    // Scripted turns headless on, so the window run has to turn it off before Run.
    window.headless = false;
    ASSERT_EQ(window_program::Run(window, sdl.get()), 0);
    ASSERT_EQ(ShotsIn(window.shots), kShots);
    for (const std::string& name : kShots)
        EXPECT_TRUE(Same((fs::path(headless.shots) / (name + ".png")).string(),
                         (fs::path(window.shots) / (name + ".png")).string()))
            << name;
}

} // namespace
