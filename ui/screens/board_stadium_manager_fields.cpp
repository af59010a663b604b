/*
 * Answers field requests about a club's board, a stadium and a manager. A handler resolves the
 * request's input reference to a record, then writes the text, often a number, and the reference
 * the result stands for. Board and stadium handlers return 0 when the record is missing, while
 * manager handlers leave a default text and return 1. The three register functions at the end bind
 * a category and field number to a handler, with template arguments choosing the question, result
 * group or outcome.
 */
#include "ui/screens/board_stadium_manager_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/inbox/standings.h"
#include "game/people/manager.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>

namespace
{
// Category numbers, the first half of the key a handler is registered under; the field number is
// the second.
constexpr int32_t kManager = 2, kBoard = 3, kStadium = 22;
constexpr int32_t kNameSize = 128;

// --- the board ----------------------------------------------------------------------------------------------

cClub* ClubOf(const cUI_FieldRequest& request)
{
    // Without a game core there are no records to resolve, so the handlers see the same null as
    // for a reference that has no club.
    return g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
}

// A board is named by its club's index under the board kind: club 37 gives index 37 of
// kKindClubBoard. ChairmanStanding accepts just this kind, so the kind must not be swapped for the
// club's.
RecordRef BoardOf(const cClub& club)
{
    return RecordRef(club.GetRef().index, kKindClubBoard);
}

int32_t ChairmanName(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    char name[kNameSize];
    club->FormatChairmanName(name, sizeof name);
    request.SetText(name);
    request.resultRef = BoardOf(*club);
    return 1;
}

int32_t ChairmanAge(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    ShowNumber(request, club->GetChairmanAge());
    request.resultRef = BoardOf(*club);
    return 1;
}

// A missing club returns 0, but a club without a country is a valid answer: "-", an empty result
// reference and 1.
int32_t ClubCountry(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    const RecordRef ref = *club->GetCountryRef();
    // Index 0 counts as no country, so it is tested before the lookup.
    const cCountry* country = ref.IsOfKind(kKindCountry) && ref.index != 0 ? ref.GetCountry() : nullptr;
    if (country == nullptr)
    {
        request.resultRef = RecordRef();
        request.SetText("-");
        return 1;
    }
    request.resultRef = ref;
    request.SetText(country->GetShortName());
    FlagUV rectangle;
    // The flag's page number goes straight into the request, while its rectangle passes through a
    // local and is copied by SetTextureRect.
    country->GetFlagUV(&request.texturePage, &rectangle);
    SetTextureRect(request, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    return 1;
}

// The number goes into value and the club's wording into the text. The result is the input
// reference unchanged, whatever kind led to the club.
int32_t InvestmentRating(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.value = club->GetInvestmentRating();
    request.SetText(club->GetInvestmentRatingText());
    request.resultRef = request.inputRef;
    return 1;
}

int32_t KindName(cUI_FieldRequest& request)
{
    // The club is looked up just to confirm that there is one; the text describes the kind of the
    // input reference itself.
    if (ClubOf(request) == nullptr) return 0;
    request.SetText(request.inputRef.GetKindName());
    request.resultRef = request.inputRef;
    return 1;
}

int32_t SupporterBase(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.value = static_cast<int32_t>(club->GetSupporterBase());
    request.SetText(club->GetSupporterBaseText().c_str());
    request.resultRef = request.inputRef;
    return 1;
}

// 100 minus the chairman's standing score of the question; only a board reference is asked.
template <int32_t Question> int32_t ChairmanStanding(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr || !request.inputRef.IsOfKind(kKindClubBoard) || request.inputRef.index == 0) return 0;
    float score = g_GameCore->standings.GetQuestionScore(request.inputRef, Question);
    // A negative score is raised to 0 first, so it shows 100 rather than more. A score of 32.5
    // leaves 67.5, which is cut to 67.
    if (score < 0.0f) score = 0.0f;
    ShowNumber(request, static_cast<int32_t>(100.0f - score));
    request.resultRef = request.inputRef;
    return 1;
}

int32_t BudgetBand(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.value = club->GetBudgetBand();
    request.SetText(BudgetBandToText(request.value));
    request.resultRef = BoardOf(*club);
    return 1;
}

// --- the stadium --------------------------------------------------------------------------------------------

int32_t StadiumName(cUI_FieldRequest& request)
{
    const cStadium* stadium = g_GameCore != nullptr ? request.inputRef.StadiumOf() : nullptr;
    if (stadium == nullptr) return 0;
    request.SetText(stadium->GetName());
    request.resultRef = stadium->GetRef();
    return 1;
}

int32_t StadiumCapacity(cUI_FieldRequest& request)
{
    const cStadium* stadium = g_GameCore != nullptr ? request.inputRef.StadiumOf() : nullptr;
    if (stadium == nullptr) return 0;
    ShowNumber(request, stadium->GetCapacity());
    request.resultRef = stadium->GetRef();
    return 1;
}

// --- the manager --------------------------------------------------------------------------------------------

// The manager's result groups: all matches, league, cup, European; each wins, draws, losses.
enum eGroup : int32_t
{
    kAll = 0,
    kLeague = 1,
    kCup = 2,
    kEuropean = 3,
};

// The manager of the request, after the field's default text: "-" is what shows without one.
const cManager* ManagerOf(cUI_FieldRequest& request)
{
    // Written before the lookup, so a handler that gets null can return 1 at once and still show
    // the dash.
    request.SetText("-");
    return g_GameCore != nullptr ? request.inputRef.ManagerOf() : nullptr;
}

// The counters lie flat, three to a group: cup draws are 2 * 3 + 1 = 7, and the four groups use 0
// to 11.
int32_t Count(const cManager& manager, int32_t group, int32_t outcome)
{
    return static_cast<int32_t>(manager.GetMatchCounter(group * 3 + outcome));
}

int32_t Games(const cManager& manager, int32_t group)
{
    return Count(manager, group, 0) + Count(manager, group, 1) + Count(manager, group, 2);
}

int32_t ManagerName(cUI_FieldRequest& request)
{
    const cManager* manager = ManagerOf(request);
    if (manager == nullptr) return 1;
    request.SetText(manager->FormatShortName().c_str());
    request.resultRef = manager->GetRef();
    return 1;
}

// Outcome 0..2 one count of the group; 3 the group's games.
template <int32_t Group, int32_t Outcome> int32_t ManagerCount(cUI_FieldRequest& request)
{
    const cManager* manager = ManagerOf(request);
    if (manager == nullptr) return 1;
    // Outcome 3 must go to Games: passed to Count it would read the next group's wins, as league 1
    // * 3 + 3 = 6 is the cup's first counter.
    ShowNumber(request, Outcome == 3 ? Games(*manager, Group) : Count(*manager, Group, Outcome));
    request.resultRef = manager->GetRef();
    return 1;
}

// The share of the group's games with this outcome, cut to a whole number. With 7 wins, 3 draws
// and 2 losses in 12 games the fields show 58, 25 and 16, so the three need not add up to 100.
template <int32_t Group, int32_t Outcome> int32_t ManagerPercent(cUI_FieldRequest& request)
{
    const cManager* manager = ManagerOf(request);
    // Replaces the dash from ManagerOf, so a percentage reads "0" without a manager, games or such
    // results.
    request.SetText("0");
    request.value = 0;
    if (manager == nullptr) return 1;
    const float games = static_cast<float>(Games(*manager, Group));
    const float n = static_cast<float>(Count(*manager, Group, Outcome));
    // Keeps the division below away from zero games; this path also leaves the result reference as
    // it was.
    if (games <= 0.0f || n <= 0.0f) return 1;
    ShowNumber(request, static_cast<int32_t>(n / games * 100.0f));
    request.resultRef = manager->GetRef();
    return 1;
}

int32_t Honours(cUI_FieldRequest& request)
{
    const cManager* manager = ManagerOf(request);
    if (manager == nullptr) return 1;
    ShowNumber(request, static_cast<int32_t>(manager->GetAwardCount()));
    request.resultRef = manager->GetRef();
    return 1;
}

int32_t RatingPercentile(cUI_FieldRequest& request)
{
    const cManager* manager = ManagerOf(request);
    if (manager == nullptr) return 1;
    ShowNumber(request, manager->GetRatingRankPercent());
    request.resultRef = manager->GetRef();
    return 1;
}

// Takes three consecutive numbers from firstCount and three from firstPercent, in the order wins,
// draws, losses, plus one for the games. The league gets 549 to 551, 561 and 565 to 567.
template <int32_t Group>
void RegisterGroup(cUI_CallbackRegistry& registry, int32_t firstCount, int32_t games, int32_t firstPercent)
{
    registry.Register(kManager, firstCount, ManagerCount<Group, 0>);
    registry.Register(kManager, firstCount + 1, ManagerCount<Group, 1>);
    registry.Register(kManager, firstCount + 2, ManagerCount<Group, 2>);
    registry.Register(kManager, games, ManagerCount<Group, 3>);
    registry.Register(kManager, firstPercent, ManagerPercent<Group, 0>);
    registry.Register(kManager, firstPercent + 1, ManagerPercent<Group, 1>);
    registry.Register(kManager, firstPercent + 2, ManagerPercent<Group, 2>);
}

} // namespace

