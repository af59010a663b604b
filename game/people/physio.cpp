/*
 * Runs a physio's working day: injuries are treated, squad routines raise fitness, morale or
 * condition, and new injuries are examined. The work state sits in a block that is created and
 * dropped together with the physio's skills, so most methods return early without it. DailyUpdate
 * drives the rest in a fixed order, and each task in use gets an equal share of the day. A task's
 * rating comes from the physio's skill and sets how much the work achieves, and the work in turn
 * teaches that skill. An injury treated to its end is copied into a ring of treatment records,
 * which the save record carries along with the tasks and weekly histories.
 */
#include "game/people/physio.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
constexpr int32_t kCategory = 5; // career events of physios
constexpr int32_t kEventRatingGain = 21;
constexpr int32_t kEventTreatmentDone = 7;
constexpr int32_t kEventTreatmentHalfWay = 8;
constexpr int32_t kStandingQuestion = 3;
constexpr int32_t kSquadCapacity = 100;
// 2,880 minutes are two days of 24 hours.
constexpr float kShortInjuryMinutes = 2880.0f;
// Shares one saved word with the three task bits: bits 0 to 2 hold the kinds of routine run today,
// and bit 3 says that a work block was saved.
constexpr uint32_t kWorkBlockBit = 0x8;
constexpr uint32_t kTaskBitsMask = 0x7;
// The low byte of a task's first word holds the healed percentage of the injury; the other bits
// must survive when it changes.
constexpr uint32_t kProgressMask = 0xFF;

// Save record layout.
constexpr size_t kIdleDaysOffset = 192;
constexpr size_t kIdleLimitOffset = 196;
constexpr size_t kCompletedOffset = 200;
constexpr size_t kTreatmentsOffset = 204;
constexpr size_t kRingOffset = 4204;
constexpr size_t kBitsOffset = 4208;
// The three weekly histories follow one another, 332 bytes each: 4264, 4596 and 4928.
constexpr size_t kConditionOffset = 4264;
constexpr size_t kFitnessOffset = 4596;
constexpr size_t kMoraleOffset = 4928;

// The squad routines of task types 2..7.
enum class RoutineValue
{
    kFitness,   // skill 20, towards 50
    kMorale,    // the morale scale, up
    kCondition, // condition, up
};
// One squad routine: the physio skill it uses and teaches, the bit it sets in the day's task bits,
// its strength, the value it moves and the player characteristics that scale the effect.
struct Routine
{
    uint32_t skill;
    uint32_t taskBit;
    float factor;
    RoutineValue value;
    uint32_t characteristic;
    uint32_t secondCharacteristic; // 0: none
};
// Indexed by task type minus the first routine, so type 4 is the third row, skill 46. The order of
// rows matters: GetTaskRating works out the skill from the task type by the same step of one per
// row.
constexpr Routine kRoutines[6] = {
    {44, 2, 0.4f, RoutineValue::kFitness, 6, 0},    {45, 1, 0.6f, RoutineValue::kMorale, 11, 0},
    {46, 0, 0.75f, RoutineValue::kCondition, 9, 0}, {47, 0, 0.25f, RoutineValue::kCondition, 9, 13},
    {48, 2, 0.6f, RoutineValue::kFitness, 6, 0},    {49, 1, 0.4f, RoutineValue::kMorale, 11, 12},
};

constexpr uint32_t kMoraleShift = 21;
constexpr uint32_t kMoraleMask = 0x7Fu << kMoraleShift;
constexpr int32_t kFitnessSkill = 20;
// The two routines that raise condition, 4 and the weaker 5.
constexpr uint32_t kConditionRoutine = 4;

// Morale is seven bits inside the attributes word, from bit 21. The other bits are kept, and
// masking after the shift stops a larger value from spilling into its neighbours.
void SetMoraleScale(cPlayer& player, int32_t value)
{
    uint32_t& word = player.Fields().attributes;
    word = (word & ~kMoraleMask) | (static_cast<uint32_t>(value) << kMoraleShift & kMoraleMask);
}

} // namespace

cPhysio::WorkBlock::WorkBlock()
{
    // Refs count from 1 while the array counts from 0, and GetTreatmentRecord takes the 1 off
    // again. The refs stay with their places when records are reused.
    for (int32_t i = 0; i < kTreatmentRecords; ++i)
        treatments[i].SetRef(RecordRef(static_cast<uint16_t>(i + 1), kKindPhysioTreatment));
}

// --- Construction and skills
// -----------------------------------------------------------------------------------------

