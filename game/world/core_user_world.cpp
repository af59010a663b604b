#include "game/world/core_user_world.h"

#include "game/world/game_core.h"

// --- The game

bool cCoreUserWorld::IsNewDay() const
{
    return m_core.clock.HasFlags(cGameClock::kNewDay);
}

cDateTime cCoreUserWorld::GetDate() const
{
    return m_core.clock.GetDate();
}

bool cCoreUserWorld::IsSaveStreamBusy() const
{
    return m_core.saveStream.IsBusy();
}

cUsers* cCoreUserWorld::GetUsers() const
{
    return &m_core.users;
}

// --- Daily work

// --- Lists, honours and tactics

RecordRef cCoreUserWorld::CreateFillInPlayer(const RecordRef& /*club*/, int32_t /*position*/)
{
    return {}; // new club players come with the clubs
}

// --- Requests and replies

uint32_t cCoreUserWorld::GetRunUntil() const
{
    return m_core.clock.GetRunUntil();
}

void cCoreUserWorld::SetRunUntil(uint32_t minute)
{
    m_core.clock.SetRunUntil(minute);
}
