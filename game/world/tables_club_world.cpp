/*
 * Answers questions about clubs, stadiums and people by resolving a record reference, and those
 * about managers as a group from the installed managers table. That table is fetched anew on each
 * call, so a newly installed set takes effect at once. A failed lookup gives null, false, 0 or an
 * empty reference.
 */
#include "game/world/tables_club_world.h"

#include "game/clubs/club.h"
#include "game/people/managers_table.h"
#include "game/world/world_tables.h"

cClub* cTablesClubWorld::GetClub(const RecordRef& ref) const
{
    return ref.GetClub();
}

cStadium* cTablesClubWorld::GetStadium(const RecordRef& ref) const
{
    return ref.GetStadium();
}

bool cTablesClubWorld::PersonExists(const RecordRef& person) const
{
    return person.GetPerson() != nullptr;
}

RecordRef cTablesClubWorld::GetPersonClubRef(const RecordRef& person) const
{
    const cPerson* found = person.GetPerson();
    return found ? found->GetClubRef() : RecordRef();
}

void cTablesClubWorld::SetPersonClub(const RecordRef& person, const RecordRef& club)
{
    if (cPerson* found = person.GetPerson()) found->SetClub(club);
}

int32_t cTablesClubWorld::GetManagersCapacity() const
{
    const cManagers* managers = GetWorldTables().managers;
    // The fixed table size, not the number of managers in use.
    return managers && managers->IsInitialised() ? cManagers::kCapacity : 0;
}

bool cTablesClubWorld::IsFreeComputerManager(uint16_t index) const
{
    const cManagers* managers = GetWorldTables().managers;
    const cManager* manager = managers ? managers->Get(index) : nullptr;
    // An index without a manager is not free either.
    return manager && !manager->GetClubRef().IsOfKind(kKindClub);
}

RecordRef cTablesClubWorld::FindClosestFreeManager(const cClub& club) const
{
    const cManagers* managers = GetWorldTables().managers;
    // The average rating of the club's personnel is what the search is given to match.
    return managers ? managers->FindNearestUnemployedTo(club.Personnel().GetAverageRating()) : RecordRef();
}

RecordRef cTablesClubWorld::GetManagerTacticRef(const RecordRef& manager) const
{
    // The kind is checked first, so a reference to another kind is never resolved as a manager.
    const cManager* found = manager.IsManager() ? manager.GetManager() : nullptr;
    return found ? found->GetTacticRef() : RecordRef();
}
