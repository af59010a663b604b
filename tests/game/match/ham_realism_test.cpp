// Seeded league seasons of the quick simulator between the small game's clubs, each league a double round
// robin, counted as a season's tables would show them: home wins, draws and away wins, goals, goalless draws,
// the minutes of bookings and goals by half, and pass completion. A few thousand matches in the suite hold
// the results football-like; TOLVANE_HAM_MATCHES raises the number (20000 for the long measure) and
// TOLVANE_HAM_SEED picks another seed; either prints the table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/match/ham_fixture.h"

namespace
{
struct Tally
{
    int32_t matches = 0, home = 0, draws = 0, away = 0, goals = 0, goalless = 0;
    int32_t bookings[2] = {}; // cautions by half: before the 45th minute, from it
    int32_t goalHalves[2] = {};
    int32_t goalMinutes[121] = {}; // by minute of the 90, extra time after them
    int32_t cardBands[9] = {};     // every card by quarter hour of the 120 minutes
    int32_t latestCard = 0;
    int32_t redCards = 0;
    int32_t refused = 0; // fixtures the simulator could not set up
    uint32_t bestPassCompletion = 0;

    double Share(int32_t n) const { return matches ? 100.0 * n / matches : 0.0; }
    double MeanGoalsAMinute() const
    {
        double sum = 0.0;
        for (int32_t m = 1; m < 90; ++m)
            sum += goalMinutes[m];
        return sum / 89.0;
    }
    double BookingShare(int32_t half) const
    {
        const int32_t all = bookings[0] + bookings[1];
        return all ? 100.0 * bookings[half] / all : 0.0;
    }
};

void Count(const cMatchRecord& r, Tally& t)
{
    const int32_t h = r.GetScore(0), a = r.GetScore(1);
    ++t.matches;
    t.home += h > a;
    t.draws += h == a;
    t.away += h < a;
    t.goals += h + a;
    t.goalless += h + a == 0;
    for (int32_t side = 0; side < 2; ++side)
    {
        MatchEvent e;
        for (int32_t slot = 0; slot < cMatchRecord::kBookingSlots; ++slot)
            if (r.GetBooking(side, slot, e))
            {
                ++t.cardBands[std::min<uint32_t>(e.minute / 15, 8)];
                t.latestCard = std::max(t.latestCard, static_cast<int32_t>(e.minute));
                if (e.flag)
                    ++t.redCards;
                else
                    ++t.bookings[e.minute < 45 ? 0 : 1];
            }
        for (int32_t slot = 0; slot < cMatchRecord::kGoalSlots; ++slot)
            if (r.GetGoal(side, slot, e))
            {
                ++t.goalHalves[e.minute < 45 ? 0 : 1];
                ++t.goalMinutes[std::min<uint32_t>(e.minute, 120)];
            }
        for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
        {
            const cLineupEntry entry = r.GetLineupEntry(side, i);
            if (entry.minutes > 0)
                t.bestPassCompletion = std::max(t.bestPassCompletion, entry.passCompletion);
        }
    }
}

int32_t EnvNumber(const char* name, int32_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

class HAMRealismTest : public HAMTest
{
protected:
    // Each league of the game with its clubs, for double round robins.
    std::map<uint16_t, std::vector<int32_t>> Leagues() const
    {
        std::map<uint16_t, std::vector<int32_t>> leagues;
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().IsOfKind(kKindLeague))
                leagues[club.GetLeagueRef().index].push_back(club.GetRef().index);
        return leagues;
    }

    // Double round robins of every league until at least the number of matches is played. Every round the
    // world is healed, so the squads stay whole however long the measure runs.
    Tally PlaySeasons(int32_t wanted)
    {
        Tally t;
        const auto leagues = Leagues();
        while (t.matches < wanted && t.refused < wanted)
            for (const auto& [league, clubs] : leagues)
            {
                if (clubs.size() < 2) continue;
                stage.SetDefinition(RecordRef(league, kKindLeague));
                const int32_t n = static_cast<int32_t>(clubs.size());
                // Round r: every club at home to the club r places after it, so each plays twice a round.
                for (int32_t r = 1; r < n; ++r)
                {
                    for (int32_t i = 0; i < n; ++i)
                    {
                        cFixture* f = Make(clubs[i], clubs[(i + r) % n]);
                        if (!f || Ham().SetUp(f) != 0)
                        {
                            ++t.refused;
                            continue;
                        }
                        Ham().Play();
                        Count(f->GetMatchRecord(), t);
                    }
                    HealEveryone();
                    Fixes().Clear();
                }
            }
        return t;
    }
};

void Print(const char* title, const Tally& t)
{
    std::printf("%s: %d matches (%d refused)\n", title, t.matches, t.refused);
    std::printf("  home / draw / away  %5.1f / %5.1f / %5.1f %%\n", t.Share(t.home), t.Share(t.draws),
                t.Share(t.away));
    std::printf("  goals a match       %5.2f   0-0 %5.1f %%\n",
                t.matches ? static_cast<double>(t.goals) / t.matches : 0.0, t.Share(t.goalless));
    std::printf("  bookings by half    %5.1f / %5.1f %% (%d cautions, %d sendings-off)\n", t.BookingShare(0),
                t.BookingShare(1), t.bookings[0] + t.bookings[1], t.redCards);
    const int32_t goals = t.goalHalves[0] + t.goalHalves[1];
    std::printf("  cards a match       %5.2f   by quarter hour",
                t.matches ? (t.bookings[0] + t.bookings[1] + t.redCards) / static_cast<double>(t.matches)
                          : 0.0);
    for (int32_t band : t.cardBands)
        std::printf(" %d", band);
    std::printf("\n");
    std::printf("  goals by half       %5.1f / %5.1f %%\n", goals ? 100.0 * t.goalHalves[0] / goals : 0.0,
                goals ? 100.0 * t.goalHalves[1] / goals : 0.0);
    std::printf("  goals in minute 0   %d, a minute of 1-89 %.1f on average\n", t.goalMinutes[0],
                t.MeanGoalsAMinute());
    std::printf("  best pass completion %u %%\n", t.bestPassCompletion);
}
} // namespace

