// The scout: a member of club staff (record kind 6) who, at a human manager's club, works every day through
// up to eight assignments and a research list, practising the character skills they need and raising the
// user's knowledge of the players he studies; and the 1464-byte "SCOUT" save record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/scout_assignments.h"
#include "game/world/game_time.h"
#include "game/world/record_ref_list.h"

class cPlayer;
class cSaveStream;

class cScout : public cPerson
{
public:
    static constexpr uint16_t kKind = kKindScout;
    static constexpr size_t kRecordSize = 1464;
    static constexpr size_t kTaskRecordsOffset = 416;
    static constexpr size_t kCheckOffset = 1412;
    static constexpr size_t kPersonOffset = 1416;
    static constexpr uint32_t kCheckValue = 3456;
    static constexpr int32_t kTaskCount = 8;
    static constexpr int32_t kResearchCapacity = 100;
    static constexpr int32_t kCategoryCount = 4;
    static constexpr int32_t kErrNoRecord = 4;
    static constexpr int32_t kErrBadCheck = 18;

    // Career events and messages.
    static constexpr int32_t kEventTaskDone = 5;
    static constexpr int32_t kEventTaskHalfWay = 6;
    static constexpr int32_t kEventLevelChanged = 20;
    static constexpr int32_t kEventRatingGain = 21;
    static constexpr int32_t kEventTopLevel = 23;
    static constexpr int32_t kEventUnreported = 41;
    static constexpr int32_t kUnreportedWarning = 100;
    static constexpr int32_t kMoraleQuestion = 2;

    // Character-skill types a scout practises.
    enum Skill : uint32_t
    {
        kSkillYouth = 50,
        kSkillYoung = 51,
        kSkillGoalkeepers = 52,
        kSkillDefenders = 53,
        kSkillMidfielders = 54,
        kSkillForwards = 55,
        kSkillAbroad = 56,
        kSkillHome = 57,
        kSkillClubs = 58,
        kSkillClubOnly = 59,
        kSkillCountries = 60,
    };

    cScout();
    ~cScout() override;

    // The person reset, all eight slots reset, the research list emptied, the counts cleared.
    void Reset() override;
    // Drops the person from the research list and every study list; an assignment aimed at him ends.
    int32_t OnPersonRemoved(const RecordRef& person) override;
    int32_t IsStaff() const override { return 1; }
    int32_t GetMorale() const override;
    int32_t GetTraitScore() const override;
    void PostStaffMessage() override;
    // Clears every skill's used mark, then marks again those that the assignments in use and the research
    // list need.
    virtual void RebuildSkillMarks();

    // The daily job: 0, or 4 when the skill update answers 1 (the club's staff jobs stop).
    int32_t DailyUpdate(const cGameDay& today, int32_t mode);
    // One day of work on every assignment in use.
    int32_t DoDailyScouting(const cGameDay& today);
    // Coverage 0..1 of an assignment, with the skill types it needs appended to skills when given.
    float EvaluateTarget(const cScoutTask* task, std::vector<uint32_t>* skills) const;
    float GetPlayerCoverage(const cPlayer& player, std::vector<uint32_t>* skills) const;
    // The value as this scout would estimate it: the same player with the same knowledge always gets the
    // same estimate. 0 for a value of 0 or a reference that names no player; never below 0 or above cap.
    int32_t EstimateWithError(int32_t value, const RecordRef& player, int32_t cap) const;
    // Days worked over the whole days left of his contract; 0 when no whole day is left or he has no contract.
    float GetWorkRatio() const;
    // Assignments in use plus 1 for a research list with entries.
    int32_t CountActiveWork() const;

    // Fills the "SCOUT" record (size at least 1464) and writes it, then the character skills. 0 or the
    // stream's error.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size);
    // 4 without a whole record; 18 for a check value other than 3456 (the scout is left unchanged); else
    // the person record's result.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size);

