#include "ui/screens/scout_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/menu_questions.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/staff_task_lines.h"

#include <cstdio>

namespace
{
constexpr int32_t kScout = 7;
constexpr int32_t kTextAny = 297, kTextClear = 481, kTextApply = 482, kTextScout = 490, kTextStopScouting = 491;
constexpr cUI_Colour kOpaqueWhite{255, 255, 255, 255};
constexpr cUI_Colour kFadedWhite{75, 255, 255, 255};

bool InGame() { return g_GameCore != nullptr; }

cScoutTask* AssignmentOf(const cUI_FieldRequest& request)
{
    return InGame() ? request.inputRef.GetScoutAssignment() : nullptr;
}

cScout* ScoutAt(const cUI_FieldRequest& request) { return InGame() ? request.inputRef.GetScout() : nullptr; }

int32_t ScoutName(cUI_FieldRequest& request)
{
    const cScout* scout = InGame() ? request.inputRef.ScoutOf() : nullptr;
    if (scout == nullptr) return 0;
    request.SetText(scout->FormatShortName().c_str());
    request.resultRef = scout->GetRef();
    return 1;
}

int32_t IsScout(cUI_FieldRequest& request) { return ScoutAt(request) != nullptr ? 1 : 0; }

int32_t ReturnOne(cUI_FieldRequest&) { return 1; }

int32_t Progress(cUI_FieldRequest& request)
{
    if (const cScoutTask* task = AssignmentOf(request)) ShowNumber(request, task->progress);
    return 1;
}

int32_t Reported(cUI_FieldRequest& request)
{
    if (const cScoutTask* task = AssignmentOf(request)) ShowNumber(request, static_cast<int32_t>(task->completed));
    return 1;
}

int32_t TaskSlots(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 1;
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    scout->ListTaskRefs(*request.holder->GetRefList());
    request.resultRef = request.inputRef;
    return 1;
}

// The report counters: goalkeepers, defenders, midfielders, attackers.
template <int32_t I> int32_t ReportCounter(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 0;
    ShowNumber(request, scout->GetCategoryCount(I));
    request.resultRef = request.inputRef;
    return 1;
}

// The game's players of the counters' categories, in the counters' order.
constexpr PositionCategory kCounterCategories[4] = {kPositionCategoryGK, kPositionCategoryDEF, kPositionCategoryMID,
                                                    kPositionCategoryATT};

int32_t CountPlayersOf(PositionCategory category)
{
    int32_t count = 0;
    for (const cPlayer& player : g_GameCore->players)
        if (GetPositionCategory(player.GetPosition()) == category) ++count;
    return count;
}

// A counter over its total as a percentage; 0 when either is 0.
int32_t Percent(int32_t counter, int32_t total)
{
    return counter > 0 && total > 0 ? static_cast<int32_t>(static_cast<float>(counter) / total * 100.0f) : 0;
}

template <int32_t I> int32_t ReportShare(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 0;
    if (I < 4)
    {
        ShowNumber(request, Percent(scout->GetCategoryCount(I), CountPlayersOf(kCounterCategories[I])));
        return 1;
    }
    int32_t counters = 0, totals = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        counters += scout->GetCategoryCount(i);
        totals += CountPlayersOf(kCounterCategories[i]);
    }
    ShowNumber(request, Percent(counters, totals));
    return 1;
}

int32_t ClearAssignment(cUI_FieldRequest& request)
{
    cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    request.resultRef = task->ownRef;
    request.SetText(GetInterfaceText(kTextClear));
    if (!request.IsActivated()) return 1;
    const RecordRef own = task->ownRef;
    task->Clear();
    task->ownRef = own;
    if (cScout* scout = GetUserScout()) scout->RebuildSkillMarks();
    return 1;
}

int32_t DaysRun(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = task->ownRef;
    request.value = static_cast<int32_t>(task->daysRun * 1440);
    return 1;
}

