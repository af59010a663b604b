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
    void SetPersonClub(const RecordRef& person, const RecordRef& club) override;
    int32_t RunStaffDailyWork(const RecordRef& person, int32_t mode) override;
    void ForgetPlayer(const RecordRef& staff, const RecordRef& player) override;
    void CreatePersonSkills(const RecordRef& person) override;
    void GeneratePerson(const RecordRef& person, uint32_t seed, const RecordRef& club,
                        uint32_t rating) override;
    void StartStaffWork(const RecordRef& person, const RecordRef& club) override;
    void BeginStaffWork(const RecordRef& person) override;
    int32_t GetStaffCapacity(uint16_t kind) const override;

private:
    cGameCore& m_core;
};
