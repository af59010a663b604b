// The popup menus: opening the context popup of every player of a club's squad (the club page's players, each
// built and laid out, 30 of them), and of a club, on the large sample world.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "ui/widgets/uip_popup_builders.h"
#include "ui/widgets/uip_tree.h"

namespace
{
// A new game on the large sample world with the human manager at the club whose squad is largest (the club
// page's popups are those of its players).
bool StartGame(benchmark::State& state, cHeadlessGame& game)
{
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return false;
    }
    int32_t largest = 0, squad = 0;
    for (const cClub& club : game.GetCore()->clubs)
        if (club.Personnel().GetSquad().GetLength() > squad)
        {
            squad = club.Personnel().GetSquad().GetLength();
            largest = club.GetRef().index;
        }
    if (largest == 0 || game.JoinAsManager(largest) != 0)
    {
        state.SkipWithError("no club to manage");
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
    // Thirty popups, as a squad of thirty needs: the sample's largest squad is shorter, so it is gone round.
    constexpr int32_t players = 30;
    const int32_t size = squad.GetLength();
    for (auto _ : state)
    {
        int32_t entries = 0;
        for (int32_t i = 0; i < players; ++i)
            entries += OpenAndClose(squad.Get(i % size));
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
