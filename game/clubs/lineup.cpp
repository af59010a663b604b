#include "game/clubs/lineup.h"

void cLineup::RemovePlayer(const RecordRef& /*player*/)
{
    m_Changed = 1;
}
