#pragma once

#include <cstdint>

// The inbox's message types: every part of the game posts by these names, never by a bare number. Grouped by
// the part of the game that posts them.
enum eMessageType : int32_t
{
    // --- Clubs

    // --- People: players

    // --- People: staff and the human manager

    kMessageTypeCount = 2012,
};
