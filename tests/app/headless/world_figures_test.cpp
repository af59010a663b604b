// Seeded seasons of the sample world counted as a season's football figures: the players' ages, the fees
// paid, the quick simulator's matches (goals, results, goalless draws, cards, the stronger eleven's wins) and
// how fit the human manager's squad is beside the clubs of its league. A measure, not run in the suite (a
// world of three seasons takes minutes even on a Release build): TOLVANE_WORLD_SEEDS lists the seeds ("1,2,3"),
// TOLVANE_WORLD_DAYS the days (1100 by default), TOLVANE_WORLD_CLUB the human manager's club (none when
// unset) and TOLVANE_WORLD_CONTENT another compiled content folder; the table is printed a season at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/common/headless_game.h"
#include "game/clubs/club.h"
#include "game/clubs/player_valuation.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

namespace
{
struct Matches
{
    int32_t played = 0, home = 0, draws = 0, away = 0, goals = 0, goalless = 0, cautions = 0, reds = 0;
    // Matches whose starting elevens differ by 5 ability or more: the stronger side won, drew, lost.
    int32_t stronger[3] = {};
};

struct Fitness
{
    double user = 0, others = 0;
    int32_t days = 0;
};

// The mean current ability of a side's starting eleven as the match record lists it (0 without one).
double ElevenAbility(const cMatchRecord& record, int32_t side)
{
    int32_t sum = 0, n = 0;
    for (int32_t i = 0; i < 11; ++i)
        if (const cPlayer* p = record.GetLineupEntry(side, i).GetPlayer().GetPlayerByIndex())
        {
            sum += p->CalcAbility();
            ++n;
        }
    return n ? static_cast<double>(sum) / n : 0.0;
}

void CountMatch(const cMatchRecord& r, Matches& m)
{
    const int32_t h = r.GetScore(0), a = r.GetScore(1);
    ++m.played;
    m.home += h > a;
    m.draws += h == a;
    m.away += h < a;
    m.goals += h + a;
    m.goalless += h + a == 0;
    for (int32_t side = 0; side < 2; ++side)
    {
        MatchEvent e;
        for (int32_t slot = 0; slot < cMatchRecord::kBookingSlots; ++slot)
            if (r.GetBooking(side, slot, e)) ++(e.flag ? m.reds : m.cautions);
    }
    const double home = ElevenAbility(r, 0), away = ElevenAbility(r, 1);
    if (home > 0 && away > 0 && std::fabs(home - away) >= 5.0)
        ++m.stronger[h == a ? 1 : (h > a) == (home > away) ? 0 : 2];
}

// Played fixtures of days before today that were not counted yet.
void CountNewMatches(const cGameCore& core, std::set<std::pair<uint32_t, const cFixture*>>& seen, Matches& m)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if (fixture->IsPlayed() && seen.emplace(day->GetMinutes(), fixture.get()).second)
                CountMatch(fixture->GetMatchRecord(), m);
}

void PrintAges(const cGameCore& core, int32_t day)
{
    const uint32_t now = core.clock.GetTime();
    int32_t n = 0, youths = 0, prime = 0, thirties = 0, from34 = 0, from36 = 0, from33 = 0, clubbed = 0, from75 = 0;
    double sum = 0, ability = 0, value = 0;
    for (int32_t i = 1; i <= core.players.GetHighestIndex(); ++i)
    {
        const cPlayer* p = core.players.Get(i);
        if (!p || !p->IsActive() || p->IsBackground()) continue;
        const int32_t age = p->GetAgeAt(now);
        ++n;
        sum += age;
        youths += age <= 20;
        prime += age >= 21 && age <= 30;
        thirties += age >= 31 && age <= 33;
        from33 += age >= 33;
        from34 += age >= 34;
        from36 += age >= 36;
        if (!p->GetClubRef().IsSet()) continue;
        ++clubbed;
        ability += p->CalcAbility();
        from75 += p->CalcAbility() >= 75;
        value += ValuePlayer(p, RecordRef(), false, false);
    }
    const auto pc = [n](int32_t k) { return n ? 100.0 * k / n : 0.0; };
    std::printf("  day %4d ages: %d players, mean %.2f; 16-20 %.1f%%, 21-30 %.1f%%, 31-33 %.1f%%, 33+ %.1f%%, "
                "34+ %.1f%%, 36+ %.2f%% (%d); with a club: mean ability %.2f (75+ %.1f%%), mean market value %.0f\n",
                day, n, n ? sum / n : 0.0, pc(youths), pc(prime), pc(thirties), pc(from33), pc(from34),
                pc(from36), from36, clubbed ? ability / clubbed : 0.0, clubbed ? 100.0 * from75 / clubbed : 0.0,
                clubbed ? value / clubbed : 0.0);
}

