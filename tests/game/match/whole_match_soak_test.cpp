// Whole matches of the real-time engine between the small game's league clubs, seeded: every one reaches full
// time within a bounded number of steps, every player's run ends at a finite point at every step (a player who
// wins the ball may follow it over a line for a step), and the same seed plays the same match again.
// TOLVANE_SOAK_MATCHES raises the number of matches (200 for the long soak).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "game/match/live_match_fixture.h"

namespace
{
struct Summary
{
    bool finished = false;
    int32_t steps = 0;
    int32_t goals = 0;
    int32_t shots = 0;
    uint32_t hash = 2166136261u;
    bool finite = true;
};

void Mix(uint32_t& hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
}

struct WholeMatchSoakTest : LiveMatchTest
{
    // One match from the first-half kick-off to the final whistle by simulation steps alone.
    Summary PlayMatch(int32_t home, int32_t away, uint32_t seed)
    {
        Summary out;
        if (!SetUpMatch(home, away)) return out;
        SetRandomSeed(seed);
        engine.LiveStep().periodState = 1;
        engine.NextPeriod();
        int32_t before = 0;
        out.steps = PlayBySteps(engine, 60000,
                                [&]
                                {
                                    const MatchStateRecord& live = engine.LiveStep();
                                    Mix(out.hash, &live.phase, sizeof live.phase);
                                    for (int32_t t = 0; t < 2; ++t)
                                        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                                        {
                                            const Vector3f p =
                                                engine.GetTeam(t).Player(slot).LiveStep().runEnd;
                                            Mix(out.hash, &p, sizeof p);
                                            out.finite = out.finite && std::isfinite(p.x) &&
                                                         std::isfinite(p.y) && std::isfinite(p.z);
                                        }
                                    if (live.phase == 61 && before != 61) ++out.goals;
                                    if (live.phase >= 55 && live.phase <= 58) ++out.shots;
                                    before = live.phase;
                                });
        out.finished = engine.LiveStep().periodState == 13;
        engine.Reset();
        return out;
    }
};

TEST_F(WholeMatchSoakTest, SeededMatchesAllEndWithFiniteRunsAndReplayAlike)
{
    int32_t matches = 4;
    if (const char* n = std::getenv("TOLVANE_SOAK_MATCHES")) matches = std::max(1, std::atoi(n));
    int32_t goals = 0, shots = 0;
    for (int32_t m = 0; m < matches; ++m)
    {
        const int32_t home = 3 + m % 20, away = 3 + (m * 7 + 5) % 20;
        if (home == away) continue;
        HealEveryone();
        const uint32_t seed = 1000u + static_cast<uint32_t>(m) * 7919u;
        const Summary s = PlayMatch(home, away, seed);
        ASSERT_TRUE(s.finished) << "match " << m << " after " << s.steps << " steps";
        EXPECT_TRUE(s.finite) << "match " << m;
        goals += s.goals;
        shots += s.shots;
    }
    std::printf("%d matches: %d goals, %d shots\n", matches, goals, shots);

    // The players tire in a match: the second run starts from the same conditions.
    std::vector<int32_t> conditions;
    for (int32_t i = 1; i <= Core().players.GetHighestIndex(); ++i)
        if (const cPlayer* p = Core().players.Get(i)) conditions.push_back(p->GetCondition());
    HealEveryone();
    const Summary a = PlayMatch(3, 4, 99);
    size_t next = 0;
    for (int32_t i = 1; i <= Core().players.GetHighestIndex(); ++i)
        if (cPlayer* p = Core().players.Get(i)) p->SetCondition(conditions[next++]);
    HealEveryone();
    const Summary b = PlayMatch(3, 4, 99);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.hash, b.hash);
}
} // namespace
