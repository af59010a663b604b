// The players of the year, posted on 22 December: every club's fixtures and squad are looked at once, over
// the large sample world played to the middle of December.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "game/inbox/message_generators.h"
#include "game/inbox/message_types.h"
#include "game/world/game_core.h"

namespace
{
// From the new game's start in June to mid-December.
constexpr int32_t kDaysToChristmas = 175;

void BM_PlayersOfTheYear(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 ||
        game.AdvanceDays(kDaysToChristmas) != kDaysToChristmas)
    {
        state.SkipWithError("the large sample world could not be played to December");
        return;
    }
    cGameCore& core = *game.GetCore();
    // Nobody of the sample world reaches ability 88, and without a contender the generator never walks the
    // fixtures: the first player of every squad becomes a star, so the walk is timed in full.
    for (cClub& club : core.clubs)
    {
        const RecordRefList& squad = club.Personnel().GetSquad();
        cPlayer* star = squad.GetLength() > 0 && squad.Get(0).IsPlayer() ? squad.Get(0).GetPlayer() : nullptr;
        if (star == nullptr) continue;
        star->SetPeakAbility(99);
        star->SetDevelopmentFactor(255);
    }
    const MessageGenerator generator = GetMessageGenerator(kMsgSeasonGreetings);
    const MessageArgs none;
    int64_t posted = 0;
    for (auto _ : state)
    {
        MessageParams& params = core.informer.Params();
        ClearMessageParams(params);
        GeneratorCall call{kMsgSeasonGreetings, core.informer, none, params};
        posted += generator(call) == 0 && call.chosen ? 1 : 0;
    }
    benchmark::DoNotOptimize(posted);
    state.counters["fixtures"] = static_cast<double>(core.compSystem.GetFixSystem().CountFixtures());
    state.counters["players"] = static_cast<double>(core.players.GetCount());
    // Players of ability above 87: the candidates whose appearances the fixture walk counts.
    int32_t contenders = 0;
    for (const cPlayer& player : core.players)
        contenders += player.CalcAbility() > 87 ? 1 : 0;
    state.counters["above_87"] = contenders;
}
BENCHMARK(BM_PlayersOfTheYear)->Unit(benchmark::kMillisecond);
} // namespace