// All of these belong to the board category. Fields 444 and 587 share one handler and differ in
// the question they pass.
void RegisterFields_Numbers(cUI_CallbackRegistry& registry)
{
    registry.Register(kBoard, 76, ChairmanName);
    registry.Register(kBoard, 439, ChairmanAge);
    registry.Register(kBoard, 440, ClubCountry);
    registry.Register(kBoard, 441, InvestmentRating);
    registry.Register(kBoard, 442, KindName);
    registry.Register(kBoard, 443, SupporterBase);
    registry.Register(kBoard, 444, ChairmanStanding<5>);
    registry.Register(kBoard, 445, BudgetBand);
    registry.Register(kBoard, 587, ChairmanStanding<4>);
}

void RegisterFields_Stadium(cUI_CallbackRegistry& registry)
{
    registry.Register(kStadium, 23, StadiumName);
    registry.Register(kStadium, 24, StadiumCapacity);
}

// The group blocks fit together without gaps: counts 549 to 560, games 561 to 564, percentages 565
// to 576. A changed start number would overlap a neighbour.
void RegisterFields_Manager(cUI_CallbackRegistry& registry)
{
    registry.Register(kManager, 72, ManagerName);
    RegisterGroup<kLeague>(registry, 549, 561, 565);
    RegisterGroup<kCup>(registry, 552, 562, 568);
    RegisterGroup<kEuropean>(registry, 555, 563, 571);
    RegisterGroup<kAll>(registry, 558, 564, 574);
    registry.Register(kManager, 577, Honours);
    registry.Register(kManager, 578, RatingPercentile);
}
