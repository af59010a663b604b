#include "app/window/ui_program.h"

#include "app/common/headless_game.h"
#include "app/shell/flow_questions.h"
#include "app/view/input_script.h"
#include "app/view/ui_start.h"
#include "app/view/view_3d.h"
#include "app/window/sample_fields.h"
#include "engine/core/locale.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "game/world/game_core.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "platform/path_resolver.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace window_program
{
using namespace Quarry_lib;

namespace
{

// The seed of the sample game the pages' bound fields show.
constexpr int32_t kSampleSeed = 7;
constexpr int32_t kSampleClub = 1;

// The UI clock's time source: the real clock, or a clock that moves a fixed step each frame so that a
// scripted run draws the same frames wherever it runs.
uint32_t g_fixedNow = 0;
uint32_t FixedTime()
{
    return g_fixedNow;
}
uint32_t RealTime()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The processor time the calling thread has used, in milliseconds: a frame's cost that other programs on a
// loaded machine do not stretch.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The program flags the exception pages watch, bound as the shell binds them.
struct sExceptionFlags
{
    int32_t flag[6] = {};
    int32_t shown[6] = {};
};
constexpr const char* kExceptionNames[6] = {"HubSystem", "GamePause", "NoJobHub", "CoreBusy", "NoControl", "Search"};

// The page a player sees: an exception page while its flag is raised covers the flow's top page.
std::string ShownPage()
{
    if (g_FlowSystem == nullptr) return {};
    const cFR_Menu* top = g_FlowSystem->runner.FindTopActivePage();
    for (const auto& r : g_FlowSystem->runner.exceptions)
        if (r->flag != nullptr && r->page && r->enabled != 0 && *r->flag == r->trigger) top = r->page.get();
    std::string name = top != nullptr ? top->fileName : std::string();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

int RunFrontEnd(const Options& options, platform::WindowSystem& windows)
{
    std::vector<input_script::sScriptLine> script;
    std::string error;
    if (!options.script.empty() && !input_script::LoadScript(options.script, script, error))
    {
        std::fprintf(stderr, "tolvane-window: %s\n", error.c_str());
        return 1;
    }
    if (!options.shots.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(options.shots, made);
        if (made)
        {
            std::fprintf(stderr, "tolvane-window: the shots folder %s cannot be made\n", options.shots.c_str());
            return 1;
        }
    }
    const std::string root = options.root.empty() ? platform::GetPathRoot() : options.root;

    // A new game on the sample content for the bound fields. It reads its content while it is made; the game
    // runner takes file paths from the file system's root meanwhile, and the UI's paths are the asset root's.
    cHeadlessGame game;
    game.SetLanguage(options.language);
    if (const int32_t made = game.NewGame(root, kSampleSeed); made != 0)
    {
        std::fprintf(stderr, "tolvane-window: the sample game could not be made (%d)\n", made);
        return 1;
    }
    // The human manager runs the first sample club: the pages' records open their popups for him.
    if (game.JoinAsManager(kSampleClub) != 0)
    {
        std::fprintf(stderr, "tolvane-window: the sample club could not be joined\n");
        return 1;
    }
    platform::SetPathRoot(root);
    // The UI reads loose files under the asset root; the game's own setting comes back at the end.
    const std::string looseRoot = cWadSystem::Get()->GetLooseRoot();
    cWadSystem::Get()->SetLooseRoot(".\\");
    // The character maps, as the shell loads them: without them a text shown upper-case is cut to nothing.
    GetSystem().charMaps.Init();

    qRender::SetPlatform({&windows, nullptr});
    qRender::Init();
    platform::WindowDesc windowDesc;
    windowDesc.title = "Tolvane";
    windowDesc.width = options.width;
    windowDesc.height = options.height;
    platform::Window* window = windows.CreateWindow(windowDesc);
    qrSurfaceDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.stencilBits = 1;
    desc.flags = kqrSurfaceWindowed;
    desc.window = window;
    qrSurfaceInternal* surface = window != nullptr ? qRender::SurfaceCreate(desc) : nullptr;
    int code = 0;
    if (surface == nullptr)
    {
        std::fprintf(stderr, "tolvane-window: the window or its surface could not be made\n");
        code = 1;
    }
    else
    {
        qRender::SurfaceSelect(surface);
        // The UI's program-wide state starts afresh, so that a run draws the same frames whatever ran before it
        // in the process.
        g_fixedNow = 0;
        g_FocusPulse = 255.0f;
        g_FocusPulseTarget = 50.0f;
        g_InputHoldOff = 0;
        g_LastReleasedInput = 0;
        ResetInputState();
        CreateUIPools();
        auto ui = std::make_unique<cUI_System>();
        cLocale locale;
        locale.SetLanguage(options.language);
        // The program runs in its language: what names the language (the page checker's lines) reads the
        // system's; the caller's comes back at the end.
        const int32_t callerLanguage = GetSystem().locale.GetLanguage();
        GetSystem().locale.SetLanguage(options.language);
        sExceptionFlags flags;
        if (StartUIRoot(*ui, locale, nullptr, options.fixedStep > 0 ? FixedTime : RealTime) == 0)
            code = 1;
        else
        {
            if (ui->flow.LoadProject("FLOW.PRJ") == 0)
            {
                std::fprintf(stderr, "tolvane-window: the sample flow (ASSETS\\ASSETS\\FLOW.PRJ) cannot be read "
                                     "(is --root the sample root?)\n");
                code = 1;
            }
        }
        if (code == 0)
        {
            // The flow's questions ask the game program's hooks, as the game program's start-up registers them.
            if (RegisterFlowQuestions(ui->flow.hooks) == 0) code = 1;
            for (int32_t i = 0; i < 6; ++i)
                ui->flow.runner.BindException(kExceptionNames[i], &flags.flag[i], &flags.shown[i], 1, 1, 1);
            RegisterSampleFields(windows);
            windows.IgnoreSystemInput(!script.empty());
            // The view's kick-start: the clock from the start, running forward at normal speed.
            KickStartUIClock(*ui);

            c3D_View view;
            view.SetSurface(surface);
            input_script::sScriptHost host;
            host.windows = &windows;
            host.window = window;
            host.width = options.width;
            host.height = options.height;
            if (!options.shots.empty())
                host.shot = [&](const std::string& name, std::string& why) {
                    std::vector<uint32_t> pixels;
                    int32_t w = 0, h = 0;
                    const std::string path = (std::filesystem::path(options.shots) / (name + ".png")).string();
                    if (windows.ReadPresentedFrame(window, pixels, w, h) && WritePng(path, pixels, w, h)) return true;
                    why = "the shot " + path + " cannot be written";
                    return false;
                };
            host.currentPage = ShownPage;
            std::unique_ptr<input_script::cScriptPlayer> player;
            if (!script.empty()) player = std::make_unique<input_script::cScriptPlayer>(std::move(script), host);

            bool running = true;
            bool minimised = false;
            bool flowStarted = false;
            for (int32_t frame = 0; running && (options.frames < 0 || frame < options.frames); ++frame)
            {
                if (player != nullptr && !player->BeginFrame(frame)) break;
                platform::WindowEvent event;
                while (windows.PollEvent(event))
                {
                    using Kind = platform::WindowEvent::Kind;
                    if (event.kind == Kind::Close || event.kind == Kind::Quit)
                        running = false;
                    else if (event.kind == Kind::Minimised)
                        minimised = true;
                    else if (event.kind == Kind::Restored || event.kind == Kind::Maximised)
                        minimised = false;
                    else
                        view.HandleEvent(event);
                }
                if (!running) break;
                if (!flowStarted)
                {
                    ui->flow.UpdateActive();
                    flowStarted = true;
                }
                if (g_InputHoldOff != 0) --g_InputHoldOff;
                view.RunTimers(options.fixedStep > 0 ? FixedTime() : RealTime());
                if (!minimised && IsUIReady())
                {
                    const double drawStart = options.frameTimes != nullptr ? ThreadCpuMs() : 0.0;
                    ui->clock.Tick(nullptr);
                    ui->sound.Update();
                    view.Redraw();
                    if (options.frameTimes != nullptr) options.frameTimes->push_back(ThreadCpuMs() - drawStart);
                }
                else
                    ui->flow.UpdateActive();
                g_fixedNow += static_cast<uint32_t>(options.fixedStep);
                if (player != nullptr)
                {
                    if (!player->EndFrame(frame)) break;
                    if (player->Finished()) running = false;
                }
            }
            if (player != nullptr && !player->Error().empty())
            {
                std::fprintf(stderr, "tolvane-window: %s: %s\n", options.script.c_str(), player->Error().c_str());
                code = 1;
            }
            windows.IgnoreSystemInput(false);
        }
        // A quit ends the loop between a frame's queueing and its drawing: the queue's sprites belong to the
        // pages about to go, and a later run would draw them.
        GetUIDrawQueue().Clear();
        ui->Deinit();
        ui.reset();
        {
            // A game the hooks made goes with the run; the sample game is the current core again.
            std::lock_guard<std::recursive_mutex> lock(g_GameStepLock);
            DeleteShellGame();
            if (cGameCore* core = game.GetCore()) core->MakeCurrent();
        }
        GetSystem().locale.SetLanguage(callerLanguage);
    }
    qResourceManager::Deinit();
    if (surface != nullptr) qRender::SurfaceDestroy(surface);
    qRender::Deinit();
    if (window != nullptr) windows.DestroyWindow(window);
    qRender::SetPlatform({});
    cWadSystem::Get()->SetLooseRoot(looseRoot.c_str());
    GetSystem().charMaps.FreeAll();
    return code;
}

} // namespace window_program
