#pragma once

#include "game/clubs/club_world.h"

// The part of the clubs' and stadiums' view of the world that the world's tables answer: clubs and stadiums
// by reference, from the installed tables (GetWorldTables). The game core's own view derives from it and adds
// the clock, the people and the markets.
class cTablesClubWorld : public cClubWorld
{
public:
    cClub* GetClub(const RecordRef& ref) const override;
    cStadium* GetStadium(const RecordRef& ref) const override;
    // The person's own club link, as the club's personnel sets it when he joins or leaves; the player's
    // loan and season rules are his own callers' business.
    void SetPersonClub(const RecordRef& person, const RecordRef& club) override;
};
