// Whole seeded matches of the real-time engine between the small game's league clubs, counted by what the
// phases show: offsides, shots, goals, passes, fouls, corners. A few in the suite hold play football-like;
// TOLVANE_REALISM_MATCHES raises the number (200 for the long measure) and prints the averages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/random.h"
#include "game/match/live_match_fixture.h"

namespace
{
struct Counts
{
    int32_t matches = 0;
    int32_t goals = 0;
    int32_t shots = 0;
    int32_t offsides = 0;
    int32_t passes[2] = {};
    int32_t fouls = 0;
    int32_t corners = 0;
    int32_t cards = 0;

    void Add(const Counts& o)
    {
        matches += o.matches;
        goals += o.goals;
        shots += o.shots;
        offsides += o.offsides;
        passes[0] += o.passes[0];
        passes[1] += o.passes[1];
        fouls += o.fouls;
        corners += o.corners;
        cards += o.cards;
    }
    double PerMatch(int32_t n) const { return matches ? double(n) / matches : 0.0; }
};

bool IsKickOrPass(int32_t phase)
{
    return phase == 23 || phase == 28 || phase == 33 || phase == 38 || (phase >= 45 && phase <= 48);
}

struct MatchRealismTest : LiveMatchTest
{
    // One match as the screens play it (the look-ahead filled, then frames at the fastest step to the final whistle),
    // counted step by step; false when it never gets there.
    bool PlayMatch(int32_t home, int32_t away, uint32_t seed, Counts& out)
    {
        engine.Reset();
        fixture = Make(home, away);
        if (!fixture) return false;
        engine.BindFixture(fixture);
        if (engine.GetTeam(0).SetUp(&engine) != 1 || engine.GetTeam(1).SetUp(&engine) != 1) return false;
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
                out.corners += phase == 14;
                out.cards += phase == 64 || phase == 65;
                if (phase >= 45 && phase <= 48)
                    if (const cMatchPlayer* kicker = engine.GetBall().Current().holder)
                        ++out.passes[engine.SideOf(kicker) == 1 ? 1 : 0];
            }
            before = phase;
        }
        const bool finished = engine.GetPeriodState() == 13;
        for (int32_t side = 0; side < 2; ++side)
        {
            out.goals += engine.GetTeam(side).CountGoals();
            out.shots += engine.GetTeam(side).SumShots();
        }
        out.matches = 1;
        engine.Reset();
        return finished;
    }

    Counts PlaySeries(int32_t matches)
    {
        Counts total;
        for (int32_t m = 0; m < matches; ++m)
        {
            const int32_t home = 3 + m % 20, away = 3 + (m * 7 + 5) % 20;
            if (home == away) continue;
            HealEveryone();
            Counts one;
            EXPECT_TRUE(PlayMatch(home, away, 5000u + static_cast<uint32_t>(m) * 7919u, one)) << "match " << m;
            total.Add(one);
        }
        return total;
    }
};

TEST_F(MatchRealismTest, SeededMatchesPlayLikeFootball)
{
    int32_t matches = 6;
    if (const char* n = std::getenv("TOLVANE_REALISM_MATCHES")) matches = std::max(1, std::atoi(n));
    const Counts c = PlaySeries(matches);
    ASSERT_GT(c.matches, 0);
    std::printf("%d matches, per match: %.2f goals, %.2f shots, %.2f offsides, %.1f/%.1f passes, %.2f fouls, "
                "%.2f corners, %.2f cards\n",
                c.matches, c.PerMatch(c.goals), c.PerMatch(c.shots), c.PerMatch(c.offsides),
                c.PerMatch(c.passes[0]), c.PerMatch(c.passes[1]), c.PerMatch(c.fouls), c.PerMatch(c.corners),
                c.PerMatch(c.cards));
    // Offside was once given some thirty times a match (a forward steered past the line flagged at every
    // forward pass) and shots came to a handful.
    EXPECT_LT(c.PerMatch(c.offsides), 10.0);
    EXPECT_GT(c.PerMatch(c.shots), 10.0);
    EXPECT_GT(c.goals, 0);
    EXPECT_GT(c.PerMatch(c.passes[0] + c.passes[1]), 100.0);
}
} // namespace
