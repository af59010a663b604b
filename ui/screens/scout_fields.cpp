/*
 * Answers the scout screens' field requests: his name, assignments, reports and knowledge figures,
 * the criteria editor, and the players and percentages of a running conversation. The editor's
 * state is the shared g_ScoutCriteriaEdit. Activating a ScoutTaskLine copies an assignment's
 * criteria into it, the option boxes change it, and ApplyCriteria writes it back to the
 * assignment. The country, league, club and player boxes form a chain in which each level's
 * options depend on the choices above it. A box is asked in two forms: the query form returns the
 * number of options, the display form shows one and stores it.
 */
#include "ui/screens/scout_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/progressor.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_button.h"
#include "ui/screens/field_request.h"
#include "ui/screens/menu_questions.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/search_criteria.h"
#include "ui/screens/staff_task_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t kScout = 7;
constexpr int32_t kTextAny = 297, kTextClear = 481, kTextApply = 482, kTextScout = 490, kTextStopScouting = 491;
constexpr cUI_Colour kOpaqueWhite{255, 255, 255, 255};
// The parts are alpha, red, green and blue, so this is white at alpha 75, used for a scouting
// button that cannot be used.
constexpr cUI_Colour kFadedWhite{75, 255, 255, 255};

bool InGame() { return g_GameCore != nullptr; }

cScoutTask* AssignmentOf(const cUI_FieldRequest& request)
{
    // Returns null without a running game, so a caller that gets an assignment may use the game
    // core and needs no test of its own.
    return InGame() ? request.inputRef.GetScoutAssignment() : nullptr;
}

cScout* ScoutAt(const cUI_FieldRequest& request) { return InGame() ? request.inputRef.GetScout() : nullptr; }

// An assignment names a slot of the user's scout: the criteria page's Back hands him on (not the assignment,
// which no page of his reads as a scout).
int32_t ScoutName(cUI_FieldRequest& request)
{
    // The three sources are tried in order: no game gives no scout, an assignment gives the user's
    // scout, and any other reference is asked for the scout it leads to.
    const cScout* scout = !InGame()                    ? nullptr
                          : AssignmentOf(request) != nullptr ? GetUserScout()
                                                             : request.inputRef.ScoutOf();
    if (scout == nullptr) return 0;
    request.SetText(scout->FormatShortName().c_str());
    request.resultRef = scout->GetRef();
    return 1;
}

int32_t IsScout(cUI_FieldRequest& request) { return ScoutAt(request) != nullptr ? 1 : 0; }

int32_t ReturnOne(cUI_FieldRequest&) { return 1; }

int32_t Progress(cUI_FieldRequest& request)
{
    // Without an assignment the request keeps its contents and the answer is still 1; Reported
    // does the same.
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
    // Store kind 1 holds record references. It has to exist before GetRefList is dereferenced
    // below.
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    scout->ListTaskRefs(*request.holder->GetRefList());
    request.resultRef = request.inputRef;
    return 1;
}

// The report counters: goalkeepers, defenders, midfielders, attackers.
int32_t SecondReportTotal(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(scout->GetTasksGiven()));
    return 1;
}

int32_t ReportsPerDayLeft(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 0;
    // The ratio is scaled by 100 and cut to a whole number: 0.375 shows 37.
    ShowNumber(request, static_cast<int32_t>(scout->GetWorkRatio() * 100.0f));
    return 1;
}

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

// Walks all the game's players on each call and keeps no result, so ReportShare<4> makes four such
// walks.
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
    // The cast comes before the division because whole numbers would give 0 for any part of a
    // larger total. With it, 3 of 8 becomes 0.375 and shows 37, the fraction being cut. A total of
    // 0 never reaches the division.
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
    // The overall share divides the summed counters by the summed players and is not a mean of the
    // four shares: 10 of 20 and 10 of 180, with the others empty, give 20 of 200, which is 10.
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
    // Up to here the request only gets the button's caption and reference; the assignment is
    // changed on activation alone.
    if (!request.IsActivated()) return 1;
    // The assignment's own reference names its slot and must outlive Clear, so it is saved first
    // and put back afterwards.
    const RecordRef own = task->ownRef;
    task->Clear();
    task->ownRef = own;
    // The marks are rebuilt last, when the assignment is already empty.
    if (cScout* scout = GetUserScout()) scout->RebuildSkillMarks();
    return 1;
}

int32_t DaysRun(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = task->ownRef;
    // Days become minutes, 1440 to a day: 3 days give 4320. No text is set, just the value.
    request.value = static_cast<int32_t>(task->daysRun * 1440);
    return 1;
}

