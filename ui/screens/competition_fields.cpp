/*
 * Answers interface field requests about competitions. A handler resolves a competition, stage or
 * country from the request's input ref, then writes text, picture, number and result ref into the
 * request or fills the list in its holder. It returns 1 when it has answered, even if only with
 * "-", and 0 when something it needs is missing. Rankings, best performers and the form table are
 * built into static caches and copied out from there. TodaysCompetition reads g_DayResultComps,
 * shared with the day's results page, and empties it for a friendly. The handlers are private to
 * this unit, so they are reached through RegisterFields_Competition.
 */
#include "ui/screens/competition_fields.h"

#include "engine/core/core_string.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/players.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/int_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/derived_lists.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>
#include <vector>


namespace
{
constexpr int32_t kCompetition = 5;
constexpr int32_t kFriendlyText = 271, kFirstRoundText = 280;
constexpr int32_t kRankingRows = 50, kFormRows = 100, kFormGames = 21, kSeasonWindow = 2, kTopPerformers = 200;
// Game time is counted in minutes, so a day is 24 x 60 = 1440 and adding this to a date gives the
// same time on the next day.
constexpr uint32_t kDayMinutes = 1440;
// Field 617's order of preference among the day's competitions.
constexpr int32_t kDayOrder[] = {kDayResultLeague, kDayResultFirstCup, kDayResultSecondCup, kDayResultEuropeanA};

// Null without a running game, so a handler that gets a competition from here may use g_GameCore
// without testing it again. The ref may be a fixture as well as a competition: Name and
// TodaysCompetition both pass fixtures in.
cPnPComp* CompetitionOf(const RecordRef& ref)
{
    return g_GameCore != nullptr ? ref.CompetitionOf() : nullptr;
}

// The list handlers use this one, which reads the ref as a competition directly. It gives the same
// guarantee as CompetitionOf: a result that isn't null means g_GameCore is set, and the ranking
// lambdas rely on that.
cPnPComp* DefinitionOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.GetCompetition() : nullptr;
}

// The kind is tested before the fixture is fetched. A true result also proves that GetFixture
// finds one, which is why TodaysCompetition can call through it unchecked.
bool IsFriendly(const RecordRef& ref)
{
    const cFixture* fixture = g_GameCore != nullptr && ref.IsOfKind(kKindFixture) ? ref.GetFixture() : nullptr;
    return fixture != nullptr && fixture->IsFriendly();
}

void ShowFriendly(cUI_FieldRequest& request, bool capitals)
{
    request.SetText(GetInterfaceText(kFriendlyText));
    // Works in place on request.text, so it has to come after SetText.
    if (capitals) MakeTextUpper(request.text, true);
}

void ShowTrophy(cUI_FieldRequest& request, const cPnPComp& comp)
{
    request.SetPicture(comp.GetTrophyTexture());
}

// --- names --------------------------------------------------------------------------------------------------

template <bool Long> int32_t Name(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    // For a friendly just the wording changes; the result ref and the trophy below still come from
    // the fixture's competition.
    if (IsFriendly(request.inputRef)) ShowFriendly(request, true);
    else request.SetText(Long ? comp->GetLongName() : comp->GetName());
    request.resultRef = comp->GetRef();
    ShowTrophy(request, *comp);
    return 1;
}

// A stage ref is named by its round and handed back as the stage's own id. Any other kind of ref
// goes to Name<true> and is handed back as the competition.
int32_t LongName(cUI_FieldRequest& request)
{
    if (!request.inputRef.IsOfKind(kKindCompStage)) return Name<true>(request);
    const cCompStage* stage =
        g_GameCore != nullptr ? g_GameCore->compSystem.GetStageNode(request.inputRef.index) : nullptr;
    if (stage == nullptr) return 0;
    const uint32_t round = stage->GetRoundType();
    // Rounds 1 to 4 take the stage's own display name and the rest the general name of the round
    // type: round 3 uses GetDisplayName, while 0 or 7 goes to GetRoundTypeName.
    request.SetText(round >= 1 && round <= 4 ? stage->GetDisplayName() : GetRoundTypeName(round));
    request.resultRef = stage->GetId();
    if (const cPnPComp* comp = stage->GetPnPComp()) ShowTrophy(request, *comp);
    return 1;
}

