// The application shell's fast-forward state. The shell does not exist yet, so the state lives here: the
// human manager's fast forward sets it and the shell's advance-time hook will read it.
#pragma once

#include <cstdint>

struct FastForwardState
{
    int32_t active = 0;
    // The two stop switches take the flag the fast forward was started with.
    int32_t stopSwitches[2] = {};
    // 1 asks the advance-time hook to stop running ahead.
    int32_t stopWord = 0;
};

extern FastForwardState g_FastForward;

// Asks the advance-time hook to stop running ahead.
void RequestFastForwardStop();