// Fees of the moves completed since the last look (the market keeps the latest 2,500).
void CountFees(const cGameCore& core, std::set<std::pair<uint32_t, uint32_t>>& seen, double& paid, int32_t& moves)
{
    for (int32_t i = 0; i < core.transfers.CountCompletedTransfers(); ++i)
    {
        const cCompletedTransfer& t = core.transfers.GetCompleted(i);
        if (!t.InUse() || t.fee <= 0 || !seen.emplace(t.player.index, t.time).second) continue;
        paid += t.fee;
        ++moves;
    }
}

// The mean condition of the human manager's squad and of the other squads of his league, today.
void SampleFitness(const cGameCore& core, const cClub* user, Fitness& f)
{
    if (!user) return;
    const auto mean = [](const cClub& club)
    {
        const RecordRefList& squad = club.Personnel().GetSquad();
        int32_t sum = 0, n = 0;
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (const cPlayer* p = squad.Get(i).GetPlayerByIndex())
            {
                sum += p->GetCondition();
                ++n;
            }
        return n ? static_cast<double>(sum) / n : 0.0;
    };
    double others = 0;
    int32_t clubs = 0;
    for (int32_t i = 1; i <= core.clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = core.clubs.Get(i);
        if (!club || club == user || club->GetLeagueRef() != user->GetLeagueRef()) continue;
        others += mean(*club);
        ++clubs;
    }
    if (!clubs) return;
    f.user += mean(*user);
    f.others += others / clubs;
    ++f.days;
}

void PrintSeason(int32_t season, const Matches& m, double paid, int32_t moves, const Fitness& f)
{
    const auto pc = [&m](int32_t k) { return m.played ? 100.0 * k / m.played : 0.0; };
    const int32_t decided = m.stronger[0] + m.stronger[1] + m.stronger[2];
    std::printf("  season %d: %d matches, goals %.2f, home/draw/away %.1f/%.1f/%.1f%%, 0-0 %.1f%%, cautions %.2f, "
                "reds %.3f a match; stronger eleven (gap 5+, %d) won %.1f%% drew %.1f%%; %d fees paid, mean "
                "%.0f\n",
                season, m.played, m.played ? double(m.goals) / m.played : 0.0, pc(m.home), pc(m.draws),
                pc(m.away), pc(m.goalless), m.played ? double(m.cautions) / m.played : 0.0,
                m.played ? double(m.reds) / m.played : 0.0, decided,
                decided ? 100.0 * m.stronger[0] / decided : 0.0, decided ? 100.0 * m.stronger[1] / decided : 0.0,
                moves, moves ? paid / moves : 0.0);
    if (f.days)
        std::printf("  season %d: mean condition, human manager's squad %.1f, the other squads of his league %.1f\n",
                    season, f.user / f.days, f.others / f.days);
}
} // namespace

TEST(WorldFigures, SeededSeasonsOfTheSampleWorld)
{
    const char* seedList = std::getenv("TOLVANE_WORLD_SEEDS");
    if (!seedList || !*seedList) GTEST_SKIP() << "a measure: set TOLVANE_WORLD_SEEDS";
    const char* daysText = std::getenv("TOLVANE_WORLD_DAYS");
    const int32_t days = daysText && *daysText ? std::atoi(daysText) : 1100;
    const char* clubText = std::getenv("TOLVANE_WORLD_CLUB");
    const int32_t userClub = clubText && *clubText ? std::atoi(clubText) : 0;
    const char* contentText = std::getenv("TOLVANE_WORLD_CONTENT");
    const std::string content = contentText && *contentText ? contentText : TOLVANE_SAMPLE_ROOT;

    std::stringstream seeds(seedList);
    for (std::string seedText; std::getline(seeds, seedText, ',');)
    {
        const int32_t seed = std::atoi(seedText.c_str());
        std::printf("Seed %d, %d days%s\n", seed, days, userClub ? ", with a human manager" : "");
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(content, seed), 0);
        if (userClub)
        {
            ASSERT_EQ(game.JoinAsManager(userClub), 0);
        }
        game.SetClearsSeenMessages(true);
        const cGameCore& core = *game.GetCore();
        const cClub* user = userClub ? core.clubs.Get(userClub) : nullptr;

        std::set<std::pair<uint32_t, const cFixture*>> counted;
        std::set<std::pair<uint32_t, uint32_t>> moved;
        Matches m;
        Fitness f;
        double paid = 0;
        int32_t moves = 0;
        // What the new game holds already is not the seasons' own.
        CountNewMatches(core, counted, m);
        CountFees(core, moved, paid, moves);
        m = {};
        paid = 0;
        moves = 0;
        PrintAges(core, 0);
        for (int32_t day = 1; day <= days; ++day)
        {
            ASSERT_EQ(game.AdvanceDays(1), 1) << "day " << day;
            CountNewMatches(core, counted, m);
            SampleFitness(core, user, f);
            if (day % 30 == 0 || day == days) CountFees(core, moved, paid, moves);
            if (day % 365 == 0 || day == days)
            {
                PrintSeason((day - 1) / 365 + 1, m, paid, moves, f);
                PrintAges(core, day);
                std::fflush(stdout);
                m = {};
                f = {};
                paid = 0;
                moves = 0;
            }
        }
    }
}