int32_t Estimate(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = task->ownRef;
    // A free slot shows a blank and the value 0, which keeps it from showing an estimate for no
    // target.
    if (!task->IsInUse())
    {
        request.value = 0;
        request.SetText(" ");
        return 1;
    }
    const cScout* scout = GetUserScout();
    if (scout == nullptr) return 1;
    const int32_t items = scout->CountActiveWork();
    // Leaves before the division below when the scout has no active work.
    if (items <= 0) return 1;
    const float estimate = cProgressor::kWeeksPerMonth * (GetKnowledgeScale() / 5.0f) / static_cast<float>(items) *
                           scout->EvaluateTarget(task, nullptr);
    // The value loses its fraction while the text keeps one decimal: an estimate of 2.6 has the
    // value 2 and the text "2.6".
    request.value = static_cast<int32_t>(estimate);
    std::snprintf(request.text, sizeof request.text, "%.01f", static_cast<double>(estimate));
    return 1;
}

// Whether the user may start scouting a target: -1 when there is nothing more to learn of it.
bool KnownEnough(const RecordRef& target)
{
    // True means there is nothing left to learn. A player has his own test, while a club, league
    // or country counts as known once its average reaches 100. A target that cannot be resolved,
    // or one of another kind, gives false.
    switch (target.kind)
    {
    case kKindPlayer:
        if (const cPlayer* player = target.GetPlayerByIndex()) return IsPlayerScoutedEnough(*player);
        return false;
    case kKindClub:
        if (const cClub* club = target.GetClub()) return club->Personnel().GetAverageValuePercent(5) >= 100.0f;
        return false;
    case kKindLeague:
        if (const cPnPComp* league = target.GetCompetition()) return league->GetAverageClubValue(5) >= 100.0f;
        return false;
    case kKindCountry:
        if (const cCountry* country = target.GetCountry()) return country->GetAverageRating(5) >= 100.0f;
        return false;
    default: return false;
    }
}

// Works out the button's state first, then acts on an activation, then shows the new state. The
// value is 1 while the target is being scouted, 0 when scouting can start and -1 when it cannot.
int32_t ScoutingButton(cUI_FieldRequest& request)
{
    cScout* scout = InGame() ? GetUserScout() : nullptr;
    if (scout == nullptr) return 1;
    const RecordRef target = request.inputRef;
    int32_t value = scout->FindTask(target) != nullptr ? 1 : 0;
    // A full list blocks new targets only; a target that already has a task keeps 1, so its task
    // can still be stopped.
    if (value == 0 && scout->IsTaskListFull()) value = -1;
    // Full knowledge overrides both earlier results, so an activation then neither starts nor
    // cancels a task.
    if (KnownEnough(target)) value = -1;
    // Limits the start to the four kinds the switch below can turn into a task, which lets its
    // default case stand for a country.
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
        // The switch sets just the reference that fits the kind; this call has to follow it and
        // come before the task is added.
        task.ResolveTargetRefs();
        // An unset reference means the task was not added, and the button then stays at 0.
        if (scout->AddTask(task).IsSet()) value = 1;
    }
    else if (request.IsActivated() && value == 1)
    {
        // The activation reverses the state, so the caption below already offers scouting again.
        scout->CancelTask(target);
        value = 0;
    }
    request.value = value;
    request.colour = value == -1 ? kFadedWhite : kOpaqueWhite;
    request.SetText(GetInterfaceText(value == 1 ? kTextStopScouting : kTextScout));
    if (request.widget == nullptr) return 1;
    // A blocked button leaves the widget's own text alone, though the request still carries the
    // caption.
    if (value != -1) request.widget->SetText(request.text);
    // The type is checked before the cast because a caption and a colour are set through the
    // button class. The changed flag is set after both.
    if (request.widget->GetType() == cUIP_Button::kType)
    {
        auto* button = static_cast<cUIP_Button*>(request.widget);
        button->SetCaption(request.text);
        button->SetColour(request.colour);
        button->flags |= cUI_Base::kChanged;
    }
    return 1;
}

// --- the criteria editor: the option boxes, taking, clearing and applying -------------------------------------

constexpr uint8_t kPositionCodes[16] = {5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15, 6};

// The query form returns 17 options: the any entry and the 16 positions. The display form stores
// both the option and its position code in the editor, so the two stay in step.
int32_t PositionBox(cUI_FieldRequest& request)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    if (request.holder == nullptr)
    {
        request.optionIndex = edit.positionOption;
        return 17;
    }
    edit.positionOption = request.optionIndex;
    const int32_t n = request.optionIndex;
    // Option 0 and anything outside the table read as "any", which the criteria hold as position
    // 0.
    if (n < 1 || n > 16)
    {
        request.SetText(GetInterfaceText(kTextAny));
        request.value = 0;
        edit.position = 0;
        return 1;
    }
    // Option 1 is the table's first entry, hence the minus one. The request's value below is the
    // option number, not this code.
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
        request.optionIndex = edit.valueOption;
        return 8;
    }
    edit.valueOption = request.optionIndex;
    // Options outside 1 to 7 fall back to 0, the any entry.
    const int32_t n = request.optionIndex >= 1 && request.optionIndex <= 7 ? request.optionIndex : 0;
    // Option 1 shows text 307 and option 7 text 313. The stored band moves in step, option 2 being
    // two above kValueAny.
    request.SetText(GetInterfaceText(n == 0 ? kTextAny : 306 + n));
    request.value = edit.valueBand = cScoutTask::kValueAny + n;
    return 1;
}

