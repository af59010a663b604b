// The inbox: posting one message (generator, filter, slot and text expansion), expanding one text, and the
// daily pass over a full inbox of the large world.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "game/inbox/message_text.h"

namespace
{
bool StartGame(benchmark::State& state, cHeadlessGame& game, const char* root)
{
    if (game.NewGame(root, 1) != 0 || game.JoinAsManager(1) != 0)
    {
        state.SkipWithError("the sample world could not be loaded");
        return false;
    }
    game.GetCore()->informer.SetFilters(false);
    return true;
}

void BM_PostMessage(benchmark::State& state)
{
    cHeadlessGame game;
    if (!StartGame(state, game, TOLVANE_SAMPLE_ROOT)) return;
    cInformer& inbox = game.GetCore()->informer;
    const RecordRef player = game.GetCore()->players.begin()->GetRef();
    const RecordRef club = game.GetCore()->clubs.begin()->GetRef();
    for (auto _ : state)
    {
        // A player and a club to name: 420 draws one of three texts about both.
        cMessage* message = inbox.PostMessage(420, RecordRef(1, kKindClubBoard), player, club);
        if (!message)
        {
            state.SkipWithError("nothing was posted");
            return;
        }
        benchmark::DoNotOptimize(message->body.data());
        inbox.DeleteMessage(message);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostMessage)->Unit(benchmark::kMicrosecond);

void BM_ExpandMessageText(benchmark::State& state)
{
    cHeadlessGame game;
    if (!StartGame(state, game, TOLVANE_SAMPLE_ROOT)) return;
    MessageParams params;
    params.person1 = game.GetCore()->players.begin()->GetRef();
    params.club1 = game.GetCore()->clubs.begin()->GetRef();
    params.number1 = 1234567;
    params.money = 2500000;
    const char* text = "%pf %ps has agreed terms with %c: %x, a %b-year deal, signed at %s.";
    char buffer[cInformer::kExpansionSize];
    for (auto _ : state)
    {
        ExpandMessageText(game.GetCore()->options, params, buffer, sizeof buffer, text);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpandMessageText)->Unit(benchmark::kMicrosecond);

// The large world's day with a full inbox to age: the whole day must stay well inside 10 ms.
void BM_LargeDayWithFullInbox(benchmark::State& state)
{
    cHeadlessGame game;
    if (!StartGame(state, game, TOLVANE_SAMPLE_LARGE_ROOT)) return;
    int32_t days = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (++days == 300)
        {
            StartGame(state, game, TOLVANE_SAMPLE_LARGE_ROOT);
            days = 0;
        }
        cInformer& current = game.GetCore()->informer;
        while (current.HasFreeSlot())
        {
            cMessage* message = current.PostMessage(1, RecordRef(0, kKindGameNotice));
            if (!message) break;
            message->delayDays = 3;
        }
        state.ResumeTiming();
        if (game.AdvanceDays(1) != 1)
        {
            state.SkipWithError("the game halted");
            return;
        }
    }
    benchmark::DoNotOptimize(game.GetCore()->informer.CountMessages());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LargeDayWithFullInbox)->Unit(benchmark::kMillisecond);
} // namespace
