/*
 * Keeps the small work records of the staff: training slots, the physio's tasks and his treatment
 * entries. Each is stored inside a larger save record at an offset the caller gives, and each read
 * function mirrors its write function field by field, so the two must change together. Skill ids
 * lead through FindSkillType to the shared skill type table, which supplies position categories
 * and icons. A task's skill and share of work are not stored but worked out on request from the
 * patient's injury and the user's physio.
 */
#include "game/people/staff_work_slots.h"

#include <cstring>

#include "game/people/char_skill_types.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"

namespace
{
const cCharSkillType* FindSkillType(uint32_t id)
{
    // Id 0 means no skill. Larger ids than 0x7FFFFFFF are refused because the cast below would
    // turn them negative.
    if (id == 0 || !g_CharSkillTypes || id > 0x7FFFFFFFu) return nullptr;
    return g_CharSkillTypes->GetType(static_cast<int32_t>(id));
}

void WriteRef(cRecordWriter& record, size_t offset, const RecordRef& ref)
{
    // A reference takes four bytes: the index, then the kind two bytes on.
    record.U16(offset, ref.index);
    record.U16(offset + 2, ref.kind);
}

RecordRef ReadRef(cRecordReader& record, size_t offset)
{
    const uint16_t index = record.U16(offset);
    return RecordRef(index, record.U16(offset + 2));
}
} // namespace

// --- Training slots
// --------------------------------------------------------------------------------------------------

int32_t cTrainingSlot::Dispose()
{
    // Unlike Clear, this also drops the course reference. Both leave the other flag bits standing.
    m_flags &= ~kFlagChanged;
    m_course = RecordRef();
    m_skillType = 0;
    m_row = 0;
    return 0;
}

void cTrainingSlot::Clear()
{
    m_flags &= ~kFlagChanged;
    m_skillType = 0;
    m_row = 0;
}

void cTrainingSlot::SetSkillType(uint32_t type)
{
    // The comparison needs the old type, so the store comes last. Going from 5 to 7 raises the
    // flag, setting 7 again leaves it as it was, and 0 lowers it.
    if (type == 0)
        m_flags &= ~kFlagChanged;
    else if (type != m_skillType)
        m_flags |= kFlagChanged;
    m_skillType = type;
}

PositionCategory cTrainingSlot::GetPositionCategory() const
{
    const cCharSkillType* type = FindSkillType(m_skillType);
    if (!type) return kPositionCategoryNone;
    // The first match wins, so a type flagged for both defence and midfield counts as defence.
    if (type->flags & cCharSkillType::kFlagDEF) return kPositionCategoryDEF;
    if (type->flags & cCharSkillType::kFlagMID) return kPositionCategoryMID;
    if (type->flags & cCharSkillType::kFlagATT) return kPositionCategoryATT;
    if (type->flags & (cCharSkillType::kFlagGK1 | cCharSkillType::kFlagGK2)) return kPositionCategoryGK;
    return kPositionCategoryNone;
}

void cTrainingSlot::WriteRecord(cRecordWriter& record, size_t offset) const
{
    // Sixteen bytes: the reference, then three words. The flags are saved whole, so a pending
    // change survives a load.
    WriteRef(record, offset, m_course);
    record.U32(offset + 4, m_skillType);
    record.U32(offset + 8, m_row);
    record.U32(offset + 12, m_flags);
}

void cTrainingSlot::ReadRecord(cRecordReader& record, size_t offset)
{
    m_course = ReadRef(record, offset);
    m_skillType = record.U32(offset + 4);
    m_row = record.U32(offset + 8);
    m_flags = record.U32(offset + 12);
}

// --- Physio tasks
// -----------------------------------------------------------------------------------------------------

void cPhysioTask::Clear()
{
    *this = cPhysioTask();
}

cPhysioTask& cPhysioTask::Reset()
{
    // Answers the task itself, so a caller can go straight on to fill it.
    Clear();
    return *this;
}