int32_t AgeBandBox(cUI_FieldRequest& request)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    // Unlike the position and value boxes, this one takes the query form only when the result
    // reference is unset as well.
    if (request.holder == nullptr && !request.resultRef.IsSet())
    {
        request.optionIndex = edit.ageOption;
        return 6;
    }
    edit.ageOption = request.optionIndex;
    // Options 1 to 5 show texts 299 to 303 and become bands 3 to 7, the same pairs that
    // CriteriaBand uses for field 843. Option 4, for example, shows text 302 and stores band 6.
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
    // Empties the editor's copy; the assignment keeps its criteria until ApplyCriteria writes to
    // it.
    g_ScoutCriteriaEdit.Clear();
    if (cScout* scout = InGame() ? GetUserScout() : nullptr) scout->RebuildSkillMarks();
    return 1;
}

// Writes the editor back to the assignment that the input reference names. Until it is activated
// it just supplies the caption.
int32_t ApplyCriteria(cUI_FieldRequest& request)
{
    cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextApply));
        return 1;
    }
    // The slot's own reference is saved before the task is rebuilt and put back before the marks
    // are refreshed, as in ClearAssignment.
    const RecordRef own = task->ownRef;
    task->criteria.CopyFrom(g_ScoutCriteriaEdit);
    // Has to follow the copy, since it builds the task from the criteria just stored.
    task->BuildFromCriteria();
    task->ownRef = own;
    if (cScout* scout = GetUserScout()) scout->RebuildSkillMarks();
    return 1;
}

// --- the scout's reports and knowledge ---------------------------------------------------------------------------

constexpr int32_t kTextSearchPrompt = 461, kTextReportsSeen = 372;
constexpr int32_t kReportMessageTypes[3] = {1923, 1924, 1925};

void AppendAll(RecordRefList& list, const RecordRefList& from)
{
    // Append returns 0 when it cannot add an entry; the copy then stops, and the entries added so
    // far stay.
    for (int32_t i = 0; i < from.GetLength(); ++i)
        if (list.Append(from.Get(i)) == 0) return;
}

// The players a report list holds, counted first so that the store is sized for all of them.
template <int32_t (*Collect)(RecordRefList*)> int32_t ReportedPlayers(cUI_FieldRequest& request)
{
    if (ScoutAt(request) == nullptr) return 0;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    // Collect with a null list just counts. The store is sized for at least one entry even when
    // there are no players, and the second call fills it.
    list->Allocate(std::max(Collect(nullptr), 1));
    Collect(list);
    request.resultRef = request.inputRef;
    return 1;
}

// The filtered reports; a search name still holding the search prompt is emptied first.
int32_t ReportedMatches(cUI_FieldRequest& request)
{
    if (std::strstr(g_SearchNameText, GetInterfaceText(kTextSearchPrompt)) != nullptr) g_SearchNameText[0] = 0;
    return ReportedPlayers<CountReportedMatches>(request);
}

int32_t MarkReportsSeen(cUI_FieldRequest& request)
{
    if (!InGame() || request.inputRef.ScoutOf() == nullptr) return 0;
    request.SetText(GetInterfaceText(kTextReportsSeen));
    if (!request.IsActivated()) return 1;
    // On activation the players' flags are dealt with first, then one message is deleted for each
    // of the three report types.
    MarkFlaggedPlayersSeen();
    for (int32_t type : kReportMessageTypes)
        g_GameCore->informer.DeleteFirstMessageOfType(type);
    return 1;
}

// The scout's research list: a copy of it while it has entries.
int32_t ResearchList(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    // An empty research list answers 1 without making a store, the same as when the reference
    // names no scout.
    if (scout == nullptr || scout->GetResearchList().GetLength() == 0) return 1;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    const RecordRefList& research = scout->GetResearchList();
    // Sized by the source's capacity, which leaves room for at least the entries copied next.
    list->Allocate(research.GetCapacity());
    AppendAll(*list, research);
    request.resultRef = request.inputRef;
    return 1;
}