int32_t Estimate(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = task->ownRef;
    if (!task->IsInUse())
    {
        request.value = 0;
        request.SetText(" ");
        return 1;
    }
    const cScout* scout = GetUserScout();
    if (scout == nullptr) return 1;
    const int32_t items = scout->CountActiveWork();
    if (items <= 0) return 1;
    const float estimate = kScoutTimeFactor * (GetKnowledgeScale() / 5.0f) / static_cast<float>(items) *
                           scout->EvaluateTarget(task, nullptr);
    request.value = static_cast<int32_t>(estimate);
    std::snprintf(request.text, sizeof request.text, "%.01f", static_cast<double>(estimate));
    return 1;
}

// Whether the user may start scouting a target: -1 when there is nothing more to learn of it.
bool KnownEnough(const RecordRef& target)
{
    switch (target.kind)
    {
    case kKindPlayer:
        if (const cPlayer* player = target.GetPlayerByIndex()) return IsPlayerScoutedEnough(*player);
        return false;
    case kKindClub:
        if (const cClub* club = target.GetClub()) return club->Personnel().GetAverageValuePercent(5) >= 100.0f;
        return false;
    // Not built yet: a league's and a country's knowledge percent (their owners' queries); a league or a
    // country is taken as never known enough.
    default: return false;
    }
}

int32_t ScoutingButton(cUI_FieldRequest& request)
{
    cScout* scout = InGame() ? GetUserScout() : nullptr;
    if (scout == nullptr) return 1;
    const RecordRef target = request.inputRef;
    int32_t value = scout->FindTask(target) != nullptr ? 1 : 0;
    if (value == 0 && scout->IsTaskListFull()) value = -1;
    if (KnownEnough(target)) value = -1;
    const bool aimable = target.IsOfKind(kKindPlayer) || target.IsOfKind(kKindClub) ||
                         target.IsOfKind(kKindCountry) || target.IsOfKind(kKindLeague);
    if (request.IsActivated() && value == 0 && aimable)
    {
        cScoutTask task;
        switch (target.kind)
        {
        case kKindPlayer:
            task.kind = cScoutTask::kPlayer;
            task.player = target;
            break;
        case kKindClub:
            task.kind = cScoutTask::kClub;
            task.club = target;
            break;
        case kKindLeague:
            task.kind = cScoutTask::kCompetition;
            task.competition = target;
            break;
        default:
            task.kind = cScoutTask::kCountry;
            task.country = target;
            break;
        }
        task.ResolveTargetRefs();
        if (scout->AddTask(task).IsSet()) value = 1;
    }
    else if (request.IsActivated() && value == 1)
    {
        scout->CancelTask(target);
        value = 0;
    }
    request.value = value;
    request.colour = value == -1 ? kFadedWhite : kOpaqueWhite;
    request.SetText(GetInterfaceText(value == 1 ? kTextStopScouting : kTextScout));
    return 1;
}

// --- the criteria editor: the option boxes, taking, clearing and applying -------------------------------------

// The criteria's option words 4..6 keep the position, value-band and age-band boxes' options (words 0..3 the
// chained boxes', 777 until looked up).
constexpr int32_t kPositionOption = 4, kValueOption = 5, kAgeOption = 6;
constexpr uint8_t kPositionCodes[16] = {5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15, 6};

int32_t PositionBox(cUI_FieldRequest& request)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    if (request.holder == nullptr)
    {
        request.optionIndex = static_cast<int32_t>(edit.words[kPositionOption]);
        return 17;
    }
    edit.words[kPositionOption] = static_cast<uint32_t>(request.optionIndex);
    const int32_t n = request.optionIndex;
    if (n < 1 || n > 16)
    {
        request.SetText(GetInterfaceText(kTextAny));
        request.value = 0;
        edit.position = 0;
        return 1;
    }
    edit.position = kPositionCodes[n - 1];
    const PlayerPosition position = static_cast<PlayerPosition>(edit.position);
    request.SetText(GetPositionNameOf(&position));
    request.value = n;
    return 1;
}

