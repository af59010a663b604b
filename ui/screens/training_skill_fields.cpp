/*
 * Answers the category 34 interface fields about a person's skill, plus the list of a scout's
 * skills. RegisterFields_Training ties field ids to callbacks; a callback resolves
 * request.inputRef to a game record, writes text, number or picture into the request and names the
 * record in resultRef. Most of them go through the SkillField wrapper, which does the lookup and
 * the null test once, so the small functions it calls can rely on a skill being there. The dial
 * goes further than its request: it recolours a child widget and retimes that child's event to
 * match the rating.
 */
#include "ui/screens/training_skill_fields.h"

#include "game/people/char_skill_types.h"
#include "game/people/characteristics.h"
#include "game/people/person_skills.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/widgets/ui_event.h"
#include "ui/widgets/ui_event_steps.h"

#include <cstdio>

namespace
{
constexpr int32_t kTraining = 34;
constexpr int32_t kDialEvent = 401;
constexpr int32_t kIconSize = 64;
constexpr cUI_Colour kUsedColour{255, 0, 255, 0}, kUnusedColour{255, 255, 0, 0};

// Null covers both a missing game and a reference without a skill, so callers need a single test.
cPersonSkill* SkillOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.GetSkill() : nullptr;
}

// Show is a template argument, so each use becomes a separate plain function that can be
// registered under its own id. A missing skill returns 0 with the request untouched.
template <void (*Show)(cUI_FieldRequest&, const cPersonSkill&)> int32_t SkillField(cUI_FieldRequest& request)
{
    const cPersonSkill* skill = SkillOf(request);
    if (skill == nullptr) return 0;
    request.resultRef = request.inputRef;
    Show(request, *skill);
    return 1;
}

void TypeName(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    const cCharSkillType* type = skill.GetType();
    request.SetText(type != nullptr ? type->GetName() : "");
    // The buffer must hold a terminated string from the start: the path below is formatted from it
    // even when the skill has no type and GetIconName was not called.
    char icon[kIconSize] = "";
    if (type != nullptr) type->GetIconName(1, icon, sizeof icon);
    char path[cUI_FieldRequest::kPictureSize];
    std::snprintf(path, sizeof path, "TEXTURES\\SKILLS\\%s.PNG", icon);
    request.SetPicture(path);
}
void Description(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    const cCharSkillType* type = skill.GetType();
    request.SetText(type != nullptr ? type->GetDescription() : "");
}
void Points(cUI_FieldRequest& request, const cPersonSkill& skill) { ShowNumber(request, static_cast<int32_t>(skill.points)); }
void Progress(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    // The cast drops the fraction instead of rounding: a progress of 0.456 gives 45.
    ShowNumber(request, static_cast<int32_t>(skill.GetProgress() * 100.0f));
}
void Level(cUI_FieldRequest& request, const cPersonSkill& skill) { ShowNumber(request, skill.GetLevel()); }
void Bonus(cUI_FieldRequest& request, const cPersonSkill& skill) { ShowNumber(request, skill.GetBonusLevel()); }
void RatingPercent(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    // The rating is scaled against the maximum before the cast: 15 of 20 gives 75.
    ShowNumber(request, static_cast<int32_t>(skill.rating / cPersonSkill::kMaxRating * 100.0f));
}
void PointsToNext(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    ShowNumber(request, skill.GetPointsToNextLevel());
}
void LevelFraction(cUI_FieldRequest& request, const cPersonSkill& skill)
{
    ShowNumber(request, static_cast<int32_t>(skill.GetLevelFraction() * 100.0f));
}

// A characteristic of the skill's type: Second picks the type's second one, Description its second text.
template <bool Second, bool Description> int32_t Characteristic(cUI_FieldRequest& request)
{
    const cPersonSkill* skill = SkillOf(request);
    const cCharSkillType* type = skill != nullptr ? skill->GetType() : nullptr;
    // A missing skill and a skill without a type both end here, before anything is written to the
    // request.
    if (type == nullptr) return 0;
    const cCharacteristic* trait = Second ? type->GetCharacteristic2() : type->GetCharacteristic1();
    if (trait == nullptr) return 0;
    request.SetText(Description ? trait->GetDescription() : trait->GetName());
    // The value is the number held in the type itself, while the text comes from the
    // characteristic record looked up for it.
    request.value = static_cast<int32_t>(Second ? type->characteristic2 : type->characteristic1);
    request.resultRef = request.inputRef;
    return 1;
}

// Shows the index inside the input reference, not a figure from the skill. It does so only when
// the skill's type has a second characteristic.
int32_t OwnIndex(cUI_FieldRequest& request)
{
    const cPersonSkill* skill = SkillOf(request);
    const cCharSkillType* type = skill != nullptr ? skill->GetType() : nullptr;
    if (type == nullptr || type->GetCharacteristic2() == nullptr) return 0;
    ShowNumber(request, request.inputRef.index);
    request.resultRef = request.inputRef;
    return 1;
}

