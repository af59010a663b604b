#include "app/shell/shell_app.h"

#include "app/shell/dev_sys_info.h"
#include "app/shell/flow_questions.h"
#include "app/view/input_script.h"
#include "app/view/program_options.h"
#include "app/view/ui_start.h"
#include "app/view/view_3d.h"
#include "engine/scene/q_program_start.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "engine/image/q_image.h"
#include "engine/image/q_image_format.h"
#include "engine/image/q_image_loaders.h"
#include "engine/render/q_render.h"
#include "quarry/io/q_memory_io_stream.h"
#include "engine/render/qr_draw_shader.h"
#include "game/world/debug_switches.h"
#include "game/world/game_core.h"
#include "platform/audio/null_audio_device.h"
#include "platform/file_replace.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"
#include "platform/render/software_device.h"
#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_callbacks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Quarry_lib;

CQV2007App* g_App = nullptr;
std::filesystem::path g_StartDirectory = ".";

namespace
{

// The program's clock in milliseconds: real time, or with a fixed step a count that each frame moves on by
// the step, so a run is the same every time.
int32_t s_fixedStepMs = 0;
uint32_t s_fixedNow = 0;

uint32_t TickCount()
{
    if (s_fixedStepMs > 0) return s_fixedNow;
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

CQV2007App::CQV2007App(const ShellOptions& options) : m_options(options)
{
    g_App = this;
    g_StartDirectory = ".";
    g_QuitRequested = 0;
    s_fixedStepMs = options.fixedStepMs;
    s_fixedNow = 0;
}

CQV2007App::~CQV2007App()
{
    ExitInstance();
    if (g_App == this) g_App = nullptr;
}

void CQV2007App::SetMachine(platform::WindowSystem* windows, platform::AudioDevice* audio)
{
    m_windows = windows;
    m_audio = audio;
}

uint32_t CQV2007App::Now() const
{
    return TickCount();
}

void CQV2007App::NoteFailedStep(const char* title)
{
    m_failedSteps.emplace_back(title);
}

int32_t CQV2007App::CheckSingleInstance()
{
    const std::string folder = m_runtimeFolder.empty() ? platform::DefaultRuntimeFolder() : m_runtimeFolder;
    std::string why = "there is no runtime folder of this user's own to hold the lock";
    const auto result = folder.empty() ? platform::SingleInstance::Result::kUnusable : m_instance.Acquire(folder, &why);
    if (result == platform::SingleInstance::Result::kHeld) return 1;
    if (result == platform::SingleInstance::Result::kUnusable)
    {
        // A lock that cannot be taken says nothing about other copies: this one runs, unguarded.
        std::fprintf(stderr, "tolvane: warning: %s; running without the check for another copy\n", why.c_str());
        return 1;
    }
    if (platform::SingleInstance::AskToRaise(folder, 200))
        std::fprintf(stderr, "tolvane: another copy is already running; it has been brought to the front\n");
    else
        std::fprintf(stderr, "tolvane: another copy is already running (it did not answer the request to come to "
                             "the front)\n");
    return 0;
}

bool CQV2007App::InitInstance()
{
    // The renderer's and the loaders' lines are the log window's; the terminal keeps warnings and errors.
    cReportView::SetEcho(m_options.verbose);
    m_log = std::make_unique<cShellLog>(m_options.verbose);
    Quarry_lib::qLog_Get().AddListener(m_log.get());
    RunProgramStartUp();
    if (m_windows == nullptr)
    {
        m_ownWindows = MakeWindowSystem(m_options.headless, "tolvane");
        if (m_ownWindows == nullptr)
        {
            m_exitCode = kExitNoDisplay;
            return false;
        }
        m_windows = m_ownWindows.get();
    }

    // Frames are presented at the display's rate; on the fixed clock (scripts, tests) the frames are not real
    // time, and none waits.
    m_windows->SetPresentPacing(s_fixedStepMs == 0);
    // 1. The renderer.
    qRender::SetPlatform({m_windows, nullptr});
    qRender::Init();
    m_rendererUp = 1;
    MarkStartStage("renderer");
    // 2. The command line (parsed by the caller into the options).
    m_language = m_options.language;
    // 3. One running copy.
    if (CheckSingleInstance() == 0) return false;
    // 4. The developer switches.
    g_DebugSwitches = {};
    g_DebugSwitches.bits &= ~((1u << 5) | (1u << 6));
    // 5, 6. The core system and its language.
    if (GetSystem().Init() == 0)
    {
        m_exitCode = kExitStartFailed;
        return false;
    }
    GetSystem().platform.SetPlatform(cPlatform::kPC);
    GetSystem().locale.SetLanguage(m_language);
    MarkStartStage("game core");
    // The asset root: the folder the program started in, unless --root names another. The character maps are
    // read from it (without them every text shown upper-case is cut to nothing).
    std::error_code error;
    g_StartDirectory = m_options.root.empty() ? std::filesystem::current_path(error)
                                              : std::filesystem::absolute(m_options.root, error);
    platform::SetPathRoot(g_StartDirectory.string());
    // Saves go to the user's own folder, made by the first save, so an installed game's content stays
    // read-only; a root named on the command line (tests, scripts) keeps them beside its content.
    platform::SetSaveFolder(m_options.root.empty() ? platform::DefaultSaveFolder() : std::string());
    // 7. The character maps (dropped from the log: the log window does not exist yet).
    cReportView::AddLogLine("Initialising CharMap System");
    GetSystem().charMaps.FreeAll();
    cReportView::AddLogLine(GetSystem().charMaps.Init() == 0 ? "OK." : "Problem.");
    MarkStartStage("character maps");
    // 9. The settings, with five recent files.
    if (m_profilePath.empty()) m_profilePath = platform::DefaultProfilePath();
    if (std::string why; !m_profilePath.empty() && !m_profile.Load(m_profilePath, &why))
        std::fprintf(stderr, "tolvane: %s; the default settings are used\n", why.c_str());
    // Without a language word on the command line, the player's settings may name the language: the only way
    // to Spanish and Dutch, which no command-line word selects. The archives and fonts below follow it.
    if (const int32_t stored = LanguageOfSettings(m_profile); !m_options.languageGiven && stored != 0)
    {
        m_language = stored;
        GetSystem().locale.SetLanguage(m_language);
    }
    // 10-12. The main frame with its log window, shown.
    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->Create(*m_windows, m_profile, m_options.width, m_options.height, m_options.sizeGiven))
    {
        std::fprintf(stderr, "tolvane: the main window could not be made\n");
        m_exitCode = kExitStartFailed;
        return false;
    }
    m_frame->ShowMenu(m_options.developer);
    if (!m_profile.GetIgnoredLines().empty())
    {
        std::fprintf(stderr, "tolvane: warning: %s\n", m_profile.GetIgnoredLines().c_str());
        cReportView::AddLogLine(m_profile.GetIgnoredLines().c_str());
    }
    // The game core's progress titles go to the log window as well.
    g_CoreLogSink = cReportView::AddLogLine;
    MarkStartStage("settings and window");
    // The view fills the frame; its first size makes its surface. The developer windows are drawn over the
    // page before each swap.
    m_view = std::make_unique<c3D_View>();
    m_view->SetWindow(m_frame->GetWindow());
    // On the fixed clock (scripts, tests) every step ends within the frame that starts it, so what the frames
    // show does not hang on how fast the machine steps the game.
    m_view->SetStepsWithinFrame(s_fixedStepMs > 0);
    m_view->SetOverlay([] { return g_MainFrame != nullptr && g_MainFrame->RenderDeveloperFrame(); });
    platform::WindowPlacement shown;
    if (m_windows->GetPlacement(m_frame->GetWindow(), shown)) m_view->OnSize(shown.width, shown.height);
    // 13. The asset archives; loose files under the root serve without them.
    platform::SetPathRoot(g_StartDirectory.string());
    g_NewGameSeed = m_options.seed;
    g_QuickGameCountries = m_options.countries;
    cReportView::AddLogLine("Initialising WAD System");
    cReportView::AddLogLine(cWadSystem::Get()->Open(cPlatform::kPC, GetSystem().locale.GetLanguage(),
                                                    ".\\LIBRARY\\", ".\\") != 0
                                ? "OK."
                                : "Problem.");
    // 14. The shared r2 buffers.
    m_sharedTree.Reserve(129000, 52428, 104857);
    g_SharedR2File = &m_sharedTree;
    MarkStartStage("archives");
    cReportView::AddLogLine("Initialising CORE HEAPS");
    cReportView::AddLogLine("OK.");
    // 15. The page functions.
    cReportView::AddLogLine("Registering menu callbacks");
    RegisterMenuCallbacks();
    cReportView::AddLogLine("OK.");
    // 16-18. The UI root and its fonts.
    platform::SetPathRoot(g_StartDirectory.string());
    StartUI();
    MarkStartStage("interface and fonts");
    // 19. Sound.
    StartSound();
    MarkStartStage("sound");
    // 20. The view's first set-up.
    cReportView::AddLogLine("Kick-Starting the 3D View");
    KickStart3DView();
    m_viewKicked = 1;
    // 21. The flow.
    RegisterFlowSystem();
    MarkStartStage("flow");
    ReportStartFailures();
    // The engine's lines of the start-up follow its report.
    m_log->Flush();
    return m_exitCode == 0;
}

bool CQV2007App::StartUI()
{
    cReportView::AddLogLine("Initialising UI System");
    CreateUIPools();
    m_ui = std::make_unique<cUI_System>();
    m_pUISystem = m_ui.get();
    // The root, then its fonts (no log line of their own).
    const bool up = StartUIRoot(*m_ui, GetSystem().locale, KillFrameTimer, TickCount) != 0;
    cReportView::AddLogLine(up ? "OK." : "Problem.");
    if (!up) NoteFailedStep("Initialising UI System");
    // What the field descriptions missed: the screens still start, without game data where they lack it.
    cReportView::AddLogLine(m_ui->registry.GetLoadProblem().c_str());
    RegisterShellFields(m_ui->registry);
    m_ui->resources.Preload();
    return up;
}

void CQV2007App::StartSound()
{
    g_DebugSwitches.bits |= kDebugBitSound;
    cReportView::AddLogLine("Initialising the sound system");
    if (m_audio == nullptr)
    {
        if (!m_options.headless) m_ownAudio = platform::CreateSdlAudioDevice();
        // Without a sound card (or headless) the mixer's twin keeps the program's sound state all the same.
        if (m_ownAudio == nullptr) m_ownAudio = std::make_unique<platform::NullAudioDevice>();
        m_audio = m_ownAudio.get();
    }
    const bool up = m_ui != nullptr && m_ui->sound.Init(m_audio, m_ui->GetPath(cUI_System::kSoundPath));
    cReportView::AddLogLine(up ? "OK." : "Problem.");
}

int32_t CQV2007App::KickStart3DView()
{
    if (m_pUISystem == nullptr) return 0;
    KickStartUIClock(*m_pUISystem);
    m_pUISystem->SetupProjections();
    return 1;
}

void CQV2007App::ReportStartFailures()
{
    if (m_failedSteps.empty()) return;
    // The program runs on in whatever state the failures left, with the log open to say which steps failed;
    // a headless run has nobody to read it and ends.
    m_frame->ShowLog(true);
    if (m_options.headless)
    {
        for (const std::string& step : m_failedSteps)
            std::fprintf(stderr, "tolvane: start-up failed: %s\n", step.c_str());
        m_exitCode = kExitStartFailed;
    }
}

void RegisterFlowSystem()
{
    CQV2007App* app = g_App;
    cUI_System* ui = g_UIRoot;
    cReportView::AddLogLine("Registering RealTime Flow System");
    const bool loaded = ui != nullptr && ui->flow.LoadProject("ASSETS\\FLOW.PRJ") != 0;
    cReportView::AddLogLine(loaded ? "OK." : "Problem.");
    if (!loaded && app != nullptr) app->NoteFailedStep("Registering RealTime Flow System");
    cReportView::AddLogLine("Registering RealTime Flow System Questions");
    cReportView::AddLogLine(RegisterFlowQuestions() != 0 ? "OK." : "Problem.");
    cReportView::AddLogLine("Registering Exception Flags");
    cReportView::AddLogLine(RegisterExceptionFlags() != 0 ? "OK." : "Problem.");
    // The whole view is drawn anew, cleared first.
    if (g_3DView != nullptr) g_3DView->m_clearPending = 1;
}

int32_t RegisterExceptionFlags()
{
    if (g_UIRoot == nullptr || g_App == nullptr) return 0;
    cFR_Runner& runner = g_UIRoot->flow.runner;
    int32_t* flags = g_App->m_exceptionFlags;
    return runner.BindException("HubSystem", &flags[0], &flags[5], 0, 1, 1) != 0 &&
           runner.BindException("GamePause", &flags[1], &flags[6], 0, 1, 0) != 0 &&
           runner.BindException("NoJobHub", &flags[3], &flags[8], 0, 1, 1) != 0;
}

int CQV2007App::ExitInstance()
{
    if (m_exited) return m_exitCode;
    m_exited = true;
    // 1. No game step runs past this point: a step in progress ends first.
    g_QuitRequested = 1;
    g_GameStepWorker.Join();
    {
        std::lock_guard<std::recursive_mutex> step(g_GameStepLock);
        // 2. The game: the hooks' driver's, or one made otherwise.
        DeleteShellGame();
        delete g_GameCore;
    }
    // 3. The UI. A pass that ended the program before its paint leaves its sprites queued: they go with the
    // pages they belong to.
    GetUIDrawQueue().Clear();
    if (m_ui != nullptr)
    {
        m_ui->Deinit();
        m_ui.reset();
    }
    m_pUISystem = nullptr;
    // The view goes with the frame, and its surface with the view.
    m_view.reset();
    g_CoreLogSink = DiscardCoreLog;
    if (m_frame != nullptr)
    {
        m_frame->Destroy();
        if (std::string why; !m_profilePath.empty() && !m_profile.Save(m_profilePath, &why))
            std::fprintf(stderr, "tolvane: the settings: %s\n", why.c_str());
        m_frame.reset();
    }
    // 4. The renderer.
    if (m_rendererUp != 0)
    {
        qRender::SetDrawShader(nullptr);
        qRender::Deinit();
        qRender::SetPlatform({});
        m_rendererUp = 0;
    }
    // 5. The shared tree.
    m_sharedTree.Release();
    if (g_SharedR2File == &m_sharedTree)
    {
        g_SharedR2File->Close();
        g_SharedR2File = nullptr;
    }
    // 6. The asset archives and the core system: the loose-file root the start-up gave the archives would
    // otherwise send every later file of the process to the start folder.
    cWadSystem::Get()->Reset();
    GetSystem().Shutdown();
    m_instance.Release();
    platform::SetPathRoot("");
    platform::SetSaveFolder("");
    if (m_log != nullptr)
    {
        m_log->Flush(); // the log window is gone: only --verbose still shows the last lines
        Quarry_lib::qLog_Get().RemoveListener(m_log.get());
        m_log.reset();
    }
    cReportView::SetEcho(false);
    return m_exitCode;
}

bool CQV2007App::RunOnePass()
{
    using Kind = platform::WindowEvent::Kind;
    platform::WindowEvent event;
    while (m_windows->PollEvent(event))
    {
        // The system asks the program to end (a terminate signal, or a quit posted from within): it ends at
        // once, whatever question is open. The window's close button comes as Close, which asks first.
        if (event.kind == Kind::Quit)
        {
            m_frame->Quit();
            continue;
        }
        // The application's activation: the loop rests while the window has lost the focus.
        if (event.kind == Kind::FocusLost) m_paused = 1;
        if (event.kind == Kind::FocusGained) m_paused = 0;
        // Sizing restarts the frame-rate measure.
        if (event.kind == Kind::Resized) m_tickLast = Now();
        if (m_frame->OnEvent(event)) continue;
        if (event.kind == Kind::Resized)
            m_view->OnSize(event.width, event.height);
        else
            m_view->HandleEvent(event);
    }
    if (m_instance.PollRaise()) m_windows->Raise(m_frame->GetWindow());
    m_log->Flush();
    if (m_frame->IsQuitting())
    {
        g_QuitRequested = 1;
        return false;
    }

    // The idle pass.
    if (g_SysInfo.IsVisible()) g_SysInfo.Refresh();
    if (g_InputHoldOff != 0) --g_InputHoldOff;
    m_view->RunTimers(Now());
    cUI_System* ui = m_pUISystem;
    if (m_flowStarted == 0 && ui != nullptr && ui->resources.IsReady() != 0)
    {
        ui->flow.UpdateActive();
        m_flowStarted = 1;
    }
    if (IsUIReady() != 0)
    {
        int32_t changed = 0;
        ui->clock.Tick(&changed);
        ui->sound.Update();
    }
    else
    {
        // While the UI does not draw, the loop steps the game itself; it never waits for a worker's step.
        if (m_view != nullptr) RunIdleStep();
        if (ui != nullptr && ui->resources.IsReady() != 0) ui->flow.UpdateActive();
    }
    RefreshCoreStateFlags();
    RunFileNotices(Now());
    Paint();

    // Pause and frame rate.
    if (m_paused != 0)
    {
        if (s_fixedStepMs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_resumeFrames = 1;
        if (ui != nullptr) ui->clock.SetFps(m_frameRate);
    }
    else if (m_resumeFrames != 0)
    {
        if (ui != nullptr) ui->clock.SetFps(m_frameRate);
        --m_resumeFrames;
        m_tickNow = Now();
        m_frameCount = 0;
        m_tickLast = m_tickNow;
    }
    else
    {
        ++m_frameCount;
        m_tickNow = Now();
        if (m_tickNow > m_tickLast + 100)
        {
            m_frameRate = static_cast<float>(m_frameCount) * 10.0f;
            if (ui != nullptr) ui->clock.SetFps(m_frameRate);
            m_frameCount = 0;
            m_tickLast = m_tickNow;
        }
    }
    if (s_fixedStepMs > 0) s_fixedNow += static_cast<uint32_t>(s_fixedStepMs);
    return true;
}

bool CQV2007App::SaveScreenshot(const std::string& path, std::string& failure) const
{
    failure = "cannot take the window's picture for " + path;
    // What the window shows (the frame presented last), as the user sees it.
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (m_frame == nullptr || !m_windows->ReadPresentedFrame(m_frame->GetWindow(), pixels, width, height) ||
        width <= 0 || height <= 0)
        return false;
    qImage image(width, height, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level;
    if (!image.GetLevel(0, level)) return false;
    for (int32_t y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(level.pixels + static_cast<ptrdiff_t>(y) * level.pitch);
        for (int32_t x = 0; x < width; ++x)
            row[x] = pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u;
    }
    // Room for the picture uncompressed and the file's own bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4 + 65536);
    qMemoryIOStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), qMemoryIOStream::kWriting);
    if (!qImage_PNGSave(image, &stream)) return false;
    return platform::WriteWholeFile(path, {reinterpret_cast<const char*>(bytes.data()), stream.Tell()}, failure);
}

bool CQV2007App::StartScript(std::unique_ptr<input_script::cScriptPlayer>& player)
{
    std::vector<input_script::sScriptLine> lines;
    std::string error;
    // The loader's error names the script already.
    if (!input_script::LoadScript(m_options.script, lines, error))
    {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return false;
    }
    input_script::sScriptHost host;
    host.windows = m_windows;
    host.window = m_frame->GetWindow();
    host.width = ViewWidth();
    host.height = ViewHeight();
    if (!m_options.shots.empty())
        host.shot = [this](const std::string& name, std::string& why)
        {
            const std::string path = (std::filesystem::path(m_options.shots) / (name + ".png")).string();
            return SaveScreenshot(path, why);
        };
    host.currentPage = []
    {
        const cFR_Menu* top = g_UIRoot != nullptr ? g_UIRoot->flow.runner.FindTopActivePage() : nullptr;
        return top != nullptr ? top->fileName : std::string();
    };
    // The script alone steers the run: the desktop's pointer and keys are left out.
    m_windows->IgnoreSystemInput(true);
    player = std::make_unique<input_script::cScriptPlayer>(std::move(lines), std::move(host));
    return true;
}

int CQV2007App::Run()
{
    if (!InitInstance())
    {
        const int code = m_exitCode;
        ExitInstance();
        return code;
    }
    int32_t frames = m_options.frames;
    // Nothing closes a headless window: without a script it draws one frame.
    if (frames < 0 && m_options.headless && m_options.script.empty()) frames = 1;
    // The shots' folder is made as a user would expect of an output folder.
    if (std::error_code made; !m_options.shots.empty() &&
                              !std::filesystem::create_directories(m_options.shots, made) && made)
    {
        std::fprintf(stderr, "tolvane: %s\n",
                     platform::FileFailureText("cannot make the folder", m_options.shots, made.value()).c_str());
        m_exitCode = kExitStartFailed;
        return ExitInstance();
    }
    std::unique_ptr<input_script::cScriptPlayer> player;
    if (!m_options.script.empty() && !StartScript(player))
    {
        m_exitCode = kExitScriptFailed;
        return ExitInstance();
    }
    m_tickLast = Now();
    // A headless script run on the fixed clock paints only the frames its shots take (and its last): nobody
    // sees the others, and the game and the pages run through every frame all the same.
    // TOLVANE_PAINT_EVERY_FRAME=1 paints them all, to compare.
    const char* paintAll = std::getenv("TOLVANE_PAINT_EVERY_FRAME");
    auto* device = player != nullptr && m_options.headless && s_fixedStepMs > 0 &&
                           (paintAll == nullptr || paintAll[0] != '1')
                       ? dynamic_cast<platform::render::SoftwareDevice*>(qRender::GetDevice())
                       : nullptr;
    for (int32_t pass = 0; frames < 0 || pass < frames; ++pass)
    {
        if (player != nullptr && !player->BeginFrame(pass)) break;
        if (device != nullptr) device->SetFramesUnseen(!player->PixelsWanted());
        if (!RunOnePass()) break;
        if (player != nullptr && !player->EndFrame(pass)) break;
        // A headless script run ends with its script; in a window the user closes it.
        if (player != nullptr && m_options.headless && player->Finished()) break;
    }
    if (device != nullptr)
    {
        device->SetFramesUnseen(false);
        // A run stopped by its script shows where it stopped.
        if (!player->Error().empty()) RunOnePass();
    }
    if (player != nullptr && !player->Error().empty())
    {
        std::fprintf(stderr, "tolvane: %s: %s\n", m_options.script.c_str(), player->Error().c_str());
        m_exitCode = kExitScriptFailed;
    }
    // The last frame of a headless run, for a user to look at.
    if (m_options.headless && !m_options.shots.empty())
    {
        const std::string path = (std::filesystem::path(m_options.shots) / "final.png").string();
        if (std::string why; !SaveScreenshot(path, why))
        {
            std::fprintf(stderr, "tolvane: %s\n", why.c_str());
            // A failed script's own code says more than the missing picture.
            if (m_exitCode == 0) m_exitCode = kExitStartFailed;
        }
    }
    return ExitInstance();
}

int RunShell(const std::vector<std::string>& args)
{
    ShellOptions options;
    std::string error;
    if (!ParseShellOptions(args, options, error))
    {
        std::fprintf(stderr,
                     "tolvane: %s\nusage: tolvane [--headless] [--size WxH] [--language NAME] [--script FILE] "
                     "[--fixed-step MS] [--shots DIR] [--frames N] [--root DIR] [--seed N] [--countries IDS] "
                     "[--developer]\n",
                     error.c_str());
        return 2;
    }
    if (options.help)
    {
        std::fputs(ShellHelpText(), stdout);
        return 0;
    }
    CQV2007App app(options);
    return app.Run();
}

void CQV2007App::Paint()
{
    m_frame->BeginDeveloperFrame(ViewWidth(), ViewHeight(),
                                 s_fixedStepMs > 0 ? static_cast<float>(s_fixedStepMs) / 1000.0f : 1.0f / 50.0f);
    const int32_t painted = m_view->GetPaintCount();
    m_view->OnPaint();
    if (m_view->GetPaintCount() != painted)
    {
        if (m_flowStarted != 0 && !m_startReported) ReportStartTimes();
        return;
    }
    if (m_view->m_pSurface == nullptr) return;
    // The view drew nothing (no page yet, or the UI did not start): the developer windows still show, the log
    // with them.
    qRender::SurfaceSelect(m_view->m_pSurface);
    qRender::BufferClear(0xFF000000u);
    m_frame->RenderDeveloperFrame();
    qRender::BufferSwap();
}

void CQV2007App::MarkStartStage(const char* stage)
{
    const auto now = std::chrono::steady_clock::now();
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %lld", m_startSplit.empty() ? "" : ", ", stage,
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(now - m_stageEnded).count()));
    m_startSplit += part;
    m_stageEnded = now;
}

void CQV2007App::ReportStartTimes()
{
    MarkStartStage("first frame");
    m_startReported = true;
    const auto total =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_stageEnded - m_started).count();
    const std::string line = "Start-up: the first page in " + std::to_string(total) + " ms (" + m_startSplit + ")";
    cReportView::AddLogLine(line.c_str());
}

int32_t CQV2007App::ViewWidth() const
{
    return m_view != nullptr && m_view->m_pSurface != nullptr ? m_view->m_pSurface->desc.width : 0;
}

int32_t CQV2007App::ViewHeight() const
{
    return m_view != nullptr && m_view->m_pSurface != nullptr ? m_view->m_pSurface->desc.height : 0;
}
