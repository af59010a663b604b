// The popup menus: opening the context popup of every player of a club's squad (the club page's players, each
// built and laid out), and of the club itself, on the sample world with a human manager at club 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "ui/widgets/uip_popup_builders.h"
#include "ui/widgets/uip_tree.h"

namespace
{
bool StartGame(benchmark::State& state, cHeadlessGame& game)
{
    if (game.NewGame(TOLVANE_SAMPLE_ROOT, 1) != 0 || game.JoinAsManager(1) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return false;
    }
    InstallPopupBuilders();
    return true;
}

// The popup of one record, as an element showing it opens and closes it.
int32_t OpenAndClose(const RecordRef& record)
{
    std::unique_ptr<cUIP_Tree> popup(OpenContextPopup(record, nullptr));
    g_OpenContextPopup = nullptr;
    return popup ? popup->GetEntryCount() : 0;
}

void BM_OpenSquadPlayerPopups(benchmark::State& state)
{
    cHeadlessGame game;
    if (!StartGame(state, game)) return;
    const cClub* club = game.GetCore()->users.GetCurrentClub();
    const RecordRefList& squad = club->Personnel().GetSquad();
    const int32_t players = std::min(squad.GetLength(), 30);
    for (auto _ : state)
    {
        int32_t entries = 0;
        for (int32_t i = 0; i < players; ++i)
            entries += OpenAndClose(squad.Get(i));
        benchmark::DoNotOptimize(entries);
    }
    state.counters["players"] = players;
    state.SetItemsProcessed(state.iterations() * players);
}
BENCHMARK(BM_OpenSquadPlayerPopups)->Unit(benchmark::kMicrosecond);

void BM_OpenClubPopup(benchmark::State& state)
{
    cHeadlessGame game;
    if (!StartGame(state, game)) return;
    const RecordRef club(2, kKindClub);
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenAndClose(club));
}
BENCHMARK(BM_OpenClubPopup)->Unit(benchmark::kMicrosecond);
} // namespace