int32_t ClearResearchList(cUI_FieldRequest& request)
{
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kTextClear));
        return 1;
    }
    // Entries leave one at a time through the scout's own removal method. The first one is read
    // again on each pass, and the loop ends because every removal is expected to shorten the list.
    if (cScout* scout = InGame() ? GetUserScout() : nullptr)
        while (scout->GetResearchList().GetLength() > 0)
            scout->RemoveFromResearchList(scout->GetResearchList().Get(0));
    return 1;
}

// The four report counters as a list of numbers.
int32_t ReportCounters(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 1;
    // Store kind 4 is the list of numbers, unlike kind 1, which holds record references.
    if (request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* list = request.holder->GetIntList();
    if (list == nullptr) return 0;
    list->Allocate(4);
    for (int32_t i = 0; i < 4; ++i)
        list->Append(scout->GetCategoryCount(i));
    request.resultRef = request.inputRef;
    return 1;
}

// The players known of those at clubs in the scout's club's country (Home) or elsewhere, as a percentage;
// nothing shown while either count is 0.
template <bool Home> int32_t KnownAtClubs(cUI_FieldRequest& request)
{
    const cScout* scout = ScoutAt(request);
    if (scout == nullptr) return 0;
    int32_t home = 0, homeKnown = 0, abroad = 0, abroadKnown = 0;
    // One call counts both groups, and Home then picks the pair to show: 200 players at home with
    // 50 known give 25.
    g_GameCore->players.CountByClubCountry(scout->GetClubRef(), &home, &homeKnown, &abroad, &abroadKnown);
    request.resultRef = request.inputRef;
    const int32_t players = Home ? home : abroad, known = Home ? homeKnown : abroadKnown;
    if (players > 0 && known > 0) ShowNumber(request, Percent(known, players));
    return 1;
}

// The mean scouting knowledge (mode 1 abroad, 2 at home, 0 everywhere) of one position category (0 any).
template <int32_t Mode, int32_t Category> int32_t KnowledgeRatio(cUI_FieldRequest& request)
{
    if (ScoutAt(request) == nullptr) return 0;
    // The average is a fraction, shown as a whole percentage with the rest cut: 0.375 gives 37.
    ShowNumber(request, static_cast<int32_t>(g_GameCore->players.GetAverageKnowledge(Mode, Category) * 100.0f));
    return 1;
}

// --- the conversation's percentages ------------------------------------------------------------------------------

// The node function whose buffer carries three percentages at bytes 24, 25 and 26.
constexpr int32_t kPercentagesFunction = 146;

// One of the three percentages (or 100 less it) while the user's conversation waits on that function and its
// buffer reaches the byte.
template <size_t Byte, bool Rest> int32_t ConversationPercent(cUI_FieldRequest& request)
{
    if (!InGame()) return 0;
    cConversation* talk = GetUserConversation(g_GameCore->users.GetCurrentUserRef());
    // The function number is checked first because the buffer's bytes are percentages only while
    // this function is pending.
    if (talk == nullptr || talk->Choices().pendingFunction != kPercentagesFunction) return 0;
    const std::vector<uint8_t>& buffer = talk->WorkBuffer();
    // The buffer must be longer than the index, so byte 24 needs at least 25 bytes.
    if (buffer.size() <= Byte) return 0;
    // A byte of 70 shows as 70, or as 30 in the field that takes the rest.
    ShowNumber(request, Rest ? 100 - buffer[Byte] : buffer[Byte]);
    return 1;
}

int32_t ConversationPlayers(cUI_FieldRequest& request)
{
    if (!InGame()) return 0;
    cConversation* talk = GetUserConversation(g_GameCore->users.GetCurrentUserRef());
    // Any pending function will do here, unlike ConversationPercent, which waits for one
    // particular function.
    if (talk == nullptr || talk->Choices().pendingFunction == 0) return 0;
    RecordRef players[kConversationRefCount];
    const int32_t count = ReadConversationPlayers(talk->WorkBuffer(), players);
    // A negative count means the buffer is too short to hold the references and answers 0. A count
    // of 0 means it names no player and answers 1 without making a list.
    if (count < 0) return 0;
    if (count == 0) return 1;
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    if (list == nullptr || list->Allocate(count) == 0) return 0;
    for (int32_t i = 0; i < count; ++i)
        list->Append(players[i]);
    return 1;
}

// --- an assignment's criteria as shown ----------------------------------------------------------------------------

int32_t CriteriaPosition(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    // Reads the assignment's stored criteria, not the editor, so changes in the boxes show here
    // after they are applied. Code 0 means any position.
    const int32_t code = task->criteria.position;
    request.value = code;
    if (code != 0)
    {
        const PlayerPosition position = static_cast<PlayerPosition>(code);
        request.SetText(GetPositionNameOf(&position));
        ShowPositionColour(request, code);
    }
    else
        request.SetText(GetInterfaceText(kTextAny));
    // Runs after both branches, so the position name and the "any" text are both in capitals.
    MakeTextUpper(request.text, true);
    return 1;
}

int32_t International(cUI_FieldRequest& request)
{
    if (AssignmentOf(request) == nullptr) return 1;
    // The exclusive or flips the editor's flag between 0 and 1. The assignment must exist but is
    // not changed here; ApplyCriteria carries the flag over.
    if (request.IsActivated()) g_ScoutCriteriaEdit.international ^= 1;
    request.value = g_ScoutCriteriaEdit.international;
    return 1;
}

int32_t CriteriaNationality(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    const RecordRef nationality = task->criteria.nationality;
    // Handed on as stored, even when it names no country and the "any" text and picture are shown.
    request.resultRef = nationality;
    const cCountry* country = nationality.IsOfKind(kKindCountry) ? nationality.GetCountry() : nullptr;
    if (country == nullptr)
    {
        request.SetText(GetInterfaceText(kTextAny));
        request.SetPicture("TEXTURES\\ZTEMP040.PNG");
        return 1;
    }
    request.SetText(country->GetName());
    ShowFlag(request, *country);
    return 1;
}

// A band of the criteria within [first, last] shows its text (first text onwards); any other band the "any"
// text with the any value.
template <int32_t First, int32_t Last, int32_t FirstText, int32_t AnyValue, int32_t ScoutCriteria::*Band>
int32_t CriteriaBand(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 1;
    // Band is a pointer to a member, so one template serves both the age and the value band. For
    // field 843, age band 4 shows text 299 + 4 - 3 = 300, while band 2 lies outside 3 to 7 and
    // shows the "any" text.
    const int32_t band = task->criteria.*Band;
    const bool shown = band >= First && band <= Last;
    request.SetText(GetInterfaceText(shown ? FirstText + band - First : kTextAny));
    request.value = shown ? band : AnyValue;
    return 1;
}

// Uses the position held by the task itself, where CriteriaPosition reads the one in its criteria.
int32_t CriteriaPositionIcon(cUI_FieldRequest& request)
{
    const cScoutTask* task = AssignmentOf(request);
    if (task == nullptr) return 0;
    request.resultRef = request.inputRef;
    char icon[cUI_FieldRequest::kPictureSize];
    task->GetPositionIcon(icon, sizeof icon);
    request.SetPicture(icon);
    const PlayerPosition position = static_cast<PlayerPosition>(task->position);
    request.SetText(GetPositionAbbreviationOf(&position));
    request.value = task->position;
    return 1;
}

// --- the chained boxes: country, league, club, player ------------------------------------------------------------

constexpr int32_t kTextAnyLevel = 428, kTextOtherLeagues = 427;
// An index that stands for a country's other leagues together. It is no competition, so code that
// gets a league reference has to test for it before looking the league up.
constexpr uint16_t kOtherLeagues = 31268;
// A country whose other leagues are never offered.
constexpr uint16_t kCountryWithoutOtherLeagues = 76;
// Room reserved for a country's clubs before they are listed; the box's list gets one more for the
// any entry.
constexpr int32_t kOtherClubsCapacity = 1070;

// The order is the chain from top to bottom. kLevelKinds is indexed by it and ResetBelow counts
// upwards through it, so the values must stay consecutive from 0.
enum eLevel : int32_t
{
    kCountryLevel,
    kLeagueLevel,
    kClubLevel,
    kPlayerLevel,
};
constexpr uint16_t kLevelKinds[4] = {kKindCountry, kKindLeague, kKindClub, kKindPlayer};

// Gives the editor's chosen record for a level; LevelOption gives the matching list position. Both
// treat any value past the club level as the player.
RecordRef& LevelRef(ScoutCriteria& edit, int32_t level)
{
    switch (level)
    {
    case kCountryLevel: return edit.country;
    case kLeagueLevel: return edit.league;
    case kClubLevel: return edit.club;
    default: return edit.player;
    }
}

int32_t& LevelOption(ScoutCriteria& edit, int32_t level)
{
    switch (level)
    {
    case kCountryLevel: return edit.countryOption;
    case kLeagueLevel: return edit.leagueOption;
    case kClubLevel: return edit.clubOption;
    default: return edit.playerOption;
    }
}

// The clubs after the any entry by their rank, without the human manager's; equal ranks keep their source's
// order.
void AppendClubs(RecordRefList& list, const RecordRefList& clubs)
{
    if (clubs.GetLength() <= 0) return;
    const RecordRef userClub = g_GameCore->users.GetCurrentClubRef();
    // The clubs are sorted in a list of their own, so the any entry already in the target list
    // keeps its first place.
    RecordRefList ranked(clubs.GetLength());
    for (int32_t i = 0; i < clubs.GetLength(); ++i)
        if (clubs.Get(i) != userClub) ranked.Append(clubs.Get(i));
    ranked.Sort(CompareClubsByRank);
    for (int32_t i = 0; i < ranked.GetLength(); ++i)
        if (list.Append(ranked.Get(i)) == 0) return;
}

// The level's options after its any entry; false when the stored option is kept without a look-up.
bool FillLevel(int32_t level, const ScoutCriteria& edit, RecordRefList& list)
{
    // Index 0 with the level's kind is the any entry. It is put first in each list, and ShowLevel
    // recognises it by its index.
    const RecordRef any(0, kLevelKinds[level]);
    RecordRefList found;
    // Null when no country is chosen, which the league and club levels below use to offer less.
    const cCountry* country = edit.country.IsOfKind(kKindCountry) ? edit.country.GetCountry() : nullptr;
    switch (level)
    {
    case kCountryLevel:
        g_GameCore->countries.ListByLanguage(&found);
        list.Allocate(found.GetLength() + 1);
        list.Append(any);
        AppendAll(list, found);
        return true;
    case kLeagueLevel:
        // A country that is not playable or not being played offers no leagues, just the any
        // entry.
        if (country == nullptr || !country->IsPlayable() || !country->IsPlayed())
        {
            list.Allocate(1);
            list.Append(any);
            return true;
        }
        country->ListLeagues(&found, 1);
        // Two places beyond the leagues found: one for the any entry and one for the other leagues
        // at the end.
        list.Allocate(found.GetLength() + 2);
        list.Append(any);
        AppendAll(list, found);
        if (country->GetRef().index != kCountryWithoutOtherLeagues) list.Append(RecordRef(kOtherLeagues, kKindLeague));
        return true;
    case kClubLevel:
        // Tested before the league look-up below, since this index names no real competition.
        if (edit.league.index == kOtherLeagues && country != nullptr)
        {
            found.Allocate(kOtherClubsCapacity);
            country->ListOtherClubs(&found);
            list.Allocate(kOtherClubsCapacity + 1);
            list.Append(any);
            AppendClubs(list, found);
            return false;
        }
        // A league that is chosen and found limits the clubs to its own; otherwise the code below
        // offers the clubs of the whole country.
        if (const cPnPComp* league = edit.league.index != 0 ? g_GameCore->compDefinitions.Find(edit.league)
                                                                 : nullptr)
        {
            league->GetAllClubs(found);
            list.Allocate(found.GetLength() + 1);
            list.Append(any);
            AppendClubs(list, found);
            return true;
        }
        // Without a country the list holds the any entry alone.
        list.Allocate(country != nullptr ? kOtherClubsCapacity + 1 : 1);
        list.Append(any);
        if (country != nullptr)
        {
            found.Allocate(kOtherClubsCapacity);
            country->ListClubs(&found, 1);
            AppendClubs(list, found);
        }
        return false;
    default:
    {
        const cClub* club = edit.club.IsOfKind(kKindClub) ? edit.club.GetClub() : nullptr;
        if (club != nullptr)
        {
            // Room for the whole squad is made before CopySquadList fills the list.
            found.Allocate(club->Personnel().GetSquad().GetLength());
            club->Personnel().CopySquadList(found);
        }
        list.Allocate(found.GetLength() + 1);
        list.Append(any);
        AppendAll(list, found);
        list.Sort(ComparePlayersByPosition);
        return true;
    }
    }
}

// Query form: the options into the asking box's own holder, the option index (777 looked up from the level's
// reference where the level allows it) into the criteria and the request; the option count.
int32_t QueryLevel(cUI_FieldRequest& request, int32_t level, cUI_ListBinding& own)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    RecordRefList& list = *own.GetRefList();
    int32_t& option = LevelOption(edit, level);
    // FillLevel must stay the first operand: it fills the list, which is needed whatever the
    // stored option is. The option is looked up only when FillLevel allows it and the option holds
    // the marker kValid.
    if (FillLevel(level, edit, list) && option == ScoutCriteria::kValid)
    {
        const int32_t at = list.IndexOf(LevelRef(edit, level));
        // Position 0 is the any entry, so a record found there or not found at all gives option 0.
        // A position equal to kValid also becomes 0, because it would be taken for the marker next
        // time.
        option = at > 0 && at != ScoutCriteria::kValid ? at : 0;
    }
    request.optionIndex = option;
    // A player already chosen is attached to the widget straight away, as its data handle and as
    // its link's input record, and the option is set in the widget's own list binding.
    if (level == kPlayerLevel && edit.player.IsOfKind(kKindPlayer) && edit.player.index != 0 &&
        request.widget != nullptr)
    {
        request.widget->SetDataHandle(edit.player);
        request.widget->dataLink.inputRecord = edit.player;
        own.SetParam(0, option);
    }
    return list.GetLength();
}

