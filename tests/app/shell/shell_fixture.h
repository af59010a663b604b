#pragma once
// The game program started headless on the sample content, with its settings file and lock in a folder of
// the test's own.

#include "app/common/game_step_worker.h"
#include "app/shell/shell_app.h"
#include "platform/audio/null_audio_device.h"
#include "platform/sdl/headless_window_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shell_test
{

inline std::filesystem::path TestFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = TestFolder(std::string(info->test_suite_name()) + "_" + info->name());
        options.headless = true;
        options.root = TOLVANE_SAMPLE_ROOT;
        options.fixedStepMs = 20;
    }
    // The program's end asks every game-step worker of the process to quit, for good: the next test's games
    // step again.
    void TearDown() override
    {
        app.reset();
        g_QuitRequested = 0;
    }

    // Makes the program with the options as they stand; the start-up is the caller's.
    CQV2007App& Make()
    {
        app = std::make_unique<CQV2007App>(options);
        app->SetMachine(&windows, &audio);
        app->SetProfilePath((folder / "settings.ini").string());
        app->SetRuntimeFolder(folder.string());
        return *app;
    }
    CQV2007App& Start()
    {
        Make();
        EXPECT_TRUE(app->InitInstance());
        return *app;
    }
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> out;
        for (const cReportView::Row& row : app->GetFrame()->GetLogView().GetRows())
            out.push_back(row.text);
        return out;
    }
    platform::HeadlessWindow* Window() const { return windows.Get(app->GetFrame()->GetWindow()); }

    std::filesystem::path folder;
    ShellOptions options;
    platform::HeadlessWindowSystem windows;
    platform::NullAudioDevice audio;
    std::unique_ptr<CQV2007App> app;
};

} // namespace shell_test
