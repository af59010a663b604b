// The ball of the real-time match: its flight (start, target, bounce arcs, loft), the players linked to it,
// where it is at any moment of a play phase and how high, the questions the phase handlers ask about where it
// goes, and a short history of its state for the delayed display.
#pragma once

#include <cstdint>

#include "game/match/match_geometry.h"

class cMatchEngine;
class cMatchPlayer;

struct cBallState
{
    static constexpr int32_t kNoSide = 999;
    static constexpr uint8_t kArcMask = 0x0F;
    static constexpr uint8_t kLofted = 0x10;

    cMatchPlayer* holder = nullptr;
    cMatchPlayer* receiver = nullptr;
    cMatchPlayer* link3 = nullptr;
    cMatchPlayer* link4 = nullptr;
    int32_t value = 0; // the phase handlers'
    cMatchPlayer* link5 = nullptr;
    // The fouled player of the engine's foul restart.
    cMatchPlayer* fouled = nullptr;
    int32_t side = kNoSide;
    Vector3f start;
    Vector3f target;
    Vector3f spot;
    float decay = 1.0f;
    float loftTime = 1.0f;
    uint8_t flags = 1;

    // Links none, side none, vectors zero, decay and loft time 1.0, a kick's flag bits.
    void Init();
    // Every field, of the flags only bits 0-4.
    void CopyFrom(const cBallState& other);
    int32_t Arcs() const { return flags & kArcMask; }
    bool IsLofted() const { return (flags & kLofted) != 0; }
};

class cBallTracker
{
public:
    static constexpr int32_t kHistorySize = 26;
    static constexpr int32_t kHistoryLimit = 25;

    cBallTracker();
    ~cBallTracker();
    cBallTracker(const cBallTracker&) = delete;
    cBallTracker& operator=(const cBallTracker&) = delete;

    void Reset();
    // Nothing for none; else Reset and remember the engine.
    void Attach(cMatchEngine* engine);
    cMatchEngine* GetEngine() const { return m_Engine; }
    void SetSink(Vector3f* sink) { m_Sink = sink; }

    // The state every accessor reads and writes: the current one while the engine advances, else the oldest
    // history entry kept (entry 0 with an empty history).
    cBallState& State();
    const cBallState& State() const;
    cBallState& Current() { return m_Current; }
    const cBallState& Current() const { return m_Current; }
    const cBallState& History(int32_t i) const { return m_History[i]; }
    int32_t GetHistoryCount() const { return m_Count; }
    void PushHistory();
    void PopHistory(cBallState& out);

    const Vector3f& GetPosition() const { return m_Position; }
    const Vector3f& GetPreviousPosition() const { return m_Previous; }
    void SetPosition(const Vector3f& p) { m_Position = p; }
    float GetGroundDistanceSixth() const { return m_Height; }

    // Placement.
    void PlaceOnCentreSpot();
    void SnapToSpot();
    // Draws once.
    void PlaceForGoalKick();
    void PlaceForCorner();
    // The throw-in is taken where the ball crossed the line: it stays where it is, at rest.
    void PlaceForThrowIn();
    // A new step begins with the ball at rest where its last flight ended.
    void OpenStep();
    void MoveTowards(float x);
    // Draws three times; the spread is whole units below x pitch cells, none when that is under one unit.
    void Scatter(float x);
    cMatchPlayer* Kick();
    // Draws once unless a is 0; answers the arc count.
    int32_t SetArcs(int32_t a);

    // Where the ball goes, for a player.
    bool IsInAttackingHalf(const cMatchPlayer* player) const;
    bool IsInOwnHalf(const cMatchPlayer* player) const;
    bool IsNearAttackedGoal(const cMatchPlayer* player) const;
    bool IsNearOwnGoal(const cMatchPlayer* player) const;
    bool IsInFinalThird(const cMatchPlayer* player) const;
    bool IsInOwnThird(const cMatchPlayer* player) const;
    bool IsWideOfBox() const;
    bool IsInAttackedBox(const cMatchPlayer* player) const;
    bool IsInOwnBox(const cMatchPlayer* player) const;
    Vector3f GetTarget() const;
    float GetLoftTime() const;
    cMatchPlayer* GetHolder() const;
    cMatchPlayer* GetReceiver() const;

    Vector3f GetRadarPosition() const;
    void UpdateSink();
    // The n nearest players of each team to the target, nearest first (none past the players found).
    void FindNearestPlayers(cMatchPlayer** out0, cMatchPlayer** out1, int32_t count,
                            bool includeGoalkeepers) const;
    cMatchPlayer* FindInterceptor(Vector3f& out) const;
    void ComputePosition(Vector3f& out, bool store);
    float ComputeHeight(Vector3f& point);
    // The ball's presentation in one frame: its position now, into the sink.
    void FrameUpdate(Vector3f& out) { ComputePosition(out, true); }

private:
    // The direction of the player's team: 0 toward the high-z end; -1 without a player or team.
    static int32_t Direction(const cMatchPlayer* player);
    int32_t ShownIndex() const { return m_Count > 0 ? m_Count - 1 : 0; }

    cMatchEngine* m_Engine = nullptr;
    Vector3f m_Position;
    Vector3f m_Previous;
    Vector3f* m_Sink = nullptr;
    int32_t m_Value = 0;
    float m_Height = 0.0f;
    cBallState m_History[kHistorySize];
    int32_t m_Count = 0;
    int32_t m_Limit = kHistoryLimit;
    cBallState m_Current;
};