TEST_F(HAMRealismTest, LeagueSeasonsLookLikeFootball)
{
    const int32_t wanted = EnvNumber("TOLVANE_HAM_MATCHES", 0);
    SetRandomSeed(static_cast<uint32_t>(EnvNumber("TOLVANE_HAM_SEED", 2024)));
    const Tally t = PlaySeasons(wanted > 0 ? wanted : 2400);
    if (wanted > 0 || std::getenv("TOLVANE_HAM_SEED")) Print("Quick-simulated league matches", t);

    // Real leagues: about 45 / 25 / 30, 2.5 to 3 goals, 7 to 8 % goalless. Goals come to about 2.52 a match
    // over 20,000: a little room below 2.5 for other seeds.
    EXPECT_NEAR(t.Share(t.home), 45.0, 4.0);
    EXPECT_NEAR(t.Share(t.draws), 25.0, 4.0);
    EXPECT_NEAR(t.Share(t.away), 30.0, 4.0);
    const double goals = static_cast<double>(t.goals) / t.matches;
    EXPECT_GE(goals, 2.45);
    EXPECT_LE(goals, 3.0);
    EXPECT_GE(t.Share(t.goalless), 6.0);
    EXPECT_LE(t.Share(t.goalless), 9.0);
    // Cards counted against the fouls (at most four to hand against at least twelve fouls, a fifth of the
    // match added) all fall by the 48th minute; extra time lengthens no projection that still has cards.
    EXPECT_GT(t.bookings[0], 0);
    EXPECT_LE(t.latestCard, 48);
    // Minute 0 is a minute like any other for a goal (some 60 goals a minute here).
    EXPECT_GT(t.goalMinutes[0], 0.5 * t.MeanGoalsAMinute());
    EXPECT_LT(t.goalMinutes[0], 1.5 * t.MeanGoalsAMinute());
    EXPECT_LE(t.bestPassCompletion, 100u);
    EXPECT_EQ(t.refused, 0);
}