// A step on a box empties the levels below it.
void ResetBelow(ScoutCriteria& edit, int32_t level)
{
    // A step on the league box sets the club and player options to 0 and empties the club
    // reference; a step on the country box also resets the league. Without this, a club from the
    // previous country could remain chosen.
    for (int32_t below = level + 1; below <= kPlayerLevel; ++below)
        LevelOption(edit, below) = 0;
    if (level == kCountryLevel) edit.league = RecordRef(0, kKindLeague);
    if (level <= kLeagueLevel) edit.club = RecordRef(0, kKindClub);
}

// Display form: the option's entry becomes the level's reference. An option past the list (the lists
// changed since it was kept) reads as the level's any entry.
int32_t ShowLevel(cUI_FieldRequest& request, int32_t level, const RecordRefList* list)
{
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    // Stands as the text of the any entry for leagues, clubs and players, and is replaced once a
    // record is found. The country level sets its own "any" text.
    request.SetText(GetInterfaceText(kTextAnyLevel));
    // Clears the texture page first, so a country without a flag to show does not keep an earlier
    // one.
    if (level == kCountryLevel) request.texturePage = 0;
    // Steps 1 and 2 are the ones that store the request's option and reset the levels below. Any
    // other step shows the option already stored.
    if (request.step == 1 || request.step == 2)
    {
        LevelOption(edit, level) = request.optionIndex;
        ResetBelow(edit, level);
    }
    // The list is the one QueryLevel filled earlier, so until that has run there is nothing to
    // show.
    if (list == nullptr || list->GetLength() == 0)
    {
        request.resultRef = RecordRef();
        return 0;
    }
    // Read after the step was stored, so the new choice is the one shown.
    const int32_t option = LevelOption(edit, level);
    const RecordRef any(0, kLevelKinds[level]);
    const RecordRef entry = option >= 0 && option < list->GetLength() ? list->Get(option) : any;
    const bool isAny = entry.index == 0;
    switch (level)
    {
    case kCountryLevel:
    {
        edit.country = entry;
        if (isAny)
        {
            request.SetText(GetInterfaceText(kTextAny));
            request.resultRef = any;
            return 1;
        }
        const cCountry* country = entry.GetCountry();
        if (country == nullptr) return 0;
        request.SetText(country->GetName());
        request.resultRef = entry;
        ShowFlag(request, *country);
        return 1;
    }
    case kLeagueLevel:
    {
        edit.league = entry;
        request.resultRef = entry;
        if (isAny) return 1;
        // Handled before the look-up because Find is meant for real competitions; the reference
        // stays in the editor so that the club level can recognise it.
        if (entry.index == kOtherLeagues)
        {
            request.SetText(GetInterfaceText(kTextOtherLeagues));
            return 1;
        }
        const cPnPComp* league = g_GameCore->compDefinitions.Find(entry);
        if (league == nullptr) return 0;
        request.SetText(league->GetLongName());
        request.resultRef = league->GetRef();
        return 1;
    }
    case kClubLevel:
    {
        request.resultRef = entry;
        // The editor's club is emptied before the look-up, so a club that cannot be resolved
        // leaves none chosen. The player level does the same.
        edit.club = RecordRef();
        if (isAny) return 1;
        const cClub* club = entry.GetClub();
        if (club == nullptr) return 0;
        edit.club = club->GetRef();
        request.SetText(club->GetName());
        request.resultRef = club->GetRef();
        return 1;
    }
    default:
    {
        edit.player = RecordRef();
        if (isAny) return 1;
        const cPlayer* player = entry.GetPlayerByIndex();
        if (player == nullptr) return 0;
        edit.player = player->GetRef();
        request.SetText(player->FormatShortName().c_str());
        request.resultRef = player->GetRef();
        return 1;
    }
    }
}

