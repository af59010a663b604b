// One footballer inside the real-time match: the link to his person record, his match counters in two packed
// words, his move in the current simulation step with a 25-step history of it for the delayed display, and
// the values his figure needs between steps. His team holds 22 of them, 11 on the pitch and 11 on the bench.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/match/match_geometry.h"
#include "game/match/pitch_cell.h"
#include "game/world/record_ref.h"

class cClub;
class cMatchEngine;
class cMatchTeam;
class cPlayer;

// A player's move in one step: from the run start to the run end in the run time (ticks).
struct MatchPlayerStep
{
    Vector3f runStart;
    Vector3f runEnd;
    float runTime = 1.0f;
};

class cMatchPlayer
{
public:
    static constexpr int32_t kHistorySize = 26;
    static constexpr int32_t kHistoryCapacity = 25;
    static constexpr int32_t kPanelTargets = 8;
    static constexpr int32_t kLastPitchSlot = 10;

    // Statistics word 2's flag bits.
    static constexpr uint32_t kShootOutMissed = 1u << 25;
    static constexpr uint32_t kShootOutScored = 1u << 26;
    static constexpr uint32_t kCommented = 1u << 27;
    static constexpr uint32_t kFullSkill = 1u << 28;
    static constexpr uint32_t kOffPitch = 1u << 29;
    static constexpr uint32_t kPlaysBall = 1u << 30;
    static constexpr uint32_t kUpdated = 1u << 31;

    // A caller's text buffer for one line of the player's info panel.
    struct TextTarget
    {
        char* text = nullptr;
        size_t size = 0;
    };

    cMatchPlayer();
    cMatchPlayer(const cMatchPlayer& other);
    cMatchPlayer& operator=(const cMatchPlayer& other);
    virtual ~cMatchPlayer() = default;

    // Takes the other's team, person, position, slot, counters, speeds, flags, formation cell and steps; the
    // info panel is not taken, and he is marked as assigned.
    virtual void AssignFrom(const cMatchPlayer& other);
    virtual cMatchPlayer* Clone() const;
    // A full reset, then the other's values unless it is himself.
    virtual void CopyFrom(const cMatchPlayer& other);
    // A substitution: the two exchange persons and match counters; each keeps his slot, position byte,
    // movement and history.
    void ExchangePlaces(cMatchPlayer& other);

    void Reset();
    void ResetHistory();
    // False for no engine or team, a reference that is not a player, or a bench slot (11 and above).
    bool Setup(cMatchTeam* team, const RecordRef& person, uint8_t positionByte, int32_t slot);

    cMatchTeam* GetTeam() const { return m_Team; }
    cMatchEngine* GetEngine() const;
    RecordRef GetPerson() const { return m_Person; }
    cPlayer* GetPlayer() const;
    cClub* GetClub() const;
    uint8_t GetPositionByte() const { return m_PositionByte; }
    int32_t GetSlot() const { return m_Slot; }
    // His formation cell is looked up again (his team's tactic changed).
    void MarkFormationStale() { m_CellStale = 1; }
    uint32_t GetFlagWord() const { return m_FlagWord; }

    // --- The step: live while the engine advances, else the oldest shown record.
    const MatchPlayerStep& Step() const;
    MatchPlayerStep& LiveStep() { return m_Live; }
    const MatchPlayerStep& LiveStep() const { return m_Live; }
    Vector3f GetRunStart() const { return Step().runStart; }
    Vector3f GetRunEnd() const { return Step().runEnd; }
    Vector3f GetPosition() const { return Step().runEnd; }
    float GetRunTime() const { return Step().runTime; }
    void SetRunStart(const Vector3f& p) { m_Live.runStart = p; }
    void SetRunEnd(const Vector3f& p) { m_Live.runEnd = p; }
    // The live step into the history, newest first.
    void PushHistory();
    int32_t GetHistoryCount() const { return m_HistoryCount; }
    MatchPlayerStep& HistoryRecord(int32_t i) { return m_History[i]; }

    // --- Who he is on the pitch.
    bool IsGoalkeeperSlot() const { return m_Slot == 0; }
    bool AttacksUp() const;
    cMatchTeam* GetOpponents() const;
    bool IsHolder() const;
    bool IsPlaying() const;
    bool IsOnPitch() const;
    bool IsDefenderSlot() const;
    bool IsMidfieldSlot() const;
    bool IsForwardSlot() const;
    bool IsLeftSided() const;

    // --- His lists in his team.
    int32_t CountGoals() const;
    int32_t CountCautions() const;
    int32_t CountSendingsOff() const;
    bool FindInjury(int32_t* minute, int32_t* type) const;
    bool FindSubstitution(int32_t* minute, RecordRef* other) const;

    // --- Ratings.
    float GetPositionFit() const;
    float GetConditionFactor() const;
    float GetRunSpeed();
    float GetKickSpeed();
    int32_t GetStepCells();
    int32_t GetMatchSkill(int32_t type) const;
    int32_t GetLiveRating() const;
    int32_t GetCommentMinute() const;

    // --- Searches: slots and ground distances, nearest first.
    int32_t FindNearestTeamMates(int32_t* slots, float* distances, int32_t max) const;
    int32_t FindForwardTeamMates(int32_t* slots, float* distances, float ahead) const;
    int32_t FindNearestOpponents(int32_t* slots, float* distances, int32_t max) const;

    // --- Formation.
    PitchCell GetFormationCell();
    int32_t GetCellPosition(bool mirror, const PitchCell* cell);
    Vector3f GetRadarPoint() const;

