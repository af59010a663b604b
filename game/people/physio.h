// A club's physio (kind 8): a person with character skills who, while he has them, owns a work block of
// eight task slots (an injured player to treat or a squad routine), a ring of the last 100 treatments and
// weekly histories of the squad's condition, fitness and morale. Every day he develops, works his tasks,
// takes on newly diagnosed injuries, examines one undiagnosed injury, counts down the injuries he is not
// treating and records the squad's averages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/staff_work_slots.h"
#include "game/people/weekly_history.h"
#include "game/world/game_time.h"

class cPlayer;
class cSaveStream;
class RecordRefList;

class cPhysio : public cPerson
{
public:
    static constexpr size_t kRecordSize = 5260;
    static constexpr size_t kPersonOffset = 4216;
    static constexpr size_t kCheckOffset = 4212;
    static constexpr uint32_t kCheckValue = 3456;
    static constexpr int32_t kTaskSlots = 8;
    static constexpr int32_t kTreatmentRecords = 100;
    // The player flag of a patient in the human manager's physio's care.
    static constexpr uint32_t kPlayerInTreatment = 1u << 14;

    // The work block of a physio with skills.
    struct WorkBlock
    {
        uint32_t taskBits = 0;
        cPhysioTask tasks[kTaskSlots];
        int32_t idleDays = 0;
        int32_t idleLimit = 0;
        int32_t treatmentsCompleted = 0;
        cPhysioTreatment treatments[kTreatmentRecords];
        int32_t ringPosition = 0;
        cWeeklyHistory conditionHistory;
        cWeeklyHistory fitnessHistory;
        cWeeklyHistory moraleHistory;

        WorkBlock();
    };

    cPhysio();
    ~cPhysio() override;

    int32_t CreateSkills(cCharacter* ignored) override;
    int32_t DropSkills() override;
    void Reset() override;
    int32_t OnPersonRemoved(const RecordRef& person) override;
    int32_t IsStaff() const override { return 1; }
    int32_t GetMorale() const override;
    int32_t GetTraitScore() const override;
    void PostStaffMessage() override;
    int32_t GetRetirementAge() const override;
    virtual void RebuildSkillMarks();

    // The "PHYSIO" record (at least 5260 bytes, cleared first); without a work block only the person record
    // and the check value. 4 without a record; else the stream's answer.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* record, size_t size = kRecordSize);
    // 4 without a record; 18 for a check value other than 3456, before anything changes; else the person
    // record's answer.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size = kRecordSize);

    // The day's work: 0, or 4 when the skill update answers 1.
    int32_t DailyUpdate(const cGameDay& today, int32_t mode);
    int32_t RunTreatments();
    // 0 when the task cannot run, 1 when it is finished, 2 otherwise.
    int32_t TreatInjury(cPhysioTask& task, float amount);
    int32_t RunSquadRoutine(cPhysioTask& task, float amount);
    void AssignInjuryTasks();
    // The routine a physio starts his work at a human manager's club with: the squad's condition (type 4),
    // unless a condition routine is already set. Players of computer clubs recover condition day by day by
    // themselves; a human club's recover only through its physio's routines, which the screens let the player
    // change.
    void BeginConditionRoutine();
    void ExamineNextInjury();
    void CheckIdle();
    void CountDownUntreated();
    void RecordSquadAverages();
    // A squad routine's value after a step (at least 1): up to 100, or towards 50 without passing it (50
    // itself stays); truncated.
    static int32_t MoveRoutineValue(float value, float step, bool towardsFifty);
    // Idle days 0 and a new limit from characteristic 6: 0..15 at 1.0, up to 32..47 at 0.0.
    void RerollIdleLimit();

    // Copies the task into the slot (the first free one for -1) and answers its reference {slot + 1, 69};
    // none when there is no such free slot or no block.
    RecordRef AddTask(const cPhysioTask& task, int32_t slot = -1);
    // Clears the used slots of the type (any for 0) whose patient is the player (any for a reference that is
    // not a player's).
    void ClearTasks(const RecordRef& player, uint32_t type);
    int32_t FindFreeTaskSlot() const;
    int32_t HasNoTasks() const;
    int32_t CountTasksInUse() const;
    bool IsTaskSlotAvailable(int32_t index) const { return index >= 0 && index < GetLevel(); }
    // {1, 69} .. {level, 69}.
    int32_t ListTaskReports(RecordRefList& list) const;
    // 0..1.
    float GetTaskRating(const cPhysioTask& task) const;
    // His progress in the physio skill of the injury's type; 1 without skills or that skill.
    float GetInjuryFactor(const cInjury& injury) const;

    // The treatment ring.
    RecordRef AddTreatmentRecord(const RecordRef& player, const cInjury* injury);
    RecordRef FindTreatmentRecord(const RecordRef& player, uint32_t dateInjured) const;
    cPhysioTreatment* GetTreatmentRecord(const RecordRef& ref);
    // The records of players, newest injury first; the count.
    int32_t ListTreatmentRecords(RecordRefList& list) const;
    int32_t HasNoTreatmentRecords() const;

    bool HasWorkBlock() const { return m_Block != nullptr; }
    WorkBlock* GetWorkBlock() { return m_Block.get(); }
    const WorkBlock* GetWorkBlock() const { return m_Block.get(); }
    uint32_t GetTaskBits() const { return m_Block ? m_Block->taskBits : 0; }
    // The task slot 0..7, or null without a block.
    cPhysioTask* GetTask(int32_t slot);

private:
    // The player of a treatment task, or null.
    cPlayer* PatientOf(const cPhysioTask& task) const;
    float SkillProgress(uint32_t skillType) const;
    // The inbox message about a player whose injury has ended.
    void PostInjuryEnded(const cPlayer& player, const cInjury& injury, bool longOver8Weeks);

    std::unique_ptr<WorkBlock> m_Block;
};
