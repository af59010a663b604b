// The shown match: the screen shows the oldest of 25 simulated states and the presentation clock moves
// through it frame by frame; each finished state makes room for one more simulation step. Looking at the
// coming states lets the presentation slow to real time before a highlight.
#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "game/competitions/fixture.h"
#include "game/competitions/match_record.h"
#include "game/match/match_engine.h"

namespace
{
// Shared by every engine: the ticker lines are rebuilt once in 31 refreshes.
int32_t g_TickerCountdown = 0;
constexpr int32_t kTickerEvery = 30;
// A highlight this far ahead of the clock is not looked for yet.
constexpr float kLookAheadTicks = 500.0f;
// Real time lasts this long past a highlight's end.
constexpr float kHighlightTail = 75.0f;

float EndOf(const MatchStateRecord& record)
{
    return record.phaseStart + record.phaseDuration;
}

void WriteText(const MatchText& target, const char* text)
{
    if (target.text && target.size) std::snprintf(target.text, target.size, "%s", text);
}
} // namespace

// Record 0 is the newest and record count - 1 the oldest, the one on screen. A push onto a full
// history drops the oldest.
void cMatchEngine::PushStateHistory(const MatchStateRecord& record)
{
    // Goes from the top down, so each record is copied before its slot is overwritten.
    for (int32_t i = kHistorySize - 1; i > 0; --i)
        m_History[i] = m_History[i - 1];
    for (int32_t i = m_HistoryCapacity; i < kHistorySize; ++i)
        m_History[i] = MatchStateRecord{};
    m_History[0] = record;
    m_HistoryCount = std::min({m_HistoryCount + 1, kHistorySize, m_HistoryCapacity});
}

// Empties the state history, the live record and the histories of all 22 players of each team, so
// that none of them keeps steps the others have lost.
void cMatchEngine::ResetLookAhead()
{
    for (MatchStateRecord& record : m_History)
        record = MatchStateRecord{};
    m_HistoryCount = 0;
    m_HistoryCapacity = kHistoryCapacity;
    m_Live = MatchStateRecord{};
    highlightEnd = 0.0f;
    for (cMatchTeam& team : m_Teams)
        for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
        {
            team.Player(i).ResetHistory();
            team.BenchPlayer(i).ResetHistory();
        }
    m_Ball.Attach(this);
}

// Leaving for a mode other than full ends the running highlight. savedSpeed is kept on purpose:
// Advance() restores the speed from it on the next frame that finds no highlight.
void cMatchEngine::SetPresentationMode(int32_t mode)
{
    if (mode == presentationMode) return;
    presentationMode = mode;
    if (mode != kModeFull)
    {
        SetFlags(kFlagHighlight, false);
        highlightEnd = 0.0f;
    }
}

bool cMatchEngine::IsHighlightPhase(int32_t phase) const
{
    const int32_t current = GetPhase();
    // This looks at the current phase, not the one asked about, so during these phases each record
    // passes in the extended and highlights modes.
    const bool penaltyOrShootOut = (current >= 39 && current <= 43) || (current >= 69 && current <= 75);
    const bool chance = phase >= 56 && phase <= 58;
    switch (presentationMode)
    {
    case kModeFull:
        return true;
    case kModeExtended:
        if (phase == 23 || phase == 61 || phase == 64 || phase == 65 || phase == 66 || phase == 68)
            return true;
        if (penaltyOrShootOut) return true;
        // Chances are thinned out by a draw: three in four pass here, one in five in the
        // highlights mode. The draw is made per call, and only for phases 56 to 58.
        return chance && NextRandom() % 4 != 0;
    case kModeHighlights:
        if (phase == 61 || phase == 65 || phase == 66 || phase == 68) return true;
        if (penaltyOrShootOut) return true;
        return chance && NextRandom() % 5 == 0;
    default:
        return false;
    }
}

