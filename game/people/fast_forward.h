// The fast-forward state: the human manager's fast forward sets it, and the shell's fast-forward questions
// read and clear it.
#pragma once

#include <cstdint>

struct FastForwardState
{
    int32_t active = 0;
    // The two stop switches take the flag the fast forward was started with.
    int32_t stopSwitches[2] = {};
    // 1 asks the advance-time hook to stop running ahead.
    int32_t stopWord = 0;
    // The fast forward could not start while no message needs the user: it waits for the day's step.
    int32_t waiting = 0;
};

extern FastForwardState g_FastForward;
// The developer switch "Run Forever": the fast forward's progress question never finishes.
extern bool g_RunForever;

// Asks the advance-time hook to stop running ahead.
void RequestFastForwardStop();
