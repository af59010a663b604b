// The large sample world with its players table full (every database id and every generated place taken) and
// a human manager at a club: a save job, a load job, and a quiet game day (one without matches, as the days
// before the season are).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"

namespace
{
constexpr int32_t kUserClub = 5;
// A game is started afresh after this many days, so every day timed is a day of the close season.
constexpr int32_t kQuietDays = 30;

std::string ScratchSave()
{
    return (std::filesystem::temp_directory_path() / ("tolvane-bench-" + std::to_string(getpid()) + ".sav"))
        .string();
}

// A new game on the large world with the generated players' room filled over the computer clubs. False with
// the benchmark skipped when the world could not be had.
bool FullGame(benchmark::State& state, cHeadlessGame& game)
{
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 || game.JoinAsManager(kUserClub) != 0)
    {
        state.SkipWithError("the large sample world could not be loaded");
        return false;
    }
    cGameCore& core = *game.GetCore();
    for (int32_t club = 1; core.players.GetGeneratedCount() < cPlayers::kMaxGenerated; ++club)
    {
        if (club > core.clubs.GetHighestIndex()) club = 1;
        const cClub* owner = core.clubs.Get(club);
        if (!owner || club == kUserClub) continue;
        if (!core.players.CreateGenerated(owner->GetRef()).IsSet())
        {
            state.SkipWithError("the generated players' room could not be filled");
            return false;
        }
    }
    // A game saved before its first day does not always load back (18), so the game starts its first day.
    if (game.AdvanceDays(1) != 1)
    {
        state.SkipWithError("the game halted");
        return false;
    }
    state.counters["players"] = core.players.GetCount();
    state.counters["clubs"] = core.clubs.GetCount();
    return true;
}

// Every block compressed: the blocks kept from the save before are dropped first.
void BM_SaveJob(benchmark::State& state)
{
    cHeadlessGame game;
    if (!FullGame(state, game)) return;
    const std::string file = ScratchSave();
    for (auto _ : state)
    {
        state.PauseTiming();
        game.GetCore()->saveStream.ForgetKeptBlocks();
        state.ResumeTiming();
        if (game.SaveGame(file) != 0)
        {
            state.SkipWithError("the save failed");
            break;
        }
        state.SetIterationTime(game.GetLastJobSeconds());
    }
    std::filesystem::remove(file);
}
// The time is the job's on the clock, its wait for the disk included; the CPU time is the whole process's, so
// that the compression workers count and the wait for the disk does not.
BENCHMARK(BM_SaveJob)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A save after each day's play (not timed), the save before it kept: from the first day of the close season,
// or from the 100th, the season's.
void BM_SaveAfterDay(benchmark::State& state)
{
    cHeadlessGame game;
    if (!FullGame(state, game)) return;
    if (state.range(0) && game.AdvanceDays(99) != 99)
    {
        state.SkipWithError("the game halted");
        return;
    }
    const std::string file = ScratchSave();
    if (game.SaveGame(file) != 0)
    {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool played = game.AdvanceDays(1) == 1;
        state.ResumeTiming();
        if (!played || game.SaveGame(file) != 0)
        {
            state.SkipWithError("the day or the save failed");
            break;
        }
        state.SetIterationTime(game.GetLastJobSeconds());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveAfterDay)
    ->ArgName("season")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The load job alone: the new core's set-up that comes before it is not timed.
void BM_LoadJob(benchmark::State& state)
{
    cHeadlessGame game;
    if (!FullGame(state, game)) return;
    const std::string file = ScratchSave();
    if (game.SaveGame(file) != 0)
    {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state)
    {
        if (const int32_t result = game.LoadGame(TOLVANE_SAMPLE_LARGE_ROOT, file); result != 0)
        {
            state.SkipWithError(("the load failed (" + std::to_string(result) + ")").c_str());
            break;
        }
        state.SetIterationTime(game.GetLastJobSeconds());
    }
    std::filesystem::remove(file);
}
// The CPU time is the whole process's, as the saves' is, so that work a load hands to other threads counts;
// it takes in the new core's set-up as well (a few per cent of it), which the time on the clock leaves out.
BENCHMARK(BM_LoadJob)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_QuietGameDay(benchmark::State& state)
{
    cHeadlessGame game;
    if (!FullGame(state, game)) return;
    int32_t days = 0;
    for (auto _ : state)
    {
        if (days == kQuietDays)
        {
            state.PauseTiming();
            const bool fresh = FullGame(state, game);
            days = 0;
            state.ResumeTiming();
            if (!fresh) break;
        }
        if (game.AdvanceDays(1) != 1)
        {
            state.SkipWithError("the game halted");
            break;
        }
        ++days;
    }
}
BENCHMARK(BM_QuietGameDay)->Unit(benchmark::kMillisecond);
} // namespace