// One frame of the presentation. It picks the speed, moves the clock and draws the figures; once
// the clock passes the end of the shown record, that record is dropped and one new step is
// simulated and pushed. While the histories are still filling, the highlight search and the
// drawing are skipped.
void cMatchEngine::Advance(float ticks)
{
    const MatchStateRecord& shown = m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0];
    if (shown.periodState == 13)
    {
        // Each frame repeats the final state until all the shown records hold it.
        SetFlags(kFlagFinalShown, true);
        m_Live = m_History[0];
        PushStateHistory(m_Live);
        for (cMatchTeam& team : m_Teams)
            team.PushPlayerHistories();
        m_Ball.PushHistory();
            return;
    }
    // A requested pause waits for a dead ball; until then the match runs on.
    if (GetRunState() == kRunPauseRequested && IsDeadBall())
    {
        SetRunState(kRunPaused);
        return;
    }
    if (GetRunState() == kRunPaused || !(ticks > 0.0f)) return;
    const bool filling = m_HistoryCount < m_HistoryCapacity;

    if (!filling)
    {
        bool found = false;
        float foundEnd = 0.0f;
        // Searches from the shown record toward the newest and stops at the first that ends too
        // far ahead. With the clock at 1000, a record ending at 1480 is examined and one ending at
        // 1510 ends the search.
        for (int32_t i = m_HistoryCount - 1; i >= 0; --i)
        {
            const float end = EndOf(m_History[i]);
            if (end > GetClock() + kLookAheadTicks) break;
            if (IsHighlightPhase(m_History[i].phase))
            {
                found = true;
                foundEnd = end;
                break;
            }
        }
        if (found && !(GetFlags() & kFlagHighlight))
        {
            // The speed is saved only if none is held, so a second highlight cannot replace the
            // one to return to.
            if (!(savedSpeed > 0.0f)) savedSpeed = ticks;
            highlightEnd = foundEnd + kHighlightTail;
            SetFlags(kFlagHighlight, true);
            ticks = 1.0f;
        }
        else if (presentationMode == kModeFull)
            SetFlags(kFlagHighlight, false);
        else if (GetClock() < highlightEnd)
        {
            // Stays at one tick per frame until the tail is over. A highlight found while the flag
            // is set lands here too and does not move highlightEnd.
            if (!(savedSpeed > 0.0f)) savedSpeed = ticks;
            ticks = 1.0f;
        }
        else
        {
            if (savedSpeed > 0.0f) ticks = savedSpeed;
            // A negative value means that no speed is held.
            savedSpeed = -1.0f;
            SetFlags(kFlagHighlight, false);
        }
    }

    lastTickStep = ticks;
    // One frame never passes more than one record.
    const float shownEnd = EndOf(shown);
    float clock = GetClock() + ticks;
    // Stops one tick past the end, which is enough for the test further down to count the record
    // as finished: at 1190 with 25 ticks and an end of 1200, the clock becomes 1201, not 1215.
    if (clock > shownEnd) clock = shownEnd + 1.0f;
    SetClock(clock);
    RefreshTexts();
    if (GetFlags() & kFlagStatsChanged)
    {
        for (cMatchTeam& team : m_Teams)
            team.PublishStats();
        SetFlags(kFlagStatsChanged, false);
    }
    if (!filling)
    {
        for (cMatchTeam& team : m_Teams)
            for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
                if (team.Player(i).IsOnPitch()) team.Player(i).FrameUpdate();
        Vector3f ball;
        m_Ball.FrameUpdate(ball);
    }

    // Most of the work below belongs to a finished record; a frame still inside it ends here.
    if (!(GetClock() > shownEnd)) return;
    TallyEvent();
    // While this is on, a player's Step() returns his live step instead of the shown one, so the
    // simulation works on current positions. It must stay on through the step and go off before
    // the next frame is drawn.
    SetAdvancing(true);
    m_Ball.SetArcs(0);
    m_Ball.State().flags &= static_cast<uint8_t>(~cBallState::kLofted);
    if (!filling)
    {
        m_HistoryCount = std::max(m_HistoryCount - 1, 0);
        cBallState dropped;
        m_Ball.PopHistory(dropped);
        // The players' histories are full: the push below drops their oldest record the same way.
    }
    StepSimulation();
    UpdatePeriod();
    // State, players and ball are each pushed once per step, so the same index means the same step
    // in all of them.
    PushStateHistory(m_Live);
    for (cMatchTeam& team : m_Teams)
        team.PushPlayerHistories();
    m_Ball.PushHistory();
    SetAdvancing(false);
    // The clock goes back to the start of the record now shown, dropping the overshoot.
    // FrameUpdate() plans a new run one tick after this point.
    SetClock(m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0].phaseStart);
    TallyShotEvent();
}

