#pragma once

#include <cstdint>

#include "engine/core/random.h"

// The game's Park-Miller generator as a value over one state word. The game's own sequence runs on the
// global random state of NextRandom (GetRandomSeed / SetRandomSeed), which the GLOBALS chunk saves; a caller
// that wants a repeatable private sequence keeps its own state and draws from it with the same operations.
// Valid states are 1 .. 2^31 - 2: 0 would repeat forever.
struct GameRandom
{
    uint32_t state = kDefaultRandomSeed;

    constexpr GameRandom() = default;
    constexpr explicit GameRandom(uint32_t seed) : state(seed) {}

    // Advances the state by one step and answers the new state.
    uint32_t Next() { return state = ParkMillerStep(state); }
    // A value in [1/524288, 1.0], never 0.
    float NextFloat() { return ToUnitFloat(Next()); }

    // The same draws on a state word kept elsewhere.
    static uint32_t Next(uint32_t& stateWord) { return stateWord = ParkMillerStep(stateWord); }
    static float NextFloat(uint32_t& stateWord) { return ToUnitFloat(Next(stateWord)); }

    // a + trunc(u x (b - a)) when a < b, else b + trunc(u x (a - b)), with u from NextFloat: a value from the
    // lower bound to the upper one, which only the topmost draws reach.
    int32_t Between(int32_t a, int32_t b) { return Between(state, a, b); }
    static int32_t Between(uint32_t& stateWord, int32_t a, int32_t b)
    {
        const float u = NextFloat(stateWord);
        const int32_t low = a < b ? a : b;
        const int64_t span = a < b ? int64_t(b) - a : int64_t(a) - b;
        return static_cast<int32_t>(low + static_cast<int64_t>(u * static_cast<float>(span)));
    }

    // ((draw >> 12) + 1) / 524288, in single precision.
    static float ToUnitFloat(uint32_t draw) { return static_cast<float>((draw >> 12) + 1) / 524288.0f; }
};
