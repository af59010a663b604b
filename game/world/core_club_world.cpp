/*
 * Answers the club and stadium records out of the core and passes their staff changes on to the
 * person records. Nothing is cached: each call reads the core or resolves its RecordRef again.
 * Where a staff operation finds no record it does nothing, or returns 0, so callers get no error.
 * A hire enters at StartStaffWork, which moves the club link and then hands over to BeginStaffWork
 * for the skills and the hired mark.
 */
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
    // A user reference that resolves to no record also takes the base class path below.
    if (cUserManager* user = person.IsOfKind(kKindUser) ? person.GetUser() : nullptr)
        user->SetClub(club);
    else
        cTablesClubWorld::SetPersonClub(person, club);
}

int32_t cCoreClubWorld::RunStaffDailyWork(const RecordRef& person, int32_t mode)
{
    const cGameDay today = cGameDay::From(m_core.clock);
    // DailyUpdate is called on the concrete class, so the kind has to pick the matching getter
    // first. Each case returns 0 itself when the record is missing.
    switch (person.kind)
    {
    case kKindCoach:
        if (cCoach* coach = person.GetCoach()) return coach->DailyUpdate(today, mode);
        return 0;
    case kKindPhysio:
        if (cPhysio* physio = person.GetPhysio()) return physio->DailyUpdate(today, mode);
        return 0;
    case kKindCommercialManager:
        if (cCommercialManager* manager = person.GetCommercialManager())
            return manager->DailyUpdate(today, mode);
        return 0;
    case kKindScout:
        if (cScout* scout = person.GetScout()) return scout->DailyUpdate(today, mode);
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

void cCoreClubWorld::CreatePersonSkills(const RecordRef& person)
{
    if (cPerson* found = person.GetPerson()) found->CreateSkills(found);
}

void cCoreClubWorld::GeneratePerson(const RecordRef& person, uint32_t seed, const RecordRef& club,
                                    uint32_t rating)
{
    if (cPerson* found = person.GetPerson())
        found->Generate(seed, person.kind, person.index, club, rating, 0);
}

void cCoreClubWorld::StartStaffWork(const RecordRef& person, const RecordRef& club)
{
    cPerson* found = person.GetPerson();
    if (!found) return;
    // The raw link: a hire must not run the person's own leaving of his old club. Linking from no club
    // stamps his join date with now.
    found->cPerson::SetClubRef(RecordRef());
    // Both calls name cPerson:: to bypass virtual dispatch, so an override in a staff class cannot
    // run. The empty link has to come first.
    found->cPerson::SetClub(club);
    BeginStaffWork(person);
}

// Leaves the club link alone, so it also suits a person who is already linked to his club.
void cCoreClubWorld::BeginStaffWork(const RecordRef& person)
{
    cPerson* found = person.GetPerson();
    if (!found) return;
    found->CreateSkills(found);
    found->SetHired(true);
    // Runs after CreateSkills, so a coach's skills are made before his training is assigned.
    if (cCoach* coach = person.IsOfKind(kKindCoach) ? person.GetCoach() : nullptr)
        coach->AssignTrainingSkills();
}

int32_t cCoreClubWorld::GetStaffCapacity(uint16_t kind) const
{
    // This is the table's fixed size, not its free places. An uninitialised table gives 0, as does
    // a kind without a case here.
    switch (kind)
    {
    case kKindScout:
        return m_core.scouts.IsInitialised() ? cScouts::kCapacity : 0;
    case kKindCoach:
        return m_core.coaches.IsInitialised() ? cCoaches::kCapacity : 0;
    case kKindPhysio:
        return m_core.physios.IsInitialised() ? cPhysios::kCapacity : 0;
    case kKindCommercialManager:
        return m_core.commercialManagers.IsInitialised() ? cCommercialManagers::kCapacity : 0;
    default:
        return 0;
    }
}
