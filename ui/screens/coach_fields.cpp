/*
 * Answers the fields of the coach training screens: the coach's name and standing, the skills he
 * can teach, his scheduled courses, their rates and the players they train. Two option boxes store
 * their choice in program-wide values, and the list fields read these to decide what to list.
 * PickSkill, ClearCourse and ClearSchedule change the schedule only when the request is activated,
 * and they keep the used marks on the coach's skills in step with the courses. TrainingRate works
 * out the rate that both the course rows and the player rows show.
 */
#include "ui/screens/coach_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_personnel.h"
#include "game/inbox/standings.h"
#include "game/people/char_skill_types.h"
#include "game/people/coach.h"
#include "game/people/player.h"
#include "game/people/person_skills.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "ui/screens/hub_page.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/staff_task_lines.h"

#include <cstdio>

// Written by the option box of field 797 and read by SkillsOfCategory. It counts from 1, so the
// start value is the box's first entry.
int32_t g_CoachSkillCategory = 1;

namespace
{
constexpr int32_t kCoachTraining = 8;
// The key under which the registry's overrides hold the course being edited; PickSkill writes its
// choice into that course.
constexpr int32_t kEditedCourse = 55;
constexpr int32_t kTextNoType = 503, kTextClearCourse = 481, kTextClearSchedule = 457, kTextOtherOption = 297;

bool InGame() { return g_GameCore != nullptr; }

// The path is built in a buffer of kPictureSize characters, and snprintf cuts a longer one short
// instead of writing past the end.
void ShowSkillPicture(cUI_FieldRequest& request, const cCharSkillType& type, int32_t big)
{
    char icon[64];
    char picture[cUI_FieldRequest::kPictureSize];
    std::snprintf(picture, sizeof picture, "TEXTURES\\SKILLS\\%s.PNG", type.GetIconName(big, icon, sizeof icon));
    request.SetPicture(picture);
}

// Type 0 stands for a course without a skill and gives null, as does having no game, so callers
// need only one test.
const cCharSkillType* SkillType(uint32_t type)
{
    return g_GameCore != nullptr && type != 0 ? g_GameCore->charSkillTypes.GetType(static_cast<int32_t>(type)) : nullptr;
}

int32_t CoachName(cUI_FieldRequest& request)
{
    const cCoach* coach = InGame() ? request.inputRef.CoachOf() : nullptr;
    if (coach == nullptr) return 0;
    request.SetText(coach->FormatShortName().c_str());
    request.resultRef = coach->GetRef();
    return 1;
}

// Sets no text or value; the return value is the whole answer. Twelve fields, 226 to 237, share
// it.
int32_t IsCoach(cUI_FieldRequest& request) { return InGame() && request.inputRef.GetCoach() != nullptr ? 1 : 0; }

template <int32_t Question> int32_t Standing(cUI_FieldRequest& request)
{
    const cCoach* coach = InGame() ? request.inputRef.CoachOf() : nullptr;
    if (coach == nullptr) return 0;
    // Shown as the distance from 100 with the fraction dropped: a score of 37.5 gives 62. Negative
    // scores count as 0, so the number never exceeds 100.
    float score = g_GameCore->standings.GetQuestionScore(coach->GetRef(), Question);
    if (score < 0.0f) score = 0.0f;
    ShowNumber(request, static_cast<int32_t>(100.0f - score));
    request.resultRef = request.inputRef;
    return 1;
}

// An option box of five (or four) entries whose texts are interface texts; the chosen entry + 1 goes to the
// program-wide value.
template <int32_t Count, const int32_t (&Texts)[Count], int32_t& Chosen> int32_t ChoiceBox(cUI_FieldRequest& request)
{
    // A request with neither a holder nor a result record asks how many entries there are. It gets
    // Count back, and the stored choice stays untouched.
    if (request.holder == nullptr && !request.resultRef.IsSet())
    {
        request.optionIndex = 0;
        return Count;
    }
    const int32_t option = request.optionIndex;
    const bool known = option >= 0 && option < Count;
    request.SetText(GetInterfaceText(known ? Texts[option] : kTextOtherOption));
    request.value = known ? option + 1 : 0;
    // For entry 2 both the value and the stored choice become 3, since the categories and groups
    // count from 1.
    Chosen = option + 1;
    return 1;
}
// The order matters: an entry's position plus 1 is the number stored, so moving a text changes
// which category or group it selects.
constexpr int32_t kSkillCategoryTexts[5] = {150, 429, 430, 431, 432};
constexpr int32_t kGroupTexts[4] = {150, 151, 152, 153};

RecordRefList* MakeRefList(cUI_FieldRequest& request)
{
    // The store has to be made before the list can be fetched. Callers treat null as failure and
    // return 0.
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    return request.holder->GetRefList();
}

int32_t SkillsOfCategory(cUI_FieldRequest& request)
{
    // The skills are those of the user's own coach, whatever record the request carries.
    const cCoach* coach = InGame() ? GetUserCoach() : nullptr;
    const cCharacterSkills* skills = coach != nullptr ? coach->GetSkills() : nullptr;
    if (skills == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    skills->ListSkillsOfCategory(list, g_CoachSkillCategory);
    return 1;
}

// The coach's skill of a type loses (or gets) its scheduled mark.
void MarkSkill(cCoach& coach, uint32_t type, bool used)
{
    // Type 0 and a skill the coach does not have are passed over, so callers may hand in the type
    // of an empty course unchecked.
    if (cPersonSkill* skill = type != 0 ? coach.FindSkill(type) : nullptr) skill->used = used ? 1 : 0;
}

// Has two jobs: each request shows the skill's name and picture, and an activated one also puts
// the skill into the edited course.
int32_t PickSkill(cUI_FieldRequest& request)
{
    const cPersonSkill* picked = InGame() ? request.inputRef.GetSkill() : nullptr;
    if (picked == nullptr) return 0;
    request.resultRef = request.inputRef;
    const cCharSkillType* type = picked->GetType();
    request.SetText(type != nullptr ? type->GetName() : "");
    if (type != nullptr) ShowSkillPicture(request, *type, 1);
    if (request.widget != nullptr) request.widget->SetShown(1);
    // Everything below changes the schedule, so a request that only draws has to leave here.
    if (!request.IsActivated()) return 1;
    const cUI_CallbackRegistry* registry = g_CallbackRegistry;
    cTrainingSlot* course = registry != nullptr ? registry->GetOverride(kEditedCourse).GetCoachCourse() : nullptr;
    if (course == nullptr) return 0;
    cCoach* coach = GetUserCoach();
    if (coach != nullptr)
    {
        // The old skill loses its mark while the course still names it, hence before Clear. If the
        // same skill is picked again, its mark goes off here and comes back on below.
        MarkSkill(*coach, course->GetSkillType(), false);
        course->Clear();
    }
    course->SetSkillType(picked->type);
    if (coach != nullptr)
    {
        MarkSkill(*coach, picked->type, true);
        // Runs last, when the course already carries its new skill, so that it works from the
        // finished schedule.
        coach->MarkScheduledSkills();
    }
    return 1;
}

int32_t GroupCourses(cUI_FieldRequest& request)
{
    const cCoach* coach = InGame() ? GetUserCoach() : nullptr;
    if (coach == nullptr || coach->GetSkills() == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    // g_CoachListView is the group chosen in the option box of field 948, so the list follows that
    // box.
    coach->ListRowCourses(*list, g_CoachListView, true);
    request.resultRef = request.inputRef;
    return 1;
}

// The squad players a course of the group trains, counted or listed.
int32_t PlayersOfGroup(const cClub& club, int32_t group, RecordRefList& list)
{
    return club.Personnel().ListPlayersByCategory(list, cCoach::RowCategory(group));
}

int32_t CourseRate(cUI_FieldRequest& request)
{
    const cTrainingSlot* course = InGame() ? request.inputRef.GetCoachCourse() : nullptr;
    if (course == nullptr) return 1;
    request.resultRef = request.inputRef;
    // A course without a skill shows a blank and 0, and TrainingRate is not called for it.
    if (course->GetSkillType() == 0)
    {
        request.value = 0;
        request.SetText(" ");
        return 1;
    }
    const cCoach* coach = GetUserCoach();
    if (coach == nullptr) return 1;
    const cClub* club = coach->GetClub();
    if (club == nullptr) return 0;
    const float rate = TrainingRate(*coach, *club, request.inputRef, course->GetSkillType());
    // The text keeps one decimal while the value drops the fraction: 12.7 is shown as "12.7" and
    // stored as 12.
    std::snprintf(request.text, sizeof request.text, "%.01f", static_cast<double>(rate));
    request.value = static_cast<int32_t>(rate);
    return 1;
}

int32_t CoursePlayers(cUI_FieldRequest& request)
{
    if (!InGame() || request.inputRef.GetCoachCourse() == nullptr) return 0;
    const cCoach* coach = GetUserCoach();
    const cClub* club = coach != nullptr ? coach->GetClub() : nullptr;
    if (club == nullptr) return 1;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    // The hundreds of a course's index give its group: index 312 belongs to group 3. TrainingRate
    // divides the same way, so the players listed are the ones its rate is shared among.
    PlayersOfGroup(*club, request.inputRef.index / 100, *list);
    request.resultRef = request.inputRef;
    return 1;
}

// One player's rate of the course his sheet lists: the sheet's own record is the course, the row's the player.
int32_t PlayerCourseRate(cUI_FieldRequest& request)
{
    cUI_Base* sheet = request.widget;
    // The course is read from the sheet's data link, so the field works only inside a spreadsheet
    // widget.
    if (!InGame() || sheet == nullptr || sheet->GetType() != ui_page::kTypeSpreadSheet) return 0;
    const RecordRef courseRef = sheet->dataLink.GetInputRecord();
    const cTrainingSlot* course = courseRef.GetCoachCourse();
    if (course == nullptr || course->GetSkillType() == 0) return 1;
    const cPlayer* player = request.inputRef.GetPlayerByIndex();
    if (player == nullptr) return 1;
    const cCoach* coach = GetUserCoach();
    const cClub* club = coach != nullptr ? coach->GetClub() : nullptr;
    if (club == nullptr) return 0;
    const uint32_t type = course->GetSkillType();
    const float rate = TrainingRate(*coach, *club, courseRef, type);
    // A skill he has learnt whole takes nothing more from the course.
    const cPersonSkill* skill = player->FindSkill(type);
    // A player who has not started the skill, or not finished it, counts with his aptitude. A
    // course rate of 20.0 and an aptitude of 0.5 show "10.0".
    const float own = skill != nullptr && skill->GetProgress() >= 1.0f ? 0.0f : player->GetSkillAptitude(type);
    std::snprintf(request.text, sizeof request.text, "%.01f", static_cast<double>(rate * own));
    request.value = static_cast<int32_t>(rate);
    request.resultRef = request.inputRef;
    return 1;
}

// Chooses at compile time which of the coach's per-category numbers GroupStatistic shows.
enum class GroupFigure
{
    kCount,
    kDays,
    kSecondCount
};

template <int32_t Category, GroupFigure Figure> int32_t GroupStatistic(cUI_FieldRequest& request)
{
    const cCoach* coach = InGame() ? request.inputRef.GetCoach() : nullptr;
    if (coach == nullptr) return 0;
    request.resultRef = request.inputRef;
    switch (Figure)
    {
    case GroupFigure::kCount: ShowNumber(request, coach->GetPointsTaught(Category)); break;
    // Days are turned into minutes, 1440 to a day, so 3 days give 4320. Unlike the two counts,
    // this case sets only the value and no text.
    case GroupFigure::kDays: request.value = coach->GetTrainingDays(Category) * 1440; break;
    case GroupFigure::kSecondCount: ShowNumber(request, coach->GetAssignments(Category)); break;
    }
    return 1;
}

template <int32_t Category> int32_t BestSkill(cUI_FieldRequest& request)
{
    const cCoach* coach = InGame() ? request.inputRef.GetCoach() : nullptr;
    if (coach == nullptr) return 0;
    const RecordRef best = coach->GetBestSkillOfCategory(Category);
    request.resultRef = best;
    const cPersonSkill* skill = best.IsSet() ? best.GetSkill() : nullptr;
    const cCharSkillType* type = skill != nullptr ? skill->GetType() : nullptr;
    // With no best skill in the category, the blank picture is shown and the result record is the
    // unset reference assigned above.
    if (type == nullptr)
    {
        request.SetPicture("TEXTURES\\SKILLS\\SK_BLANK.PNG");
        return 1;
    }
    request.value = 0;
    request.SetText(type->GetName());
    ShowSkillPicture(request, *type, 1);
    return 1;
}

int32_t AutomaticSchedule(cUI_FieldRequest& request)
{
    cCoach* coach = InGame() ? GetUserCoach() : nullptr;
    if (coach == nullptr) return 1;
    if (request.IsActivated())
    {
        // The hired flag serves as the on/off state of the automatic schedule. Switching it on
        // assigns skills at once; switching it off makes no further change to the courses here.
        // The value is read after the switch, so it shows the new state.
        coach->SetHired(!coach->IsHired());
        if (coach->IsHired()) coach->AssignTrainingSkills();
    }
    request.value = coach->IsHired() ? 1 : 0;
    return 1;
}

int32_t ClearCourse(cUI_FieldRequest& request)
{
    cTrainingSlot* course = InGame() ? request.inputRef.GetCoachCourse() : nullptr;
    if (course == nullptr) return 1;
    request.SetText(GetInterfaceText(kTextClearCourse));
    request.resultRef = request.inputRef;
    if (!request.IsActivated()) return 1;
    cCoach* coach = GetUserCoach();
    // The mark is removed first because the course must still name its skill; MarkScheduledSkills
    // then runs on the emptied course.
    if (coach != nullptr) MarkSkill(*coach, course->GetSkillType(), false);
    course->Clear();
    if (coach != nullptr) coach->MarkScheduledSkills();
    return 1;
}

int32_t ClearSchedule(cUI_FieldRequest& request)
{
    request.SetText(GetInterfaceText(kTextClearSchedule));
    request.resultRef = request.inputRef;
    cCoach* coach = InGame() ? GetUserCoach() : nullptr;
    if (!request.IsActivated() || coach == nullptr) return 1;
    // The slots are emptied first, then the marks wiped, and only then are marks set again from
    // what is scheduled. Marking before the wipe would lose the new marks.
    coach->ResetTrainingSlots();
    if (cCharacterSkills* skills = coach->GetSkills()) skills->ClearUsedMarks();
    coach->MarkScheduledSkills();
    return 1;
}
} // namespace

// A coach's capacity is split evenly over his used slots and over the players of the course's
// group, then scaled by the centre's bonus and his aptitude. With 4 used slots, 5 players, a bonus
// of 1.5 and an aptitude of 0.5: 1000 / 4 / 5 = 50, times 1.5 is 75, times 0.5 is 37.5.
float TrainingRate(const cCoach& coach, const cClub& club, const RecordRef& course, uint32_t skillType)
{
    const int32_t used = coach.CountUsedTrainingSlots();
    RecordRefList players;
    const int32_t squad = PlayersOfGroup(club, course.index / 100, players);
    // Nobody to train: no rate, rather than a division by nothing.
    if (squad <= 0) return 0.0f;
    const cTrainingCentre* centre = GetUserTrainingCentre();
    // Without a training centre the factor is 1, which leaves the rate unchanged.
    const float factor = centre != nullptr ? centre->GetBonus(course) : 1.0f;
    // A coach with no used slots is counted as having one, which avoids dividing by zero.
    return 1000.0f / static_cast<float>(used > 0 ? used : 1) / static_cast<float>(squad) * factor *
           coach.GetSkillAptitude(skillType);
}

int32_t CoachSlotLine(cUI_FieldRequest& request)
{
    const cTrainingSlot* course = InGame() ? request.inputRef.GetCoachCourse() : nullptr;
    if (course == nullptr) return 0;
    request.resultRef = request.inputRef;
    request.value = 0;
    const cCharSkillType* type = SkillType(course->GetSkillType());
    // An empty course still returns 1, with a text and picture of its own, so it differs from a
    // request that names no course.
    if (type == nullptr)
    {
        request.SetText(GetInterfaceText(kTextNoType));
        request.SetPicture("TEXTURES\\ZTEMP040.PNG");
        return 1;
    }
    request.SetText(type->GetName());
    ShowSkillPicture(request, *type, 1);
    return 1;
}

void RegisterFields_CoachTraining(cUI_CallbackRegistry& registry)
{
    registry.Register(kCoachTraining, 78, CoachName);
    for (int32_t field = 226; field <= 237; ++field)
        registry.Register(kCoachTraining, field, IsCoach);
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    // Within each block of four group fields the categories run 2, 1, 3, 4, not in ascending
    // order. Keep that pairing when adding fields, or figures will appear under the wrong group.
    static constexpr Entry kFields[] = {
        {589, Standing<4>},
        {590, Standing<8>},
        {797, ChoiceBox<5, kSkillCategoryTexts, g_CoachSkillCategory>},
        {798, SkillsOfCategory},
        {799, PickSkill},
        {800, CoachSlotLine},
        {948, ChoiceBox<4, kGroupTexts, g_CoachListView>},
        {947, GroupCourses},
        {949, CourseRate},
        {950, CoursePlayers},
        {951, PlayerCourseRate},
        {952, GroupStatistic<2, GroupFigure::kCount>},
        {953, GroupStatistic<1, GroupFigure::kCount>},
        {954, GroupStatistic<3, GroupFigure::kCount>},
        {955, GroupStatistic<4, GroupFigure::kCount>},
        {956, GroupStatistic<2, GroupFigure::kDays>},
        {957, GroupStatistic<1, GroupFigure::kDays>},
        {958, GroupStatistic<3, GroupFigure::kDays>},
        {959, GroupStatistic<4, GroupFigure::kDays>},
        {960, GroupStatistic<2, GroupFigure::kSecondCount>},
        {961, GroupStatistic<1, GroupFigure::kSecondCount>},
        {962, GroupStatistic<3, GroupFigure::kSecondCount>},
        {963, GroupStatistic<4, GroupFigure::kSecondCount>},
        {965, BestSkill<2>},
        {966, BestSkill<1>},
        {967, BestSkill<3>},
        {968, BestSkill<4>},
        {969, AutomaticSchedule},
        {970, ClearCourse},
        {1076, ClearSchedule},
    };
    for (const Entry& entry : kFields)
        registry.Register(kCoachTraining, entry.field, entry.callback);
}
