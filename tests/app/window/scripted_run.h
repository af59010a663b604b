// A scripted headless run of the window program's front end (--ui), shared by the walk tests: a fixed step so
// the frames are the same wherever the run goes, and the shots in a folder of the run's own.
#pragma once

#include "app/window/window_program.h"
#include "support/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace window_test
{
inline window_program::Options Scripted(const std::string& script, int32_t language, int w, int h,
                                        const std::string& shots, int32_t step = 20)
{
    window_program::Options options;
    options.ui = true;
    options.headless = true;
    options.width = w;
    options.height = h;
    options.root = TOLVANE_SAMPLE_ROOT;
    options.language = language;
    options.script = script;
    options.fixedStep = step;
    options.shots = (std::filesystem::path(TOLVANE_TEST_DATA_DIR) / shots).string();
    std::filesystem::remove_all(options.shots);
    return options;
}

// A script of tests/ui/scripts by its file name.
inline std::string UIScript(const std::string& name)
{
    return std::string(TOLVANE_UI_SCRIPTS_DIR) + "/" + name;
}

// The shots of a folder by name, sorted.
inline std::vector<std::string> ShotsIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The largest difference of one colour channel between two pictures of one size.
inline int MaxDifference(const test_png::Picture& a, const test_png::Picture& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.argb[i] >> shift) & 0xFF) -
                                             static_cast<int>((b.argb[i] >> shift) & 0xFF)));
    return worst;
}

// Each shot of the folder against its golden picture <goldens>/<prefix><shot>.png, within 2 a colour channel;
// TOLVANE_UPDATE_GOLDENS=1 writes the goldens instead (look at them before committing).
inline void ExpectShotGoldens(const std::string& folder, const std::string& goldens, const std::string& prefix,
                              const std::vector<std::string>& shots)
{
    for (const std::string& shot : shots)
    {
        test_png::Picture picture;
        ASSERT_TRUE(test_png::Read((std::filesystem::path(folder) / (shot + ".png")).string(), picture)) << shot;
        const std::string golden = goldens + "/" + prefix + shot + ".png";
        if (std::getenv("TOLVANE_UPDATE_GOLDENS") != nullptr)
        {
            ASSERT_TRUE(test_png::Write(golden, picture));
            continue;
        }
        test_png::Picture expected;
        ASSERT_TRUE(test_png::Read(golden, expected)) << golden << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(expected.width, picture.width);
        ASSERT_EQ(expected.height, picture.height);
        EXPECT_LE(MaxDifference(picture, expected), 2) << prefix << shot;
    }
}
} // namespace window_test
