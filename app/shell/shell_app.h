#pragma once
// The game program: its start-up in a fixed order (renderer, command line, single running copy, core system,
// settings, the main frame with its log window, archives, UI root, fonts, sound, the view's first set-up and
// the flow), the main loop, and the tear-down in the reverse order.

#include "app/shell/command_line.h"
#include "app/shell/main_frame.h"
#include "engine/core/r2_file.h"
#include "platform/profile.h"
#include "platform/single_instance.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class cUI_System;

class c3D_View;
namespace input_script
{
class cScriptPlayer;
}

namespace platform
{
class AudioDevice;
class WindowSystem;
struct WindowEvent;
} // namespace platform

class CQV2007App
{
public:
    // Exit codes besides 0.
    enum : int
    {
        kExitStartFailed = 1, // headless: the UI or the flow did not start
        kExitScriptFailed = 2, // the input script cannot be read, or one of its checks failed
        kExitNoDisplay = 3,
    };

    explicit CQV2007App(const ShellOptions& options);
    ~CQV2007App();
    CQV2007App(const CQV2007App&) = delete;
    CQV2007App& operator=(const CQV2007App&) = delete;

    // Tests hand their own window system and sound device; null: the program makes them (SDL, or the
    // headless twins with --headless).
    void SetMachine(platform::WindowSystem* windows, platform::AudioDevice* audio);
    // Where the settings file and the single-instance lock live (the XDG folders by default).
    void SetProfilePath(std::string path) { m_profilePath = std::move(path); }
    void SetRuntimeFolder(std::string folder) { m_runtimeFolder = std::move(folder); }

    // The start-up; false ends the program before the main loop (GetExitCode says with what).
    bool InitInstance();
    int ExitInstance();
    // The main loop until the frame closes (or the headless frames run out); then the tear-down. The exit code.
    int Run();
    // One pass of the loop: events, the idle work and a paint. False once the program ends.
    bool RunOnePass();

    // 1 when this is the only running copy; 0 when another runs (it has been asked to come to the front).
    int32_t CheckSingleInstance();
    // 0 without a UI root, else 1 after starting its clock and projections.
    int32_t KickStart3DView();

    int GetExitCode() const { return m_exitCode; }
    // The view's current frame as a PNG at a native path; false when it cannot be read or written.
    bool SaveScreenshot(const std::string& path, std::string& failure) const;
    // The titles of the start-up steps that answered "Problem.".
    const std::vector<std::string>& GetFailedSteps() const { return m_failedSteps; }
    // A step the program cannot run without failed: the log opens with it (headless: the program ends, 1).
    void NoteFailedStep(const char* title);
    CMainFrame* GetFrame() const { return m_frame.get(); }
    c3D_View* GetView() const { return m_view.get(); }
    platform::WindowSystem* GetWindows() const { return m_windows; }
    const ShellOptions& GetOptions() const { return m_options; }
    platform::Profile& GetProfile() { return m_profile; }

    int32_t m_rendererUp = 0;
    int32_t m_viewKicked = 0;
    cUI_System* m_pUISystem = nullptr;
    uint32_t m_tickNow = 0, m_tickLast = 0;
    float m_frameRate = 50.0f;
    int32_t m_frameCount = 0;
    uint8_t m_paused = 0;
    uint8_t m_resumeFrames = 0;
    int32_t m_flowStarted = 0;
    int32_t m_language = 1;
    cR2File m_sharedTree;
    // [0] HubSystem, [1] GamePause, [3] NoJobHub; [5], [6], [8] their previous values.
    int32_t m_exceptionFlags[10] = {};

private:
    bool StartUI();
    void StartSound();
    void ReportStartFailures();
    void Paint();
    bool StartScript(std::unique_ptr<input_script::cScriptPlayer>& player);
    int32_t ViewWidth() const;
    int32_t ViewHeight() const;
    uint32_t Now() const;
    // The start-up's time so far, as the stage just ended; the split goes to the log once the first page is
    // drawn, so a slow start says where its time went.
    void MarkStartStage(const char* stage);
    void ReportStartTimes();

    ShellOptions m_options;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_stageEnded = m_started;
    std::string m_startSplit;
    bool m_startReported = false;
    platform::WindowSystem* m_windows = nullptr;
    platform::AudioDevice* m_audio = nullptr;
    std::unique_ptr<platform::WindowSystem> m_ownWindows;
    std::unique_ptr<platform::AudioDevice> m_ownAudio;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<cUI_System> m_ui;
    platform::Profile m_profile;
    platform::SingleInstance m_instance;
    // The engine's log lines, for the log window; registered for the program's life.
    std::unique_ptr<cShellLog> m_log;
    std::string m_profilePath;
    std::string m_runtimeFolder;
    bool m_runtimeFolderSet = false;
    std::vector<std::string> m_failedSteps;
    int m_exitCode = 0;
    bool m_exited = false;
    int32_t m_framesDrawn = 0;
    std::unique_ptr<c3D_View> m_view;
};

// The program's one application object, while it exists.
extern CQV2007App* g_App;
// The folder the program was started in (the asset root): game paths are taken from it.
extern std::filesystem::path g_StartDirectory;

// Loads the flow project and binds the question hooks and the exception flags, logging each step.
void RegisterFlowSystem();
// 1 when "HubSystem", "GamePause" and "NoJobHub" were all bound (stopping at the first that fails).
int32_t RegisterExceptionFlags();

// The game program: parses the arguments and runs; the exit code.
int RunShell(const std::vector<std::string>& args);