// The day's competition: a fixture's own, else the first of the day's results page, else "-".
int32_t TodaysCompetition(cUI_FieldRequest& request)
{
    const RecordRef input = request.inputRef;
    if (input.IsOfKind(kKindFixture))
    {
        request.resultRef = input;
        // A friendly is settled here and returns at once. Any other fixture falls through, and its
        // own competition is used only if no day slot supplies one.
        if (IsFriendly(input))
        {
            ShowFriendly(request, false);
            if (const cPnPComp* comp = input.GetFixture()->GetPnPComp())
            {
                request.resultRef = comp->GetRef();
                ShowTrophy(request, *comp);
            }
            // Emptying the slots means a later request without a fixture shows "-" until the day's
            // results fill them again, instead of a competition left from before.
            for (RecordRef& comp : g_DayResultComps)
                comp = RecordRef();
            return 1;
        }
    }
    RecordRef taken;
    // The first slot in kDayOrder that holds a league or cup with a non-zero index wins, so a
    // league comes before either domestic slot after it and before European A.
    for (const int32_t slot : kDayOrder)
        if (const RecordRef& ref = g_DayResultComps[slot];
            ref.index != 0 && (ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup)))
        {
            taken = ref;
            break;
        }
    // The second European slot is the last of the day's slots to be tried, and it needs only to be
    // set: its kind isn't tested as it is in the loop.
    if (!taken.IsSet() && g_DayResultComps[kDayResultEuropeanB].IsSet()) taken = g_DayResultComps[kDayResultEuropeanB];
    // The fixture itself is stored here, not its competition; CompetitionOf below turns it into
    // one for the name and trophy, while the result ref stays the fixture.
    if (!taken.IsSet() && input.IsOfKind(kKindFixture)) taken = input;
    // No competition today still counts as an answer, so the field shows "-" with an empty ref and
    // returns 1.
    if (!taken.IsSet())
    {
        request.SetText("-");
        request.resultRef = RecordRef();
        return 1;
    }
    request.resultRef = taken;
    const cPnPComp* comp = CompetitionOf(taken);
    if (comp == nullptr) return 0;
    request.SetText(comp->GetName());
    ShowTrophy(request, *comp);
    return 1;
}

// --- lists --------------------------------------------------------------------------------------------------

template <int32_t Kind> bool MakeStore(cUI_FieldRequest& request)
{
    // Kind picks the type of store and must match the accessor used afterwards: 1 goes with
    // GetRefList, 2 with GetKind2List, 3 with GetCompTable and 4 with GetIntList. The holder is
    // tested first because a request can come without one.
    return request.holder != nullptr && request.holder->MakeStore(Kind) != 0 && request.holder->GetStore() != nullptr;
}

// Here the input ref leads to a country, not a competition. The active-only version also puts the
// option index back to 0 whenever it fills the list.
template <bool ActiveOnly> int32_t Leagues(cUI_FieldRequest& request)
{
    const cCountry* country = g_GameCore != nullptr ? request.inputRef.CountryOf() : nullptr;
    if (country == nullptr || !MakeStore<1>(request)) return 0;
    country->ListLeagues(request.holder->GetRefList(), ActiveOnly ? 1 : 0);
    if (ActiveOnly) request.optionIndex = 0;
    return 1;
}

