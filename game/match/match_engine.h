// The real-time match engine of the human manager's match: two teams, the pitch, the ball and the formation
// tables. It simulates a step ahead of what is shown; every reader takes the live state while a step runs and
// the shown one otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/match/ball_tracker.h"
#include "game/match/formations.h"
#include "game/match/match_team.h"
#include "game/match/pitch.h"
#include "game/world/record_ref.h"

class cFixture;

// The engine's clock and play phase for one step: the phase, when it started and how long it lasts, the
// clock (25 ticks a second) and the period state.
struct MatchEngineStep
{
    int32_t phase = 0;
    float phaseStart = 0.0f;
    float phaseDuration = 0.0f;
    float clock = 0.0f;
    int32_t periodState = 0;
};

// Not built yet: the core's state record; the step form stands in for it.
using MatchStateRecord = MatchEngineStep;

class cMatchEngine
{
public:
    static constexpr float kTicksPerMinute = 25.0f * 60.0f;

    cMatchEngine();
    cMatchEngine(const cMatchEngine&) = delete;
    cMatchEngine& operator=(const cMatchEngine&) = delete;

    // Back to no match; the formation tables stay loaded.
    void Reset();
    // The formation files and the position table under the data folder (cFormations::Load).
    int32_t LoadFormations(const char* dataFolder) { return m_Formations.Load(dataFolder); }

    // Not built yet: the match itself (kick-off, the phase chooser and its handlers, the look-ahead and the
    // match record at full time). A caller binds the fixture and drives the steps' clock by hand.
    void BindFixture(cFixture* fixture) { m_Fixture = fixture; }
    cFixture* GetFixture() const { return m_Fixture; }

    // Set while the engine advances the simulation by one step.
    bool IsAdvancing() const { return m_Advancing; }
    void SetAdvancing(bool on) { m_Advancing = on; }
    MatchEngineStep& LiveStep() { return m_Live; }
    MatchEngineStep& ShownStep() { return m_Shown; }
    const MatchEngineStep& CurrentStep() const { return m_Advancing ? m_Live : m_Shown; }
    int32_t GetPhase() const { return CurrentStep().phase; }
    float GetPhaseStart() const { return CurrentStep().phaseStart; }
    float GetPhaseDuration() const { return CurrentStep().phaseDuration; }
    float GetClock() const { return CurrentStep().clock; }
    int32_t GetPeriodState() const { return CurrentStep().periodState; }
    // The match minute of the clock, capped at 90, 105 or 120 by the period.
    int32_t GetMatchMinute() const;
    int32_t GetDisplayMinute() const;

    cMatchTeam& GetTeam(int32_t i) { return m_Teams[i & 1]; }
    const cMatchTeam& GetTeam(int32_t i) const { return m_Teams[i & 1]; }
    cPitch& GetPitch() { return m_Pitch; }
    const cPitch& GetPitch() const { return m_Pitch; }
    cBallTracker& GetBall() { return m_Ball; }
    const cBallTracker& GetBall() const { return m_Ball; }
    cFormations& GetFormations() { return m_Formations; }
    const cFormations& GetFormations() const { return m_Formations; }
    // The team of the ball holder, none when no one holds it.
    cMatchTeam* GetHolderTeam() const;

    // 0: the first team attacks toward the high-z end, 1: the second.
    int32_t endsFlag = 0;
    int32_t kickOffFlag = 0;
    // On: a marker snaps to where his man stands now; off: to where the shown step has him.
    bool historySwitch = true;
    // The player whose target never snaps to a marked player.
    const cMatchPlayer* noSnapPlayer = nullptr;
    // The clock's advance in the last frame.
    float lastTickStep = 0.0f;

    // The play phase handler of the current phase for one player: -1 stop, 1 steer him, 0 leave his run.
    // Not built yet: the play phases; every player steers.
    int32_t RunPhaseHandler(cMatchPlayer& player)
    {
        (void)player;
        return 1;
    }