cPhysio::cPhysio()
{
    cPerson::Reset();
    cPhysio::DropSkills();
}

cPhysio::~cPhysio()
{
    cPerson::Reset();
    cPhysio::DropSkills();
}

int32_t cPhysio::CreateSkills(cCharacter* /*ignored*/)
{
    // Has to be read before the base call, which may create the skills; afterwards old and new
    // ones look the same.
    const bool had = GetSkills() != nullptr;
    const int32_t result = cPerson::CreateSkills(this);
    // A physio who already had his skills keeps them, so he keeps the work he has too: a fresh block would lose
    // his tasks and treatment records while his skills stay.
    if (GetSkills() && (!had || !m_Block)) m_Block = std::make_unique<WorkBlock>();
    return result;
}

// Skills and work block go together, so dropping the skills also loses all tasks, treatment
// records and histories.
int32_t cPhysio::DropSkills()
{
    const int32_t result = cPerson::DropSkills();
    m_Block.reset();
    return result;
}

void cPhysio::Reset()
{
    cPerson::Reset();
    DropSkills();
}

// --- Person questions
// ------------------------------------------------------------------------------------------------

int32_t cPhysio::GetMorale() const
{
    return StaffMorale(*this, kStandingQuestion);
}

int32_t cPhysio::GetTraitScore() const
{
    return StaffTraitScore(*this, 3, 4);
}

void cPhysio::PostStaffMessage()
{
    Game().informer.PostMessage(kMsgPhysioStaff, GetRef());
}

int32_t cPhysio::GetRetirementAge() const
{
    return cCoach::StaffRetirementAge(*this);
}

// --- Save record
// -----------------------------------------------------------------------------------------------------

int32_t cPhysio::WriteRecord(cSaveStream& stream, uint8_t* record, size_t size)
{
    // The caller lends the buffer, which is filled here before the base class is given it along
    // with the offset of its own part.
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    std::memset(record, 0, kRecordSize);
    cRecordWriter w(record, kRecordSize);
    // Stays 0 without a work block, which tells ReadRecord not to create one.
    uint32_t bits = 0;
    if (m_Block)
    {
        const WorkBlock& b = *m_Block;
        for (int32_t i = 0; i < kTaskSlots; ++i)
            b.tasks[i].WriteRecord(w, static_cast<size_t>(i) * cPhysioTask::kRecordSize);
        w.S32(kIdleDaysOffset, b.idleDays);
        w.S32(kIdleLimitOffset, b.idleLimit);
        w.S32(kCompletedOffset, b.treatmentsCompleted);
        for (int32_t i = 0; i < kTreatmentRecords; ++i)
            b.treatments[i].WriteRecord(w, kTreatmentsOffset +
                                               static_cast<size_t>(i) * cPhysioTreatment::kRecordSize);
        w.S32(kRingOffset, b.ringPosition);
        b.conditionHistory.WriteRecord(record + kConditionOffset, cWeeklyHistory::kRecordSize);
        b.fitnessHistory.WriteRecord(record + kFitnessOffset, cWeeklyHistory::kRecordSize);
        b.moraleHistory.WriteRecord(record + kMoraleOffset, cWeeklyHistory::kRecordSize);
        bits = (b.taskBits & kTaskBitsMask) | kWorkBlockBit;
    }
    w.U32(kBitsOffset, bits);
    w.U32(cPhysio::kCheckOffset, kCheckValue);
    return cPerson::WriteRecord(stream, record, kRecordSize, kPersonOffset);
}

int32_t cPhysio::ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size)
{
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    cRecordReader r(record, kRecordSize);
    // Both checks come before Reset, so a record that is refused leaves the physio as he was.
    if (r.U32(cPhysio::kCheckOffset) != kCheckValue) return kSaveErrBadChunk;
    Reset();
    const uint32_t bits = r.U32(kBitsOffset);
    if (bits & kWorkBlockBit)
    {
        // The block comes from the saved flag alone and does not wait for the skills, which belong
        // to the person's part read at the end.
        m_Block = std::make_unique<WorkBlock>();
        WorkBlock& b = *m_Block;
        b.taskBits = bits & kTaskBitsMask;
        for (int32_t i = 0; i < kTaskSlots; ++i)
            b.tasks[i].ReadRecord(r, static_cast<size_t>(i) * cPhysioTask::kRecordSize);
        b.idleDays = r.S32(kIdleDaysOffset);
        b.idleLimit = r.S32(kIdleLimitOffset);
        b.treatmentsCompleted = r.S32(kCompletedOffset);
        for (int32_t i = 0; i < kTreatmentRecords; ++i)
            b.treatments[i].ReadRecord(r, kTreatmentsOffset +
                                              static_cast<size_t>(i) * cPhysioTreatment::kRecordSize);
        // Taken as stored; AddTreatmentRecord sets a position outside the ring back to 0 before
        // using it.
        b.ringPosition = r.S32(kRingOffset);
        b.conditionHistory.ReadRecord(record + kConditionOffset, cWeeklyHistory::kRecordSize);
        b.fitnessHistory.ReadRecord(record + kFitnessOffset, cWeeklyHistory::kRecordSize);
        b.moraleHistory.ReadRecord(record + kMoraleOffset, cWeeklyHistory::kRecordSize);
    }
    return cPerson::ReadRecord(stream, record + kPersonOffset, cPerson::kRecordSize);
}

