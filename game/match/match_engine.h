// The real-time match engine of the human manager's match: two teams, the pitch, the ball and the formation
// tables. It simulates a step ahead of what is shown; every reader takes the live state while a step runs and
// the shown one otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "game/clubs/tactics.h"
#include "game/match/ball_tracker.h"
#include "game/match/formations.h"
#include "game/match/match_team.h"
#include "game/match/pitch.h"
#include "game/world/record_ref.h"

class cFixture;

// One simulation step of the match: its period state, play phase, when it begins and how long it lasts, and
// the clock at which the period state moves on. The live step and every history entry have this form.
struct MatchStateRecord
{
    int32_t periodState = 0;
    int32_t phase = 0;
    int32_t previousPhase = 0;
    float phaseStart = 0.0f;
    float phaseDuration = 0.0f;
    float periodTarget = 0.0f;
};

// A play phase's handler for one player: -1 stop his update, 1 steer him toward his target, any other value
// leaves the run the handler set.
using MatchPhaseHandler = int32_t (*)(cMatchPlayer& player);

class cMatchEngine;
// The engine the phase handlers, players and teams reach without arguments; null when none lives.
extern cMatchEngine* g_LiveMatchEngine;

// The chance table of a duel, indexed 0..199 by the opponent's tackling against the holder's skill.
int32_t DuelChance(int32_t index);

class cMatchEngine
{
public:
    static constexpr float kTicksPerMinute = 25.0f * 60.0f;
    static constexpr int32_t kPhaseCount = 76;
    static constexpr int32_t kHistorySize = 26;
    static constexpr int32_t kHistoryCapacity = 25;

    enum eRunState : int32_t
    {
        kRunBeforeKickOff = 1,
        kRunHalfTime = 2,
        kRunBeforeExtraTime = 4,
        kRunExtraTimeHalfTime = 5,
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
        kFlagUserSubstitution = 0x80,
        kFlagHighlight = 0x100,
    };

    cMatchEngine();
    ~cMatchEngine();
    cMatchEngine(const cMatchEngine&) = delete;
    cMatchEngine& operator=(const cMatchEngine&) = delete;

    // --- Life cycle.
    // Back to no match (the formation tables stay loaded); releases the core if a match had claimed it.
    int32_t Reset();
    // The formation files and the position table under the data folder (cFormations::Load).
    int32_t LoadFormations(const char* dataFolder) { return m_Formations.Load(dataFolder); }
    // Takes the fixture and sets both teams up; false (and reset) for a fixture that cannot start, or while
    // the game core is busy: a running match keeps the core claimed until Reset so that no game step
    // overlaps it.
    bool StartMatch(cFixture* fixture);
    bool CanStartMatch(const cFixture* fixture) const;
    // 1 when both line-ups are eligible and play begins; else the first team's answer that is not 1.
    int32_t KickOff(float step);
    void SetRunState(int32_t state);
    int32_t GetRunState() const { return m_RunState; }
    int32_t GetPreviousRunState() const { return m_PreviousRunState; }
    int32_t Resume();
    // A kicked-off match played on at the fastest step (256 ticks a frame) until full time, a pause resumed
    // first; each commentary line, as it comes, is handed to said (when given) and taken down, as the match
    // screen shows a line and takes it down. Whether full time came.
    bool PlayToFullTime(const std::function<void(const cMatchEngine&)>& said = nullptr);
    // Binds a fixture without setting anything up (tests and benchmarks that place players themselves).
    void BindFixture(cFixture* fixture) { m_Fixture = fixture; }
    cFixture* GetFixture() const { return m_Fixture; }

    // --- The simulation.
    // One step of the look-ahead: StepSimulation and UpdatePeriod with the simulating flag set, then the live
    // records of the engine, the players and the ball join their histories.
    void RunSimulationStep();
    void PushHistories();
    void StepSimulation();
    int32_t NextPeriod();
    void UpdatePeriod();
    // The phase chooser and the player step.
    void ChooseNextPhase();
    void ChooseActionStyle1(float distance);
    void ChooseActionStyle2(float distance);
    void ChooseActionStyle3(float distance);
    bool WantsToShoot();
    // The side whose club's ground hosts the match: 0 or 1; -1 on neutral ground or without the edge.
    int32_t GetHomeSide() const;
    void AwardFoulRestart();
    void MovePlayers();
    void CutBallFlight();
    // Both sides' targets moved off each other, each side's from where the other stood before either moved.
    void SpreadPlayers();
    // Decided when both sides have taken five and their scores differ, or when the trailing side can no
    // longer catch up within five.
    bool IsShootOutDecided() const;

    // Set while the engine advances the simulation by one step.
    bool IsAdvancing() const { return m_Advancing; }
    void SetAdvancing(bool on) { m_Advancing = on; }