    // The commentary line waiting to be shown: the message type, who speaks and about whom.
    void SetCommentary(int32_t type, const RecordRef& first, const RecordRef& second);
    bool HasCommentary() const { return m_CommentaryType != 0; }
    int32_t GetCommentaryType() const { return m_CommentaryType; }
    RecordRef GetCommentaryFirst() const { return m_CommentaryFirst; }
    RecordRef GetCommentarySecond() const { return m_CommentarySecond; }
    void ClearCommentary() { m_CommentaryType = 0; }

private:
    cFormations m_Formations;
    cPitch m_Pitch;
    cBallTracker m_Ball;
    cMatchTeam m_Teams[2];
    cFixture* m_Fixture = nullptr;
    bool m_Advancing = false;
    MatchEngineStep m_Live;
    MatchEngineStep m_Shown;
    int32_t m_CommentaryType = 0;
    RecordRef m_CommentaryFirst;
    RecordRef m_CommentarySecond;
    // ===== Teams' bookkeeping, presentation and the results ticker (match_bookkeeping.cpp,
    // match_presentation.cpp, match_ticker.cpp).
public:
    static constexpr int32_t kEventLogSize = 100;
    static constexpr int32_t kTickerLines = 11;
    // Presentation modes.
    static constexpr int32_t kModeStatistics = 1;
    static constexpr int32_t kModeHighlights = 2;
    static constexpr int32_t kModeExtended = 3;
    static constexpr int32_t kModeFull = 4;

    // A notable event of the match: two person indexes, the display minute (bits 0-6), the event code (bits
    // 7-13) and bit 14 when the first person plays for the second team's club.
    struct MatchEventLogEntry
    {
        uint16_t first = 0;
        uint16_t second = 0;
        uint32_t word = 0;
        int32_t Minute() const { return static_cast<int32_t>(word & 0x7F); }
        int32_t Code() const { return static_cast<int32_t>((word >> 7) & 0x7F); }
        bool IsSecondTeam() const { return (word & (1u << 14)) != 0; }
    };
    // One caller line of the other-results ticker: home name and goals, away name and goals.
    struct TickerLine
    {
        MatchText homeName, homeGoals, awayName, awayGoals;
    };

    // Empties the event log, the record-written mark, the screens' texts and the look-ahead (from Reset).
    void ResetRecordKeeping();

    // --- Bookkeeping.
    static bool IsLoggedEvent(int32_t code);
    // Logs the event while the log has room; every logged-kind event is counted regardless.
    void LogEvent(int32_t code, const RecordRef& first, const RecordRef& second = RecordRef());
    void ClearEventLog();
    int32_t GetEventLogCount() const { return m_EventLogCount; }
    const MatchEventLogEntry& GetEventLogEntry(int32_t i) const { return m_EventLog[i]; }
    // Every logged-kind event of the match, also those past the log's room.
    int32_t GetEventCount() const { return m_EventTotal; }
    int32_t GetLastEvent() const { return m_LastEvent; }
    RecordRef GetLastEventRef() const { return m_LastEventRef; }
    void TallyEvent();
    void TallyShotEvent();
    // 1 written, 0 before full time, without a fixture, or when it was written already.
    int32_t WriteMatchRecord();
    bool IsMatchRecordWritten() const { return m_RecordWritten; }

    // --- Presentation and look-ahead.
    void Advance(float ticks);
    void SetPresentationMode(int32_t mode);
    int32_t GetPresentationMode() const { return presentationMode; }
    bool IsHighlightPhase(int32_t phase) const;
    void FillLookAhead();
    // Style 1 and 4 "m", 2 "m:ss", 3 "m:ss.hh"; cut to the buffer.
    void FormatClock(char* buffer, size_t size, int32_t style) const;
    void RefreshTexts();
    void ResetLookAhead();
    // Puts a record in front of the state history (newest first).
    void PushStateHistory(const MatchStateRecord& record);
    void BindClockText(const MatchText& text) { m_ClockText = text; }
    void BindGateText(const MatchText& text) { m_GateText = text; }
    void BindTickerLine(int32_t line, const TickerLine& texts);