    // --- Movement.
    void StepUpdate();
    void Steer();
    void ScaleRun(float factor);
    void RecoverAtHalfTime();
    void Tire();
    void CountOffside();
    void Comment();
    void FrameUpdate();

    // --- The info panel: a radar point and eight text lines (name, condition, rating, tackles, fouls,
    // passes, attempts, goals), each cut to its buffer.
    void BindInfoPanel(Vector3f* radar) { m_InfoPanel = radar; }
    void BindPanelText(int32_t line, char* text, size_t size);
    void RefreshInfoPanel();

    // --- Counters (statistics word 1: passes tried 0-8, completed 9-17, fouls 18-22, corners 23-27,
    // offsides 28-31; word 2: attempts 0-4, saves 5-9, on target 10-14, wide 15-19, tackles 20-24, flags).
    uint32_t GetStatsWord1() const { return m_Stats1; }
    uint32_t GetStatsWord2() const { return m_Stats2; }
    void SetStatsWord2Flag(uint32_t flag, bool on) { m_Stats2 = on ? (m_Stats2 | flag) : (m_Stats2 & ~flag); }
    bool HasStatsWord2Flag(uint32_t flag) const { return (m_Stats2 & flag) != 0; }
    int32_t GetPassesTried() const { return Field(m_Stats1, 0, 9); }
    int32_t GetPassesCompleted() const { return Field(m_Stats1, 9, 9); }
    int32_t GetFouls() const { return Field(m_Stats1, 18, 5); }
    int32_t GetCorners() const { return Field(m_Stats1, 23, 5); }
    int32_t GetOffsides() const { return Field(m_Stats1, 28, 4); }
    int32_t GetAttempts() const { return Field(m_Stats2, 0, 5); }
    int32_t GetSaves() const { return Field(m_Stats2, 5, 5); }
    int32_t GetOnTarget() const { return Field(m_Stats2, 10, 5); }
    int32_t GetWide() const { return Field(m_Stats2, 15, 5); }
    int32_t GetTackles() const { return Field(m_Stats2, 20, 5); }
    // Each adds one, wrapping inside its field.
    void AddPassTried() { Add(m_Stats1, 0, 9); }
    void AddPassCompleted() { Add(m_Stats1, 9, 9); }
    void AddFoul() { Add(m_Stats1, 18, 5); }
    void AddCorner() { Add(m_Stats1, 23, 5); }
    void AddAttempt() { Add(m_Stats2, 0, 5); }
    void AddSave() { Add(m_Stats2, 5, 5); }
    void AddOnTarget() { Add(m_Stats2, 10, 5); }
    void AddWide() { Add(m_Stats2, 15, 5); }
    void AddTackle() { Add(m_Stats2, 20, 5); }
    float GetTimeOnPitch() const { return m_TimeOnPitch; }
    // The whole length of a step he took part in, its restart delay included (the engine, after the step).
    void AddTimeOnPitch(float ticks) { m_TimeOnPitch += ticks; }
    // The "active" word the team sets on its pitch players.
    void SetActive(int32_t value) { m_Active = value; }
    int32_t GetActive() const { return m_Active; }

    // The display.
    const Vector3f& GetDisplayedPosition() const { return m_Displayed; }
    const Vector3f& GetSway() const { return m_Sway; }

private:
    static int32_t Field(uint32_t word, int32_t shift, int32_t bits)
    {
        return static_cast<int32_t>((word >> shift) & ((1u << bits) - 1));
    }
    static void Add(uint32_t& word, int32_t shift, int32_t bits)
    {
        const uint32_t mask = ((1u << bits) - 1) << shift;
        word = (word & ~mask) | ((word + (1u << shift)) & mask);
    }
    void MoveToward(const Vector3f& point, float reach, float duration);
    Vector3f GuardPoint() const;
    Vector3f FormationTarget(int32_t selector);
    int32_t CountTeamGoals(const cMatchTeam* team, int32_t untilMinute) const;
    void PlanMove(const Vector3f& p0, const Vector3f& p1, float duration, float clock);

    cMatchTeam* m_Team = nullptr;
    RecordRef m_Person;
    uint8_t m_PositionByte = 0;
    uint8_t m_Slot = 0;
    Vector3f m_Displayed;
    Vector3f m_PreviousDisplayed;
    Vector3f m_Sway;
    float m_RunSpeed = 0.0f;
    float m_KickSpeed = 0.0f;
    float m_MoveTime = 0.0f;
    float m_AccelerationEnd = 0.0f;
    float m_DecelerationStart = 0.0f;
    Vector3f m_Cruise;
    Vector3f m_Acceleration;
    Vector3f m_Deceleration;
    Vector3f m_AccelerationOffset;
    Vector3f m_DecelerationOffset;
    uint32_t m_CellStale = 1;
    PitchCell m_FormationCell;
    uint8_t m_NewMove = 0;
    uint32_t m_Stats1 = 0;
    uint32_t m_Stats2 = 0;
    uint32_t m_FlagWord = 0;
    float m_TimeOnPitch = 0.0f;
    MatchPlayerStep m_History[kHistorySize];
    int32_t m_HistoryCount = 0;
    int32_t m_HistoryCapacity = kHistoryCapacity;
    MatchPlayerStep m_Live;
    Vector3f* m_InfoPanel = nullptr;
    TextTarget m_Panel[kPanelTargets];
    int32_t m_Active = 0;
};