// The ranking of the field for the request's competition into the request's store: ranked once per change of
// the fixtures or the day (rank fills a list allocated for 50 rows), copied on every other fill.
template <class Rank> int32_t RankingInto(cUI_FieldRequest& request, int32_t field, Rank rank)
{
    // Rank is a separate lambda type for each calling function, so each instantiation has its own
    // static cache. Within it, a ranking is kept under the field number and the request's input
    // ref.
    static cDerivedLists<RefValueList> s_rankings;
    if (!MakeStore<2>(request)) return 0;
    RefValueList* list = request.holder->GetKind2List();
    const RefValueList* ranked = list != nullptr ? s_rankings.Get(field, request.inputRef,
                                                                 [&](RefValueList& fresh)
                                                                 {
                                                                     fresh.Allocate(kRankingRows);
                                                                     rank(fresh);
                                                                 })
                                                 : nullptr;
    // Null here means that the holder gave no list or the cache no ranking; the store has been
    // made by then but gets no rows.
    if (ranked == nullptr) return 0;
    *list = *ranked;
    return 1;
}

int32_t TopScorers(cUI_FieldRequest& request)
{
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr) return 0;
    return RankingInto(request, 267,
                       [comp](RefValueList& list)
                       {
                           const cPnPCompSystem& system = g_GameCore->compDefinitions;
                           const int32_t number = comp->GetNumber();
                           // A league is ranked through its stage ref, anything else through its
                           // competition number with statistic 8. RankSeasonStats takes an array
                           // of numbers, hence the address of one local and a count of 1.
                           if (comp->IsLeague()) system.RankStageScorers(comp->GetStageRef(), &list, kSeasonWindow);
                           else system.RankSeasonStats(8, &number, 1, &list, kSeasonWindow);
                       });
}

// The players of the competition by average performance, best first: a walk of every player, kept as the
// rankings are until the fixtures or the day move.
int32_t BestPerformers(cUI_FieldRequest& request)
{
    static cDerivedLists<std::vector<RecordRef>> s_performers;
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr || !MakeStore<1>(request)) return 0;
    RecordRefList* list = request.holder->GetRefList();
    const std::vector<RecordRef>* ranked =
        list != nullptr ? s_performers.Get(268, request.inputRef,
                                           [comp](std::vector<RecordRef>& fresh)
                                           {
                                               // The search needs a RecordRefList to write to; its
                                               // refs are then copied into the vector that the
                                               // cache keeps, in the order found.
                                               RecordRefList found;
                                               g_GameCore->players.ListByPerformance(&found, comp->GetRef(),
                                                                                     kTopPerformers);
                                               for (int32_t i = 0; i < found.GetLength(); ++i)
                                                   fresh.push_back(found.Get(i));
                                           })
                        : nullptr;
    if (ranked == nullptr) return 0;
    // One more than needed, so an empty ranking still asks for 1 entry and a full one of 200 asks
    // for 201.
    list->Allocate(static_cast<int32_t>(ranked->size()) + 1);
    for (const RecordRef& player : *ranked)
        list->Append(player);
    return 1;
}

// Type is the statistic to rank by and Field the cache key, which repeats the number the handler
// is registered under. Unlike TopScorers, it treats leagues and cups alike and passes no season
// window.
template <int32_t Field, int32_t Type> int32_t SeasonRanking(cUI_FieldRequest& request)
{
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr) return 0;
    // Statistic 10 has nothing to rank before the fixtures are made. Returning before RankingInto
    // leaves the holder without a new store and puts no empty ranking in the cache.
    if (Type == 10 && !comp->HasFixturesMade()) return 1;
    return RankingInto(request, Field,
                       [comp](RefValueList& list)
                       {
                           const int32_t number = comp->GetNumber();
                           g_GameCore->compDefinitions.RankStats(Type, &number, 1, &list);
                       });
}