// --- Daily work
// ------------------------------------------------------------------------------------------------------

int32_t cPhysio::DailyUpdate(const cGameDay& /*today*/, int32_t /*mode*/)
{
    // Kept from before the skill update so that the event at the end reports the whole day's rise.
    const uint32_t oldRating = GetRating();
    const int32_t result = UpdateSkills(this);
    if (result == 1) return 4;

    const cClub* club = GetClub();
    const cClubCentres* centres = GetUserCentres();
    int32_t centreLevel = 0;
    // The skill update has run by now for everyone; the medical work needs skills, a club and a
    // medical centre with a level.
    if (!GetSkills() || !club || !centres || !centres->GetMedicalLevel(centreLevel)) return 0;

    AnnounceStaffLevel(*this, *club, result, centreLevel,
                       {kCategory, kMsgPhysioLevelChanged, kMsgPhysioCentreTooSmall});
    // The order matters. Treatment goes first, so a slot freed today can be filled at once and a
    // task given today starts work tomorrow. New injuries are examined after tasks are assigned,
    // so one diagnosed today can get its task the next day. The idle check comes after assigning,
    // so a new task already counts as work.
    RunTreatments();
    if (IsHired()) AssignInjuryTasks();
    ExamineNextInjury();
    CheckIdle();
    CountDownUntreated();
    RecordSquadAverages();
    // The comparison also protects the unsigned subtraction, which would wrap if the rating had
    // fallen.
    if (GetRating() > oldRating)
        Game().progressor.RecordEvent(kEventRatingGain, kCategory, GetRef(), 0,
                                      static_cast<int32_t>(GetRating() - oldRating), {}, {});
    return 0;
}

int32_t cPhysio::RunTreatments()
{
    if (!m_Block) return 0;
    // The coach reads today's bits: a day without tasks must not show yesterday's work.
    m_Block->taskBits = 0;
    // Counted once before the loop, so a task that ends halfway does not enlarge the share of
    // those after it. With four tasks and a centre factor of 0.8, each gets 0.25 of the day and an
    // amount of 0.2.
    const int32_t used = CountTasksInUse();
    if (used <= 0) return 0;

    const cClubCentres* centres = GetUserCentres();
    const float share = 1.0f / static_cast<float>(used);
    for (cPhysioTask& task : m_Block->tasks)
    {
        const uint32_t type = task.GetTaskType();
        if (type == 0) continue;
        const float amount = (centres ? centres->GetMedicalFactor(task.GetRef()) : 0.0f) * share;
        task.SetDaysWorked(task.GetDaysWorked() + 1);
        int32_t result = 0;
        if (type == cPhysioTask::kTaskTreatInjury)
            result = TreatInjury(task, amount);
        else if (type >= cPhysioTask::kFirstRoutine && type <= cPhysioTask::kLastRoutine)
            result = RunSquadRoutine(task, amount);
        // Only a finished injury answers 1; squad routines answer 2 and keep their slot until
        // something clears them.
        if (result == 1)
        {
            // The finished task is still in its slot here, so its skill is marked as used along
            // with those of the other tasks.
            RebuildSkillMarks();
            // A copy is needed, because ClearTasks empties the very task this ref comes from while
            // it is still comparing patients.
            const RecordRef patient = task.GetPatient();
            ClearTasks(patient, type);
        }
    }
    return 0;
}

// Illness takes precedence over length, so an illness of ten weeks gives the illness message and
// not the one for long injuries.
void cPhysio::PostInjuryEnded(const cPlayer& player, const cInjury& injury, bool longOver8Weeks)
{
    int32_t type = kMsgPhysioPlayerBack;
    if (injury.IsIllness())
        type = kMsgPhysioBackFromIllness;
    else if (longOver8Weeks)
        type = kMsgPhysioBackAfterLongInjury;
    Game().informer.PostMessage(type, GetRef(), player.GetRef());
}