    // --- The state: live while a step runs, else the shown history record.
    MatchStateRecord& LiveStep() { return m_Live; }
    MatchStateRecord& ShownStep() { return m_History[ShownIndex()]; }
    const MatchStateRecord& ShownStep() const { return m_History[ShownIndex()]; }
    const MatchStateRecord& CurrentStep() const { return m_Advancing ? m_Live : ShownStep(); }
    MatchStateRecord& HistoryRecord(int32_t i) { return m_History[i]; }
    int32_t GetHistoryCount() const { return m_HistoryCount; }
    void SetHistoryCount(int32_t count) { m_HistoryCount = count; }
    int32_t GetPeriodState() const { return CurrentStep().periodState; }
    int32_t GetPlayPhase() const { return CurrentStep().phase; }
    int32_t GetPhase() const { return CurrentStep().phase; }
    float GetPhaseStart() const { return CurrentStep().phaseStart; }
    float GetPhaseDuration() const { return CurrentStep().phaseDuration; }
    float GetPeriodTarget() const { return CurrentStep().periodTarget; }
    // The live step's duration (handlers raise it).
    void SetPhaseDuration(float ticks) { m_Live.phaseDuration = ticks; }
    void SetPhase(int32_t phase) { m_Live.phase = phase; }
    MatchPhaseHandler GetPhaseHandler() const;
    bool IsInPlay() const;
    float GetClock() const { return m_Clock; }
    void SetClock(float clock) { m_Clock = clock; }
    // Whole minutes of the clock, at most 120.
    int32_t GetMatchMinute() const;
    // 1 + whole minutes, capped at 45, 90, 105 or 120 by the period: the minute stamped on events.
    int32_t GetDisplayMinute() const;
    void AddTime(float ticks);
    float GetAddedTime() const { return m_AddedTime; }
    float GetStoppage(int32_t i) const { return m_Stoppage[i & 3]; }
    bool IsDeadBall() const;
    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t bits, bool on) { m_Flags = on ? uint16_t(m_Flags | bits) : uint16_t(m_Flags & ~bits); }

    // Phase families of the current phase.
    bool IsCornerPhase() const { return InRange(GetPhase(), 14, 18); }
    bool IsGoalKickPhase() const { return InRange(GetPhase(), 6, 10); }
    bool IsThrowInPhase() const { return InRange(GetPhase(), 11, 13); }
    bool IsKickOffPhase() const { return InRange(GetPhase(), 1, 3); }
    bool IsPenaltyPhase() const { return InRange(GetPhase(), 39, 43); }
    bool IsFreeKickOpening() const;
    bool IsShootOutPhase() const { return InRange(GetPhase(), 69, 75); }

    // --- Teams and players.
    cMatchTeam& GetTeam(int32_t i) { return m_Teams[i & 1]; }
    const cMatchTeam& GetTeam(int32_t i) const { return m_Teams[i & 1]; }
    cMatchTeam* GetUserTeam();
    cMatchTeam* GetTeamOfClub(const RecordRef& club);
    cMatchPlayer* FindMatchPlayer(const RecordRef& person);
    // 0 for the first team, 1 for the second, -1 for neither.
    int32_t SideOf(const cMatchPlayer* player) const;
    // The team of the ball holder, none when no one holds it.
    cMatchTeam* GetHolderTeam() const;
    cPitch& GetPitch() { return m_Pitch; }
    const cPitch& GetPitch() const { return m_Pitch; }
    cBallTracker& GetBall() { return m_Ball; }
    const cBallTracker& GetBall() const { return m_Ball; }
    cFormations& GetFormations() { return m_Formations; }
    const cFormations& GetFormations() const { return m_Formations; }

    // --- Tracker access: setters write the live state; setting the holder, pass target, taker or shooter
    // also records his side.
    void SetHolder(cMatchPlayer* player);
    void SetPassTarget(cMatchPlayer* player);
    void SetSetPieceTaker(cMatchPlayer* player);
    void SetShooter(cMatchPlayer* player);
    void SetFouled(cMatchPlayer* player) { m_Ball.Current().fouled = player; }
    void SetOffender(cMatchPlayer* player) { m_Ball.Current().link5 = player; }
    cMatchPlayer* GetHolder() const { return m_Ball.State().holder; }
    cMatchPlayer* GetPassTarget() const { return m_Ball.State().receiver; }
    cMatchPlayer* GetSetPieceTaker() const { return m_Ball.State().link3; }
    cMatchPlayer* GetShooter() const { return m_Ball.State().link4; }
    cMatchPlayer* GetFouled() const { return m_Ball.State().fouled; }
    cMatchPlayer* GetOffender() const { return m_Ball.State().link5; }
    // Empties the six player slots.
    void ClearBallPlayers();
    // The ball at rest at a point: flight start, flight end and position there, flight time 1.0.
    void PlaceBall(const Vector3f& at);
    // The out-of-play code of the ball: 0 in play, 1 side line, 2 goal line, 3 goal.
    int32_t GetOutOfPlay() const { return m_OutOfPlay; }
    void SetOutOfPlay(int32_t code) { m_OutOfPlay = code; }

    // --- The phase handlers.
    int32_t RunPhaseHandler(cMatchPlayer& player);

    // --- The human manager's tactic during the match.
    void LoadUserTactic();
    void StoreUserTactic();
    const cTactic& GetUserTactic() const { return m_UserTactic; }

    // The commentary line waiting to be shown: the message type, who speaks and about whom, and its text.
    // The third reference, when given, fills the line's parameter of its kind that the second leaves free.
    void SetCommentary(int32_t type, const RecordRef& first, const RecordRef& second,
                       const RecordRef& third = RecordRef());
    const std::string& GetCommentaryText() const { return m_CommentaryText; }
    bool HasCommentary() const { return m_CommentaryType != 0; }
    int32_t GetCommentaryType() const { return m_CommentaryType; }
    RecordRef GetCommentaryFirst() const { return m_CommentaryFirst; }
    RecordRef GetCommentarySecond() const { return m_CommentarySecond; }
    void ClearCommentary() { m_CommentaryType = 0; }

    // 0: the first team attacks toward the high-z end, 1: the second.
    int32_t endsFlag = 0;
    // Whether the side playing at its own ground has its edge in the duels (off: as on neutral ground).
    bool homeEdge = true;
    int32_t kickOffFlag = 0;
    // The side that takes the next restart: 0 the first team, 1 the second.
    int32_t restartSide = 1;
    // On: a marker snaps to where his man stands now; off: to where the shown step has him.
    bool historySwitch = true;
    // The player whose target never snaps to a marked player.
    const cMatchPlayer* noSnapPlayer = nullptr;
    // The clock's advance in the last frame.
    float lastTickStep = 256.0f;
    // The frame step saved while a highlight slows the presentation; -1 none.
    float savedSpeed = -1.0f;
    // 1 statistics only, 2 highlights, 3 extended highlights, 4 full match.
    int32_t presentationMode = 4;
    // The clock until which the presentation stays at real time.
    float highlightEnd = 0.0f;
    // Steps run since the match was set up; a handler that acts once per step compares it with phaseActed.
    int32_t stepSerial = 0;
    int32_t phaseActed = -1;
    // The shoot-out by side, counted on past the five kicks the team's state word holds.
    int32_t shootOutKicks[2] = {};
    int32_t shootOutScored[2] = {};
    bool shootOutLastScored[2] = {};
    void RecordShootOutKick(int32_t side, bool scored);


