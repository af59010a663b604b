// The player search list's fill over the large sample world (a full players table), as the search page asks
// it: field 1/10 counts the players who pass the criteria, fills the list with them (the filter runs twice
// per player) and sorts it by value. Every player is made known and seen, so that each runs the whole filter;
// the criteria are the script's: left-sided defenders of 16 to 20 playing in the second played country.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/headless/headless_runner.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/player_fields.h"
#include "ui/screens/search_criteria.h"

namespace
{
cGameCore* LargeGame(benchmark::State& state)
{
    static std::unique_ptr<cHeadlessGame> game;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        game = std::make_unique<cHeadlessGame>();
        if (game->NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 || game->JoinAsManager(1) != 0)
            game.reset();
        else
            for (int32_t i = 1; i <= game->GetCore()->players.GetHighestIndex(); ++i)
                if (cPlayer* player = game->GetCore()->players.Get(i))
                    player->Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    }
    if (!game) state.SkipWithError("the large sample world could not be made");
    return game ? game->GetCore() : nullptr;
}

void SearchListFill(benchmark::State& state, bool narrowed)
{
    cGameCore* core = LargeGame(state);
    if (!core) return;
    cUI_CallbackRegistry registry;
    RegisterFields_Player(registry);
    const FieldCallback fill = registry.GetCallback(1, 10);
    ResetSearchCriteria();
    if (narrowed)
    {
        g_PlayerSearchCriteria.positionCategory = 10;
        g_PlayerSearchCriteria.positionSide = 15;
        g_PlayerSearchCriteria.ageBand = 3;
        g_PlayerSearchCriteria.leagueCountry = RecordRef(34, kKindCountry);
    }
    cUI_ListBinding holder;
    for (auto _ : state)
    {
        cUI_FieldRequest request;
        request.holder = &holder;
        fill(request);
        benchmark::DoNotOptimize(holder.GetCount());
    }
    state.counters["players"] = core->players.GetCount();
    state.counters["listed"] = holder.GetCount();
    ResetSearchCriteria();
}

void BM_PlayerSearchFillAny(benchmark::State& state)
{
    SearchListFill(state, false);
}
BENCHMARK(BM_PlayerSearchFillAny)->Unit(benchmark::kMillisecond);

void BM_PlayerSearchFillNarrowed(benchmark::State& state)
{
    SearchListFill(state, true);
}
BENCHMARK(BM_PlayerSearchFillNarrowed)->Unit(benchmark::kMillisecond);
} // namespace
