// One frame's data pass of the home hub with a full inbox: the sample hub page (compiled into the sample root)
// shown by a flow menu node over a game whose human manager (at the first league club of Harland) has 100
// messages waiting; each iteration runs the page function and refreshes every bound element, as a frame of the
// game program does. The budget is 1 ms.
#include "app/common/headless_game.h"
#include "game/clubs/club.h"
#include "game/inbox/informer.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_callbacks.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

void BM_HubFrameWithFullInbox(benchmark::State& state)
{
    cHeadlessGame game;
    int32_t clubIndex = 0;
    if (game.NewGame(TOLVANE_SAMPLE_ROOT, 7, {29}) == 0)
        for (const cClub& club : game.GetCore()->clubs)
            if (clubIndex == 0 && club.GetLeagueRef().index != 0) clubIndex = club.GetIndex();
    if (clubIndex == 0 || game.JoinAsManager(clubIndex) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return;
    }
    cInformer& inbox = game.GetCore()->informer;
    inbox.SetFilters(false);
    const RecordRef player = game.GetCore()->players.begin()->GetRef();
    const RecordRef club = game.GetCore()->clubs.begin()->GetRef();
    // Message 420 (about a player and a club) stands for the mail of a long absence.
    for (int32_t tries = 0; tries < 1000 && inbox.CountMessages() < 100; ++tries)
        inbox.PostMessage(420, RecordRef(1, kKindClubBoard), player, club);
    if (inbox.CountMessages() < 100)
    {
        state.SkipWithError("the inbox does not hold 100 messages");
        return;
    }

    std::ifstream in(TOLVANE_SAMPLE_ROOT "/ASSETS/English/MENUS/GAMEHUB.MNB", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cUI_System ui;
    ui.Init(640, 512, nullptr, nullptr, nullptr, 0);
    RegisterAllFieldCallbacks(ui.registry);
    RegisterMenuCallbacks();
    auto scene = std::make_unique<cUI_Scene>();
    if (file.empty() || scene->LoadFromMemory(file.data(), file.size(), "GAMEHUB") != 1)
    {
        state.SkipWithError("the sample hub page cannot be loaded");
        return;
    }
    cUI_Scene* page = scene.get();
    auto node = std::make_unique<cFR_Menu>();
    node->SetActive(true);
    node->AdoptPage(std::move(scene));
    ui.flow.runner.active.push_back(std::move(node));
    ui.SetCurrentScene(page);
    page->state = cUI_Scene::kRunning;
    // The first pass enters the page and fills its lists: the page's opening, not a frame.
    page->refreshAll = 1;
    page->Update();
    for (auto _ : state)
    {
        page->refreshAll = 1;
        ui.registry.ResetBudget();
        page->Update();
    }
    state.counters["messages"] = static_cast<double>(inbox.CountMessages());
    state.counters["refreshes"] = static_cast<double>(ui.refreshCount) / static_cast<double>(state.iterations() + 1);
    ui.SetCurrentScene(nullptr);
    ui.flow.runner.active.clear();
}
BENCHMARK(BM_HubFrameWithFullInbox)->Unit(benchmark::kMicrosecond);

} // namespace