// Answers 0 when nothing could be done, 2 while the injury goes on and 1 when it has ended, which
// makes RunTreatments clear the task.
int32_t cPhysio::TreatInjury(cPhysioTask& task, float amount)
{
    if (!m_Block || !GetSkills() || task.GetTaskType() == 0) return 0;
    const float rating = GetTaskRating(task);
    // A treated day counts for more than a day of plain healing. With a rating of 0.6 and an
    // amount of 0.2 the bonus is 0.8 * 0.25 = 0.2, so 1.2 days pass; with both at 1 it is 1.5
    // days.
    const float minutes =
        ((rating + amount) * 0.5f * 0.5f + 1.0f) * static_cast<float>(GameTime::kMinutesPerDay);
    cPlayer* player = PatientOf(task);
    if (!player) return 0;

    cGameCore& game = Game();
    const RecordRef patient = player->GetRef();
    player->Fields().flags |= kPlayerInTreatment;
    cInjury& injury = player->Injury();
    injury.Recover(minutes);

    const uint32_t before = task.GetFirstWord() & kProgressMask;
    const uint32_t healed = static_cast<uint32_t>(100.0f * injury.GetHealedFraction()) & kProgressMask;
    task.SetFirstWord((task.GetFirstWord() & ~kProgressMask) | healed);
    // Fires on the day the percentage crosses 50: going from 47 to 52 posts the event, going on
    // from 52 to 58 does not.
    if (before < 50 && healed >= 50)
        game.progressor.RecordEvent(kEventTreatmentHalfWay, kCategory, patient, 0, 0, {}, {});

    const InjuryType& type = GetInjuryType(injury.GetType());
    // A rating of 0.6 and an amount of 0.2 teach 120 points. The rating was read earlier, so
    // today's lesson does not affect today's treatment.
    TeachSkill(this, static_cast<uint32_t>(type.physioSkill),
               static_cast<uint32_t>(rating * amount * 1000.0f));
    if (injury.IsActive()) return 2;

    // The injury as it ended: the treatment record keeps it even when the player's career ends with it.
    cInjury treated = injury;
    // The chance is a percentage. At 95 a draw of 0.97 ends the player's career and a draw of 0.5
    // lets him return.
    if (GameRandom::ToUnitFloat(NextRandom()) > static_cast<float>(type.fullRecoveryChance) / 100.0f)
    {
        game.informer.PostMessage(kMsgPhysioCareerOver, GetRef(), patient);
        player->Regenerate();
    }
    else
        PostInjuryEnded(*player, treated, treated.GetDuration() / GameTime::kMinutesPerWeek > 8);

    // A player whose total is far above the physio's skill for this injury brings a message: 0.8
    // against 0.3 passes the 0.4 limit. While reserved is not 0 the message is not repeated, and
    // it is set to between 48 and 78 here.
    if (cPersonSkill* own = FindSkill(static_cast<uint32_t>(type.physioSkill)); own && own->reserved == 0)
    {
        const float total = player->GetSkills() ? player->GetSkills()->GetTotalFraction() : 0.0f;
        if (total - own->GetProgress() > 0.4f)
        {
            own->reserved = static_cast<uint16_t>(48 + NextRandom() % 31);
            // In the order the message's generator takes them: the physio, then the player.
            game.informer.PostMessage(kMsgPhysioOutgrown, GetRef(), GetRef(), patient);
        }
    }

    float back = static_cast<float>(treated.GetRecoveryRate(patient));
    // The rating closes that part of the gap to 100. A recovery rate of 70 with a rating of 0.6
    // gives 70 + 30 * 0.6 = 88. Values of 100 or more are left alone.
    if (100.0f - back > 0.0f) back = back + (100.0f - back) * rating;
    const int32_t condition = static_cast<int32_t>(back);
    player->SetCondition(condition);
    player->Injury().SetRecoveryValue(static_cast<uint8_t>(condition));
    // The copy gets the value as well, since it is the copy that goes into the treatment record.
    treated.SetRecoveryValue(static_cast<uint8_t>(condition));

    AddTreatmentRecord(patient, &treated);
    player->Fields().flags &= ~kPlayerInTreatment;
    player->HealInjury(condition);
    // Clears the progress byte, so a later treatment would start its half-way check from 0.
    task.SetFirstWord(task.GetFirstWord() & ~kProgressMask);
    ++m_Block->treatmentsCompleted;
    game.progressor.RecordEvent(kEventTreatmentDone, kCategory, patient, 0, 0, {}, {});
    return 1;
}

