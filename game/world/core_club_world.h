#pragma once

#include "game/world/tables_club_world.h"

class cGameCore;

// The club and stadium records' view of a running game: the core's clock, tables, tactics, facility types,
// current user and save stream. The core installs it for its lifetime.
class cCoreClubWorld : public cTablesClubWorld
{
public:
    explicit cCoreClubWorld(cGameCore& core) : m_core(core) {}

    uint32_t GetTime() const override;
    bool IsNewDayStep() const override;
    cClub* GetCurrentUserClub() const override;
    cTactics* GetTactics() const override;
    cFacility_Sys* GetFacilitySystem() const override;
    bool IsLoadingSave() const override;
    int32_t RunStaffDailyWork(const RecordRef& person, int32_t mode) override;
    void ForgetPlayer(const RecordRef& staff, const RecordRef& player) override;

private:
    cGameCore& m_core;
};