    // --- The other-results ticker.
    // The day's other results of the user's league, goals up to the watched match's minute.
    void ShowOtherResults(int32_t line, const MatchText& homeName, const MatchText& homeGoals,
                          const MatchText& awayName, const MatchText& awayGoals) const;

    // Not built yet: the engine core's members and operations that the bookkeeping and the presentation use,
    // under the core's names; team_pending.cpp holds small forms (a step of play that only passes time, the
    // period states of normal time, one history record mirrored into the shown step).
    enum eRunState : int32_t
    {
        kRunBeforeKickOff = 1,
        kRunPlaying = 8,
        kRunPauseRequested = 9,
        kRunPaused = 10,
    };
    enum eFlag : uint16_t
    {
        kFlagStatsChanged = 0x1,
        kFlagExtraTime = 0x2,
        kFlagPenalties = 0x4,
        kFlagFinalShown = 0x40,
        kFlagHighlight = 0x100,
    };
    static constexpr int32_t kHistorySize = 26;
    static constexpr int32_t kHistoryCapacity = 25;
    float savedSpeed = -1.0f;
    int32_t presentationMode = kModeFull;
    float highlightEnd = 0.0f;
    void SetRunState(int32_t state) { m_RunState = state; }
    int32_t GetRunState() const { return m_RunState; }
    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t bits, bool on)
    {
        m_Flags = on ? uint16_t(m_Flags | bits) : uint16_t(m_Flags & ~bits);
    }
    float GetStoppage(int32_t i) const { return m_Stoppage[i & 3]; }
    void SetStoppage(int32_t i, float ticks) { m_Stoppage[i & 3] = ticks; }
    MatchStateRecord& HistoryRecord(int32_t i) { return m_History[i]; }
    int32_t GetHistoryCount() const { return m_HistoryCount; }
    void SetClock(float clock);
    void StepSimulation();
    void UpdatePeriod();
    int32_t NextPeriod();
    bool IsDeadBall() const;
    void MarkTeamsChanged() { SetFlags(kFlagStatsChanged, true); }
    bool IsCommentaryWaiting() const { return HasCommentary(); }
    cMatchPlayer* GetSetPieceTaker() const;
    cMatchPlayer* GetShooter() const;
    cMatchPlayer* GetFouled() const;
    cMatchPlayer* GetOffender() const;
    void SetSetPieceTaker(cMatchPlayer* player);
    void SetShooter(cMatchPlayer* player);
    void SetFouled(cMatchPlayer* player);
    void SetOffender(cMatchPlayer* player);
    // The shown history record into the shown step (the core reads the record itself).
    void ShowHistoryRecord();

private:
    MatchEventLogEntry m_EventLog[kEventLogSize];
    int32_t m_EventLogCount = 0;
    int32_t m_EventTotal = 0;
    int32_t m_LastEvent = 0;
    RecordRef m_LastEventRef;
    bool m_RecordWritten = false;
    MatchText m_ClockText;
    MatchText m_GateText;
    TickerLine m_Ticker[kTickerLines];
    // Not built yet: the core's storage.
    int32_t m_RunState = kRunBeforeKickOff;
    uint16_t m_Flags = kFlagStatsChanged;
    float m_Stoppage[4] = {};
    float m_LiveTarget = 0.0f;
    MatchStateRecord m_History[kHistorySize];
    int32_t m_HistoryCount = 0;
    int32_t m_HistoryCapacity = kHistoryCapacity;
    cMatchPlayer* m_PendingOffender = nullptr;
    // ===== End of the teams' bookkeeping, presentation and ticker.
};
