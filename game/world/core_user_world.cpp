#include "game/world/core_user_world.h"

#include <algorithm>

#include "game/clubs/club.h"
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

bool cCoreUserWorld::GetRunningStageTable(int32_t definition, UserStageTable& table) const
{
    table.rows.clear();
    table.playAmount = 2;
    if (definition <= 0 || definition > 0xFFFF) return false;
    const RecordRef league(static_cast<uint16_t>(definition), kKindLeague);
    for (int32_t i = 1; i <= m_core.clubs.GetHighestIndex(); ++i)
        if (const cClub* club = m_core.clubs.Get(i); club && club->GetLeagueRef() == league)
            table.rows.push_back({club->GetRef(), 0});
    return !table.rows.empty();
}

int32_t cCoreUserWorld::ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const
{
    std::vector<uint16_t> ids;
    for (int32_t i = 1; i <= m_core.clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = m_core.clubs.Get(i);
        if (!club || *club->GetCountryRef() != country) continue;
        const RecordRef league = club->GetLeagueRef();
        if (league.IsOfKind(kKindLeague) && std::find(ids.begin(), ids.end(), league.index) == ids.end())
            ids.push_back(league.index);
    }
    std::sort(ids.begin(), ids.end());
    int32_t appended = 0;
    for (const uint16_t id : ids)
        appended += leagues.Append(RecordRef(id, kKindLeague)) != 0 ? 1 : 0;
    return appended;
}

UserJobClubFacts cCoreUserWorld::GetClubJobFacts(const cClub& club) const
{
    // The club record keeps no ranking byte, availability word or date closed to applications yet: the
    // ranking reads 0 (the job search then orders by rating), and only the record's two-bit marker, which
    // must not be 2, decides the availability.
    UserJobClubFacts facts;
    facts.availableToHuman = club.GetSeasonLeagueState() != 2;
    return facts;
}

void cCoreUserWorld::RecordCareerEvent(int32_t type, int32_t category, const RecordRef& owner, int32_t amount)
{
    m_core.progressor.RecordEvent(nullptr, type, category, owner, 0, amount, RecordRef(), RecordRef());
}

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
