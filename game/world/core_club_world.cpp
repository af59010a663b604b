#include "game/world/core_club_world.h"

#include "game/people/scout.h"
#include "game/people/coach.h"
#include "game/people/commercial_manager.h"
#include "game/people/physio.h"
#include "game/world/game_core.h"

uint32_t cCoreClubWorld::GetTime() const
{
    return m_core.clock.GetTime();
}

bool cCoreClubWorld::IsNewDayStep() const
{
    return m_core.clock.HasFlags(cGameClock::kNewDay);
}

cClub* cCoreClubWorld::GetCurrentUserClub() const
{
    return m_core.users.GetCurrentClub();
}

cTactics* cCoreClubWorld::GetTactics() const
{
    return &m_core.tactics;
}

cFacility_Sys* cCoreClubWorld::GetFacilitySystem() const
{
    return &m_core.facilityTypes;
}

bool cCoreClubWorld::IsLoadingSave() const
{
    return m_core.saveStream.IsLoading();
}

// The human managers change club through their own record, which runs their leaving and joining.
void cCoreClubWorld::SetPersonClub(const RecordRef& person, const RecordRef& club)
{
    if (cUserManager* user = person.IsOfKind(kKindUser) ? person.GetUser() : nullptr)
        user->SetClub(club);
    else
        cTablesClubWorld::SetPersonClub(person, club);
}

int32_t cCoreClubWorld::RunStaffDailyWork(const RecordRef& person, int32_t /*mode*/)
{
    switch (person.kind)
    {
    case kKindCoach:
        if (cCoach* coach = person.GetCoach()) return coach->DailyUpdate();
        return 0;
    case kKindPhysio:
        if (cPhysio* physio = person.GetPhysio()) return physio->DailyUpdate();
        return 0;
    case kKindCommercialManager:
        if (cCommercialManager* manager = person.GetCommercialManager()) return manager->DailyUpdate();
        return 0;
    case kKindScout:
        if (cScout* scout = person.GetScout()) return scout->DailyUpdate();
        return 0;
    default:
        // The managers' daily work runs through their own table.
        return 0;
    }
}

void cCoreClubWorld::ForgetPlayer(const RecordRef& staff, const RecordRef& player)
{
    if (cPerson* person = staff.GetPerson()) person->OnPersonRemoved(player);
}