int32_t cPhysio::RunSquadRoutine(cPhysioTask& task, float amount)
{
    const uint32_t type = task.GetTaskType();
    const cClub* club = GetClub();
    if (!m_Block || !GetSkills() || !club || type < cPhysioTask::kFirstRoutine ||
        type > cPhysioTask::kLastRoutine)
        return 0;
    const Routine& routine = kRoutines[type - cPhysioTask::kFirstRoutine];
    // RunTreatments cleared these bits at the start of the day, so they show the routines run
    // today.
    m_Block->taskBits |= 1u << routine.taskBit;
    task.SetFirstWord(0);
    TeachSkill(this, routine.skill, static_cast<uint32_t>(amount * 1000.0f));
    // The skill has just been taught, so the rating includes today's lesson. For type 4 with a
    // rating of 0.5 and an amount of 0.25 this is 0.5 * 8 * 0.75 * 0.25 = 0.75, before the
    // player's characteristics scale it.
    const float g = GetTaskRating(task) * 8.0f * routine.factor * amount;

    RecordRefList list(kSquadCapacity);
    const int32_t count = ListFitSquadPlayers(*club, list);
    for (int32_t i = 0; i < count; ++i)
    {
        cPlayer* player = SquadPlayer(list.Get(i));
        if (!player) continue;
        float c = player->GetCharacteristic(routine.characteristic);
        if (routine.secondCharacteristic) c *= player->GetCharacteristic(routine.secondCharacteristic);
        const float step = c * g;
        switch (routine.value)
        {
        case RoutineValue::kFitness:
        {
            const int32_t value = player->ScaleSkill(player->GetStoredSkill(kFitnessSkill), 0);
            const int32_t moved = MoveRoutineValue(static_cast<float>(value), step, true);
            // The skill is moved on its scaled value and converted back. Storing it only after a
            // real change spares an unmoved skill the rounding of that round trip.
            if (moved != value) player->SetStoredSkill(kFitnessSkill, player->StoredSkillFor(moved));
            break;
        }
        case RoutineValue::kMorale:
            SetMoraleScale(*player,
                           MoveRoutineValue(static_cast<float>(player->GetMoraleScale()), step, false));
            break;
        case RoutineValue::kCondition:
            player->SetCondition(MoveRoutineValue(static_cast<float>(player->GetCondition()), step, false));
            break;
        }
    }
    return 2;
}

// The step is at least 1, so even a weak physio makes some difference each day. Towards fifty, 48
// with step 5 stops at 50 and 53 with step 0.3 becomes 52. Otherwise the value rises and stops at
// 100, so 98 with step 4 gives 100. Fractions are cut off.
int32_t cPhysio::MoveRoutineValue(float value, float step, bool towardsFifty)
{
    const float move = step < 1.0f ? 1.0f : step;
    if (!towardsFifty) return static_cast<int32_t>(std::min(value + move, 100.0f));
    if (value < 50.0f) return static_cast<int32_t>(std::min(value + move, 50.0f));
    if (value > 50.0f) return static_cast<int32_t>(std::max(value - move, 50.0f));
    return static_cast<int32_t>(value);
}

void cPhysio::AssignInjuryTasks()
{
    const cClub* club = GetClub();
    // Tasks are handed out automatically just for clubs with a human manager, and the injured are
    // not listed when no slot is free.
    if (!m_Block || !club || !club->IsHumanManaged() || FindFreeTaskSlot() < 0) return;
    RecordRefList list(kSquadCapacity);
    const int32_t count = ListInjuredSquadPlayers(*club, list, true, kDiagnosed);
    // The free slot is looked for again each time, because AddTask fills one per round.
    for (int32_t i = 0; i < count && FindFreeTaskSlot() >= 0; ++i)
    {
        cPlayer* player = SquadPlayer(list.Get(i));
        if (!player) continue;
        cPhysioTask task;
        task.SetTaskType(cPhysioTask::kTaskTreatInjury);
        task.SetPatient(list.Get(i));
        AddTask(task);
        // Marked at once, though the first treatment comes with the next RunTreatments.
        player->Fields().flags |= kPlayerInTreatment;
    }
}

void cPhysio::BeginConditionRoutine()
{
    if (!m_Block) return;
    // Either of the two condition routines counts as already running, so the stronger one is not
    // added beside the weaker. With all slots taken AddTask adds nothing.
    for (const cPhysioTask& task : m_Block->tasks)
        if (task.GetTaskType() == kConditionRoutine || task.GetTaskType() == kConditionRoutine + 1) return;
    cPhysioTask task;
    task.SetTaskType(kConditionRoutine);
    AddTask(task);
}

