// The daily cost of a scout's eight assignments over the large sample world: its clubs, countries and
// players. The scout has every character skill of his trade at its best, so his coverage is wide.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"

namespace
{
// Everyone forgotten again, so the assignments never run out of work.
void Forget(cGameCore& core)
{
    for (cPlayer& player : core.players)
    {
        player.Fields().knowledge = 0.0f;
        player.Fields().flags &= ~(cPlayer::kFlagKnown | cPlayer::kFlagSeen);
    }
}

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
    add(cScoutTask::kPlayer,
        [&](cScoutTask& t) { t.player = core.clubs.Get(2)->Personnel().GetSquad().Get(0); });
    add(cScoutTask::kPlayer,
        [&](cScoutTask& t) { t.player = core.clubs.Get(3)->Personnel().GetSquad().Get(0); });
}

void BM_ScoutingDay(benchmark::State& state)
{
    cHeadlessGame game;
    if (game.NewGame(TOLVANE_SAMPLE_LARGE_ROOT, 1) != 0 || !game.GetCore()->clubs.Get(1) ||
        !game.GetCore()->clubs.Get(2) || !game.GetCore()->clubs.Get(3))
    {
        state.SkipWithError("the large sample world could not be loaded");
        return;
    }
    cGameCore& core = *game.GetCore();
    const cGameDay today = cGameDay::From(core.clock);

    cScout scout;
    scout.SetRef(RecordRef(1, kKindScout));
    scout.SetClubRef(RecordRef(1, kKindClub));
    scout.SetRating(1000000);
    if (scout.CreateSkills(&scout) == 1)
        for (int32_t i = 0; i < scout.GetSkills()->GetCount(); ++i)
            scout.GetSkills()->GetSkillAt(i)->points = 250000;
    for (auto _ : state)
    {
        if (scout.CountActiveWork() < cScout::kTaskCount)
        {
            state.PauseTiming();
            Forget(core);
            scout.ResetAllTasks();
            GiveAssignments(scout, core);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(scout.DoDailyScouting(today));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["players"] = core.players.GetCount();
}
BENCHMARK(BM_ScoutingDay)->Unit(benchmark::kMicrosecond);
} // namespace
