// Whole seeded matches of the real-time engine between the small game's league clubs, counted by what the
// phases and the teams show. A few in the suite hold play football-like and the two sides of the engine
// alike; TOLVANE_REALISM_MATCHES raises the number (200 for the long measure) and prints the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/random.h"
#include "game/match/live_match_fixture.h"
#include "game/people/player.h"

namespace
{
struct Counts
{
    int32_t matches = 0;
    int32_t goals = 0;
    int32_t shots = 0;
    int32_t onTarget = 0;
    int32_t offsides = 0;
    int32_t passes[2] = {};
    int32_t fouls = 0;
    int32_t corners = 0;
    int32_t cards = 0;
    int32_t reds = 0;
    int32_t goalless = 0;
    // What the goals and corners come from: open-play shots on target and those that went in, clearances and
    // those miskicked behind for a corner.
    int32_t openPlayOnTarget = 0;
    int32_t openPlayGoals = 0;
    int32_t clearances = 0;
    int32_t cornersFromClearances = 0;
    // By the engine's side: results (wins of the first team, draws, wins of the second), shots, loose balls won.
    int32_t results[3] = {};
    int32_t sideShots[2] = {};
    int32_t looseBalls[2] = {};
    // Matches between sides whose elevens differ by 5 ability or more: the stronger side won, drew, lost.
    int32_t stronger[3] = {};

    void Add(const Counts& o)
    {
        matches += o.matches;
        goals += o.goals;
        shots += o.shots;
        onTarget += o.onTarget;
        offsides += o.offsides;
        fouls += o.fouls;
        corners += o.corners;
        cards += o.cards;
        reds += o.reds;
        goalless += o.goalless;
        openPlayOnTarget += o.openPlayOnTarget;
        openPlayGoals += o.openPlayGoals;
        clearances += o.clearances;
        cornersFromClearances += o.cornersFromClearances;
        for (int32_t i = 0; i < 3; ++i)
        {
            results[i] += o.results[i];
            stronger[i] += o.stronger[i];
        }
        for (int32_t side = 0; side < 2; ++side)
        {
            passes[side] += o.passes[side];
            sideShots[side] += o.sideShots[side];
            looseBalls[side] += o.looseBalls[side];
        }
    }
    double PerMatch(int32_t n) const { return matches ? double(n) / matches : 0.0; }
    double Percent(int32_t n) const { return matches ? 100.0 * n / matches : 0.0; }
    static double Share(const int32_t (&pair)[2])
    {
        return pair[0] + pair[1] ? 100.0 * pair[0] / (pair[0] + pair[1]) : 50.0;
    }
    void Print(const char* title) const
    {
        const int32_t decided = stronger[0] + stronger[1] + stronger[2];
        std::printf("%s: %d matches, per match: goals %.2f, shots %.2f (on target %.2f), corners %.2f, fouls %.2f, "
                    "cards %.2f (red %.2f), offsides %.2f, passes %.1f/%.1f; 0-0 %.0f%%; first/draw/second "
                    "%.0f/%.0f/%.0f%%; first side's share of shots %.1f%%, of loose balls %.1f%%; stronger eleven "
                    "(gap 5+, %d matches) won/drew/lost %d/%d/%d\n",
                    title, matches, PerMatch(goals), PerMatch(shots), PerMatch(onTarget), PerMatch(corners),
                    PerMatch(fouls), PerMatch(cards), PerMatch(reds), PerMatch(offsides), PerMatch(passes[0]),
                    PerMatch(passes[1]), Percent(goalless), Percent(results[0]), Percent(results[1]),
                    Percent(results[2]), Share(sideShots), Share(looseBalls), decided, stronger[0], stronger[1],
                    stronger[2]);
        std::printf("  open-play shots on target %.2f, of which in %.0f%%; clearances %.1f, of which behind for a "
                    "corner %.2f\n",
                    PerMatch(openPlayOnTarget), openPlayOnTarget ? 100.0 * openPlayGoals / openPlayOnTarget : 0.0,
                    PerMatch(clearances), PerMatch(cornersFromClearances));
    }
};

bool IsKickOrPass(int32_t phase)
{
    return phase == 23 || phase == 28 || phase == 33 || phase == 38 || (phase >= 45 && phase <= 48);
}

int32_t MatchesToPlay(int32_t inSuite)
{
    if (const char* n = std::getenv("TOLVANE_REALISM_MATCHES")) return std::max(1, std::atoi(n));
    return inSuite;
}

struct MatchRealismTest : LiveMatchTest
{
    // The mean ability of a side's eleven as set up.
    static double ElevenAbility(const cMatchTeam& team)
    {
        int32_t sum = 0, n = 0;
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            if (const cPlayer* p = team.Player(slot).GetPlayer())
            {
                sum += p->CalcAbility();
                ++n;
            }
        return n ? double(sum) / n : 0.0;
    }

