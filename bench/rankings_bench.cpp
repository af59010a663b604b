// The rankings the monthly awards take, for every league, over the large sample world in mid-season: the
// fixture days of the month before are walked and their match records read again on every call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/headless/headless_runner.h"
#include "game/competitions/comp_rankings.h"
#include "game/competitions/pnp_comp_system.h"

namespace
{
// From the new game's start in June to the first days of December.
constexpr int32_t kDaysToDecember = 162;

void BM_MonthEndRankings(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 ||
        game.AdvanceDays(kDaysToDecember) != kDaysToDecember)
    {
        state.SkipWithError("the large sample world could not be played to December");
        return;
    }
    const cPnPCompSystem& comps = game.GetCore()->compDefinitions;
    std::vector<int32_t> leagues;
    for (const cPnPComp& comp : comps)
        if (comp.IsLeague() && comp.IsInPlay()) leagues.push_back(comp.GetNumber());
    int64_t entries = 0;
    for (auto _ : state)
        for (int32_t& number : leagues)
            for (int32_t type : {kStatPlayers, kStatYoungPlayers, kStatManagers})
            {
                RefValueList list(1);
                entries += comps.RankCompStats(type, &number, 1, &list, kWindowMonth);
            }
    benchmark::DoNotOptimize(entries);
    state.counters["leagues"] = static_cast<double>(leagues.size());
}
BENCHMARK(BM_MonthEndRankings)->Unit(benchmark::kMillisecond);
} // namespace
