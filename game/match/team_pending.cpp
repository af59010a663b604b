// Small forms of the engine core's operations that the bookkeeping, the presentation and their tests need
// until the core's own land.
#include "engine/core/random.h"
#include "game/match/match_engine.h"

namespace
{
constexpr float kPendingStepTicks = 250.0f;
} // namespace

// Not built yet: the state history lives in the core; the shown step mirrors its record count - 1.
void cMatchEngine::ShowHistoryRecord()
{
    const MatchStateRecord& record = m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0];
    const float clock = m_Shown.clock;
    m_Shown = record;
    m_Shown.clock = clock;
}

// Not built yet: one clock member in the core; here the live and shown steps each keep a copy.
void cMatchEngine::SetClock(float clock)
{
    m_Live.clock = m_Shown.clock = clock;
}

// Not built yet: the step of play only passes 10 seconds in open play (phase 45) or at a kick-off (1);
// the players take their steps.
void cMatchEngine::StepSimulation()
{
    m_Live.phaseStart += m_Live.phaseDuration;
    SetClock(m_Live.phaseStart);
    const int32_t period = m_Live.periodState;
    if (period == 2 || period == 8)
        m_Live.phase = 1;
    else if (period == 6 || period == 12)
        m_Live.phase = 4;
    else if (period >= 3 && period <= 11)
        m_Live.phase = 45;
    m_Live.phaseDuration = kPendingStepTicks;
    for (cMatchTeam& team : m_Teams)
    {
        for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
            team.Player(i).SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
        team.Update();
    }
}

// Not built yet: the period states of normal time only, without the breaks' run states.
int32_t cMatchEngine::NextPeriod()
{
    int32_t& period = m_Live.periodState;
    if (period < 13) ++period;
    switch (period)
    {
    case 2:
    case 6:
    case 8:
    case 12:
        m_LiveTarget = m_Live.clock;
        break;
    case 3:
        m_LiveTarget = 50.0f;
        break;
    case 4:
    case 7:
        m_LiveTarget = 67500.0f;
        break;
    case 5:
        if (m_Stoppage[0] == 0.0f) m_Stoppage[0] = 1500.0f + static_cast<float>(NextRandom() % 4500);
        m_LiveTarget = 67500.0f + m_Stoppage[0];
        break;
    case 9:
        m_LiveTarget = 67550.0f;
        break;
    case 10:
        m_LiveTarget = 135000.0f;
        break;
    case 11:
        if (m_Stoppage[1] == 0.0f) m_Stoppage[1] = 1500.0f + static_cast<float>(NextRandom() % 4500);
        m_LiveTarget = 135000.0f + m_Stoppage[1];
        break;
    default:
        break;
    }
    return period;
}

// Not built yet: moves on when the target is reached; the half-time break passes at once.
void cMatchEngine::UpdatePeriod()
{
    const int32_t period = m_Live.periodState;
    if (period < 2 || period >= 13) return;
    if (period == 7)
    {
        SetClock(67500.0f);
        m_Live.phaseStart = 67500.0f;
        m_Live.phaseDuration = 50.0f;
        endsFlag ^= 1;
        kickOffFlag ^= 1;
        NextPeriod();
        return;
    }
    if (m_LiveTarget <= m_Live.clock) NextPeriod();
}

// Not built yet: the core's dead-ball test, as the restart families and the breaks give it.
bool cMatchEngine::IsDeadBall() const
{
    const int32_t period = GetPeriodState();
    if (period == 1 || period == 7) return true;
    if (period == 2 || period == 3) return false;
    const int32_t phase = GetPhase();
    if ((phase >= 1 && phase <= 3) || (phase >= 6 && phase <= 18) || (phase >= 39 && phase <= 43))
        return true;
    switch (phase)
    {
    case 19:
    case 20:
    case 24:
    case 25:
    case 29:
    case 30:
    case 34:
    case 35:
        return true;
    default:
        return false;
    }
}

// Not built yet: the tracker's named players; set-piece taker, shooter and fouled player sit in its links 3,
// 4 and 5, the offender beside it.
cMatchPlayer* cMatchEngine::GetSetPieceTaker() const
{
    return m_Ball.State().link3;
}
cMatchPlayer* cMatchEngine::GetShooter() const
{
    return m_Ball.State().link4;
}
cMatchPlayer* cMatchEngine::GetFouled() const
{
    return m_Ball.State().link5;
}
cMatchPlayer* cMatchEngine::GetOffender() const
{
    return m_PendingOffender;
}
void cMatchEngine::SetSetPieceTaker(cMatchPlayer* player)
{
    m_Ball.Current().link3 = player;
}
void cMatchEngine::SetShooter(cMatchPlayer* player)
{
    m_Ball.Current().link4 = player;
}
void cMatchEngine::SetFouled(cMatchPlayer* player)
{
    m_Ball.Current().link5 = player;
}
void cMatchEngine::SetOffender(cMatchPlayer* player)
{
    m_PendingOffender = player;
}
