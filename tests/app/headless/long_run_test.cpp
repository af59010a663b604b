// Seasons played for real by a manager who answers his inbox: each season must end with a table and a
// champion in every league whose rows add up to the season's fixtures, a final played this season in every
// cup, and clubs' money in bounds; the next season must start afresh; the world must keep its shape as its
// players age, retire and are replaced (mean age, head count, every club a squad). Opt-in (several seasons
// under the sanitizers take minutes): TOLVANE_LONG_RUN_DAYS=1100 runs three seasons, 3700 ten;
// TOLVANE_LONG_RUN_SEED and TOLVANE_LONG_RUN_CLUB pick the game. Each season's census is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/season_report.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
int32_t EnvNumber(const char* name, int32_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Every delivered message is answered: accepted (its hook runs and the talk it starts is held with the first
// replies), and whatever is still in the inbox afterwards deleted, so the inbox never fills.
void AnswerEverything(cHeadlessGame& game, std::FILE* out)
{
    cInformer& inbox = game.GetCore()->informer;
    std::vector<HeadlessAnswer> plans;
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
        if (const cMessage* m = inbox.GetMessage(slot); m && m->IsDelivered())
            plans.push_back(HeadlessAnswer{true, m->type, {}, {}});
    game.AnswerDelivered(plans, out);
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
        if (cMessage* m = inbox.GetMessage(slot); m && m->IsDelivered()) inbox.DeleteMessage(m);
}

// Every league's results of the season together: matches, home wins, draws, goals.
struct LeagueResults
{
    int32_t matches = 0, home = 0, draws = 0, goals = 0;
};

void CheckLeagues(const cGameCore& core, int32_t year, LeagueResults& results)
{
    for (const cPnPComp& comp : core.compDefinitions)
    {
        if (!comp.IsLeague()) continue;
        const cCompStage* stage = core.compSystem.GetStageOfComp(comp.GetNumber());
        if (!stage) continue;
        const cCompTable& table = stage->GetDisplayTable();
        const int32_t last = table.GetHighestPosition();
        if (last <= 0) continue;
        EXPECT_TRUE(table.GetClubRefAt(1).IsOfKind(kKindClub)) << comp.GetName() << " " << year << ": no champion";
        int32_t wins = 0, losses = 0, goalsFor = 0, goalsAgainst = 0, fewest = 1000, most = 0;
        for (int32_t position = 1; position <= last; ++position)
        {
            const cCompTableRow* row = table.GetRow(position);
            ASSERT_NE(row, nullptr) << comp.GetName() << " " << year << " position " << position;
            wins += row->wins;
            losses += row->losses;
            goalsFor += row->goalsFor;
            goalsAgainst += row->goalsAgainst;
            fewest = std::min(fewest, row->GamesPlayed());
            most = std::max(most, row->GamesPlayed());
        }
        EXPECT_EQ(wins, losses) << comp.GetName() << " " << year;
        EXPECT_EQ(goalsFor, goalsAgainst) << comp.GetName() << " " << year;
        // The table is its season's fixtures: as many games and goals as the league's matches played this
        // year.
        RecordRefList fixtures;
        core.compSystem.GetFixSystem().ListCompFixtures(comp.GetRef(), fixtures, 0);
        int32_t games = 0, goals = 0, draws = 0;
        for (int32_t i = 0; i < fixtures.GetLength(); ++i)
        {
            const cFixture* f = core.compSystem.GetFixSystem().GetFixture(fixtures.Get(i));
            if (!f || !f->IsPlayed() || core.clock.GetTime() - f->GetDayMinutes() > 330u * 1440u) continue;
            const int32_t h = f->GetMatchRecord().GetScore(0), a = f->GetMatchRecord().GetScore(1);
            ++games;
            goals += h + a;
            draws += h == a;
            results.home += h > a;
        }
        int32_t rowDraws = 0, played = 0;
        for (int32_t position = 1; position <= last; ++position)
        {
            rowDraws += table.GetRow(position)->draws;
            played += table.GetRow(position)->GamesPlayed();
        }
        results.matches += games;
        results.draws += draws;
        results.goals += goals;
        EXPECT_EQ(played, 2 * games) << comp.GetName() << " " << year;
        EXPECT_EQ(goalsFor, goals) << comp.GetName() << " " << year;
        EXPECT_EQ(rowDraws, 2 * draws) << comp.GetName() << " " << year;
        EXPECT_GT(fewest, 0) << comp.GetName() << " " << year << ": a club played no match";
        EXPECT_LE(most - fewest, 1) << comp.GetName() << " " << year << ": the clubs played unequal seasons";
    }
}

void CheckCups(const cGameCore& core, int32_t year)
{
    const cFixSystem& fixtures = core.compSystem.GetFixSystem();
    const uint32_t today = core.clock.GetTime();
    for (const cPnPComp& comp : core.compDefinitions)
    {
        if (!comp.IsCup()) continue;
        RecordRefList finals;
        fixtures.ListCompFixtures(comp.GetRef(), finals, cCompStage::kRoundFinal);
        const cFixture* played = nullptr;
        for (int32_t i = 0; i < finals.GetLength(); ++i)
            if (const cFixture* f = fixtures.GetFixture(finals.Get(i)); f && f->IsPlayed()) played = f;
        if (!played) continue; // a cup the chosen countries do not play
        EXPECT_LT(today - played->GetDayMinutes(), 366u * 1440u) << comp.GetName() << " " << year << ": no final this season";
        EXPECT_TRUE(played->GetWinner().IsOfKind(kKindClub)) << comp.GetName() << " " << year;
        // The finalists played in this season's semi-finals (one leg may be lost and the tie won).
        RecordRefList semis;
        fixtures.ListCompFixtures(comp.GetRef(), semis, 15);
        bool through[2] = {false, false};
        for (int32_t i = 0; i < semis.GetLength(); ++i)
            if (const cFixture* f = fixtures.GetFixture(semis.Get(i));
                f && f->IsPlayed() && played->GetDayMinutes() - f->GetDayMinutes() < 200u * 1440u)
                for (int32_t side = 0; side < 2; ++side)
                {
                    const RecordRef club = side == 0 ? played->GetHomeClubRef() : played->GetAwayClubRef();
                    through[side] = through[side] || f->GetHomeClubRef() == club || f->GetAwayClubRef() == club;
                }
        EXPECT_TRUE(through[0] && through[1]) << comp.GetName() << " " << year << ": a finalist played no semi-final";
    }
}

void CheckMoney(const cGameCore& core, int32_t year)
{
    for (const cClub& club : core.clubs)
    {
        EXPECT_LT(club.GetBankBalance(), 1000000000) << club.GetName() << " " << year;
        EXPECT_GT(club.GetBankBalance(), -1000000000) << club.GetName() << " " << year;
    }
}

// The players of the world with a club, by age, and the smallest squad.
struct Census
{
    int32_t players = 0, background = 0, youths = 0, veterans = 0, free = 0, smallestSquad = 1000;
    double meanAge = 0.0;
};

Census TakeCensus(const cGameCore& core)
{
    Census c;
    int64_t ages = 0;
    for (int32_t i = 1; i <= core.players.GetHighestIndex(); ++i)
    {
        const cPlayer* p = core.players.Get(i);
        if (!p || !p->IsActive()) continue;
        if (!p->GetClubRef().IsSet())
        {
            ++c.free;
            continue;
        }
        const int32_t age = p->GetAge();
        ++c.players;
        c.background += p->IsBackground();
        c.youths += age <= 19;
        c.veterans += age >= 36;
        ages += age;
    }
    c.meanAge = c.players ? static_cast<double>(ages) / c.players : 0.0;
    for (const cClub& club : core.clubs)
        c.smallestSquad = std::min(c.smallestSquad, club.Personnel().GetSquad().GetLength());
    return c;
}

void CheckWorld(const Census& start, const Census& now, int32_t year, std::FILE* log)
{
    std::fprintf(log,
                 "%d: %d players (%d background), mean age %.2f, %d aged 19 or less, %d aged 36 or more, "
                 "%d without a club, smallest squad %d\n",
                 year, now.players, now.background, now.meanAge, now.youths, now.veterans, now.free,
                 now.smallestSquad);
    // Youths of 16 to 20 come in as veterans of 34 to 38 retire. A world that starts with few players past 33
    // (the sample's once did) ages for five seasons before anyone retires: its mean rose to 28.6. The sample
    // squads hold a youth in every sixth place, so the world starts near 24.8 and ages towards 27.5 by its
    // fourth season.
    EXPECT_GE(now.meanAge, 24.5) << year;
    EXPECT_LE(now.meanAge, 28.0) << year;
    EXPECT_NEAR(now.players, start.players, start.players / 10) << year;
    EXPECT_GE(now.smallestSquad, 16) << year;
}
} // namespace

TEST(LongRun, SeasonsWithAManagerWhoAnswersHisInbox)
{
    const int32_t days = EnvNumber("TOLVANE_LONG_RUN_DAYS", 0);
    if (days <= 0) GTEST_SKIP() << "TOLVANE_LONG_RUN_DAYS not set";
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, EnvNumber("TOLVANE_LONG_RUN_SEED", 7)), 0);
    ASSERT_EQ(game.JoinAsManager(EnvNumber("TOLVANE_LONG_RUN_CLUB", 40)), 0);
    std::FILE* transcript = std::fopen("/dev/null", "w");
    ASSERT_NE(transcript, nullptr);
    int32_t seasons = 0;
    const Census start = TakeCensus(*game.GetCore());
    CheckWorld(start, start, game.GetCore()->clock.GetDate().GetYear(), stdout);
    for (int32_t day = 1; day <= days; ++day)
    {
        ASSERT_EQ(game.AdvanceDays(1), 1) << "day " << day << ": halted in stage " << game.GetLastStepStage()
                                           << " with " << game.GetLastStepResult();
        AnswerEverything(game, transcript);
        const cGameCore& core = *game.GetCore();
        if (!IsSeasonReportDay(core)) continue;
        const int32_t year = core.clock.GetDate().GetYear();
        ++seasons;
        LeagueResults results;
        CheckLeagues(core, year, results);
        const double n = results.matches ? results.matches : 1;
        std::printf("%d: %d league matches, home / draw / away %.1f / %.1f / %.1f %%, %.2f goals a match\n",
                    year, results.matches, 100.0 * results.home / n, 100.0 * results.draws / n,
                    100.0 * (results.matches - results.home - results.draws) / n, results.goals / n);
        CheckCups(core, year);
        CheckMoney(core, year);
        CheckWorld(start, TakeCensus(core), year, stdout);
    }
    std::fclose(transcript);
    EXPECT_GE(seasons, (days - 10) / 366);
}
