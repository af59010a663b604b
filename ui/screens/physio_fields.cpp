/*
 * Fills in the screen fields for a club's physio and for its commercial manager, as callbacks that
 * the two functions at the end register by category and field number. Each callback resolves the
 * request's input reference to a live record, then writes text, a number, a list or a result
 * reference back into the same request. Assigning a physio task takes two callbacks: the selector
 * turns an option number into a pending choice held in a global, and the set button later decodes
 * that choice into the slot. Setting and clearing a slot also keep the patient's in-treatment flag
 * in step with the slots.
 */
#include "ui/screens/physio_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_personnel.h"
#include "game/inbox/standings.h"
#include "game/people/commercial_manager.h"
#include "game/people/injury.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/staff_task_lines.h"

#include <cstdio>

// Holds one of two encodings. A routine is stored as its bare task type, while a player is stored
// as the player kind in the top byte with the record index in the low 16 bits. TaskSelector writes
// it, SetTask decodes it and ClearTask zeroes it, so a change to the layout must be made in both
// TaskSelector and SetTask.
uint32_t PendingPhysioTaskChoice = 0;

namespace
{
// Registry categories: the fields below are registered under these two numbers.
constexpr int32_t kPhysio = 9;
constexpr int32_t kCommercialManager = 10;
// How many routine task types the selector offers after the players. The types run consecutively
// from kFirstRoutine, and the same number gives both the option count and the upper bound in
// TaskSelector.
constexpr int32_t kRoutineCount = 6;
constexpr int32_t kTextUsedSlot = 433, kTextFreeSlot = 502, kTextClearSlot = 481, kTextSetSlot = 482;
constexpr int32_t kTextTreat = 501, kTextSetback = 276, kTextNoSetback = 277;
// Bit 10 (0x400) of an injury's first word.
constexpr uint32_t kSetbackBit = 1u << 10;
// The kind sits in bits 24 to 31, matching the shift by 24 in SetTask; or-ing in the record index
// completes the choice.
constexpr uint32_t kPlayerKindWord = static_cast<uint32_t>(kKindPlayer) << 24;

// Guards the uses of g_GameCore further down, which dereference it without a check of their own.
// TaskOf, PhysioOf and CommercialManagerOf go through it, so a null result from them also covers
// the case of no game.
bool InGame() { return g_GameCore != nullptr; }

// Satisfaction from one standing question: 100 minus its score, the score raised to 0 (a question that does
// not apply scores -1 and so shows 100).
void ShowSatisfaction(cUI_FieldRequest& request, const cPerson& person)
{
    // Uses standing question 2. The difference is truncated, not rounded: a score of 33.4 leaves
    // 66.6 and shows 66.
    float score = g_GameCore->standings.GetQuestionScore(person.GetRef(), 2);
    if (score < 0.0f) score = 0.0f;
    ShowNumber(request, static_cast<int32_t>(100.0f - score));
    request.resultRef = request.inputRef;
}

// --- category 10 -------------------------------------------------------------------------------------------

cCommercialManager* CommercialManagerOf(const cUI_FieldRequest& request)
{
    return InGame() ? request.inputRef.CommercialManagerOf() : nullptr;
}

// The result reference is the manager's own, whereas the satisfaction field hands back the input
// reference.
int32_t CommercialManagerName(cUI_FieldRequest& request)
{
    const cCommercialManager* manager = CommercialManagerOf(request);
    if (manager == nullptr) return 0;
    request.SetText(manager->FormatFullName().c_str());
    request.resultRef = manager->GetRef();
    return 1;
}

// Reports only through its return value and leaves the request untouched.
int32_t HasCommercialManager(cUI_FieldRequest& request) { return CommercialManagerOf(request) != nullptr ? 1 : 0; }

int32_t CommercialManagerSatisfaction(cUI_FieldRequest& request)
{
    const cCommercialManager* manager = CommercialManagerOf(request);
    if (manager == nullptr) return 0;
    ShowSatisfaction(request, *manager);
    return 1;
}

// --- the physio ---------------------------------------------------------------------------------------------

cPhysio* PhysioOf(const cUI_FieldRequest& request) { return InGame() ? request.inputRef.PhysioOf() : nullptr; }

// The pointer is not const, because TaskSelector and ClearTask edit the slot in place through it.
// Null means there is no game or the reference leads to no task.
cPhysioTask* TaskOf(const cUI_FieldRequest& request)
{
    return InGame() ? request.inputRef.GetPhysioReport() : nullptr;
}

int32_t PhysioName(cUI_FieldRequest& request)
{
    const cPhysio* physio = PhysioOf(request);
    if (physio == nullptr) return 0;
    request.SetText(physio->FormatShortName().c_str());
    request.resultRef = physio->GetRef();
    return 1;
}

// Succeeds whether or not a physio exists and writes nothing, unlike HasCommercialManager, which
// plays the same part for the other category.
int32_t ReturnOne(cUI_FieldRequest&) { return 1; }

int32_t PhysioSatisfaction(cUI_FieldRequest& request)
{
    const cPhysio* physio = PhysioOf(request);
    if (physio == nullptr) return 0;
    ShowSatisfaction(request, *physio);
    return 1;
}

// Store kind 1 is the one read back as a reference list; TaskHistory asks for kind 4 to get
// integers. A request without a holder has nowhere to keep a list, so callers must handle null.
RecordRefList* MakeRefList(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    return request.holder->GetRefList();
}

// One body serves two fields: false lists the injured players without the in-treatment flag (851),
// true those with it (852). Clubs that are not human managed get 0 and no list.
template <bool InTreatment> int32_t InjuredPlayers(cUI_FieldRequest& request)
{
    const cPhysio* physio = PhysioOf(request);
    const cClub* club = physio != nullptr ? physio->GetClub() : nullptr;
    if (club == nullptr || !club->IsHumanManaged()) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    club->Personnel().ListInjuredByFlag(*list, InTreatment);
    request.resultRef = request.inputRef;
    return 1;
}

// With no physio this returns 1 without making a list, while a list that cannot be made returns 0.
int32_t TaskSlots(cUI_FieldRequest& request)
{
    const cPhysio* physio = InGame() ? request.inputRef.GetPhysio() : nullptr;
    if (physio == nullptr) return 1;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    physio->ListTaskReports(*list);
    request.resultRef = request.inputRef;
    return 1;
}

// The injured squad players the physio could take on: diagnosed, those already in treatment kept.
int32_t ListTreatable(const cClub& club, RecordRefList* list)
{
    // A null list makes this a pure count, which TaskSelector uses for its number of options.
    // Counting and listing share the same filter, so the option numbers of both agree.
    return club.Personnel().ListInjuredPlayers(list, false, kDiagnosed);
}

// Options number the treatable players first and the routines after them. With 3 treatable
// players, options 0 to 2 are players and 3 to 8 are routines, 9 in all; option 4 is routine 1,
// type kFirstRoutine + 1. The slot's value stores this position, not a player or type, and it is
// resolved against a freshly built list on each call.
int32_t TaskSelector(cUI_FieldRequest& request)
{
    cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 0;
    // Without a holder the caller is asking how many options there are and which is current, so
    // the return value is a count here rather than a success flag.
    if (request.holder == nullptr)
    {
        const cClub* userClub = g_GameCore->users.GetCurrentClub();
        const cPhysio* physio = userClub != nullptr ? userClub->Personnel().GetPhysioRef().GetPhysio() : nullptr;
        const cClub* club = physio != nullptr ? physio->GetClub() : nullptr;
        if (club == nullptr) return 0;
        request.optionIndex = static_cast<int32_t>(task->GetValue());
        return ListTreatable(*club, nullptr) + kRoutineCount;
    }
    // Only steps 1 and 2 store a new position; with other steps the stored one is just shown
    // again.
    if (request.step == 1 || request.step == 2) task->SetValue(static_cast<uint32_t>(request.optionIndex));
    const int32_t option = static_cast<int32_t>(task->GetValue());
    const cPhysio* physio = GetUserPhysio();
    const cClub* club = physio != nullptr ? physio->GetClub() : nullptr;
    if (club == nullptr) return 0;
    RecordRefList players;
    const int32_t treatable = ListTreatable(*club, &players);
    // Positions from the player count upwards are routines, so subtracting that count gives the
    // routine's number from 0.
    if (option >= treatable)
    {
        const int32_t routine = option - treatable;
        // A position beyond the last routine shows nothing and leaves the pending choice as it
        // was.
        if (routine >= kRoutineCount) return 1;
        const uint32_t type = cPhysioTask::kFirstRoutine + static_cast<uint32_t>(routine);
        request.SetText(GetTreatmentTypeName(type));
        request.value = static_cast<int32_t>(type);
        // Showing an option is what makes it the pending one; SetTask reads this value, not the
        // slot's position.
        PendingPhysioTaskChoice = type;
        return 1;
    }
    const RecordRef player = players.Get(option);
    const cPlayer* found = player.GetPlayerByIndex();
    if (found == nullptr) return 1;
    request.resultRef = player;
    // The temporary name string lives until snprintf returns, so its c_str() stays valid for the
    // call. Overlong text is cut to the request's buffer.
    std::snprintf(request.text, sizeof request.text, "%s: %s", GetInterfaceText(kTextTreat),
                  found->FormatShortName().c_str());
    request.value = option;
    // The index goes in the low bits: index 300 gives 0x012C below the kind byte.
    PendingPhysioTaskChoice = kPlayerKindWord | player.index;
    return 1;
}

int32_t TaskDescription(cUI_FieldRequest& request)
{
    if (const cPhysioTask* task = TaskOf(request))
    {
        request.SetText("GIVE ME A DESCRIPTION!!!");
        request.resultRef = task->GetRef();
    }
    return 1;
}

// A slot with a patient shows the player's label; one without shows the used or the free text, so
// a routine, which has a type but no patient, reads as used. If the label cannot be shown, the
// field still returns 1 but sets no result reference.
int32_t TaskSubject(cUI_FieldRequest& request)
{
    const cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 1;
    if (task->GetPatient().IsPlayer())
    {
        if (!ShowPlayerLabel(request, task->GetPatient(), true)) return 1;
    }
    else
    {
        request.SetText(GetInterfaceText(task->GetTaskType() != 0 ? kTextUsedSlot : kTextFreeSlot));
    }
    request.resultRef = request.inputRef;
    return 1;
}

// Changes just the one bit in the player's stored flags and leaves the others alone. References
// that are not players, or that find no player, are ignored, so callers need not check the patient
// first.
void SetInTreatment(const RecordRef& player, bool on)
{
    if (cPlayer* patient = player.IsPlayer() ? player.GetPlayerByIndex() : nullptr)
    {
        uint32_t& flags = patient->Fields().flags;
        flags = on ? flags | cPhysio::kPlayerInTreatment : flags & ~cPhysio::kPlayerInTreatment;
    }
}

// Until it is activated, the field only supplies its caption. On activation it builds a task from
// the pending choice, puts it in the slot and moves the in-treatment flag from the old patient to
// the new one.
int32_t SetTask(cUI_FieldRequest& request)
{
    const cPhysioTask* slot = TaskOf(request);
    if (slot == nullptr) return 1;
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextSetSlot));
        request.resultRef = slot->GetRef();
        return 1;
    }
    cPhysio* physio = GetUserPhysio();
    if (physio == nullptr) return 1;
    cPhysioTask task;
    // Undoes the packing: low 16 bits as the index, top byte as the kind. If the kind is not a
    // player, the whole value is taken as a routine type below.
    const RecordRef chosen(static_cast<uint16_t>(PendingPhysioTaskChoice & 0xFFFF),
                           static_cast<uint16_t>(PendingPhysioTaskChoice >> 24));
    if (chosen.IsPlayer())
    {
        task.SetPatient(chosen);
        task.SetTaskType(cPhysioTask::kTaskTreatInjury);
    }
    else
    {
        task.SetTaskType(PendingPhysioTaskChoice);
    }
    // The slot's old patient is no longer covered by it; the new one is.
    if (slot->GetTaskType() == cPhysioTask::kTaskTreatInjury) SetInTreatment(slot->GetPatient(), false);
    // The reference's index counts slots from 1, while AddTask takes a position from 0, so index 1
    // fills position 0.
    physio->AddTask(task, request.inputRef.index - 1);
    // Setting the flag comes after the old patient's flag is cleared. When the same player is
    // chosen again, clear then set leaves him flagged; the reverse order would leave him
    // unflagged.
    if (task.GetTaskType() == cPhysioTask::kTaskTreatInjury) SetInTreatment(task.GetPatient(), true);
    // Called after a slot has changed, here as in ClearTask, so that the marks are rebuilt from
    // the new set of tasks.
    physio->RebuildSkillMarks();
    return 1;
}

