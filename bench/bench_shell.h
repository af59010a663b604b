// The game program headless at 1280 x 1024 on the sample content, for the benchmarks of its frames.
#pragma once

#include "app/common/headless_game.h"
#include "app/shell/flow_questions.h"
#include "app/shell/shell_app.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"
#include "platform/audio/null_audio_device.h"
#include "platform/sdl/headless_window_system.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_system.h"

#include <filesystem>
#include <memory>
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

// A quick game's first fixture with a stage set up in the engine (as hook 44 sets the user's up) and the flow's
// match page opened over it, the page's opening passes run (its textures, the fade); an error text, empty when
// the page is up before its kick-off. The quick game is made by the program's own question (hook 39).
inline std::string OpenLiveMatchPage(CQV2007App& app)
{
    if (g_UIRoot == nullptr) return "no UI root";
    cFR_System& flow = g_UIRoot->flow;
    if (AskFlowQuestion(flow.hooks, 39, nullptr) != 0 || GetShellGame() == nullptr || g_GameCore == nullptr)
        return "the quick game could not be made";
    const auto firstToPlay = []() -> cFixture*
    {
        for (const auto& day : g_GameCore->compSystem.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
                if (!fixture->IsPlayed() && fixture->GetStage() != nullptr) return fixture.get();
        return nullptr;
    };
    cFixture* fixture = nullptr;
    for (int32_t day = 0; day < 120 && (fixture = firstToPlay()) == nullptr; ++day)
        if (GetShellGame()->AdvanceDays(1) != 1) break;
    if (fixture == nullptr || !g_GameCore->matchEngine.StartMatch(fixture)) return "no fixture could be set up";
    const cFR_Node* match = nullptr;
    for (const std::unique_ptr<cFR_Node>& node : flow.loaded)
        if (node->IsMenu() && static_cast<const cFR_Menu*>(node.get())->title == "Match") match = node.get();
    if (match == nullptr) return "the flow has no match page";
    FlagAllFlowNodes(flow.runner.active);
    cFR_Node* page = ActivateFlowNode(flow.runner, *match, nullptr);
    if (page == nullptr) return "the match page did not open";
    // The page's record is the fixture, as the flow's question hands it on.
    page->dataHandle = fixture->GetRef();
    for (int pass = 0; pass < 100; ++pass)
        app.RunOnePass();
    return {};
}
