#pragma once

#include <cstdint>

// A team's instructions for the real-time match: the style (1..4) the phase chooser reads, the marking mode
// (2: players snap to the opponent they mark) and four weights 0..1, of which the first sets how wide and the
// second how far up the team stands.
struct MatchInstructions
{
    int32_t style = 1;
    int32_t markingMode = 2;
    float weights[4] = {0.5f, 0.5f, 0.5f, 0.5f};

    float Width() const { return weights[0]; }
    float Depth() const { return weights[1]; }
};
