#include "game/clubs/lineup.h"

void cLineup::RemovePlayer(const RecordRef& /*player*/)
{
    m_Changed = 1;
}

bool cLineup::IsIncomplete(const RecordRef& /*competition*/) const
{
    return !m_Tactic || m_Changed != 0;
}

int32_t cLineup::AutoPick(cTactic* tactic, int32_t /*players*/, int32_t /*substitutes*/,
                          const RecordRef& /*competition*/)
{
    if (!tactic) return 0;
    m_Tactic = tactic;
    m_Changed = 0;
    return 1;
}
