// Not built yet: stand-ins for the match team's set-up and decisions, the look-ahead and presentation, and the
// match's bookkeeping, so that the engine core plays a match end to end until their own code lands. Each does
// the least that keeps a match going; none writes a result.
#include <algorithm>

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"

// Not built yet: the look-ahead's own reset (players' and tracker's histories, highlight end).
void cMatchEngine::ResetLookAhead()
{
    for (MatchStateRecord& r : m_History)
        r = MatchStateRecord{};
    m_HistoryCount = 0;
    m_HistoryCapacity = kHistoryCapacity;
    m_Live = MatchStateRecord{};
    highlightEnd = 0.0f;
}

// Not built yet: the look-ahead fill of the presentation; 25 steps from the first-half kick-off.
void cMatchEngine::FillLookAhead()
{
    m_Advancing = true;
    NextPeriod();
    for (int32_t guard = 0; m_HistoryCount < kHistoryCapacity && guard < 1000; ++guard)
    {
        Advance(1.0f);
        m_Clock = m_Live.phaseStart + m_Live.phaseDuration;
    }
    m_Advancing = false;
    m_Clock = 0.0f;
}

// Not built yet: the per-frame presentation (highlights, frame updates, tallies). One frame passes at most one
// shown record, and each finished record runs one simulation step.
void cMatchEngine::Advance(float ticks)
{
    if (ShownStep().periodState == 13)
    {
        SetFlags(kFlagFinalShown, true);
        m_Live = m_History[0];
        PushHistories();
        return;
    }
    if (m_RunState == kRunPauseRequested && IsDeadBall())
    {
        m_RunState = kRunPaused;
        return;
    }
    if (m_RunState == kRunPaused || !(ticks > 0.0f)) return;
    lastTickStep = ticks;
    m_Clock += ticks;
    const MatchStateRecord& shown = ShownStep();
    const float end = shown.phaseStart + shown.phaseDuration;
    if (m_Clock > end) m_Clock = end + 1.0f;
    if (m_Flags & kFlagStatsChanged)
    {
        for (cMatchTeam& team : m_Teams)
            team.PublishStats();
        SetFlags(kFlagStatsChanged, false);
    }
    if (m_Clock > end)
    {
        RunSimulationStep();
        m_Clock = ShownStep().phaseStart;
    }
}

// Not built yet: the clock, gate and ticker texts.
void cMatchEngine::RefreshTexts() {}

// Not built yet: the match's event log; only the count and the last event are kept.
void cMatchEngine::LogEvent(int32_t event, const RecordRef& ref)
{
    ++m_PendingEventCount;
    m_PendingLastEvent = event;
    m_PendingLastEventRef = ref;
}

// Not built yet: the match record at full time; nothing is written.
int32_t cMatchEngine::WriteMatchRecord()
{
    return 0;
}

// Not built yet: the line-up of the team's set-up. The club's line-up (picked for a computer side) takes the
// pitch at its formation places.
void cMatchEngine::PendingLineUp(cMatchTeam& team)
{
    cClub* club = team.GetClub();
    cLineup* lineup = club ? club->GetLineup() : nullptr;
    if (!lineup) return;
    if (!club->IsHumanManaged() || lineup->CountAvailableStarters() < cMatchTeam::kPitchPlayers)
        lineup->AutoPick(club->GetTacticSlot() ? club->GetTacticSlot() : lineup->GetTactic(), 0, 5, RecordRef());
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        const cLineup::Entry& entry = lineup->GetStarter(slot);
        cMatchPlayer& player = team.Player(slot);
        if (!entry.player.IsPlayer() || !player.Setup(&team, entry.player, entry.code, slot)) continue;
        Vector3f at = player.GetDisplayedPosition();
        if (!team.MatchesSideFlag()) at.z = m_Pitch.length - at.z;
        player.SetRunStart(at);
        player.SetRunEnd(at);
    }
    team.SetAllPlayersActive();
}

// Not built yet: the line-up check; every line-up is eligible.
int32_t cMatchTeam::CheckEligibility()
{
    return 1;
}

// Not built yet: the set-piece roles; the roles stay as they are.
void cMatchTeam::AssignRoles() {}

// Not built yet: the restart after a break; the players recover and stay where they are.
void cMatchTeam::PrepareRestart()
{
    for (cMatchPlayer& p : m_Pitch)
        p.RecoverAtHalfTime();
}

// Not built yet: the team's step; every player on the pitch takes his phase handler's run.
void cMatchTeam::Update()
{
    for (cMatchPlayer& p : m_Pitch)
        if (p.GetPerson().index && p.IsPlaying()) p.StepUpdate();
}

// Not built yet: spreading the players apart; they keep their runs.
void cMatchTeam::SpreadPlayers() {}
