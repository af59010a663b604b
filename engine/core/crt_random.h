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