void cPhysio::ExamineNextInjury()
{
    const cClub* club = GetClub();
    if (!club) return;
    cInformer& informer = Game().informer;
    // Goes through the squad in order and stops after the first active injury without a diagnosis,
    // so each call examines at most one player.
    const RecordRefList& squad = club->Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        cPlayer* player = SquadPlayer(squad.Get(i));
        if (!player) continue;
        cInjury& injury = player->Injury();
        if (!injury.IsActive() || injury.HasFlag(cInjury::kDiagnosed)) continue;
        const RecordRef patient = player->GetRef();
        injury.ApplyPhysioSkills(patient);
        // The remaining time is read after the physio's skills have been applied to the injury.
        if (injury.GetTimeRemaining() <= kShortInjuryMinutes)
            informer.PostMessage(kMsgPhysioDiagnosedShort, GetRef(), patient);
        else
        {
            InformerPost post;
            post.type = kMsgPhysioDiagnosedLong;
            post.about = GetRef();
            post.args[0] = patient;
            post.second = patient;
            informer.Post(post);
        }
        return;
    }
}

void cPhysio::RerollIdleLimit()
{
    if (!m_Block) return;
    // The limit is a random 0 to 15 shifted by characteristic 6. At 1.0 there is no shift, and at
    // 0.75 it becomes 8 to 23. The random part is made signed before the subtraction, which would
    // otherwise wrap.
    m_Block->idleDays = 0;
    m_Block->idleLimit =
        static_cast<int32_t>(NextRandom() % 16) - static_cast<int32_t>(GetCharacteristic(6) * 32.0f - 32.0f);
}

void cPhysio::CheckIdle()
{
    if (!m_Block || !GetClub()) return;
    // Days with a task do not add to the count but do not reset it either; AddTask does that
    // through RerollIdleLimit.
    if (CountTasksInUse() == 0) ++m_Block->idleDays;
    if (m_Block->idleDays >= m_Block->idleLimit)
    {
        // Starts a new count with a new limit, so the message is not repeated the next day by the
        // same idle days.
        RerollIdleLimit();
        Game().informer.PostMessage(kMsgPhysioIdle, GetRef());
    }
}

void cPhysio::CountDownUntreated()
{
    const cClub* club = GetClub();
    const cClubCentres* centres = GetUserCentres();
    int32_t centreLevel = 0;
    if (!club || !centres || !centres->GetMedicalLevel(centreLevel)) return;
    RecordRefList list(kSquadCapacity);
    const int32_t count = ListInjuredSquadPlayers(*club, list, true, kAnyInjury);
    for (int32_t i = 0; i < count; ++i)
    {
        cPlayer* player = SquadPlayer(list.Get(i));
        if (!player) continue;
        // One plain day of healing, without the bonus TreatInjury adds.
        player->Injury().Recover(static_cast<float>(GameTime::kMinutesPerDay));
        if (player->Injury().IsActive()) continue;
        // The message is chosen from the injury's type and duration, so it has to be posted before
        // HealInjury ends the injury. No treatment record is made on this path.
        PostInjuryEnded(*player, player->Injury(),
                        player->Injury().GetDuration() / GameTime::kMinutesPerWeek >= 9);
        player->HealInjury(-1);
    }
}

void cPhysio::RecordSquadAverages()
{
    if (!m_Block) return;
    const cClub* club = GetClub();
    int64_t morale = 0, condition = 0, fitness = 0;
    int32_t count = 0;
    if (club)
    {
        const RecordRefList& squad = club->Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
        {
            const cPlayer* player = SquadPlayer(squad.Get(i));
            if (!player) continue;
            morale += player->GetMorale();
            // Keeps each player's condition within 1 to 100 before it enters the mean.
            condition += std::clamp(player->GetCondition(), 1, 100);
            fitness += player->ScaleSkill(player->GetStoredSkill(kFitnessSkill), 0);
            ++count;
        }
    }
    // The mean is cut to a whole number: 70, 80 and 85 give 78. No club or an empty squad gives 0
    // instead of a division by zero, and that 0 still goes into the histories.
    const auto mean = [count](int64_t sum) { return static_cast<uint16_t>(count > 0 ? sum / count : 0); };
    m_Block->conditionHistory.AddToCurrentWeek(mean(condition));
    m_Block->fitnessHistory.AddToCurrentWeek(mean(fitness));
    m_Block->moraleHistory.AddToCurrentWeek(mean(morale));
}

