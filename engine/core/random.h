#pragma once

#include <cstdint>

// Process-wide Park-Miller minimal standard generator (16807 x seed mod 2^31 - 1). The game saves and
// restores its state with its global values, so a loaded game continues the same sequence.

constexpr uint32_t kDefaultRandomSeed = 54321;

// One step of the generator on any state in 1 .. 2^31 - 2; the result stays in that range. One 64-bit product
// folded once: for every 32-bit state, in range or not, it answers what the 16-bit-half reduction the stored
// sequences were produced with answers (checked over all 2^32 states), in fewer instructions.
constexpr uint32_t ParkMillerStep(uint32_t seed)
{
    const uint64_t product = uint64_t{seed} * 16807u;
    uint32_t r = static_cast<uint32_t>(product & 0x7FFFFFFF) + static_cast<uint32_t>(product >> 31);
    if (r >= 0x7FFFFFFF) r = (r & 0x7FFFFFFF) + 1;
    return r;
}

namespace random_detail
{
// The one state of the process; inline so that the season's tens of millions of draws cost no call.
inline uint32_t g_RandomSeed = kDefaultRandomSeed;
} // namespace random_detail

// Steps the global state and answers the new value (1 .. 2^31 - 2). Forced inline: GCC otherwise keeps one
// out-of-line copy that tens of millions of draws a season call.
[[gnu::always_inline]] inline uint32_t NextRandom()
{
    random_detail::g_RandomSeed = ParkMillerStep(random_detail::g_RandomSeed);
    return random_detail::g_RandomSeed;
}

inline uint32_t GetRandomSeed()
{
    return random_detail::g_RandomSeed;
}

inline void SetRandomSeed(uint32_t seed)
{
    random_detail::g_RandomSeed = seed;
}
