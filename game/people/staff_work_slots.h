// The small slot records the human manager's coach and physio organise their work in: the coach's training
// slots, the physio's task slots and the entries of his treatment ring. Each is kept in its owner's save
// record at a fixed layout, written and read here field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/people/injury.h"
#include "game/people/positions.h"
#include "game/world/record_ref.h"

class cRecordReader;
class cRecordWriter;
class cPhysioTask;

// One of the coach's training slots.
class cTrainingSlot
{
public:
    static constexpr size_t kRecordSize = 16;
    static constexpr uint32_t kFlagChanged = 0x1;

    cTrainingSlot() = default;
    ~cTrainingSlot() { Dispose(); }

    // What the slot arrays run on each entry they let go: everything 0. Answers 0.
    int32_t Dispose();
    // Empties the slot but keeps its course.
    void Clear();

    // A different type marks the slot changed; type 0 clears the mark.
    void SetSkillType(uint32_t type);
    uint32_t GetSkillType() const { return m_skillType; }
    bool IsChanged() const { return (m_flags & kFlagChanged) != 0; }
    void ClearChanged() { m_flags &= ~kFlagChanged; }

    RecordRef GetCourse() const { return m_course; }
    void SetCourse(const RecordRef& course) { m_course = course; }
    uint32_t GetRow() const { return m_row; }
    void SetRow(uint32_t row) { m_row = row; }
    uint32_t GetFlags() const { return m_flags; }

    // From the position-group bits of the slot's skill type; none for an empty slot or an unknown type.
    PositionCategory GetPositionCategory() const;

    void WriteRecord(cRecordWriter& record, size_t offset) const;
    void ReadRecord(cRecordReader& record, size_t offset);

private:
    RecordRef m_course;
    uint32_t m_skillType = 0;
    uint32_t m_row = 0;
    uint32_t m_flags = 0;
};

// One of the physio's task slots.
class cPhysioTask
{
public:
    static constexpr size_t kRecordSize = 24;
    static constexpr uint32_t kTaskTreatInjury = 1;
    static constexpr uint32_t kFirstRoutine = 2;
    static constexpr uint32_t kLastRoutine = 7;
    static constexpr uint32_t kFirstRoutineSkill = 44;
    static constexpr const char* kDefaultIcon = "TEXTURES\\ZTEMP040";

    void Clear();
    cPhysioTask& Reset();

    // The character-skill type the task exercises; 0 for none (a healed or missing patient, an unknown
    // task type).
    uint32_t GetSkillType() const;
    // The icon of that skill type, or the default icon; the text is cut to the buffer. Null for a null
    // buffer or a size of 0.
    char* GetIconPath(int32_t big, char* buffer, size_t size) const;
    // The physio's rating of this task over the slots he has in use; 0 without a physio.
    float GetShareOfWork() const;

    uint32_t GetFirstWord() const { return m_firstWord; }
    void SetFirstWord(uint32_t word) { m_firstWord = word; }
    RecordRef GetRef() const { return m_ref; }
    void SetRef(const RecordRef& ref) { m_ref = ref; }
    RecordRef GetPatient() const { return m_patient; }
    void SetPatient(const RecordRef& patient) { m_patient = patient; }
    uint32_t GetTaskType() const { return m_taskType; }
    void SetTaskType(uint32_t type) { m_taskType = type; }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    uint32_t GetDaysWorked() const { return m_daysWorked; }
    void SetDaysWorked(uint32_t days) { m_daysWorked = days; }

    void WriteRecord(cRecordWriter& record, size_t offset) const;
    void ReadRecord(cRecordReader& record, size_t offset);

private:
    uint32_t m_firstWord = 0;
    RecordRef m_ref;
    RecordRef m_patient;
    uint32_t m_taskType = 0;
    uint32_t m_value = 0;
    uint32_t m_daysWorked = 0;
};

// The interface text id of a task type's name: 483..489 for types 1..7, 503 for any other.
int32_t GetTreatmentTypeNameId(uint32_t type);
const char* GetTreatmentTypeName(uint32_t type);

// One entry of the physio's ring of treatment records: the patient and his injury as it was recorded.
class cPhysioTreatment
{
public:
    static constexpr size_t kRecordSize = 40;

    cPhysioTreatment();
    ~cPhysioTreatment() { Dispose(); }

    // What the ring runs on each entry it lets go: references and the injury's record emptied. Answers 0.
    int32_t Dispose();

    RecordRef GetRef() const { return m_ref; }
    void SetRef(const RecordRef& ref) { m_ref = ref; }
    RecordRef GetPatient() const { return m_patient; }
    void SetPatient(const RecordRef& patient) { m_patient = patient; }
    cInjury& Injury() { return m_injury; }
    const cInjury& Injury() const { return m_injury; }

    void WriteRecord(cRecordWriter& record, size_t offset) const;
    void ReadRecord(cRecordReader& record, size_t offset);

private:
    void ClearInjury();

    RecordRef m_ref;
    RecordRef m_patient;
    cInjury m_injury;
};
