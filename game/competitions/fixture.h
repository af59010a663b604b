// One match between two clubs of a competition stage.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

// Not built yet: the fixture record with its match record, kick-off and day; a fixture holds only the clubs,
// the leg and the result that a league table reads of it.
class cFixture
{
public:
    uint16_t homeClub = 0; // club indexes, kind 15 implied
    uint16_t awayClub = 0;
    uint8_t leg = 0;
    uint8_t homeGoals = 0;
    uint8_t awayGoals = 0;
    // 1 or 2 when the match was decided on penalties, by the home or the away side.
    uint8_t shootOutWinner = 0;

    // The winning club, or the empty reference for a draw.
    RecordRef GetWinner() const
    {
        const int32_t side = shootOutWinner != 0     ? shootOutWinner
                             : homeGoals > awayGoals ? 1
                             : awayGoals > homeGoals ? 2
                                                     : 0;
        return side == 0 ? RecordRef() : RecordRef(side == 1 ? homeClub : awayClub, kKindClub);
    }
    bool IsDecidedOnPenalties() const { return shootOutWinner != 0; }
    // Goals of a side (1 home, 2 away) over the whole match.
    int32_t CountGoals(int32_t side) const { return side == 1 ? homeGoals : awayGoals; }
};
