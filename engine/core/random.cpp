/*
 * Keeps one Park-Miller state that a draw advances and that callers can read or set.
 */
#include "engine/core/random.h"

namespace
{
uint32_t g_RandomSeed = kDefaultRandomSeed;
}

uint32_t NextRandom()
{
    g_RandomSeed = ParkMillerStep(g_RandomSeed);
    return g_RandomSeed;
}

uint32_t GetRandomSeed()
{
    return g_RandomSeed;
}

void SetRandomSeed(uint32_t seed)
{
    g_RandomSeed = seed;
}