// Both forms work on the list in the asking widget's own holder, not the request's: the query form
// fills it and the display form reads it. The query therefore has to come first for each box.
template <int32_t Level> int32_t ChainedBox(cUI_FieldRequest& request)
{
    if (!InGame()) return 0;
    cUI_ListBinding* own = request.widget != nullptr ? request.widget->GetValueHolder() : nullptr;
    if (request.holder == nullptr)
    {
        // Checked here because QueryLevel dereferences the list without a test.
        if (own == nullptr || own->MakeStore(1) == 0 || own->GetRefList() == nullptr) return 0;
        return QueryLevel(request, Level, *own);
    }
    return ShowLevel(request, Level, own != nullptr ? own->GetRefList() : nullptr);
}

// The wanted nationality: the countries after an empty "any" entry, the option kept as it is.
int32_t NationalityBox(cUI_FieldRequest& request)
{
    if (AssignmentOf(request) == nullptr) return 1;
    ScoutCriteria& edit = g_ScoutCriteriaEdit;
    // The selector gets references to the editor's nationality and option, so the choice lives
    // with the other criteria.
    return CountrySelector(request, CountrySource::kByLanguage, false, 0, edit.nationality, edit.nationalityOption);
}
} // namespace

// Shows one assignment as a line with its icon, or a fixed picture for a free slot. Activating the
// line is also what loads the criteria editor.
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
    if (request.IsActivated())
    {
        // Loads the editor with this assignment's criteria, replacing unapplied changes, so the
        // boxes start from what the assignment holds.
        g_ScoutCriteriaEdit.CopyFrom(task->criteria);
        if (request.widget != nullptr) request.widget->flags |= cUI_Base::kChanged;
    }
    return 1;
}