// --- Tasks
// -----------------------------------------------------------------------------------------------------------

cPhysioTask* cPhysio::GetTask(int32_t slot)
{
    // The pointer leads into the work block and becomes invalid once DropSkills or Reset frees it.
    return m_Block && slot >= 0 && slot < kTaskSlots ? &m_Block->tasks[slot] : nullptr;
}

// Slot -1 takes the first free slot; a slot named by the caller is overwritten even if it is in
// use. The answer is an empty ref when there is no block or no usable slot.
RecordRef cPhysio::AddTask(const cPhysioTask& task, int32_t slot)
{
    if (!m_Block) return {};
    if (slot == -1) slot = FindFreeTaskSlot();
    if (slot < 0 || slot >= kTaskSlots) return {};
    cPhysioTask& into = m_Block->tasks[slot];
    into = task;
    // Set after the copy, which would otherwise leave the caller's ref in place. The ref counts
    // from 1, so slot 0 becomes index 1.
    into.SetRef(RecordRef(static_cast<uint16_t>(slot + 1), kKindPhysioReport));
    // New work ends the idle spell: the day count goes back to 0 and a new limit is drawn.
    RerollIdleLimit();
    return into.GetRef();
}

// Both arguments can be left open: type 0 matches any type, and a ref that is not a player matches
// any patient. With both open every task is cleared.
void cPhysio::ClearTasks(const RecordRef& player, uint32_t type)
{
    if (!m_Block) return;
    for (cPhysioTask& task : m_Block->tasks)
    {
        if (task.GetTaskType() == 0) continue;
        if (type != 0 && task.GetTaskType() != type) continue;
        if (player.IsPlayer() && task.GetPatient() != player) continue;
        task.Clear();
    }
}

// A task type of 0 is what marks a slot as empty, so no separate flag has to be kept in step.
int32_t cPhysio::FindFreeTaskSlot() const
{
    if (!m_Block) return -1;
    for (int32_t i = 0; i < kTaskSlots; ++i)
        if (m_Block->tasks[i].GetTaskType() == 0) return i;
    return -1;
}

// A physio without a work block also counts as having no tasks.
int32_t cPhysio::HasNoTasks() const
{
    return CountTasksInUse() == 0 ? 1 : 0;
}

int32_t cPhysio::CountTasksInUse() const
{
    if (!m_Block) return 0;
    return static_cast<int32_t>(std::count_if(std::begin(m_Block->tasks), std::end(m_Block->tasks),
                                              [](const cPhysioTask& t) { return t.GetTaskType() != 0; }));
}

int32_t cPhysio::ListTaskReports(RecordRefList& list) const
{
    // The physio's level sets how many refs are listed, whether or not those slots hold a task.
    // Level 3 gives refs 1 to 3, and the clamp keeps them within the existing slots.
    const int32_t level = std::clamp(GetLevel(), 0, kTaskSlots);
    list.Allocate(level);
    for (int32_t i = 1; i <= level; ++i)
        list.Append(RecordRef(static_cast<uint16_t>(i), kKindPhysioReport));
    return list.GetLength();
}

cPlayer* cPhysio::PatientOf(const cPhysioTask& task) const
{
    return SquadPlayer(task.GetPatient());
}

// A missing skill counts as 0 here, while GetInjuryFactor treats it as a neutral 1.
float cPhysio::SkillProgress(uint32_t skillType) const
{
    const cPersonSkill* skill = FindSkill(skillType);
    return skill ? skill->GetProgress() : 0.0f;
}

float cPhysio::GetTaskRating(const cPhysioTask& task) const
{
    const cClub* club = GetClub();
    const uint32_t type = task.GetTaskType();
    // 1.0 is the neutral answer wherever no skill can be judged.
    if (!m_Block || !club || type == 0) return 1.0f;
    if (type == cPhysioTask::kTaskTreatInjury)
    {
        const cPlayer* player = PatientOf(task);
        if (!player) return 1.0f;
        const cInjury& injury = player->Injury();
        // Before a diagnosis the fitting skill is not used, so the club's rating stands in: a
        // rating byte of 70 gives 0.7.
        if (!injury.HasFlag(cInjury::kDiagnosed)) return static_cast<float>(club->GetRatingByte()) / 100.0f;
        const int32_t skill = GetInjuryType(injury.GetType()).physioSkill;
        return skill > 0 ? SkillProgress(static_cast<uint32_t>(skill)) : 1.0f;
    }
    if (type <= cPhysioTask::kLastRoutine)
        return SkillProgress(cPhysioTask::kFirstRoutineSkill + (type - cPhysioTask::kFirstRoutine));
    return 1.0f;
}