    // One match as the screens play it (the look-ahead filled, then frames at the fastest step to the final
    // whistle), counted step by step; false when it never gets there.
    bool PlayMatch(int32_t home, int32_t away, uint32_t seed, Counts& out, bool neutral = false)
    {
        engine.Reset();
        fixture = Make(home, away);
        if (!fixture) return false;
        engine.BindFixture(fixture);
        engine.homeEdge = !neutral;
        if (engine.GetTeam(0).SetUp(&engine) != 1 || engine.GetTeam(1).SetUp(&engine) != 1) return false;
        const double ability[2] = {ElevenAbility(engine.GetTeam(0)), ElevenAbility(engine.GetTeam(1))};
        SetRandomSeed(seed);
        KickOff();
        int32_t serial = engine.stepSerial, before = engine.LiveStep().phase;
        for (int32_t frame = 0; frame < 200000 && engine.GetPeriodState() != 13; ++frame)
        {
            engine.Advance(256.0f);
            if (engine.stepSerial == serial) continue;
            serial = engine.stepSerial;
            const int32_t phase = engine.LiveStep().phase;
            if (phase != before)
            {
                // An offside is the only way from a kick or pass straight to the indirect free kick.
                out.offsides += phase == 29 && IsKickOrPass(before);
                out.fouls += phase == 51;
                out.cards += phase == 64 || phase == 65;
                const cMatchPlayer* holder = engine.GetBall().Current().holder;
                if (phase >= 45 && phase <= 48 && holder) ++out.passes[engine.SideOf(holder) == 1 ? 1 : 0];
                if (phase == 53 && holder) ++out.looseBalls[engine.SideOf(holder) == 1 ? 1 : 0];
                // A shot's outcome is written in its own step (56 saved, 57 and 58 missed); one that goes in
                // stays 55 until the chooser calls the goal.
                out.openPlayOnTarget += phase == 55 || phase == 56;
                out.openPlayGoals += phase == 61 && before == 55;
                out.clearances += phase == 52;
                out.cornersFromClearances += phase == 14 && before == 52;
            }
            before = phase;
        }
        const bool finished = engine.GetPeriodState() == 13;
        int32_t goals[2] = {};
        for (int32_t side = 0; side < 2; ++side)
        {
            const cMatchTeam& team = engine.GetTeam(side);
            goals[side] = team.CountGoals();
            out.sideShots[side] += team.SumShots();
            out.onTarget += team.SumShotsOnTarget();
            out.corners += team.SumCorners();
            out.reds += team.CountBookings(MatchBooking::kSendingOff);
        }
        out.goals = goals[0] + goals[1];
        out.shots = out.sideShots[0] + out.sideShots[1];
        out.goalless = out.goals == 0;
        const int32_t result = goals[0] > goals[1] ? 0 : goals[0] == goals[1] ? 1 : 2;
        ++out.results[result];
        if (std::fabs(ability[0] - ability[1]) >= 5.0)
            ++out.stronger[result == 1 ? 1 : (result == 0) == (ability[0] > ability[1]) ? 0 : 2];
        out.matches = 1;
        engine.Reset();
        engine.homeEdge = true;
        return finished;
    }

    // Matches between varied clubs; with swapped set, each pairing is played a second time from the same seed
    // with the clubs' sides exchanged, and on neutral ground so that only the engine's sides differ.
    Counts PlaySeries(int32_t matches, bool swapped = false)
    {
        Counts total;
        for (int32_t m = 0; m < matches; ++m)
        {
            const int32_t pairing = swapped ? m / 2 : m;
            // Past the first twenty, each round of twenty shifts the opponents, so a long measure meets new
            // pairings rather than the same twenty again.
            int32_t home = 3 + pairing % 20, away = 3 + (pairing * 7 + 5 + pairing / 20) % 20;
            if (home == away) continue;
            if (swapped && m % 2 == 1) std::swap(home, away);
            HealEveryone();
            Counts one;
            EXPECT_TRUE(PlayMatch(home, away, 5000u + static_cast<uint32_t>(pairing) * 7919u, one, swapped))
                << "match " << m;
            total.Add(one);
        }
        return total;
    }
};

TEST_F(MatchRealismTest, SeededMatchesPlayLikeFootball)
{
    const Counts c = PlaySeries(MatchesToPlay(6));
    ASSERT_GT(c.matches, 0);
    c.Print("Seeded matches");
    // Offside was once given some thirty times a match (a forward steered past the line flagged at every
    // forward pass) and shots came to a handful.
    EXPECT_LT(c.PerMatch(c.offsides), 10.0);
    EXPECT_GT(c.PerMatch(c.shots), 10.0);
    EXPECT_GT(c.goals, 0);
    EXPECT_GT(c.PerMatch(c.passes[0] + c.passes[1]), 100.0);
}

// Each pairing is played both ways round from the same seed, so whatever a club's strength gives it, it gives
// the engine's first and second side alike. Two pairings left the shots' share to a few chances (64 % with
// the sample's players as they are now; 50.0 % over 100 pairings).
TEST_F(MatchRealismTest, TheEnginesTwoSidesPlayAlikeWhenTheClubsSwap)
{
    const Counts c = PlaySeries(2 * MatchesToPlay(3), true);
    ASSERT_GT(c.matches, 0);
    c.Print("Swapped pairings");
    // The second side once won three loose balls in five and took two shots in three.
    EXPECT_NEAR(Counts::Share(c.looseBalls), 50.0, 4.0);
    EXPECT_NEAR(Counts::Share(c.sideShots), 50.0, 12.0);
    if (c.matches >= 100) { EXPECT_NEAR(c.Percent(c.results[0]), c.Percent(c.results[2]), 8.0); }
}
} // namespace
