/*
 * Reads the date, the month step and emotion amounts live from the core.
 */
#include "game/world/core_player_life_world.h"

#include "game/world/game_core.h"

cDateTime cCorePlayerLifeWorld::GetDate() const
{
    return m_core.clock.GetDate();
}

bool cCorePlayerLifeWorld::IsNewMonthStep() const
{
    return m_core.clock.HasFlags(cGameClock::kNewMonth);
}

int32_t cCorePlayerLifeWorld::GetEmotionAmount(int32_t type, const RecordRef& subject) const
{
    const int32_t found = m_core.emotions.Find(0, type, subject);
    // Find gives a negative index for no entry, so GetEntry is skipped.
    return found < 0 ? -1 : m_core.emotions.GetEntry(found).amount;
}
