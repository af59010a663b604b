// The daily cost of a scout's eight assignments over the large sample world. The players table does not
// exist yet, so the benchmark makes its own players, spread over the world's clubs, and a scouting world that
// finds them; clubs, countries and their other clubs are the sample world's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"

namespace
{
constexpr int32_t kPlayersPerClub = 25;
constexpr uint32_t kMinutesPerYear = 525600;

class BenchScoutWorld : public cScoutWorld
{
public:
    explicit BenchScoutWorld(cGameCore& core)
    {
        const int32_t clubs = core.clubs.GetHighestIndex();
        m_squads.resize(static_cast<size_t>(clubs) + 1);
        const uint32_t now = core.clock.GetTime();
        uint16_t index = 1;
        for (int32_t c = 1; c <= clubs && index < 60000; ++c)
        {
            const cClub* club = core.clubs.Get(c);
            if (!club) continue;
            for (int32_t i = 0; i < kPlayersPerClub; ++i, ++index)
            {
                auto player = std::make_unique<cPlayer>();
                player->SetRef(RecordRef(index, kKindPlayer));
                player->SetClubRef(club->GetRef());
                player->SetCountry(*club->GetCountryRef());
                player->SetBirthDate(now - static_cast<uint32_t>(17 + (index % 18)) * kMinutesPerYear);
                player->Fields().positionWord = static_cast<uint32_t>(1 + index % 18);
                m_squads[static_cast<size_t>(c)].push_back(player->GetRef());
                m_players.push_back(std::move(player));
            }
        }
        m_scale = static_cast<float>(m_players.size()) / 1095.0f;
    }

    cPlayer* GetPlayer(const RecordRef& ref) const override
    {
        return ref.IsPlayer() && ref.index <= m_players.size() ? m_players[ref.index - 1u].get() : nullptr;
    }
    void VisitPlayers(PlayerVisitor visit, void* user) override
    {
        for (auto& player : m_players)
            visit(*player, user);
    }
    float GetKnowledgeScale() const override { return m_scale; }
    int32_t AddKnowledge(cPlayer& player, float& points) override
    {
        if (points <= 0.0f) return 0;
        float& known = player.Fields().knowledge;
        if (known >= m_scale) return 1;
        player.Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
        const float taken = std::min(points, m_scale - known);
        known += taken;
        points -= taken;
        return known >= m_scale ? 1 : 0;
    }
    bool GetSquad(const RecordRef& club, std::vector<RecordRef>& squad) const override
    {
        squad.clear();
        if (!club.IsOfKind(kKindClub) || club.index >= m_squads.size()) return false;
        squad = m_squads[club.index];
        return true;
    }
    bool IsHumanClub(const RecordRef& club) const override { return club == m_home; }
    RecordRef GetCurrentClubRef() const override { return m_home; }
    bool IsPerfectScouting() const override { return true; }

    // Everyone forgotten again, so the assignments never run out of work.
    void Forget()
    {
        for (auto& player : m_players)
        {
            player->Fields().knowledge = 0.0f;
            player->Fields().flags &= ~(cPlayer::kFlagKnown | cPlayer::kFlagSeen);
        }
    }

    size_t GetPlayerCount() const { return m_players.size(); }
    RecordRef m_home{1, kKindClub};

private:
    std::vector<std::unique_ptr<cPlayer>> m_players;
    std::vector<std::vector<RecordRef>> m_squads;
    float m_scale = 1.0f;
};

// The scout's eight assignments: two clubs, a competition (the home country's other clubs), two
// countries, the world abroad and two players.
void GiveAssignments(cScout& scout, cGameCore& core)
{
    const RecordRef home = *core.clubs.Get(1)->GetCountryRef();
    RecordRef abroad = home;
    for (int32_t c = 2; c <= core.clubs.GetHighestIndex() && abroad == home; ++c)
        if (const cClub* club = core.clubs.Get(c)) abroad = *club->GetCountryRef();

    const auto add = [&](int32_t kind, auto set)
    {
        cScoutTask task;
        task.kind = kind;
        task.ageBand = cScoutTask::kAgeAny;
        task.valueBand = cScoutTask::kValueAny;
        set(task);
        scout.AddTask(task);
    };
    add(cScoutTask::kClub, [](cScoutTask& t) { t.club = RecordRef(2, kKindClub); });
    add(cScoutTask::kClub, [](cScoutTask& t) { t.club = RecordRef(3, kKindClub); });
    add(cScoutTask::kCompetition,
        [&](cScoutTask& t)
        {
            t.competition = cScoutTask::kOtherCompetitions;
            t.country = home;
        });
    add(cScoutTask::kCountry, [&](cScoutTask& t) { t.country = home; });
    add(cScoutTask::kCountry, [&](cScoutTask& t) { t.country = abroad; });
    add(cScoutTask::kInternational, [&](cScoutTask& t) { t.country = home; });
    add(cScoutTask::kPlayer, [](cScoutTask& t) { t.player = RecordRef(100, kKindPlayer); });
    add(cScoutTask::kPlayer, [](cScoutTask& t) { t.player = RecordRef(200, kKindPlayer); });
}

void BM_ScoutingDay(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 || game.GetCore()->clubs.Get(1) == nullptr)
    {
        state.SkipWithError("the large sample world could not be loaded");
        return;
    }
    cGameCore& core = *game.GetCore();
    BenchScoutWorld world(core);
    cScoutWorld& previous = ScoutWorld();
    SetScoutWorld(&world);

    cScout scout;
    scout.SetRef(RecordRef(1, kKindScout));
    scout.SetClubRef(world.m_home);
    scout.SetRating(1000000);
    for (auto _ : state)
    {
        if (scout.CountActiveWork() < cScout::kTaskCount)
        {
            state.PauseTiming();
            world.Forget();
            scout.ResetAllTasks();
            GiveAssignments(scout, core);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(scout.DoDailyScouting());
    }
    SetScoutWorld(&previous);
    state.SetItemsProcessed(state.iterations());
    state.counters["players"] = static_cast<double>(world.GetPlayerCount());
}
BENCHMARK(BM_ScoutingDay)->Unit(benchmark::kMicrosecond);
} // namespace
