#include "game/match/match_engine.h"

#include <algorithm>

cMatchEngine::cMatchEngine()
{
    m_Pitch.Attach(this);
    m_Ball.Attach(this);
    Reset();
}

void cMatchEngine::Reset()
{
    m_Fixture = nullptr;
    for (cMatchTeam& team : m_Teams)
    {
        team.Reset();
        team.Bind(this);
    }
    m_Pitch.Clear();
    m_Ball.Attach(this);
    m_Advancing = false;
    m_Live = m_Shown = MatchEngineStep{};
    endsFlag = kickOffFlag = 0;
    historySwitch = true;
    noSnapPlayer = nullptr;
    lastTickStep = 256.0f;
    ResetRecordKeeping();
    m_CommentaryType = 0;
    m_CommentaryFirst = m_CommentarySecond = RecordRef();
}

int32_t cMatchEngine::GetMatchMinute() const
{
    return std::min(static_cast<int32_t>(GetClock() / kTicksPerMinute), 120);
}

int32_t cMatchEngine::GetDisplayMinute() const
{
    const int32_t minute = 1 + static_cast<int32_t>(GetClock() / kTicksPerMinute);
    const int32_t state = GetPeriodState();
    const int32_t cap = state <= 6 ? 45 : state <= 12 ? 90 : state <= 20 ? 105 : 120;
    return std::min(minute, cap);
}

cMatchTeam* cMatchEngine::GetHolderTeam() const
{
    const cMatchPlayer* holder = m_Ball.GetHolder();
    if (!holder) return nullptr;
    for (const cMatchTeam& team : m_Teams)
        if (holder->GetTeam() == &team) return const_cast<cMatchTeam*>(&team);
    return nullptr;
}

void cMatchEngine::SetCommentary(int32_t type, const RecordRef& first, const RecordRef& second)
{
    m_CommentaryType = type;
    m_CommentaryFirst = first;
    m_CommentarySecond = second;
}
