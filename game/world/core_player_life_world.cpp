#include "game/world/core_player_life_world.h"

#include "game/people/player.h"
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
    return found < 0 ? -1 : m_core.emotions.GetEntry(found).amount;
}

RecordRef cCorePlayerLifeWorld::CreateManagerFromPlayer(const RecordRef& player)
{
    const cPerson* person = player.IsPlayer() ? player.GetPerson() : nullptr;
    return person ? m_core.managers.CreateFromPlayer(*static_cast<const cPlayer*>(person)) : RecordRef();
}