// Reads a fixed number of 4-byte references starting at byte 8 and packs those that name players
// at the front of the output. Returns their number, or -1 when the buffer is too short.
int32_t ReadConversationPlayers(const std::vector<uint8_t>& buffer, RecordRef (&out)[kConversationRefCount])
{
    constexpr size_t kFirst = 8;
    // One test covers every read in the loop. A buffer that is even one byte short is refused as a
    // whole.
    if (buffer.size() < kFirst + 4 * static_cast<size_t>(kConversationRefCount)) return -1;
    int32_t count = 0;
    for (size_t i = 0; i < static_cast<size_t>(kConversationRefCount); ++i)
    {
        const uint8_t* at = buffer.data() + kFirst + 4 * i;
        // The lowest byte comes first, so the bytes 34 12 00 00 in hexadecimal form the word 1234,
        // whatever the machine's own byte order.
        const RecordRef ref = RecordRef::FromWord(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                                  static_cast<uint32_t>(at[2]) << 16 |
                                                  static_cast<uint32_t>(at[3]) << 24);
        // References of other kinds are skipped without leaving a gap, so the caller can read the
        // first entries up to the count.
        if (ref.IsOfKind(kKindPlayer)) out[count++] = ref;
    }
    return count;
}

void RegisterFields_Scout(cUI_CallbackRegistry& registry)
{
    registry.Register(kScout, 77, ScoutName);
    registry.Register(kScout, 244, IsScout);
    // These fields have no data of their own here; ReturnOne answers 1 and leaves the request
    // untouched.
    for (int32_t field : {245, 246, 247, 618, 619, 623, 624, 697, 732, 999})
        registry.Register(kScout, field, ReturnOne);
    struct Entry
    {
        int32_t field;
        FieldCallback callback;
    };
    // Pairs each field number with its callback. Template arguments carry the differences between
    // related fields, so a change to an argument changes what that field shows.
    static constexpr Entry kFields[] = {
        {720, ScoutTaskLine},
        {721, Progress},
        {722, Reported},
        {724, ChainedBox<kCountryLevel>},
        {725, ChainedBox<kLeagueLevel>},
        {726, ChainedBox<kClubLevel>},
        {1142, ChainedBox<kPlayerLevel>},
        {738, NationalityBox},
        {723, International},
        {716, ReportedPlayers<CountScoutedAndReported>},
        {717, ReportedPlayers<CountScoutedUnreported>},
        {718, ReportedMatches},
        {719, MarkReportsSeen},
        {842, CriteriaNationality},
        {843, CriteriaBand<3, 7, 299, cScoutTask::kAgeAny, &ScoutCriteria::ageBand>},
        {844, CriteriaBand<25, 31, 307, cScoutTask::kValueAny, &ScoutCriteria::valueBand>},
        {874, ResearchList},
        {878, ClearResearchList},
        {887, ReportCounters},
        {976, KnownAtClubs<true>},
        {977, KnownAtClubs<false>},
        {978, KnowledgeRatio<1, 0>},
        {979, KnowledgeRatio<2, 0>},
        {980, KnowledgeRatio<0, 4>},
        {981, KnowledgeRatio<0, 1>},
        {982, KnowledgeRatio<0, 2>},
        {983, KnowledgeRatio<0, 3>},
        {984, KnowledgeRatio<0, 0>},
        {997, CriteriaPositionIcon},
        {841, CriteriaPosition},
        {888, SecondReportTotal},
        {889, ReportsPerDayLeft},
        {399, ConversationPlayers},
        {403, ConversationPercent<24, false>},
        {404, ConversationPercent<24, true>},
        {405, ConversationPercent<25, false>},
        {406, ConversationPercent<25, true>},
        {407, ConversationPercent<26, false>},
        {408, ConversationPercent<26, true>},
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
