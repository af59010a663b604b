#pragma once

#include "game/people/staff_work_slots.h"
#include "game/people/staff_world.h"

class cGameCore;

// The coach's and the physio's view of a running game: the core's clock, current user, progressor,
// standings and competitions. The human manager's centres and the inbox keep the "no game" answers until
// they exist.
class cCoreStaffWorld : public cStaffWorld
{
public:
    explicit cCoreStaffWorld(cGameCore& core) : m_core(core) {}

    bool IsNewWeekStep() const override;
    cClub* GetCurrentUserClub() const override;
    void RecordEvent(int32_t type, int32_t category, const RecordRef& subject, int32_t word,
                     int32_t amount) override;
    float GetQuestionScore(const RecordRef& person, int32_t question) const override;
    int32_t ListFreeFriendlyDays(const cClub& club, RecordRefList& days) const override;
    int32_t ListRunningLeagues(RecordRefList& leagues) const override;
    bool ArrangeFriendly(cClub& club, uint32_t day, const RecordRef& opponent, int32_t home) override;

private:
    cGameCore& m_core;
};

// The physio task records' view: patients from the players, the rating of the human manager's physio.
class cCorePhysioTaskWorld : public cPhysioTaskWorld
{
public:
    const cInjury* GetPatientInjury(const RecordRef& patient) const override;
    bool GetUserPhysioWork(const cPhysioTask& task, float& rating, int32_t& slotsInUse) const override;
};