// Simulates ahead until the history is full, before anything is shown. Advance() returns without
// adding a record when the engine is paused, so the run state must allow it to work or the loop
// does not end.
void cMatchEngine::FillLookAhead()
{
    SetAdvancing(true);
    NextPeriod();
    while (m_HistoryCount < m_HistoryCapacity)
    {
        Advance(1.0f);
        // Puts the clock at the end of the oldest record, so the next one-tick call passes it and
        // simulates another step.
        SetClock(EndOf(m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0]));
    }
    SetAdvancing(false);
    SetClock(0.0f);
}

// Turns ticks into match time at 25 to the second. Styles 1 and 4 give minutes, 2 minutes and
// seconds, 3 hundredths as well; an unknown style counts as 1.
void cMatchEngine::FormatClock(char* buffer, size_t size, int32_t style) const
{
    if (!buffer || size == 0) return;
    if (style < 1 || style > 4) style = 1;
    const int32_t period = GetPeriodState();
    float ticks = GetClock();
    if (GetPhase() < 3 && period <= 3)
        ticks = 0.0f;
    else if (period == 6 || period == 7)
        ticks = 67500.0f + GetStoppage(0);
    else if (period == 20 || period == 21)
        ticks = 157500.0f + GetStoppage(2);
    else if (period == 12 || period == 13 || period > 25)
        ticks = (GetFlags() & kFlagExtraTime) ? 180000.0f + GetStoppage(3) : 135000.0f + GetStoppage(1);
    int32_t seconds = static_cast<int32_t>(ticks / 25.0f);
    int32_t minutes = seconds / 60;
    if (minutes > 120)
    {
        minutes = 120;
        seconds = 0;
    }
    switch (style)
    {
    case 2:
        std::snprintf(buffer, size, "%d:%02d", minutes, seconds % 60);
        break;
    case 3:
        // A tick is four hundredths of a second, so tick 13 of a second shows as 52.
        std::snprintf(buffer, size, "%d:%02d.%02d", minutes, seconds % 60,
                      (static_cast<int32_t>(ticks) % 25) * 4);
        break;
    default:
        std::snprintf(buffer, size, "%d", minutes);
        break;
    }
}

void cMatchEngine::RefreshTexts()
{
    if (m_ClockText.text) FormatClock(m_ClockText.text, m_ClockText.size, 2);
    // Without a fixture or an attendance the gate text is left as it is.
    const uint32_t attendance = m_Fixture ? m_Fixture->GetMatchRecord().GetAttendance() : 0;
    if (attendance != 0 && m_GateText.text)
    {
        char text[32];
        // Pads the part after the comma: 45012 gives 45 and 12, shown as 45,012.
        std::snprintf(text, sizeof text, "%u,%03u", attendance / 1000, attendance % 1000);
        WriteText(m_GateText, text);
    }
    if (++g_TickerCountdown <= kTickerEvery) return;
    g_TickerCountdown = 0;
    for (int32_t i = 0; i < kTickerLines; ++i)
    {
        const TickerLine& line = m_Ticker[i];
        // A line is refreshed only when all four of its buffers are bound.
        if (line.homeName.text && line.homeGoals.text && line.awayName.text && line.awayGoals.text)
            ShowOtherResults(i, line.homeName, line.homeGoals, line.awayName, line.awayGoals);
    }
}

// Stores the buffer pointers, not the text, so the caller's buffers must live as long as the line
// is bound. A line number out of range is ignored.
void cMatchEngine::BindTickerLine(int32_t line, const TickerLine& texts)
{
    if (line >= 0 && line < kTickerLines) m_Ticker[line] = texts;
}