int32_t FormTable(cUI_FieldRequest& request)
{
    static cDerivedLists<cCompTable> s_forms;
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr || !MakeStore<3>(request)) return 0;
    // The table is sorted by standings once, when it is built, so the copy into the store below
    // can leave the rows in the order they have. If GetFormTable returns null, the fresh table is
    // kept without rows.
    const cCompTable* form = s_forms.Get(272, request.inputRef,
                                         [comp](cCompTable& fresh)
                                         {
                                             const int32_t number = comp->GetNumber();
                                             if (const cCompTable* built = g_GameCore->compDefinitions.GetFormTable(
                                                     &number, 1, kFormRows, kFormGames))
                                                 built->CopyToAndSort(fresh, cCompTable::kSortStandings);
                                         });
    // No games played leaves the kept table, and so the store, empty.
    if (form != nullptr && form->GetRowCount() != 0) request.holder->GetCompTable()->CopyUnsorted(*form);
    return 1;
}

int32_t FixtureDates(cUI_FieldRequest& request)
{
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr || !MakeStore<4>(request)) return 0;
    g_GameCore->compSystem.GetFixSystem().ListFixtureDays(comp->GetRef(), *request.holder->GetIntList(),
                                                          RecordRef());
    return 1;
}

// The day comes from the element the widget is linked to, not from the input ref, which gives only
// the competition. Without a link, or with a value of 0 for no date, it returns 0 and the new
// store stays empty.
int32_t FixturesOfDay(cUI_FieldRequest& request)
{
    const cPnPComp* comp = DefinitionOf(request);
    if (comp == nullptr || !MakeStore<1>(request)) return 0;
    cUI_Base* linked = request.widget != nullptr ? request.widget->dataLink.GetLinkedElement() : nullptr;
    if (linked == nullptr) return 0;
    // A chooser's value is its option's (the date it shows), not the number of options its list holds.
    const int32_t* chosen = linked->GetValuePtr();
    const int32_t value = chosen != nullptr ? *chosen : linked->value;
    if (value == 0) return 0;
    const uint32_t date = static_cast<uint32_t>(value);
    // Hands the chosen date back as the field's value, next to the list.
    request.value = value;
    FixtureFilter filter;
    filter.competition = comp->GetRef();
    // The filter spans one day from the chosen date: a date of 10080 gives 10080 to 11520.
    filter.from = date;
    filter.to = date + kDayMinutes;
    g_GameCore->compSystem.GetFixSystem().QueryFixtures(request.holder->GetRefList(), filter);
    return 1;
}

int32_t TodaysFixtures(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr || !MakeStore<1>(request)) return 0;
    const uint32_t now = g_GameCore->clock.GetTime();
    // The end is one minute short of a full day later, so the span holds 1440 minutes counting the
    // current one: 10000 gives 10000 to 11439.
    comp->ListFixtures(*request.holder->GetRefList(), now, now + kDayMinutes - 1);
    return 1;
}

// --- numbers ------------------------------------------------------------------------------------------------

int32_t RoundCount(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    // A cup keeps its number of rounds in the field a league keeps its promotion places in.
    ShowNumber(request, static_cast<int32_t>(comp->GetPlacesUp()));
    request.resultRef = comp->GetRef();
    return 1;
}

// Category picks which of the averages over the competition's clubs to show. The cast drops any
// fraction, so 62.9 shows as 62.
template <int32_t Category> int32_t Knowledge(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(comp->GetAverageClubValue(Category)));
    request.resultRef = comp->GetRef();
    return 1;
}

template <int32_t Which> int32_t DisplayNumber(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(comp->GetDisplayNumber(Which)));
    // Returns the input ref unchanged where RoundCount and Knowledge return the competition's own,
    // so a fixture passed in stays a fixture.
    request.resultRef = request.inputRef;
    return 1;
}

using PlayerSearch = RecordRef (cPlayers::*)(const RecordRef&) const;

// The search is a template argument, so each registration gets a plain function of its own, as the
// registry takes no extra data with a handler.
template <PlayerSearch Search> int32_t BestPlayer(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    // The empty ref and "-" go in first and remain if ShowPlayerLabel has no player to show, which
    // is why its result isn't tested.
    request.resultRef = RecordRef();
    request.SetText("-");
    ShowPlayerLabel(request, (g_GameCore->players.*Search)(comp->GetRef()), true);
    return 1;
}

int32_t ProgressText(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    request.resultRef = comp->GetRef();
    request.SetText("-");
    if (comp->IsLeague())
    {
        // The cast gives null both for a missing stage and for one that isn't a league stage; the
        // "-" set above then stands. Otherwise the text is games played over games per club, such
        // as "12/38".
        const cLeagueStage* stage = dynamic_cast<const cLeagueStage*>(comp->GetStage());
        if (stage == nullptr) return 1;
        std::snprintf(request.text, sizeof request.text, "%d/%d", stage->GetMatchesPlayed(),
                      stage->GetMatchesPerClub());
        return 1;
    }
    // A cup shows the furthest round reached: 0 keeps the "-", 1 has an interface text of its own,
    // and higher ones use the round type's name.
    const uint32_t round = comp->GetFurthestRoundType();
    if (round == 1) request.SetText(GetInterfaceText(kFirstRoundText));
    else if (round != 0) request.SetText(GetRoundTypeName(round));
    // Reached by cups only, since the league branch has returned and leaves the value as it was.
    request.value = 0;
    return 1;
}

int32_t SeasonProgress(cUI_FieldRequest& request)
{
    const cPnPComp* comp = CompetitionOf(request.inputRef);
    if (comp == nullptr) return 0;
    request.resultRef = comp->GetRef();
    if (!comp->IsSeasonRunning())
    {
        request.value = 0;
        request.SetText("-");
        return 1;
    }
    // The progress is a fraction, shown as a whole percentage cut off rather than rounded: 0.256
    // gives 25.
    ShowNumber(request, static_cast<int32_t>(comp->GetSeasonProgress() * 100.0f));
    return 1;
}

} // namespace

// The numbers 267 to 272 appear again as cache keys in the handlers, so change them together. The
// knowledge fields don't follow category order: 904 is category 5, 1119 is 4, and 1120 to 1122 are
// 1 to 3.
void RegisterFields_Competition(cUI_CallbackRegistry& registry)
{
    registry.Register(kCompetition, 73, Name<false>);
    registry.Register(kCompetition, 323, LongName);
    registry.Register(kCompetition, 87, Leagues<false>);
    registry.Register(kCompetition, 157, Leagues<true>);
    registry.Register(kCompetition, 267, TopScorers);
    registry.Register(kCompetition, 268, BestPerformers);
    registry.Register(kCompetition, 269, SeasonRanking<269, 11>);
    registry.Register(kCompetition, 270, SeasonRanking<270, 12>);
    registry.Register(kCompetition, 271, SeasonRanking<271, 10>);
    registry.Register(kCompetition, 272, FormTable);
    registry.Register(kCompetition, 412, FixtureDates);
    registry.Register(kCompetition, 413, FixturesOfDay);
    registry.Register(kCompetition, 452, TodaysFixtures);
    registry.Register(kCompetition, 581, RoundCount);
    registry.Register(kCompetition, 617, TodaysCompetition);
    registry.Register(kCompetition, 904, Knowledge<5>);
    registry.Register(kCompetition, 1119, Knowledge<4>);
    registry.Register(kCompetition, 1120, Knowledge<1>);
    registry.Register(kCompetition, 1121, Knowledge<2>);
    registry.Register(kCompetition, 1122, Knowledge<3>);
    registry.Register(kCompetition, 1130, BestPlayer<&cPlayers::FindWorstDiscipline>);
    registry.Register(kCompetition, 1131, BestPlayer<&cPlayers::FindTopScorer>);
    registry.Register(kCompetition, 1132, BestPlayer<&cPlayers::FindBestAbility>);
    registry.Register(kCompetition, 1163, DisplayNumber<0>);
    registry.Register(kCompetition, 1164, DisplayNumber<1>);
    registry.Register(kCompetition, 1167, ProgressText);
    registry.Register(kCompetition, 1168, SeasonProgress);
}
