#pragma once

#include <cstdint>

// The C runtime's rand/srand, owned by the program so that every machine draws the same sequence:
// x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF. One process-wide state, 1 until seeded.
constexpr int32_t kCrtRandMax = 0x7FFF;

void CrtSrand(uint32_t seed);
// 0 .. 32767.
int32_t CrtRand();
// The state as it stands, so a caller can put it back with CrtSrand.
uint32_t CrtRandState();

// The same arithmetic over a state of the caller's own, for draws that must neither disturb the game's
// sequence nor depend on it.
constexpr uint32_t CrtRandStep(uint32_t x) { return x * 214013u + 2531011u; }
constexpr int32_t CrtRandValue(uint32_t state) { return static_cast<int32_t>((state >> 16) & kCrtRandMax); }
struct cCrtRandom
{
    uint32_t state = 1;
    void Seed(uint32_t seed) { state = seed; }
    int32_t Next()
    {
        state = CrtRandStep(state);
        return CrtRandValue(state);
    }
};
