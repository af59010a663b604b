#include "game/world/tables_club_world.h"

cClub* cTablesClubWorld::GetClub(const RecordRef& ref) const
{
    return ref.GetClub();
}

cStadium* cTablesClubWorld::GetStadium(const RecordRef& ref) const
{
    return ref.GetStadium();
}