// Shows its caption until activated, as SetTask does, then empties the slot in place.
int32_t ClearTask(cUI_FieldRequest& request)
{
    cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 1;
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextClearSlot));
        request.resultRef = task->GetRef();
        return 1;
    }
    // Must come before Clear, while the task still names its type and patient; afterwards there
    // would be no telling whose flag to drop.
    if (task->GetTaskType() == cPhysioTask::kTaskTreatInjury) SetInTreatment(task->GetPatient(), false);
    PendingPhysioTaskChoice = 0;
    task->Clear();
    if (cPhysio* physio = GetUserPhysio()) physio->RebuildSkillMarks();
    return 1;
}

int32_t Treatments(cUI_FieldRequest& request)
{
    const cPhysio* physio = PhysioOf(request);
    if (physio == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    physio->ListTreatmentRecords(*list);
    request.resultRef = request.inputRef;
    return 1;
}

// A treatment field: its record and patient, or 0 from the field when either is missing.
template <int32_t (*Show)(cUI_FieldRequest&, const cPhysioTreatment&, const cPlayer&)>
int32_t Treatment(cUI_FieldRequest& request)
{
    // A null patient stands for either lookup failing, so the treatment needs no check of its own
    // before it is dereferenced. Because Show is a template argument, each instantiation is a
    // plain function with the one-argument signature the registry takes.
    const cPhysioTreatment* treatment = InGame() ? request.inputRef.GetPhysioTreatment() : nullptr;
    const cPlayer* patient = treatment != nullptr ? treatment->GetPatient().GetPlayerByIndex() : nullptr;
    if (patient == nullptr) return 0;
    return Show(request, *treatment, *patient);
}

int32_t PatientName(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer& patient)
{
    request.SetText(patient.FormatShortName().c_str());
    request.resultRef = treatment.GetPatient();
    return 1;
}

// Gives the type number as the value beside the name, and returns the treatment's reference rather
// than the patient's.
int32_t InjuryName(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.SetText(treatment.Injury().GetName());
    request.value = treatment.Injury().GetType();
    request.resultRef = request.inputRef;
    return 1;
}

// The value carries the same answer as the text, 1 for a setback and 0 for none.
int32_t Setback(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    const bool setback = (treatment.Injury().GetFirstWord() & kSetbackBit) != 0;
    request.resultRef = treatment.GetPatient();
    request.value = setback ? 1 : 0;
    request.SetText(GetInterfaceText(setback ? kTextSetback : kTextNoSetback));
    return 1;
}

int32_t RecoveryValue(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    ShowNumber(request, treatment.Injury().GetRecoveryValue());
    return 1;
}

// Keeps the raw minute count in the value and puts the readable date in the text.
void ShowDate(cUI_FieldRequest& request, uint32_t minutes)
{
    request.value = static_cast<int32_t>(minutes);
    cGameClock::FormatDate(request.text, sizeof request.text, 0, minutes);
}

// Adds the duration to the moment of injury, both in minutes: injured at minute 10000 for three
// days (4320) gives 14320. WholeDayEndDate takes the injury's own end date instead of this sum.
int32_t EndDate(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    const cInjury& injury = treatment.Injury();
    ShowDate(request, injury.GetDateInjured() + injury.GetDuration());
    return 1;
}

int32_t Duration(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.value = static_cast<int32_t>(treatment.Injury().GetDuration());
    FormatDuration(treatment.Injury().GetDuration(), request.text, sizeof request.text);
    request.resultRef = request.inputRef;
    return 1;
}

int32_t DateInjured(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    ShowDate(request, treatment.Injury().GetDateInjured());
    return 1;
}

int32_t WholeDayEndDate(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    ShowDate(request, treatment.Injury().GetEndDate());
    return 1;
}

// The remaining minutes go into the value and their formatted form into the text, as Duration does
// for the full length.
int32_t TimeLeft(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    const uint32_t left = treatment.Injury().GetTimeLeft();
    request.value = static_cast<int32_t>(left);
    FormatDuration(left, request.text, sizeof request.text);
    return 1;
}

// How far the recovery value exceeds the rate worked out for this patient, never below 0: a value
// of 80 against a rate of 75 shows 5, and 60 against 75 shows 0.
int32_t RecoveryMargin(cUI_FieldRequest& request, const cPhysioTreatment& treatment, const cPlayer&)
{
    request.resultRef = treatment.GetPatient();
    const int32_t margin = treatment.Injury().GetRecoveryValue() -
                           treatment.Injury().GetRecoveryRate(treatment.GetPatient());
    ShowNumber(request, margin > 0 ? margin : 0);
    return 1;
}

// Copies the physio's skill history into an integer store, one number per listed week and in the
// order ListWeeks gives. A physio without skills returns 1 with no store made; a history without
// weeks gives an empty list.
int32_t TaskHistory(cUI_FieldRequest& request)
{
    const cPhysio* physio = PhysioOf(request);
    if (physio == nullptr) return 0;
    const cCharacterSkills* skills = physio->GetSkills();
    if (skills == nullptr) return 1;
    if (request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* points = request.holder->GetIntList();
    if (points == nullptr) return 0;
    RecordRefList weeks;
    // The reference list is only a carrier here: its entries are read back below as raw numbers,
    // not as records.
    const int32_t count = skills->GetHistory().ListWeeks(&weeks, true);
    points->Allocate(count);
    for (int32_t i = 0; i < count; ++i)
        points->Append(static_cast<int32_t>(weeks.GetRaw(i)));
    request.resultRef = request.inputRef;
    return 1;
}

// Only the low byte of the task's first word is shown, so the number lies between 0 and 255.
// Without a task nothing is written, yet the field still returns 1.
int32_t TaskProgress(cUI_FieldRequest& request)
{
    if (const cPhysioTask* task = TaskOf(request)) ShowNumber(request, static_cast<int32_t>(task->GetFirstWord() & 0xFF));
    return 1;
}

int32_t TaskDaysRun(cUI_FieldRequest& request)
{
    const cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 0;
    request.resultRef = task->GetRef();
    // The value is in minutes, so 3 days worked becomes 4320; no text is set.
    request.value = static_cast<int32_t>(task->GetDaysWorked() * GameTime::kMinutesPerDay);
    return 1;
}

// The task's share of the work as a percentage, scaled by the medical centre's bonus for that task
// and truncated. A share of 0.25 with a bonus of 1.5 gives 37.5 and shows 37.
int32_t TaskDailyRate(cUI_FieldRequest& request)
{
    const cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 0;
    request.resultRef = request.inputRef;
    // Type 0 marks a free slot, which shows a blank instead of a zero.
    if (task->GetTaskType() == 0)
    {
        request.value = 0;
        request.SetText(" ");
        return 1;
    }
    const cClubCentres* centres = GetUserCentres();
    // With no club centres the factor is 1, which leaves the share unscaled.
    const float factor = centres != nullptr ? centres->Medical().GetBonus(task->GetRef()) : 1.0f;
    ShowNumber(request, static_cast<int32_t>(task->GetShareOfWork() * 100.0f * factor));
    return 1;
}

// Works on the user's own physio and ignores the input reference, so it needs its own InGame
// check. Activation flips the hired flag before it is read, so the value already shows the new
// state.
int32_t AutomaticTickBox(cUI_FieldRequest& request)
{
    cPhysio* physio = InGame() ? GetUserPhysio() : nullptr;
    if (physio == nullptr) return 1;
    if (request.IsActivated()) physio->SetHired(!physio->IsHired());
    request.value = physio->IsHired() ? 1 : 0;
    return 1;
}
} // namespace

// Outside the unnamed namespace, so other code can call it as well as the registry. A treatment
// line reads as the name of type 1 followed by the patient; other tasks show just their type's
// name. The picture comes from the task's icon path.
int32_t PhysioTaskLine(cUI_FieldRequest& request)
{
    const cPhysioTask* task = TaskOf(request);
    if (task == nullptr) return 1;
    const uint32_t type = task->GetTaskType();
    if (type == cPhysioTask::kTaskTreatInjury)
    {
        // The patient may not resolve to a player; the line then ends after the colon.
        const cPlayer* patient = task->GetPatient().GetPlayerByIndex();
        std::snprintf(request.text, sizeof request.text, "%s: %s", GetTreatmentTypeName(1),
                      patient != nullptr ? patient->FormatShortName().c_str() : "");
    }
    else
    {
        request.SetText(GetTreatmentTypeName(type));
    }
    request.resultRef = request.inputRef;
    // Four bytes shorter than the picture buffer, which leaves room for ".PNG": the longest path
    // this buffer holds, with the extension and the terminator, exactly fills the picture.
    char icon[cUI_FieldRequest::kPictureSize - 4];
    char picture[cUI_FieldRequest::kPictureSize];
    std::snprintf(picture, sizeof picture, "%s.PNG", task->GetIconPath(1, icon, sizeof icon));
    request.SetPicture(picture);
    return 1;
}

// Fields 241 to 243 share one callback, which merely tells whether there is a commercial manager.
void RegisterFields_CommercialManager(cUI_CallbackRegistry& registry)
{
    registry.Register(kCommercialManager, 80, CommercialManagerName);
    for (int32_t field : {241, 242, 243})
        registry.Register(kCommercialManager, field, HasCommercialManager);
    registry.Register(kCommercialManager, 592, CommercialManagerSatisfaction);
}

// Ties each physio field number to its callback through a constant table. A new treatment field
// needs a function taking the record and patient, wrapped in Treatment here; registered this way
// it gets the null checks for free.
void RegisterFields_Physio(cUI_CallbackRegistry& registry)
{
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    static constexpr Entry kFields[] = {
        {79, PhysioName},
        {238, ReturnOne},
        {239, ReturnOne},
        {240, ReturnOne},
        {591, PhysioSatisfaction},
        {851, InjuredPlayers<false>},
        {852, InjuredPlayers<true>},
        {854, TaskSlots},
        {853, TaskSelector},
        {855, PhysioTaskLine},
        {856, TaskDescription},
        {857, TaskSubject},
        {858, SetTask},
        {859, ClearTask},
        {1000, Treatments},
        {1001, Treatment<PatientName>},
        {1003, Treatment<InjuryName>},
        {1005, Treatment<Setback>},
        {1013, Treatment<EndDate>},
        {1011, Treatment<RecoveryValue>},
        {1023, TaskHistory},
        {1026, Treatment<Duration>},
        {1046, TaskProgress},
        {1047, TaskDaysRun},
        {1051, TaskDailyRate},
        {1062, AutomaticTickBox},
        {1089, Treatment<DateInjured>},
        {1103, Treatment<WholeDayEndDate>},
        {1104, Treatment<TimeLeft>},
        {1105, Treatment<RecoveryMargin>},
    };
    for (const Entry& entry : kFields)
        registry.Register(kPhysio, entry.field, entry.callback);
}
