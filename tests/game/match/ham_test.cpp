/*
 * Plays ten pairings of neighbouring clubs, 3-4 up to 21-22, in each of 20 rounds, then prints
 * averages over the 200 matches. It asserts nothing itself: the printed goals, home wins and time
 * per match are there to be read.
 */
#include <chrono>
#include <cstdio>

#include "game/match/ham_fixture.h"

TEST_F(HAMTest, Smoke)
{
    int32_t goals = 0, home = 0, n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t round = 0; round < 20; ++round)
    {
        for (int32_t c = 3; c + 1 <= 23; c += 2)
        {
            cFixture* f = Play(c, c + 1);
            const cMatchRecord& r = f->GetMatchRecord();
            goals += r.GetScore(0) + r.GetScore(1);
            home += r.GetScore(0) > r.GetScore(1);
            ++n;
            if (round == 0)
                std::printf("%d-%d att %u cycles %u sub0 %d\n", r.GetScore(0), r.GetScore(1), r.GetAttendance(),
                            Ham().GetCycleCount(), r.GetLineupEntry(0, 0).minutes);
        }
        // Players are healed and the fixtures dropped, so no round inherits injuries or old
        // fixtures.
        HealEveryone();
        Fixes().Clear();
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("matches %d goals/match %.2f home %.2f us/match %.0f\n", n, double(goals) / n, double(home) / n,
                std::chrono::duration<double, std::micro>(t1 - t0).count() / n);
}
