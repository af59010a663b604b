#pragma once

#include <cstdint>

// The career events a club's season records for the human manager's progress screen (category 1).
enum eClubProgressEvent : int32_t
{
    kEventRelegated = 3,
    kEventLeaguePosition = 4,
    kEventPromotedAsChampions = 12,
    kEventLeagueTop = 16,
    kEventLeagueBottom = 17,
    kEventLastResult = 26,
    kEventNextFixture = 27,
    kEventNextFixtureCountdown = 28,
};
