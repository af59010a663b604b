// Players per second through the daily pass: 20,000 players spread over 100 computer clubs, each taking his
// daily update once per simulated day. The counter "allocs" is the number of heap allocations per player
// update, which must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
// Counts heap allocations by replacing the global operator new for the whole program, then runs a
// timed daily pass over players built by hand. The pass needs no loaded world: clubs and players
// are filled directly with values derived from their index, so every run starts from the same
// data. The counter is read just before and just after the timed loop, and the difference is
// divided by the number of player updates.
std::atomic<uint64_t> s_allocations{0};
} // namespace

// A request for zero bytes asks malloc for one, since malloc(0) may return null and operator new
// must not. The default array form forwards here, so new[] is counted too.
void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The sized form is replaced as well, so that memory taken with malloc goes back through free
// whichever form the compiler calls.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
constexpr int32_t kPlayers = 20000;
constexpr int32_t kClubs = 100;
// Minutes in 365 days (365 * 1440); leap days are not counted.
constexpr uint32_t kYear = 525600;

void BM_PlayerDailyPass(benchmark::State& state)
{
    InitCalendar();
    // A bare game core (no world loaded) for the clock and the clubs table.
    auto core = std::make_unique<cGameCore>();
    uint32_t now = cDateTime(2009, 8, 3).GetMinutes();
    core->clock.SetTime(now);
    SetRandomSeed(kDefaultRandomSeed);

    core->clubs.Init();
    for (uint16_t i = 1; i <= kClubs; ++i)
    {
        core->clubs.CreateAt(i);
        cClub* club = core->clubs.Get(i);
        uint8_t record[cClub::kBinRecordSize] = {};
        cRecordWriter writer(record, sizeof record);
        // The record is all zero but for the word at offset 8, which holds the club's number from
        // bit 12 up: club 3 writes 0x3000.
        writer.U32(8, static_cast<uint32_t>(i) << 12);
        club->ReadClubsBinRecord(record, sizeof record);
        club->SetRatingByte(static_cast<uint8_t>(30 + i % 60));
    }
    std::vector<cPlayer> players(kPlayers);
    for (int32_t i = 0; i < kPlayers; ++i)
    {
        cPlayer& p = players[i];
        p.cPerson::SetRef(RecordRef(static_cast<uint16_t>(i % 65535 + 1), cPlayer::kKind));
        p.SetActive(1);
        p.cPerson::SetBirthDate(now - static_cast<uint32_t>(17 + i % 18) * kYear);
        // Player 0 joins club 1, player 99 club 100 and player 100 club 1 again, which makes 200
        // players a club.
        p.cPerson::SetClubRef(RecordRef(static_cast<uint16_t>(i % kClubs + 1), kKindClub));
        // Three values packed seven bits apart: 30 to 79, a fixed 70, and 40 to 94. Each stays
        // below 128, so none spills into the next.
        p.Fields().attributes =
            static_cast<uint32_t>(30 + i % 50) | 70u << 7 | static_cast<uint32_t>(40 + i % 55) << 14;
        p.Fields().positionWord = static_cast<uint32_t>(1 + i % 18);
        p.SetContractEnd(now + 4 * kYear);
    }

    uint64_t updates = 0;
    // Read after the setup, so building the clubs and players is not counted.
    const uint64_t before = s_allocations.load();
    for (auto _ : state)
    {
        cGameDay day;
        day.time = now;
        day.date.SetMinutes(now);
        for (cPlayer& p : players)
            if (p.IsActive()) p.DailyUpdate(day);
        updates += players.size();
        // One day is 1440 minutes; the core's clock moves along with the day handed to the
        // players.
        now += 1440;
        core->clock.SetTime(now);
    }
    const uint64_t allocations = s_allocations.load() - before;
    state.SetItemsProcessed(static_cast<int64_t>(updates));
    state.counters["allocs"] =
        updates ? static_cast<double>(allocations) / static_cast<double>(updates) : 0.0;

    core.reset();
    FreeYearTable();
}
BENCHMARK(BM_PlayerDailyPass)->Unit(benchmark::kMillisecond);
} // namespace
