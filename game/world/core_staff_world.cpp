/*
 * Serves two views: the coach's and physio's, which forwards to the core it holds, and the physio
 * tasks', which holds no core and finds its records through the reference or GetUserPhysio. Both
 * look things up on each call and keep no results.
 */
#include "game/world/core_staff_world.h"

#include "game/clubs/club.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

// --- Coach and physio

bool cCoreStaffWorld::IsNewWeekStep() const
{
    return m_core.clock.HasFlags(cGameClock::kNewWeek);
}

cClub* cCoreStaffWorld::GetCurrentUserClub() const
{
    return m_core.users.GetCurrentClub();
}

void cCoreStaffWorld::RecordEvent(int32_t type, int32_t category, const RecordRef& subject, int32_t word,
                                  int32_t amount)
{
    m_core.progressor.RecordEvent(nullptr, type, category, subject, word, amount, RecordRef(), RecordRef());
}

float cCoreStaffWorld::GetQuestionScore(const RecordRef& person, int32_t question) const
{
    return m_core.standings.GetQuestionScore(person, question);
}

int32_t cCoreStaffWorld::ListFreeFriendlyDays(const cClub& club, RecordRefList& days) const
{
    // The league comes from the club itself, and the pair's second side is left as an empty
    // reference.
    return m_core.compSystem.GetFixSystem().FindFreeDaysForPair(club.GetLeagueRef(), days, club.GetRef(),
                                                                RecordRef());
}

int32_t cCoreStaffWorld::ListRunningLeagues(RecordRefList& leagues) const
{
    return m_core.compDefinitions.GetLeagues(leagues, RecordRef(), true);
}

bool cCoreStaffWorld::ArrangeFriendly(cClub& club, uint32_t day, const RecordRef& opponent, int32_t home)
{
    return club.ArrangeFriendly(day, opponent, home);
}

// The display tables of the league stages come with the competitions, the human manager's centres with the
// human manager and the staff's messages with the inbox: they keep the "no game" answers.

// --- Physio tasks

const cInjury* cCorePhysioTaskWorld::GetPatientInjury(const RecordRef& patient) const
{
    const cPlayer* player = patient.GetPlayerByIndex();
    // Null means the reference found no player. A player who is found gives a non-null pointer,
    // whatever his injury holds.
    return player ? &player->Injury() : nullptr;
}

bool cCorePhysioTaskWorld::GetUserPhysioWork(const cPhysioTask& task, float& rating,
                                             int32_t& slotsInUse) const
{
    const cPhysio* physio = GetUserPhysio();
    // On false neither output has been written, so the caller must check the result before reading
    // rating or slotsInUse.
    if (!physio) return false;
    rating = physio->GetTaskRating(task);
    slotsInUse = physio->CountTasksInUse();
    return true;
}
