// A frame of the live match page in the game program, headless at 1280 x 1024 on the software device, with the
// engine at normal speed (match speed 1): the page's update (which advances the engine one step), the data
// pass and the drawing, the swap. The budget is 8 ms; run with TOLVANE_RENDER_THREADS=1 for the one-core
// figure. A quick game's first fixture with a stage is set up in the engine and the flow's match page opened
// over it, kicked off; the frames after the page's opening are measured (least and median as counters).
#include "app/common/headless_game.h"
#include "app/shell/flow_questions.h"
#include "bench/bench_shell.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{

cFixture* FirstFixtureToPlay(cGameCore& core)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if (!fixture->IsPlayed() && fixture->GetStage() != nullptr) return fixture.get();
    return nullptr;
}

const cFR_Node* LoadedMenu(const cFR_System& flow, const char* title)
{
    for (const std::unique_ptr<cFR_Node>& node : flow.loaded)
        if (node->IsMenu() && static_cast<const cFR_Menu*>(node.get())->title == title) return node.get();
    return nullptr;
}

// The quick game's match in the engine and the flow's match page over it; an error text, empty when set up.
std::string OpenLiveMatch(CQV2007App& app)
{
    if (g_UIRoot == nullptr) return "no UI root";
    cFR_System& flow = g_UIRoot->flow;
    if (AskFlowQuestion(flow.hooks, 39, nullptr) != 0 || GetShellGame() == nullptr || g_GameCore == nullptr)
        return "the quick game could not be made";
    cFixture* fixture = nullptr;
    for (int32_t day = 0; day < 120 && (fixture = FirstFixtureToPlay(*g_GameCore)) == nullptr; ++day)
        if (GetShellGame()->AdvanceDays(1) != 1) break;
    if (fixture == nullptr || !g_GameCore->matchEngine.StartMatch(fixture)) return "no fixture could be set up";
    const cFR_Node* match = LoadedMenu(flow, "Match");
    if (match == nullptr) return "the flow has no match page";
    FlagAllFlowNodes(flow.runner.active);
    if (ActivateFlowNode(flow.runner, *match, nullptr) == nullptr) return "the match page did not open";
    // The page's opening (its textures, the fade); then play.
    for (int pass = 0; pass < 100; ++pass)
        app.RunOnePass();
    g_MatchPlayPressed = 1;
    for (int pass = 0; pass < 20; ++pass)
        app.RunOnePass();
    if (g_GameCore->matchEngine.GetRunState() != cMatchEngine::kRunPlaying) return "the match did not kick off";
    return {};
}

void BM_LiveMatchPageFrame(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::NullAudioDevice audio;
    CQV2007App app(BenchShellOptions());
    if (!StartBenchShell(app, windows, audio, "tolvane-live-match-bench"))
    {
        state.SkipWithError("the game program did not start on the sample content");
        return;
    }
    g_QuickGameCountries = {29};
    g_NewGameSeed = 7;
    g_OptionMatchSpeed = 1;
    g_OptionPlayerPopups = g_OptionEventPopups = 0;
    if (const std::string error = OpenLiveMatch(app); !error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const float clockBefore = g_GameCore->matchEngine.GetClock();
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        app.RunOnePass();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    if (g_GameCore->matchEngine.GetClock() <= clockBefore) state.SkipWithError("the engine did not advance");
    std::sort(times.begin(), times.end());
    if (!times.empty())
    {
        state.counters["least_ms"] = times.front();
        state.counters["median_ms"] = times[times.size() / 2];
    }
}
BENCHMARK(BM_LiveMatchPageFrame)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace
