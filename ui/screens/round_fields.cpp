/*
 * Answers the screens' field requests for cup rounds, a league's calendar and the live match
 * clock. The registration functions at the end bind field numbers to callbacks; a callback
 * typically resolves the request's input reference to a competition, stage or club, then writes
 * text, value and result reference into the request or fills its holder's list. CupOf and LeagueOf
 * return null without a running game, so the callbacks that use them reach the game core only
 * after that test. WeekSelector keeps the chosen week in g_LeagueWeekSelection, while WeekFixtures
 * takes its week from the linked element's selection.
 */
#include "ui/screens/round_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/match_engine.h"
#include "game/world/countries.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

int32_t g_LeagueWeekSelection = 0;

namespace
{
constexpr int32_t kCompPairs = 15, kCompRound = 16, kCategory32 = 32;
constexpr int32_t kRoundTitleText = 284, kRoundTitles = 8;
constexpr int32_t kWeekText = 215, kWindowOpenText = 563, kWindowClosedText = 564;
constexpr int32_t kDateLayoutLong = 11, kDateLayoutShort = 17;
// Season dates are counted in minutes: 7 days of 24 hours of 60 minutes.
constexpr uint32_t kWeekMinutes = 10080;
constexpr int32_t kRoundListRoom = 18;
constexpr uint32_t kRoundGroups = 1;

bool IsQueryForm(const cUI_FieldRequest& request)
{
    // A request with neither a holder nor a result reference asks how many options there are and
    // which to preselect; any other asks for one option to be shown.
    return request.holder == nullptr && !request.resultRef.IsSet();
}

// The selection of the element the asking widget's data link names; false without one.
bool LinkedSelection(const cUI_FieldRequest& request, int32_t& selection)
{
    cUI_Base* linked = request.widget != nullptr ? request.widget->dataLink.GetLinkedElement() : nullptr;
    if (linked == nullptr) return false;
    selection = linked->selection;
    return true;
}

// --- category 16: cup rounds --------------------------------------------------------------------------------

const cPnPComp* CupOf(const cUI_FieldRequest& request)
{
    const cPnPComp* definition = g_GameCore != nullptr ? request.inputRef.GetCompetition() : nullptr;
    // A competition that is not a cup gives null just like an unresolved reference, so callers
    // need no separate test of its kind.
    return definition != nullptr && definition->IsCup() ? definition : nullptr;
}

// The cup's first stage of the round type, empty when it plays none.
RecordRef FirstStageOfType(const cPnPComp& cup, uint32_t roundType)
{
    RecordRefList stages;
    g_GameCore->compSystem.GetStagesOfRound(roundType, cup.GetRef(), &stages);
    return stages.GetLength() > 0 ? stages.Get(0) : RecordRef();
}

// Adds a row for every stage of the type, which suits the group round with its several stages;
// AppendFirstOfTypes adds one row for each type instead.
void AppendAllOfType(RecordRefList& list, const cPnPComp& cup, uint32_t roundType)
{
    RecordRefList stages;
    g_GameCore->compSystem.GetStagesOfRound(roundType, cup.GetRef(), &stages);
    for (int32_t i = 0; i < stages.GetLength(); ++i)
        list.Append(stages.Get(i));
}

void AppendFirstOfTypes(RecordRefList& list, const cPnPComp& cup, std::initializer_list<uint32_t> types)
{
    // A type without a stage still goes to Append, as the empty reference FirstStageOfType
    // returns.
    for (uint32_t type : types)
        list.Append(FirstStageOfType(cup, type));
}

// The European cups and the cup of id 67 open with groups; their rounds are listed in playing order.
int32_t CupRounds(cUI_FieldRequest& request)
{
    const cPnPComp* cup = CupOf(request);
    if (cup == nullptr) return 1;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    // With the group stages counted as one round, the two European cases name as many round types
    // as the cup has rounds. For 8 rounds the first lists the groups, 6 to 9 and 14 to 16 (1 + 4 +
    // 3); the second lists 5, the groups, 7 to 9 and 14 to 16 (1 + 1 + 3 + 3).
    const int32_t rounds = cup->GetRoundCount();
    switch (cup->GetNumber())
    {
    case cPnPComp::kEuropeanLeague:
        list->Allocate(kRoundListRoom);
        AppendAllOfType(*list, *cup, kRoundGroups);
        // The bound is signed, so a cup with 4 rounds or fewer adds nothing here.
        for (int32_t i = 0; i <= rounds - 5; ++i)
            list->Append(FirstStageOfType(*cup, static_cast<uint32_t>(6 + i)));
        AppendFirstOfTypes(*list, *cup, {14, 15, 16});
        break;
    case cPnPComp::kEuropeanCup:
        list->Allocate(kRoundListRoom);
        AppendFirstOfTypes(*list, *cup, {5});
        AppendAllOfType(*list, *cup, kRoundGroups);
        for (int32_t i = 0; i <= rounds - 6; ++i)
            list->Append(FirstStageOfType(*cup, static_cast<uint32_t>(7 + i)));
        AppendFirstOfTypes(*list, *cup, {14, 15, 16});
        break;
    case cPnPComp::kGroupCup:
        list->Allocate(kRoundListRoom);
        AppendAllOfType(*list, *cup, kRoundGroups);
        AppendFirstOfTypes(*list, *cup, {6, 7, 14, 15, 16});
        break;
    default:
        cup->ListStagesByRoundType(*list);
        break;
    }
    return 1;
}

// Resolves the reference's index to a stage, takes the competition from the stage and lists the
// fixtures of that stage's round. A competition that is neither filtered by the first branch nor a
// cup gets a store with nothing appended.
int32_t RoundFixtures(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || g_GameCore == nullptr) return 0;
    const cCompStage* stage = g_GameCore->compSystem.GetStageNode(request.inputRef.index);
    const cPnPComp* definition = stage != nullptr ? stage->GetPnPComp() : nullptr;
    if (definition == nullptr) return 1;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    const cFixSystem& fixtures = g_GameCore->compSystem.GetFixSystem();
    if (definition->GetNumber() == cPnPComp::kGroupCup || definition->IsEuropean())
    {
        FixtureFilter filter;
        // A group is filtered by its own stage reference, which keeps the other groups' fixtures
        // out. A later round is filtered by the whole competition, and the round type below
        // narrows it.
        filter.competition = stage->GetRoundType() == kRoundGroups ? stage->GetId() : definition->GetRef();
        filter.friendly = kNoFriendlies;
        filter.roundType = stage->GetRoundType();
        fixtures.QueryFixtures(list, filter);
    }
    else if (definition->IsCup())
    {
        // The round is the chosen stage's own: a cup whose early rounds are not played (a small world draws
        // straight into a later round) numbers its rounds from that one, so the chooser's position does not
        // name the round type.
        fixtures.ListCompFixtures(definition->GetRef(), *list, stage->GetRoundType());
    }
    // Sorting after both branches makes the row order independent of which query filled the list.
    SortFixtureRefsByDate(*list);
    return 1;
}

int32_t GroupStages(cUI_FieldRequest& request)
{
    const cPnPComp* cup = CupOf(request);
    if (cup == nullptr) return 1;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    g_GameCore->compSystem.GetStagesOfRound(kRoundGroups, cup->GetRef(), list);
    return 1;
}

// The widget's selection picks the title: selection 0 shows text 284 and selection 7 text 291. A
// selection outside 0 to 7 returns 0 with the request unchanged.
int32_t RoundTitle(cUI_FieldRequest& request)
{
    if (request.widget == nullptr) return 0;
    const int32_t selection = request.widget->selection;
    if (selection < 0 || selection >= kRoundTitles) return 0;
    request.SetText(GetInterfaceText(kRoundTitleText + selection));
    MakeTextUpper(request.text, true);
    request.value = selection;
    request.resultRef = request.inputRef;
    return 1;
}

// --- category 15: league calendar ---------------------------------------------------------------------------

const cPnPComp* LeagueOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.LeagueOf() : nullptr;
}

int32_t TeamCount(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr;
    // No league or no stage leaves the request untouched and still answers 1, whereas FileSetting
    // answers 0 without a league.
    if (stage == nullptr) return 1;
    ShowNumber(request, static_cast<int32_t>(stage->GetTeamAmount()));
    request.resultRef = stage->GetId();
    return 1;
}

// Which is the index handed to GetFileCount: field 149 reads index 0 and field 150 index 1.
template <int32_t Which> int32_t FileSetting(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(league->GetFileCount(Which)));
    request.resultRef = league->GetRef();
    return 1;
}

std::string FormatDate(int32_t layout, uint32_t minutes)
{
    char text[64];
    cGameClock::FormatDate(text, sizeof text, layout, minutes);
    return text;
}

// "open - close" of the country's date texts, or the opening date alone when both read the same.
std::string WindowText(const char* open, const char* close)
{
    return std::strcmp(open, close) == 0 ? std::string(open) : std::string(open) + " - " + close;
}

// Both selects how much is shown: false gives the first window as "open - close", true joins both
// windows as "open - close & open - close". WindowText shortens each window on its own.
template <bool Both> int32_t TransferWindows(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 0;
    // Set before the tests below, so the league is handed on even when no dates can be shown.
    request.resultRef = league->GetRef();
    if (league->GetStage() == nullptr) return 0;
    const RecordRef countryRef = league->GetCountryRef();
    // Without a country there are no dates to read: the one-window field answers 0, the two-window
    // field 1 with its text left as it was.
    if (!countryRef.IsCountry()) return Both ? 1 : 0;
    const cCountry* country = countryRef.GetCountry();
    if (country == nullptr) return 1;
    char dates[4][64];
    // The country writes through these pointers into four buffers of 64 characters: opening and
    // closing of the first window, then of the second.
    char* const texts[4] = {dates[0], dates[1], dates[2], dates[3]};
    country->GetTransferWindowDates(texts, sizeof dates[0], league->GetRef());
    std::string text = WindowText(dates[0], dates[1]);
    if (Both) text += " & " + WindowText(dates[2], dates[3]);
    request.SetText(text.c_str());
    return 1;
}

template <bool End> int32_t SeasonDate(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 0;
    request.resultRef = league->GetRef();
    // A league without a stage still answers 1 and hands itself on, but its text is left alone.
    if (league->GetStage() != nullptr)
        request.SetText(FormatDate(kDateLayoutLong, End ? league->GetSeasonEnd() : league->GetSeasonStart()).c_str());
    return 1;
}

// Shows file values 0 and 1 of the league as a pair of dates in the short layout, where SeasonDate
// asks the league for its season's start or end and uses the long one.
int32_t StoredDates(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 0;
    request.resultRef = league->GetRef();
    if (league->GetStage() != nullptr)
        std::snprintf(request.text, sizeof request.text, "%s - %s",
                      FormatDate(kDateLayoutShort, league->GetFileValue(0)).c_str(),
                      FormatDate(kDateLayoutShort, league->GetFileValue(1)).c_str());
    return 1;
}

int32_t WindowState(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.GetClub() : nullptr;
    if (club == nullptr) return 0;
    // Status 1 selects the closed text, any other status the open one.
    request.SetText(GetInterfaceText(club->GetTransferWindowStatus(0) == 1 ? kWindowClosedText : kWindowOpenText));
    request.resultRef = request.inputRef;
    return 1;
}

// The season's whole weeks, 0 before the running stage has made its fixtures.
int32_t SeasonWeeks(const cPnPComp& league)
{
    const cCompStage* stage = league.GetStage();
    const uint32_t start = league.GetSeasonStart(), end = league.GetSeasonEnd();
    // A start or end of 0 counts as not set. The test for an end before the start keeps the
    // unsigned subtraction below from wrapping to a huge number.
    if (stage == nullptr || !stage->AreFixturesMade() || start == 0 || end == 0 || end < start) return 0;
    // The division drops a week that is only begun: 25000 minutes give 2 weeks.
    return static_cast<int32_t>((end - start) / kWeekMinutes);
}

int32_t WeekSelector(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 1;
    if (IsQueryForm(request))
    {
        request.optionIndex = g_LeagueWeekSelection;
        // One option more than the whole weeks gives the begun week an entry: 25000 minutes give 2
        // + 1 = 3 options. A league without fixtures still offers one option.
        return SeasonWeeks(*league) + 1;
    }
    // The value stays 0-based while the text counts from 1, so option 0 reads as week 1.
    request.value = request.optionIndex;
    std::snprintf(request.text, sizeof request.text, "%s %d", GetInterfaceText(kWeekText), request.optionIndex + 1);
    // Stored each time an option is shown, so that the next query form can preselect it.
    g_LeagueWeekSelection = request.optionIndex;
    return 1;
}

int32_t WeekFixtures(cUI_FieldRequest& request)
{
    int32_t selection = 0;
    if (request.holder == nullptr || !LinkedSelection(request, selection)) return 0;
    const cPnPComp* league = LeagueOf(request);
    if (league == nullptr) return 1;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    // The selection is 0-based and the fixture list's weeks start at 1, so the first entry asks
    // for week 1.
    g_GameCore->compSystem.GetFixSystem().ListCompFixturesOfWeek(league->GetRef(), *list, selection + 1);
    return 1;
}

int32_t ClubsByRank(cUI_FieldRequest& request)
{
    const cPnPComp* league = LeagueOf(request);
    const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr;
    if (stage == nullptr) return 0;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    stage->GetDisplayTable().GetClubList(*list);
    // The table supplies the clubs, but this sort replaces the table's order with the order of
    // CompareClubsByRank.
    list->Sort(CompareClubsByRank);
    request.resultRef = stage->GetId();
    return 1;
}

// --- category 32: the live clock ----------------------------------------------------------------------------

int32_t LiveClock(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr) return 0;
    const cMatchEngine& engine = g_GameCore->matchEngine;
    engine.FormatClock(request.text, sizeof request.text, 2);
    // The value carries the same clock as the text, cast to a whole number.
    request.value = static_cast<int32_t>(engine.GetClock());
    return 1;
}

} // namespace

void RegisterFields_CompRound(cUI_CallbackRegistry& registry)
{
    registry.Register(kCompRound, 420, CupRounds);
    registry.Register(kCompRound, 422, RoundFixtures);
    registry.Register(kCompRound, 702, GroupStages);
    registry.Register(kCompRound, 704, RoundTitle);
}

void RegisterFields_CompPairs(cUI_CallbackRegistry& registry)
{
    // Fields that differ in one choice share a template, so a field's template argument here
    // decides which setting, window or date it shows.
    registry.Register(kCompPairs, 148, TeamCount);
    registry.Register(kCompPairs, 149, FileSetting<0>);
    registry.Register(kCompPairs, 150, FileSetting<1>);
    registry.Register(kCompPairs, 151, TransferWindows<false>);
    registry.Register(kCompPairs, 152, SeasonDate<false>);
    registry.Register(kCompPairs, 153, SeasonDate<true>);
    registry.Register(kCompPairs, 154, StoredDates);
    registry.Register(kCompPairs, 155, WindowState);
    registry.Register(kCompPairs, 156, TransferWindows<true>);
    registry.Register(kCompPairs, 418, WeekFixtures);
    registry.Register(kCompPairs, 419, WeekSelector);
    registry.Register(kCompPairs, 582, ClubsByRank);
}

void RegisterFields_Category32(cUI_CallbackRegistry& registry)
{
    registry.Register(kCategory32, 446, LiveClock);
}