private:
    static bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
    int32_t ShownIndex() const { return m_HistoryCount > 0 ? m_HistoryCount - 1 : 0; }
    void FillHandlerTable();
    void SwapEnds();
    void SettleHalfTimeGate();
    void StartPeriodStep(float start, float duration);
    void OpenPlay();
    void Duel(cMatchPlayer& holder, cMatchPlayer& opponent, float distance, bool zoneHit);
    void ShotDecision(cMatchPlayer& holder, float distance, bool zoneHit);
    // The injury draw for the fouled player: phase 66 when it strikes.
    void DrawInjury(const cMatchPlayer& fouled, int32_t r);
    void RestartAfterFoul();
    void PickAction(int32_t style, float distance);
    void UpdateTeamPlayers(cMatchTeam& team);
    bool ClaimCore();
    void ReleaseCore();

    cFixture* m_Fixture = nullptr;
    cMatchTeam m_Teams[2];
    cPitch m_Pitch;
    cBallTracker m_Ball;
    int32_t m_RunState = kRunBeforeKickOff;
    int32_t m_PreviousRunState = kRunBeforeKickOff;
    float m_Clock = 0.0f;
    float m_Stoppage[4] = {};
    MatchPhaseHandler m_Handlers[kPhaseCount] = {};
    float m_AddedTime = 0.0f;
    uint16_t m_Flags = kFlagStatsChanged;
    MatchStateRecord m_History[kHistorySize];
    int32_t m_HistoryCount = 0;
    int32_t m_HistoryCapacity = kHistoryCapacity;
    MatchStateRecord m_Live;
    int32_t m_OutOfPlay = 0;
    RecordRef m_UserTacticRef;
    cTactic m_UserTactic;
    cFormations m_Formations;
    bool m_Advancing = false;
    bool m_CoreClaimed = false;
    int32_t m_CommentaryType = 0;
    RecordRef m_CommentaryFirst;
    RecordRef m_CommentarySecond;
    std::string m_CommentaryText;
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

    void SetStoppage(int32_t i, float ticks) { m_Stoppage[i & 3] = ticks; }
    void MarkTeamsChanged() { SetFlags(kFlagStatsChanged, true); }
    bool IsCommentaryWaiting() const { return HasCommentary(); }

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
    // ===== End of the teams' bookkeeping, presentation and ticker.
};
