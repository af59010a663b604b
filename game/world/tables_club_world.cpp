#include "game/world/tables_club_world.h"

#include "game/people/person.h"

cClub* cTablesClubWorld::GetClub(const RecordRef& ref) const
{
    return ref.GetClub();
}

cStadium* cTablesClubWorld::GetStadium(const RecordRef& ref) const
{
    return ref.GetStadium();
}

void cTablesClubWorld::SetPersonClub(const RecordRef& person, const RecordRef& club)
{
    if (cPerson* found = person.GetPerson()) found->cPerson::SetClubRef(club);
}
