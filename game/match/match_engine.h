// The real-time match engine of the human manager's match: two teams, the pitch, the ball and the formation
// tables. It simulates a step ahead of what is shown; every reader takes the live state while a step runs and
// the shown one otherwise.
#pragma once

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

    // Not built yet: the match's event log; only the count and the last event are kept.
    void LogEvent(int32_t event, const RecordRef& ref)
    {
        ++m_EventCount;
        m_LastEvent = event;
        m_LastEventRef = ref;
    }
    int32_t GetEventCount() const { return m_EventCount; }
    int32_t GetLastEvent() const { return m_LastEvent; }
    RecordRef GetLastEventRef() const { return m_LastEventRef; }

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
    int32_t m_EventCount = 0;
    int32_t m_LastEvent = 0;
    RecordRef m_LastEventRef;
    int32_t m_CommentaryType = 0;
    RecordRef m_CommentaryFirst;
    RecordRef m_CommentarySecond;
};
