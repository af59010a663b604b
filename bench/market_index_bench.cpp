// The indexes the daily work reads on the large sample world, a new game played into its first autumn: the
// squad reviews' candidate buckets (their daily build and one search's band), the market's offers and loan
// entries by player (one question for every player, as the searches ask them), and one club's fixtures of
// its league (as a player's after-match work asks them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/clubs/market_candidates.h"
#include "game/competitions/fix_system.h"
#include "game/world/game_core.h"

namespace
{
constexpr int32_t kDays = 100;

// One large game for every benchmark of the file; null with the benchmark skipped when it cannot be had.
cGameCore* LargeGame(benchmark::State& state)
{
    static std::unique_ptr<cHeadlessGame> game;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        game = std::make_unique<cHeadlessGame>();
        if (game->NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 || game->AdvanceDays(kDays) != kDays) game.reset();
    }
    if (!game) state.SkipWithError("the large sample world could not be played");
    return game ? game->GetCore() : nullptr;
}

void BM_CandidatesBuild(benchmark::State& state)
{
    cGameCore* core = LargeGame(state);
    if (!core) return;
    cMarketCandidates candidates;
    for (auto _ : state)
    {
        candidates.Build(core->players);
        benchmark::DoNotOptimize(candidates.IsBuilt());
    }
    state.counters["players"] = core->players.GetCount();
}
BENCHMARK(BM_CandidatesBuild)->Unit(benchmark::kMicrosecond);

// A central midfielder's search at the abilities most clubs look for.
void BM_CandidatesBand(benchmark::State& state)
{
    cGameCore* core = LargeGame(state);
    if (!core) return;
    cMarketCandidates candidates;
    candidates.Build(core->players);
    std::vector<uint16_t> band;
    for (auto _ : state)
    {
        candidates.Collect(9, 0.95f, 55, 70, band);
        benchmark::DoNotOptimize(band.data());
    }
    state.counters["candidates"] = static_cast<double>(band.size());
}
BENCHMARK(BM_CandidatesBand)->Unit(benchmark::kMicrosecond);

void BM_MarketQuestionsForEveryPlayer(benchmark::State& state)
{
    cGameCore* core = LargeGame(state);
    if (!core) return;
    int32_t found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const cPlayer& p : core->players)
        {
            const RecordRef ref = p.GetRef();
            found += core->transfers.FindOfferingClub(ref, cTransferOffer::kPreContractAgreed).IsSet() ? 1 : 0;
            found += core->transfers.FindNextForPlayer(ref, nullptr) ? 1 : 0;
            found += core->loans.FindByPlayer(ref) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["offers"] = core->transfers.Count();
    state.counters["loans"] = core->loans.Count();
    state.counters["found"] = found;
}
BENCHMARK(BM_MarketQuestionsForEveryPlayer)->Unit(benchmark::kMicrosecond);

void BM_ClubRecentLeagueFixtures(benchmark::State& state)
{
    cGameCore* core = LargeGame(state);
    if (!core) return;
    const cFixSystem& fixtures = core->compSystem.GetFixSystem();
    RecordRef club;
    for (const cClub& c : core->clubs)
        if (c.GetLeagueRef().IsSet())
        {
            club = c.GetRef();
            break;
        }
    RecordRefList all;
    for (auto _ : state)
    {
        RecordRefList recent;
        fixtures.ListRecentLeagueFixtures(club, 12, recent);
        fixtures.ListClubFixtures(club, RecordRef(), all);
        benchmark::DoNotOptimize(recent.GetLength());
    }
    state.counters["fixtures"] = all.GetLength();
    state.counters["table"] = fixtures.CountFixtures();
}
BENCHMARK(BM_ClubRecentLeagueFixtures)->Unit(benchmark::kMicrosecond);
} // namespace
