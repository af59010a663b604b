// The game program headless at 1280 x 1024 on the sample content, for the benchmarks of its frames.
#pragma once

#include "app/shell/shell_app.h"
#include "platform/audio/null_audio_device.h"
#include "platform/sdl/headless_window_system.h"

#include <filesystem>
#include <string>

inline ShellOptions BenchShellOptions()
{
    ShellOptions options;
    options.headless = true;
    options.root = TOLVANE_SAMPLE_ROOT;
    options.fixedStepMs = 20;
    options.width = 1280;
    options.height = 1024;
    options.sizeGiven = true;
    return options;
}

// Starts the program on the machine's headless twins, its settings and runtime files in a temporary folder of
// that name; whether it started.
inline bool StartBenchShell(CQV2007App& app, platform::HeadlessWindowSystem& windows,
                            platform::NullAudioDevice& audio, const std::string& folderName)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    app.SetMachine(&windows, &audio);
    app.SetProfilePath((folder / "settings.ini").string());
    app.SetRuntimeFolder(folder.string());
    return app.InitInstance();
}
