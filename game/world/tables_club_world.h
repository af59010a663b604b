#pragma once

#include "game/clubs/club_world.h"

// The part of the clubs' and stadiums' view of the world that the world's tables answer: clubs and stadiums
// by reference, from the installed tables (GetWorldTables). The game core's own view derives from it and adds
// the clock, the people and the markets. The people it finds are those the record resolvers find.
class cTablesClubWorld : public cClubWorld
{
public:
    cClub* GetClub(const RecordRef& ref) const override;
    cStadium* GetStadium(const RecordRef& ref) const override;

    // People from the tables the resolvers read; the managers from the installed managers table.
    bool PersonExists(const RecordRef& person) const override;
    RecordRef GetPersonClubRef(const RecordRef& person) const override;
    void SetPersonClub(const RecordRef& person, const RecordRef& club) override;
    int32_t GetManagersCapacity() const override;
    bool IsFreeComputerManager(uint16_t index) const override;
    RecordRef FindClosestFreeManager(const cClub& club) const override;
    RecordRef GetManagerTacticRef(const RecordRef& manager) const override;
};