int32_t ValueBandBox(cUI_FieldRequest& request)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    if (request.holder == nullptr)
    {
        request.optionIndex = static_cast<int32_t>(edit.words[kValueOption]);
        return 8;
    }
    edit.words[kValueOption] = static_cast<uint32_t>(request.optionIndex);
    const int32_t n = request.optionIndex >= 1 && request.optionIndex <= 7 ? request.optionIndex : 0;
    request.SetText(GetInterfaceText(n == 0 ? kTextAny : 306 + n));
    request.value = edit.valueBand = cScoutTask::kValueAny + n;
    return 1;
}

int32_t AgeBandBox(cUI_FieldRequest& request)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    if (request.holder == nullptr && !request.resultRef.IsSet())
    {
        request.optionIndex = static_cast<int32_t>(edit.words[kAgeOption]);
        return 6;
    }
    edit.words[kAgeOption] = static_cast<uint32_t>(request.optionIndex);
    const int32_t n = request.optionIndex >= 1 && request.optionIndex <= 5 ? request.optionIndex : 0;
    request.SetText(GetInterfaceText(n == 0 ? kTextAny : 298 + n));
    // Band 2 (up to 16) is never offered.
    request.value = edit.ageBand = n == 0 ? cScoutTask::kAgeAny : n + 2;
    return 1;
}

int32_t ClearCriteria(cUI_FieldRequest& request)
{
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextClear));
        return 1;
    }
    g_ScoutCriteriaEdit.Clear();
    if (cScout* scout = InGame() ? GetUserScout() : nullptr) scout->RebuildSkillMarks();
    return 1;
}

int32_t ApplyCriteria(cUI_FieldRequest& request)
{
    cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextApply));
        return 1;
    }
    const RecordRef own = task->ownRef;
    task->criteria = g_ScoutCriteriaEdit;
    task->BuildFromCriteria();
    task->ownRef = own;
    if (cScout* scout = GetUserScout()) scout->RebuildSkillMarks();
    return 1;
}

// Not built yet: the chained country, league, club and player boxes and the nationality box of the editor
// (they build on the search criteria's boxes); nothing is offered.
int32_t ChainedBox(cUI_FieldRequest&) { return 0; }
} // namespace

int32_t ScoutTaskLine(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = request.inputRef;
    task->FormatDescription(request.text, sizeof request.text);
    if (task->IsInUse())
    {
        char icon[64];
        task->GetIconName(icon, sizeof icon);
        char picture[cUI_FieldRequest::kPictureSize];
        std::snprintf(picture, sizeof picture, "TEXTURES\\SKILLS\\%s.PNG", icon);
        request.SetPicture(picture);
    }
    else
    {
        request.SetPicture("TEXTURES\\ZTEMP039.PNG");
    }
    if (request.IsActivated()) g_ScoutCriteriaEdit = task->criteria;
    return 1;
}

void RegisterFields_Scout(cUI_CallbackRegistry& registry)
{
    registry.Register(kScout, 77, ScoutName);
    registry.Register(kScout, 244, IsScout);
    for (int32_t field : {245, 246, 247, 618, 619, 623, 624, 697, 732, 999})
        registry.Register(kScout, field, ReturnOne);
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    static constexpr Entry kFields[] = {
        {720, ScoutTaskLine},
        {721, Progress},
        {722, Reported},
        {724, ChainedBox},
        {725, ChainedBox},
        {726, ChainedBox},
        {1142, ChainedBox},
        {738, ChainedBox},
        {727, PositionBox},
        {728, ValueBandBox},
        {729, AgeBandBox},
        {730, ClearCriteria},
        {731, ApplyCriteria},
        {796, TaskSlots},
        {883, ReportCounter<0>},
        {884, ReportCounter<1>},
        {885, ReportCounter<2>},
        {886, ReportCounter<3>},
        {971, ReportShare<0>},
        {972, ReportShare<1>},
        {973, ReportShare<2>},
        {974, ReportShare<3>},
        {975, ReportShare<4>},
        {985, ClearAssignment},
        {986, DaysRun},
        {998, Estimate},
        {1144, ScoutingButton},
    };
    for (const Entry& entry : kFields)
        registry.Register(kScout, entry.field, entry.callback);
}