int32_t ScoutSkills(cUI_FieldRequest& request)
{
    const cScout* scout = g_GameCore != nullptr ? request.inputRef.GetScout() : nullptr;
    // The store has to be made before the holder is asked for its list.
    if (scout == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr) return 0;
    // A scout without skills is no failure: nothing is listed and the field still returns 1.
    if (const cCharacterSkills* skills = scout->GetSkills()) skills->ListSkills(list);
    request.resultRef = request.inputRef;
    return 1;
}

// The dial: its first child coloured by the skill's use, its event 401 turning once in d frames.
int32_t SkillDial(cUI_FieldRequest& request)
{
    const cPersonSkill* skill = SkillOf(request);
    if (skill == nullptr) return 0;
    request.resultRef = request.inputRef;
    const float d = SkillDialFrames(skill->rating);
    request.value = skill->GetLevel();
    char picture[cUI_FieldRequest::kPictureSize];
    std::snprintf(picture, sizeof picture, "ffsk%d", skill->GetLevel());
    request.SetPicture(picture);

    // Value, picture and resultRef are already filled at this point, so they stay in the request
    // although a dial without a child returns 0.
    if (request.widget == nullptr || request.widget->GetChildList().empty()) return 0;
    cUI_Base& child = *request.widget->GetChildList().front();
    for (cUI_Colour& corner : child.colours)
        corner = skill->used != 0 ? kUsedColour : kUnusedColour;
    // The corners were written directly into the child, so its dirty flag is set by hand.
    child.flags |= cUI_Base::kColourDirty;
    cUI_Event* event = child.events != nullptr ? child.events->FindEvent(kDialEvent) : nullptr;
    if (event == nullptr) return 0;
    // SkillDialFrames gives at least 120 for ratings of 0 to 20, so within that range it is a
    // rating of 0 that keeps the dial still. A locked event ignores this call.
    event->SetRunning(d > 0.0f && skill->rating != 0.0f, 0);
    event->timeline.SetTime(0.0f);
    // The jump has to lie behind the rotation and inside the timeline, or the timeline would end
    // before reaching it. For a rating of 10, d is 1260: the rotation ends at 1260, the jump spans
    // 1261 to 1262 and the length is 1263. The longest turn, 2400 frames at rating 0, still fits
    // the 16-bit casts.
    for (const auto& step : event->timeline.GetSteps())
        if (auto* rotate = dynamic_cast<cUI_Ani_Rotate_To*>(step.get()))
        {
            rotate->SetEnd(static_cast<int16_t>(d));
            rotate->to[0] = rotate->to[1] = 0.0f;
            rotate->to[2] = 360.0f;
        }
        else if (auto* jump = dynamic_cast<cUI_Ani_Time_Goto*>(step.get()))
        {
            jump->SetWindow(static_cast<int16_t>(d + 1.0f), static_cast<int16_t>(d + 2.0f));
            event->timeline.SetLength(static_cast<int32_t>(d + 3.0f));
        }
    return 1;
}

} // namespace

float SkillDialFrames(float rating)
{
    // This is the share of the rating still missing: 10 of 20 leaves 0.5, so the turn takes 120 +
    // 1140 = 1260 frames. At zero or below, a fixed share of 0.01 is used instead.
    const float left = 1.0f - rating / cPersonSkill::kMaxRating;
    return left <= 0.0f ? 120.0f + 2280.0f * 0.01f : 120.0f + 2280.0f * left;
}

void RegisterFields_Training(cUI_CallbackRegistry& registry)
{
    registry.Register(kTraining, 706, SkillField<TypeName>);
    registry.Register(kTraining, 707, SkillField<Description>);
    registry.Register(kTraining, 708, SkillField<Points>);
    registry.Register(kTraining, 709, SkillField<Progress>);
    // Ids 709 and 711 share one callback and show the same number.
    registry.Register(kTraining, 711, SkillField<Progress>);
    registry.Register(kTraining, 710, SkillField<Level>);
    registry.Register(kTraining, 712, SkillField<Bonus>);
    registry.Register(kTraining, 713, SkillField<RatingPercent>);
    registry.Register(kTraining, 714, ScoutSkills);
    registry.Register(kTraining, 734, SkillDial);
    registry.Register(kTraining, 931, SkillField<PointsToNext>);
    registry.Register(kTraining, 936, SkillField<LevelFraction>);
    registry.Register(kTraining, 932, Characteristic<false, false>);
    registry.Register(kTraining, 934, Characteristic<false, true>);
    registry.Register(kTraining, 933, Characteristic<true, false>);
    registry.Register(kTraining, 935, Characteristic<true, true>);
    registry.Register(kTraining, 964, OwnIndex);
}