float cPhysio::GetInjuryFactor(const cInjury& injury) const
{
    const int32_t skillType = GetInjuryType(injury.GetType()).physioSkill;
    const cPersonSkill* skill =
        GetSkills() && skillType > 0 ? FindSkill(static_cast<uint32_t>(skillType)) : nullptr;
    return skill ? skill->GetProgress() : 1.0f;
}

// Two tasks may share a skill, so dropping one mark when a task ends could unmark a skill still in
// use. All marks are cleared and set again from the tasks instead.
void cPhysio::RebuildSkillMarks()
{
    cCharacterSkills* skills = GetSkills();
    if (!skills) return;
    skills->ClearUsedMarks();
    if (!m_Block) return;
    for (const cPhysioTask& task : m_Block->tasks)
        if (task.GetTaskType() != 0)
            if (cPersonSkill* skill = FindSkill(task.GetSkillType())) skill->used = 1;
}

int32_t cPhysio::OnPersonRemoved(const RecordRef& person)
{
    if (!m_Block) return 0;
    for (cPhysioTask& task : m_Block->tasks)
        if (task.GetTaskType() == cPhysioTask::kTaskTreatInjury && task.GetPatient() == person) task.Clear();
    // Treatment records keep their place in the ring but lose the patient, so the lists pass over
    // them until the place is reused. The answer is 1 even when nothing referred to the person.
    for (cPhysioTreatment& record : m_Block->treatments)
        if (record.GetPatient() == person) record.SetPatient({});
    return 1;
}

// --- Treatment records
// ------------------------------------------------------------------------------------------------

RecordRef cPhysio::AddTreatmentRecord(const RecordRef& player, const cInjury* injury)
{
    if (!m_Block || !injury || !player.IsPlayer()) return {};
    // Patient and date of injury identify a treatment, so adding the same injury again returns the
    // first record and does not use up another place.
    if (const RecordRef found = FindTreatmentRecord(player, injury->GetDateInjured()); found.IsSet())
        return found;
    int32_t& ring = m_Block->ringPosition;
    if (ring < 0 || ring >= kTreatmentRecords) ring = 0;
    cPhysioTreatment& record = m_Block->treatments[ring];
    record.SetPatient(player);
    record.Injury() = *injury;
    // After the last place the ring starts again at 0 and overwrites the oldest record.
    ring = (ring + 1) % kTreatmentRecords;
    return record.GetRef();
}

RecordRef cPhysio::FindTreatmentRecord(const RecordRef& player, uint32_t dateInjured) const
{
    if (!m_Block) return {};
    for (const cPhysioTreatment& record : m_Block->treatments)
        if (record.GetPatient() == player && record.Injury().GetDateInjured() == dateInjured)
            return record.GetRef();
    return {};
}

cPhysioTreatment* cPhysio::GetTreatmentRecord(const RecordRef& ref)
{
    if (!m_Block || !ref.IsOfKind(kKindPhysioTreatment) || ref.index > kTreatmentRecords) return nullptr;
    return &m_Block->treatments[ref.index - 1];
}

int32_t cPhysio::ListTreatmentRecords(RecordRefList& list) const
{
    // Pointers into the work block are sorted, so neither the records nor their order in the ring
    // changes.
    std::vector<const cPhysioTreatment*> found;
    if (m_Block)
        for (const cPhysioTreatment& record : m_Block->treatments)
            if (record.GetPatient().IsPlayer()) found.push_back(&record);
    // Newest injury first, with records that have a ref ahead of any without. The stable sort
    // keeps injuries of the same date in ring order.
    std::stable_sort(found.begin(), found.end(),
                     [](const cPhysioTreatment* a, const cPhysioTreatment* b)
                     {
                         const bool aValid = a->GetRef().IsSet(), bValid = b->GetRef().IsSet();
                         if (aValid != bValid) return aValid;
                         return a->Injury().GetDateInjured() > b->Injury().GetDateInjured();
                     });
    list.Allocate(static_cast<int32_t>(found.size()));
    for (const cPhysioTreatment* record : found)
        list.Append(record->GetRef());
    return list.GetLength();
}

int32_t cPhysio::HasNoTreatmentRecords() const
{
    // The ring position wraps to 0 after every hundredth treatment, so it cannot tell an empty ring.
    if (!m_Block) return 1;
    for (const cPhysioTreatment& record : m_Block->treatments)
        if (record.GetPatient().IsPlayer()) return 0;
    return 1;
}