uint32_t cPhysioTask::GetSkillType() const
{
    if (m_taskType == kTaskTreatInjury)
    {
        // The skill follows the patient's present injury, so the same task answers 0 once that
        // injury is no longer active.
        const cPlayer* patient = m_patient.GetPlayerByIndex();
        const cInjury* injury = patient ? &patient->Injury() : nullptr;
        if (!injury || !injury->IsActive()) return 0;
        return static_cast<uint32_t>(GetInjuryType(injury->GetType()).physioSkill);
    }
    // Routines and their skills run in the same order: the first routine gives kFirstRoutineSkill,
    // the next one more. Reordering either side would pair them wrongly.
    if (m_taskType >= kFirstRoutine && m_taskType <= kLastRoutine)
        return kFirstRoutineSkill + (m_taskType - kFirstRoutine);
    return 0;
}

char* cPhysioTask::GetIconPath(int32_t big, char* buffer, size_t size) const
{
    if (!buffer || size == 0) return nullptr;
    if (m_taskType != 0)
    {
        // A type beyond the table has no icon of its own: the default one serves.
        const cCharSkillType* type = FindSkillType(GetSkillType());
        if (type && type->GetIconName(big, buffer, size)) return buffer;
    }
    // strncpy writes no terminator when the path fills the space, hence the explicit one in the
    // last byte.
    std::strncpy(buffer, kDefaultIcon, size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

float cPhysioTask::GetShareOfWork() const
{
    // The rating is split evenly over the tasks in use: 60 with three tasks gives 20 each. With
    // none in use the divisor is 1, which avoids dividing by zero.
    const cPhysio* physio = GetUserPhysio();
    if (!physio) return 0.0f;
    const int32_t inUse = physio->CountTasksInUse();
    return physio->GetTaskRating(*this) / static_cast<float>(inUse > 0 ? inUse : 1);
}

void cPhysioTask::WriteRecord(cRecordWriter& record, size_t offset) const
{
    // Twenty-four bytes: a word, two references of four bytes each, then three words.
    record.U32(offset, m_firstWord);
    WriteRef(record, offset + 4, m_ref);
    WriteRef(record, offset + 8, m_patient);
    record.U32(offset + 12, m_taskType);
    record.U32(offset + 16, m_value);
    record.U32(offset + 20, m_daysWorked);
}

void cPhysioTask::ReadRecord(cRecordReader& record, size_t offset)
{
    m_firstWord = record.U32(offset);
    m_ref = ReadRef(record, offset + 4);
    m_patient = ReadRef(record, offset + 8);
    m_taskType = record.U32(offset + 12);
    m_value = record.U32(offset + 16);
    m_daysWorked = record.U32(offset + 20);
}

int32_t GetTreatmentTypeNameId(uint32_t type)
{
    // Types 1 to 7 map to texts 483 to 489; anything else, 0 included, gets text 503.
    return type >= 1 && type <= 7 ? 482 + static_cast<int32_t>(type) : 503;
}

const char* GetTreatmentTypeName(uint32_t type)
{
    return GetInterfaceText(GetTreatmentTypeNameId(type));
}

// --- Treatment entries
// ------------------------------------------------------------------------------------------------

cPhysioTreatment::cPhysioTreatment()
{
    ClearInjury();
}

void cPhysioTreatment::ClearInjury()
{
    // Resets the injury field by field; of its flags, only the diagnosed one is lowered here.
    m_injury.SetFlag(cInjury::kDiagnosed, false);
    m_injury.SetType(0);
    m_injury.SetDateInjured(0);
    m_injury.SetDuration(0);
    m_injury.SetTimeRemaining(0.0f);
}

int32_t cPhysioTreatment::Dispose()
{
    m_ref = RecordRef();
    m_patient = RecordRef();
    ClearInjury();
    return 0;
}

void cPhysioTreatment::WriteRecord(cRecordWriter& record, size_t offset) const
{
    // The two references fill the first eight bytes; the injury lays out its own fields after
    // them.
    WriteRef(record, offset, m_ref);
    WriteRef(record, offset + 4, m_patient);
    m_injury.Write(record, offset + 8);
}

void cPhysioTreatment::ReadRecord(cRecordReader& record, size_t offset)
{
    m_ref = ReadRef(record, offset);
    m_patient = ReadRef(record, offset + 4);
    m_injury.Read(record, offset + 8);
}
