// A scripted headless run of the window program's front end (--ui), shared by the walk tests: a fixed step so
// the frames are the same wherever the run goes, and the shots in a folder of the run's own.
#pragma once

#include "app/window/window_program.h"

#include <cstdint>
#include <filesystem>
#include <string>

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
} // namespace window_test