    // Assignment slots: the first GetLevel of the eight are usable.
    void ResetAllTasks();
    int32_t GetUsableSlots() const;
    int32_t FindFreeTaskSlot() const;
    int32_t IsTaskListFull() const;
    int32_t AreAllTasksFree() const;
    // A copy of the assignment into the slot (-1: the first free usable one); its own reference, or empty
    // when there is no free usable slot.
    RecordRef AddTask(const cScoutTask& task, int32_t slot = -1);
    // The usable slot whose target is the reference (player, club, country or league); null for none.
    cScoutTask* FindTask(const RecordRef& target);
    // Clears every slot aimed at the reference.
    void CancelTask(const RecordRef& target);
    // The usable slots' references {1, 68} .. {usable, 68}; their number, 0 when the list cannot be made.
    int32_t ListTaskRefs(RecordRefList& list) const;
    cScoutTask* GetTask(int32_t slot) { return slot >= 0 && slot < kTaskCount ? &m_Tasks[slot] : nullptr; }
    const cScoutTask* GetTask(int32_t slot) const
    {
        return slot >= 0 && slot < kTaskCount ? &m_Tasks[slot] : nullptr;
    }

    // Research list.
    int32_t FindInResearchList(const RecordRef& player) const;
    // 1 when present or appended; 0 when the list is full.
    int32_t AddToResearchList(const RecordRef& player);
    int32_t RemoveFromResearchList(const RecordRef& player);
    const RecordRefList& GetResearchList() const { return m_Research; }

    uint16_t GetCategoryCount(int32_t i) const
    {
        return i >= 0 && i < kCategoryCount ? m_CategoryCounts[i] : 0;
    }
    void SetCategoryCount(int32_t i, uint16_t count)
    {
        if (i >= 0 && i < kCategoryCount) m_CategoryCounts[i] = count;
    }
    uint32_t GetDaysWorked() const { return m_DaysWorked; }
    uint32_t GetTasksGiven() const { return m_TasksGiven; }
    uint32_t GetSpareValue() const { return m_Spare; }
    void SetSpareValue(uint32_t value) { m_Spare = value; }

private:
    // The assignment's day of work: 1 finished, 2 a player assignment under way, 0 otherwise.
    int32_t WorkOnPlayer(cScoutTask& task, float amount, float scale);
    int32_t WorkOnGroup(cScoutTask& task, float amount, float scale);
    void PracticeSkills(const cScoutTask& task, int32_t perTask);
    void MarkSkillUsed(uint32_t type) const;
    void RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                     const RecordRef& further = RecordRef()) const;

    cScoutTask m_Tasks[kTaskCount];
    RecordRefList m_Research;
    uint16_t m_CategoryCounts[kCategoryCount] = {};
    uint32_t m_DaysWorked = 0;
    uint32_t m_TasksGiven = 0;
    uint32_t m_Spare = 0;
};

// The scout of the current human manager's club, or null.
cScout* GetUserScout();
// The knowledge points that make a player fully known.
float GetKnowledgeScale();
// The user knows the player fully: scouting him further would add nothing.
bool IsPlayerScoutedEnough(const cPlayer& player);
// The assignment's player filter; every player passes no assignment.
bool PlayerMatchesTask(const cScoutTask* task, const cPlayer& player);
// The wide kinds' candidate tests: knownOnly keeps only fully known players, belowScale only those not.
bool IsCountryCandidate(const cScoutTask& task, const cPlayer& player, bool knownOnly, bool belowScale);
bool IsInternationalCandidate(const cScoutTask& task, const cPlayer& player, bool knownOnly, bool belowScale);

// The developer fast-forward's scouting knobs, program-wide and unsaved. "Use Perfect Scout": every
// assignment's coverage is whole. "Total Discovery Time": the days in which a scout comes to know every player,
// the divisor of the knowledge scale (whole days, at least 1, start 1095).
extern int32_t g_PerfectScout;
extern int32_t g_TotalDiscoveryDays;
