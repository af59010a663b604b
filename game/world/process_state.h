#pragma once
// What a game keeps outside its core: the generators' states, the human manager's profile and fast forward.
// A new core's Init and a load both overwrite it, so whoever puts a game back as it was puts this back too.

#include <cstdint>

#include "engine/core/crt_random.h"
#include "engine/core/random.h"
#include "game/people/fast_forward.h"
#include "game/people/player.h"
#include "game/people/users.h"

struct cProcessState
{
    uint32_t crtState = 0;
    uint32_t randomState = 0;
    uint32_t playerRandomState = 0;
    cLogUser profile;
    FastForwardState fastForward;

    static cProcessState Capture()
    {
        cProcessState state;
        state.crtState = CrtRandState();
        state.randomState = GetRandomSeed();
        state.playerRandomState = cPlayer::GetPlayerRandomState();
        state.profile = g_LogUser;
        state.fastForward = g_FastForward;
        return state;
    }

    void Restore() const
    {
        CrtSrand(crtState);
        SetRandomSeed(randomState);
        cPlayer::SetPlayerRandomState(playerRandomState);
        g_LogUser = profile;
        g_FastForward = fastForward;
    }
};
