/*
 * Answers the field requests of the club category: names, badges, squad, form, matches, transfers,
 * league standing, lists and competition entries. A handler turns the input reference into a club,
 * reads the club, its personnel, the fixture system or a league table, and writes text, value,
 * colour, picture and result reference into the request. List fields fill a store belonging to the
 * request instead. Variants of a field are template instances, so each can be registered as a
 * plain function. RegisterFields_Club binds the field numbers and is the entry point.
 */
#include "ui/screens/club_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/conversation.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/widgets/uip_linegraph.h"

#include <cstdio>
#include <cstring>

// Set by LastShownClubName as a side effect of answering its field, so it changes whenever that
// field is asked for a valid club.
RecordRef g_LastShownClub;
// Alpha comes first. Highlight gives this colour to the current user's own club; it is not
// constant, so other code can change it.
cUI_Colour UserClubColour{255, 255, 215, 0};

// Cells are 16 by 20 texels on a page 128 square, eight to a row. Cell 10 is column 2, row 1: u
// 0.25 to 0.375 and v 0.15625 to 0.3125. Six rows fit, so cells 0 to 47 lie on the page, and the
// range is not checked here.
void BadgeCellUV(int32_t cell, float uv[4])
{
    const int32_t column = cell % 8, row = cell / 8;
    uv[0] = column * 16 / 128.0f;
    uv[1] = row * 20 / 128.0f;
    uv[2] = uv[0] + 0.125f;
    uv[3] = uv[1] + 0.15625f;
}

namespace
{
constexpr int32_t kClub = 4;
// These character codes lie above 127, so they are kept unsigned and cast to char when FormMark
// hands them out.
constexpr uint8_t kWinMark = 188, kLossMark = 189, kDrawMark = 190;
constexpr int32_t kLeagueFormLength = 21, kAllFormLength = 11;
constexpr uint32_t kDayMinutes = 1440;
constexpr cUI_Colour kGainColour{255, 255, 198, 0};
constexpr cUI_Colour kLossColour{255, 255, 128, 128};

// Null without a game core too, so a handler that holds a club from here may use g_GameCore
// without testing it.
cClub* ClubOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
}

// The league reference may also name a cup, and both kinds count. Anything else, including an
// unset reference, means no league.
bool HasLeague(const cClub& club)
{
    const RecordRef league = club.GetLeagueRef();
    return league.IsOfKind(kKindLeague) || league.IsOfKind(kKindCup);
}

// Leaves the request's colour alone for other clubs, so a colour chosen before stays.
void Highlight(cUI_FieldRequest& request, const cClub& club)
{
    if (g_GameCore != nullptr && club.GetRef() == g_GameCore->users.GetCurrentClubRef())
        request.colour = UserClubColour;
}

// Shows the small badge as a cell of the shared page; BadgeFile names a picture file of its own
// instead.
void ShowBadge(cUI_FieldRequest& request, const cClub& club)
{
    request.texturePage = kBadgePage;
    BadgeCellUV(static_cast<int16_t>(club.GetBadgeCell()), request.uv);
}

// --- names and badges ---------------------------------------------------------------------------------------

template <bool Badge> int32_t ClubName(cUI_FieldRequest& request)
{
    // Without a club this answers 1 and leaves the request untouched, where many of the other
    // fields return 0.
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 1;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    if (Badge) ShowBadge(request, *club);
    Highlight(request, *club);
    return 1;
}

int32_t LastShownClubName(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 1;
    ClubName<true>(request);
    g_LastShownClub = club->GetRef();
    return 1;
}

// The file name comes from the club's index: club 12 gives cb12.PNG. Without a club a fixed
// picture is set and the result reference is emptied.
int32_t BadgeFile(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr)
    {
        request.SetPicture("TEXTURES\\BADGES\\bnoclub.png");
        request.resultRef = RecordRef();
        return 1;
    }
    char path[cUI_FieldRequest::kPictureSize];
    std::snprintf(path, sizeof path, "TEXTURES\\BADGES\\cb%d.PNG", club->GetRef().index);
    request.SetPicture(path);
    request.resultRef = club->GetRef();
    return 1;
}

int32_t NextOpponent(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // NextMatch makes the same search with the same arguments, so the opponent and the line under
    // it speak of one fixture. Change both together.
    const cFixture* fixture = g_GameCore->compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef());
    if (fixture == nullptr)
    {
        request.resultRef = RecordRef();
        request.SetText("-");
        return 1;
    }
    request.resultRef = fixture->GetOpponentRef(club->GetRef());
    const cClub* opponent = request.resultRef.GetClub();
    // An opponent reference that leads to no club returns 0, while having no fixture at all is a
    // proper answer with "-".
    if (opponent == nullptr) return 0;
    request.SetText(opponent->GetName());
    ShowBadge(request, *opponent);
    return 1;
}

// --- squad --------------------------------------------------------------------------------------------------

int32_t SquadSize(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    std::snprintf(request.text, sizeof request.text, "%d", club->Personnel().GetSquad().GetLength());
    request.resultRef = club->GetRef();
    return 1;
}

// Which is 0 to 2, an index into the three picks. Without a club the first row still answers 1
// with its dash, and the other two return 0.
template <int32_t Which> int32_t TopThree(cUI_FieldRequest& request)
{
    request.SetText("-");
    const cClub* club = ClubOf(request);
    if (club == nullptr) return Which == 0 ? 1 : 0;
    RecordRef top[3];
    club->Personnel().GetTopThreePlayers(top);
    ShowPlayerLabel(request, top[Which], false);
    return 1;
}

using PersonnelPick = RecordRef (cClubPersonnel::*)() const;

// The personnel method is a template argument, so one body serves several picks. The dash is set
// first as the text for a pick that names nobody.
template <PersonnelPick Pick> int32_t PersonnelPlayer(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.SetText("-");
    ShowPlayerLabel(request, (club->Personnel().*Pick)(), false);
    return 1;
}

int32_t Captain(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // Slot 0 of the set-piece slots is read as the captain. The result reference takes the slot as
    // it is, even when it is empty.
    request.resultRef = club->GetSetPieceSlot(0);
    request.SetText("-");
    ShowPlayerLabel(request, request.resultRef, true);
    return 1;
}

// The mean ability of up to four best players of the category, cut to a whole number: 80, 75, 70
// and 66 add up to 291 and give 72.
template <int32_t Category> int32_t Strength(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    RecordRef best[4];
    club->Personnel().GetBestPlayers(best, 4, RecordRef(), Category);
    float sum = 0.0f;
    int32_t count = 0;
    // Slots without a player are passed over and not counted, so three players of 80, 75 and 70
    // are divided by 3, not 4, and give 75.
    for (const RecordRef& ref : best)
        if (const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr)
        {
            sum += static_cast<float>(player->GetAbility());
            ++count;
        }
    // No player of the category: "-" and 0 rather than dividing zero by zero.
    if (count > 0)
        ShowNumber(request, static_cast<int32_t>(sum / static_cast<float>(count)));
    else
    {
        request.value = 0;
        request.SetText("-");
    }
    request.resultRef = club->GetRef();
    return 1;
}

template <int32_t Category> int32_t ValuePercent(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(club->Personnel().GetAverageValuePercent(Category)));
    request.resultRef = club->GetRef();
    return 1;
}

int32_t RatingByte(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    ShowNumber(request, club->GetRatingByte());
    request.resultRef = club->GetRef();
    return 1;
}

// Counts that show "0" without a club.
using PersonnelCount = int32_t (cClubPersonnel::*)() const;

template <PersonnelCount Count> int32_t SquadCount(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    ShowNumber(request, club != nullptr ? (club->Personnel().*Count)() : 0);
    return 1;
}

// --- form ---------------------------------------------------------------------------------------------------

// The club's played fixtures up to tomorrow, friendlies left out unless asked for; limited to a competition
// when given.
void ListPlayedFixtures(RecordRefList& list, const cClub& club, const RecordRef& competition,
                        bool friendlies = false)
{
    // Shared by both form lines and LastResult. An unset competition leaves the list open to all
    // of them.
    FixtureFilter filter;
    filter.club = club.GetRef();
    filter.competition = competition;
    // The clock counts minutes, so this is one day ahead: a match already played today is still
    // inside the limit when its kick-off lies later than the clock.
    filter.to = g_GameCore->clock.GetTime() + kDayMinutes;
    filter.friendly = friendlies ? kAnyFixture : kNoFriendlies;
    filter.playedOnly = true;
    g_GameCore->compSystem.GetFixSystem().QueryFixtures(&list, filter);
}

// Expects a played fixture, since one without a winner is marked as a draw. A winner other than
// the given club is a loss.
char FormMark(const cFixture& fixture, const RecordRef& club)
{
    const RecordRef winner = fixture.GetWinner();
    if (!winner.IsSet()) return static_cast<char>(kDrawMark);
    return static_cast<char>(winner == club ? kWinMark : kLossMark);
}

// Looks the list entry up again and gives null for a missing or unplayed fixture, which the
// callers pass over.
const cFixture* PlayedFixture(const RecordRefList& list, int32_t i)
{
    const cFixture* fixture = g_GameCore->compSystem.GetFixSystem().GetFixture(list.Get(i));
    return fixture != nullptr && fixture->IsPlayed() ? fixture : nullptr;
}

// The last fixtures of the league, oldest on the left and the latest rightmost.
int32_t LeagueForm(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    if (!HasLeague(*club))
    {
        request.SetText("-");
        return 1;
    }
    RecordRefList list;
    // The list is not sorted here, so the query has to deliver it oldest first.
    ListPlayedFixtures(list, *club, club->GetLeagueRef());
    std::memset(request.text, 0, 128);
    const int32_t n = list.GetLength();
    // Starts at the last place to be filled and works back. With 30 fixtures it starts at 20 and
    // takes entries 29 down to 9; with 5 it starts at 4. An empty list gives -1, the loop does not
    // run and the text stays empty.
    int32_t at = n - 1 < kLeagueFormLength - 1 ? n - 1 : kLeagueFormLength - 1;
    for (int32_t i = n - 1; i >= 0 && at >= 0; --i)
        if (const cFixture* fixture = PlayedFixture(list, i)) request.text[at--] = FormMark(*fixture, club->GetRef());
    return 1;
}

// The latest fixtures of every competition, latest first.
int32_t AllForm(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    std::memset(request.text, 0, 128);
    request.SetText("-");
    if (!HasLeague(*club)) return 1;
    RecordRefList list;
    ListPlayedFixtures(list, *club, RecordRef());
    // Fixtures of several competitions need not arrive in date order, and the loop below relies on
    // the latest being last.
    SortFixtureRefsByDate(list);
    int32_t at = 0;
    for (int32_t i = list.GetLength() - 1; i >= 0 && at < kAllFormLength; --i)
        if (const cFixture* fixture = PlayedFixture(list, i)) request.text[at++] = FormMark(*fixture, club->GetRef());
    // At most 11 marks are written, so the end mark falls at index 11 or before. With no marks the
    // dash from above stays.
    if (at > 0) request.text[at] = 0;
    return 1;
}

// --- the hub's matches --------------------------------------------------------------------------------------

// Interface texts of a fixture seen from one club: a friendly's competition, his side at home and away.
constexpr int32_t kTextFriendly = 271, kTextHome = 455, kTextAway = 456;
constexpr int32_t kShortDate = 19;

// Anything but the home side reads as away, so the club must be one of the fixture's two.
const char* SideWord(const cFixture& fixture, const RecordRef& club)
{
    return GetInterfaceText(fixture.GetHomeClubRef() == club ? kTextHome : kTextAway);
}

// A friendly and a fixture without a competition record share one text, so the caller gets a
// usable string in both cases.
const char* CompetitionName(const cFixture& fixture)
{
    const cPnPComp* competition = fixture.IsFriendly() ? nullptr : fixture.GetPnPComp();
    return competition != nullptr ? competition->GetName() : GetInterfaceText(kTextFriendly);
}

// Where and when the club plays next (the opponent is 1159's): its side, the competition and the day. The
// fixture is the result, for the fields of one fixture beside it; a match played today has moved it on.
int32_t NextMatch(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // Cleared before the search, so that no reference from an earlier answer remains when there is
    // no fixture.
    request.resultRef = RecordRef();
    const cFixture* fixture = g_GameCore->compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef());
    // Without one the opponent's line above says "-"; the line under it stays empty.
    if (fixture == nullptr)
    {
        request.SetText("");
        return 1;
    }
    char day[64];
    cGameClock::FormatDate(day, sizeof day, kShortDate, fixture->GetKickOffMinutes());
    // Side, competition and day in one line; snprintf cuts a long one to the size of the text.
    std::snprintf(request.text, sizeof request.text, "%s, %s, %s", SideWord(*fixture, club->GetRef()),
                  CompetitionName(*fixture), day);
    request.resultRef = fixture->GetRef();
    return 1;
}

// The club's latest played match, friendlies too, from the club's side: the score (his goals first), the
// opponent and his side; the fixture is the result, the goal difference the value. "-" before the first.
int32_t LastResult(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.resultRef = RecordRef();
    RecordRefList list;
    ListPlayedFixtures(list, *club, RecordRef(), true);
    const cFixture* last = nullptr;
    // Scans the whole list instead of trusting its order. With equal kick-off times the later
    // entry wins, because of the >=.
    for (int32_t i = 0; i < list.GetLength(); ++i)
        if (const cFixture* fixture = PlayedFixture(list, i))
            if (last == nullptr || fixture->GetKickOffMinutes() >= last->GetKickOffMinutes()) last = fixture;
    const cClub* opponent = last != nullptr ? last->GetOpponentRef(club->GetRef()).GetClub() : nullptr;
    // Covers both no played match and an opponent that is not a club, so last is not null after
    // this point.
    if (opponent == nullptr)
    {
        request.SetText("-");
        return 1;
    }
    const bool home = last->GetHomeClubRef() == club->GetRef();
    // CountGoals takes 1 for the home side and 2 for the away side. A 1-3 home defeat of the
    // opponent, seen from the visiting club, reads "3-1" with value 2.
    const int32_t scored = last->CountGoals(home ? 1 : 2), conceded = last->CountGoals(home ? 2 : 1);
    std::snprintf(request.text, sizeof request.text, "%d-%d %s, %s", scored, conceded, opponent->GetName(),
                  SideWord(*last, club->GetRef()));
    request.value = scored - conceded;
    request.resultRef = last->GetRef();
    return 1;
}

// --- transfers of the past year -----------------------------------------------------------------------------

template <bool Bought> int32_t PlayersMoved(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    ShowNumber(request, Bought ? club->GetPlayersBought() : club->GetPlayersSold());
    return 1;
}

int32_t PlayersBoughtAndSold(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // The text shows both counts and the value their sum: 4 bought and 3 sold give "4 / 3" and 7.
    request.value = club->GetPlayersBought() + club->GetPlayersSold();
    std::snprintf(request.text, sizeof request.text, "%d / %d", club->GetPlayersBought(), club->GetPlayersSold());
    return 1;
}

// The value is set even without a currency object; the text then stays as it was.
void ShowMoney(cUI_FieldRequest& request, int32_t amount, bool shortForm)
{
    request.value = amount;
    if (g_Currency == nullptr) return;
    request.SetText((shortForm ? g_Currency->FormatMoneyShort(amount) : g_Currency->FormatMoney(amount, 0)).c_str());
}

template <bool Received> int32_t Fees(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    const int32_t amount = Received ? club->GetMoneyReceived() : club->GetMoneySpent();
    ShowMoney(request, amount, true);
    // A zero amount keeps the request's colour; fees received and fees paid use the two colours
    // that TransferBalance uses for gain and loss.
    if (amount > 0) request.colour = Received ? kGainColour : kLossColour;
    return 1;
}

int32_t TransferBalance(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // Received minus spent: 500000 in and 800000 out give -300000 in the loss colour. An even
    // balance is not coloured.
    const int32_t balance = club->GetMoneyReceived() - club->GetMoneySpent();
    ShowMoney(request, balance, false);
    if (balance < 0) request.colour = kLossColour;
    else if (balance > 0) request.colour = kGainColour;
    return 1;
}


// --- more of the club ---------------------------------------------------------------------------------------

int32_t SecondClubName(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 1;
    // Fills in badge, colour and reference first. The second name must be written afterwards, as
    // this call sets the text to the first name.
    ClubName<true>(request);
    request.SetText(club->GetSecondName());
    return 1;
}

int32_t FinanceRating(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.value = club->GetFinanceRating();
    const int32_t band = RatingToBand(request.value);
    // Bands 1 to 6 read from the poorest text (143) up to the richest (138); a value out of range reads 222.
    request.SetText(GetInterfaceText(band == 0 ? 222 : 144 - band));
    // The result is the club's stadium rather than the club, as in AverageAttendance below.
    request.resultRef = club->GetStadiumRef();
    return 1;
}

int32_t AverageAttendance(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    ShowNumber(request, static_cast<int32_t>(club->GetAverageAttendance()));
    request.resultRef = club->GetStadiumRef();
    return 1;
}

int32_t BestByAbility(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.SetText("-");
    ShowPlayerLabel(request, club->GetBestPlayer(), false);
    return 1;
}

// A player of the club with his position's colour; "-" when the pick names nobody.
template <PersonnelPick Pick, bool FallbackWithoutClub> int32_t ColouredPlayer(cUI_FieldRequest& request)
{
    // FallbackWithoutClub decides what a missing club means: field 329 clears the request and
    // answers 1, field 1154 returns 0.
    const cClub* club = ClubOf(request);
    if (club == nullptr)
    {
        if (!FallbackWithoutClub) return 0;
        request.SetText("-");
        request.value = 0;
        request.resultRef = RecordRef();
        return 1;
    }
    // Set before the label is made, so the result holds the pick even when it names nobody.
    request.resultRef = (club->Personnel().*Pick)();
    request.SetText("-");
    ShowPlayerLabel(request, request.resultRef, true);
    return 1;
}

int32_t AverageRating(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    // Sets the value and reference but no text, so a caller has to read the number.
    request.value = club->Personnel().GetAverageRating();
    request.resultRef = club->GetRef();
    return 1;
}

// Calls count with an existing club only. The lambdas passed in can therefore use the club, and
// through ClubOf's test g_GameCore as well. They capture nothing, which is what lets them convert
// to a plain function pointer.
int32_t CountOrZero(cUI_FieldRequest& request, const cClub* club, int32_t (*count)(const cClub&))
{
    ShowNumber(request, club != nullptr ? count(*club) : 0);
    return 1;
}

int32_t Injured(cUI_FieldRequest& request)
{
    return CountOrZero(request, ClubOf(request),
                       [](const cClub& club) { return club.Personnel().CountInjuredOfType(0); });
}

// Passes no list, as just the returned count is wanted.
int32_t ExpiringContracts(cUI_FieldRequest& request)
{
    return CountOrZero(request, ClubOf(request),
                       [](const cClub& club) { return club.Personnel().ListExpiringContracts(nullptr, 1); });
}

template <bool Scored> int32_t Goals(cUI_FieldRequest& request)
{
    return CountOrZero(request, ClubOf(request),
                       [](const cClub& club)
                       {
                           int32_t scored = 0, conceded = 0;
                           // One query gives both totals, and the template argument picks the one
                           // to show; Cards below works the same way.
                           g_GameCore->compSystem.GetFixSystem().GetClubGoalTotals(club.GetRef(), scored, conceded);
                           return Scored ? scored : conceded;
                       });
}

template <bool Bookings> int32_t Cards(cUI_FieldRequest& request)
{
    return CountOrZero(request, ClubOf(request),
                       [](const cClub& club)
                       {
                           int32_t bookings = 0, sendingsOff = 0;
                           club.Personnel().CountSeasonCards(&bookings, &sendingsOff);
                           return Bookings ? bookings : sendingsOff;
                       });
}

// One handler both labels the entry and carries out the application when the request says it was
// activated.
int32_t ApplyForJob(cUI_FieldRequest& request)
{
    cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.SetText(GetInterfaceText(457));
    request.resultRef = club->GetRef();
    const cUserManager* user = g_GameCore->users.GetCurrentUser();
    // Half-transparent once the user has applied. The test comes before the application below, so
    // a new one shows from the next request on.
    if (user != nullptr && user->HasAppliedTo(club->GetRef())) request.colour.a = 127;
    if (request.IsActivated()) club->ApplyForManagerJob();
    return 1;
}

// The club comes from the current user's conversation, not from the input reference. The field
// answers 0 unless that conversation has a subject that is a club and the expected function is
// pending.
int32_t ClubUnderDiscussion(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr) return 0;
    const cConversation* talk = GetUserConversation(g_GameCore->users.GetCurrentUserRef());
    if (talk == nullptr || !talk->GetSubject().IsSet() || talk->Choices().pendingFunction != 146) return 0;
    const cClub* club = talk->GetSubject().GetClub();
    if (club == nullptr) return 0;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    Highlight(request, *club);
    ShowBadge(request, *club);
    return 1;
}

// --- league row and position --------------------------------------------------------------------------------

// The club's row of its league's display table; null without a league, a running stage or a row.
const cCompTableRow* LeagueRow(const cClub& club)
{
    if (!HasLeague(club)) return nullptr;
    const cCompStage* stage = g_GameCore->compSystem.GetStageOfComp(club.GetLeagueRef().index);
    return stage != nullptr ? stage->GetDisplayTable().FindClubRow(club.GetRef()) : nullptr;
}

using RowNumber = int32_t (*)(const cCompTableRow&);

// "0" stands when the club has no table row; the value is left alone in that case.
template <RowNumber Number> int32_t LeagueRowField(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.SetText("0");
    if (const cCompTableRow* row = LeagueRow(*club)) ShowNumber(request, Number(*row));
    return 1;
}

// Small readers used as template arguments of LeagueRowField, so a further column needs just one
// of these and a registration.
int32_t RowPlayed(const cCompTableRow& row) { return row.GamesPlayed(); }
int32_t RowWins(const cCompTableRow& row) { return row.wins; }
int32_t RowLosses(const cCompTableRow& row) { return row.losses; }
int32_t RowDraws(const cCompTableRow& row) { return row.draws; }
int32_t RowGoalDifference(const cCompTableRow& row) { return row.GoalDifference(); }
int32_t RowAgainst(const cCompTableRow& row) { return row.goalsAgainst; }
int32_t RowFor(const cCompTableRow& row) { return row.goalsFor; }

// Two ways to an answer: a competition in round types 2 to 4 gives no position, just a fixed text
// or the dash, while others are looked up in the sorted stage table.
int32_t LeaguePosition(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    request.SetText("-");
    const cPnPComp* league = club->GetLeagueCompetition();
    if (league == nullptr) return 1;
    request.resultRef = league->GetRef();
    const uint32_t roundType = league->GetRoundType();
    if (roundType >= 2 && roundType <= 4)
    {
        RecordRefList clubs;
        league->GetClubsInRoundType(4, clubs);
        // Only a club listed for round type 4 gets the text; the rest keep the dash set above.
        if (clubs.Contains(club->GetRef()))
        {
            request.SetText(GetInterfaceText(376));
            request.value = 0;
        }
        return 1;
    }
    const cCompStage* stage = g_GameCore->compSystem.GetStageOfComp(league->GetNumber());
    if (stage == nullptr) return 1;
    // Sorting works on a local copy, so asking for a position does not reorder the stage's own
    // table.
    cCompTable standings;
    stage->GetDisplayTable().CopyToAndSort(standings, 1);
    const int32_t position = standings.FindClubPosition(club->GetRef());
    request.value = position;
    // -1 means the club is not in the table. Position 3 among 20 rows reads "3 / 20".
    if (position == -1)
        request.SetText("- / -");
    else
        std::snprintf(request.text, sizeof request.text, "%d / %d", position, standings.GetRowCount());
    return 1;
}

// --- lists --------------------------------------------------------------------------------------------------

const cCompStage* RunningLeagueStage(const cUI_FieldRequest& request)
{
    // Goes by the league of the input reference. A league without a stage gives null, and both
    // list fields then return 0.
    const cPnPComp* league = g_GameCore != nullptr ? request.inputRef.LeagueOf() : nullptr;
    return league != nullptr ? league->GetStage() : nullptr;
}

int32_t LeagueClubs(cUI_FieldRequest& request)
{
    const cCompStage* stage = RunningLeagueStage(request);
    if (stage == nullptr) return 0;
    // The list belongs to the request's store and is filled in place; without a store there is
    // nothing to fill.
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    stage->GetDisplayTable().GetClubList(*list);
    request.resultRef = stage->GetId();
    return 1;
}

int32_t OtherLeagueClubs(cUI_FieldRequest& request)
{
    const cCompStage* stage = RunningLeagueStage(request);
    if (stage == nullptr) return 0;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    cCompTable seeded;
    stage->ThisYear().CopyToAndSort(seeded, 10);
    RecordRefList clubs;
    seeded.GetClubList(clubs);
    // Room for all the clubs is made first, though the user's own is left out below, so one place
    // may stay spare.
    list->Allocate(clubs.GetLength());
    const RecordRef user = g_GameCore->users.GetCurrentClubRef();
    for (int32_t i = 0; i < clubs.GetLength(); ++i)
        if (clubs.Get(i) != user) list->Append(clubs.Get(i));
    request.resultRef = stage->GetId();
    return 1;
}

int32_t ClubFixtures(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    RecordRefList* list = MakeRefStore(request);
    if (list == nullptr) return 0;
    FixtureFilter filter;
    // Nothing but the club is set; the other limits keep the filter's defaults.
    filter.club = club->GetRef();
    g_GameCore->compSystem.GetFixSystem().QueryFixtures(list, filter);
    SortFixtureRefsByDate(*list);
    return 1;
}

// Fills the request's number store with league positions and, when the asking widget is a line
// graph, gives it the scale and a badge reference per point.
int32_t PositionGraph(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    // MakeStore has to succeed before GetIntList is asked for the list.
    if (club == nullptr || request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* values = request.holder->GetIntList();
    if (values == nullptr) return 0;
    RecordRefList history;
    // An entry packs two numbers: the low 16 bits are the position, the high 16 bits a club index.
    // 0x00250003 is position 3 and club 37.
    const int32_t n = club->GetLeaguePositionHistory(&history);
    values->Allocate(n);
    for (int32_t i = 0; i < n; ++i)
        values->Append(static_cast<int32_t>(history.GetRaw(i) & 0xFFFFu));
    request.resultRef = club->GetRef();
    const cPnPComp* league = club->GetLeagueCompetition();
    const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr;
    // Another kind of widget, or a club without a running stage, still gets the numbers. Badges
    // are appended in the order of the values, so entry i of both belongs to the same point.
    if (auto* graph = dynamic_cast<cUIP_LineGraph*>(request.widget); graph != nullptr && stage != nullptr)
    {
        graph->maximum = static_cast<int32_t>(stage->GetTeamAmount());
        graph->badges.Allocate(n);
        for (int32_t i = 0; i < n; ++i)
            graph->badges.Append(RecordRef(static_cast<uint16_t>(history.GetRaw(i) >> 16), kKindClub));
    }
    return 1;
}

// --- competition slots --------------------------------------------------------------------------------------

using CompetitionPick = const cPnPComp* (cClub::*)() const;

// Name leaves the request's value alone; the two round forms also store the round number there.
enum class SlotText
{
    Name,
    RoundText,
    RoundTypeName
};

// The club's entry of a competition: its name or the round reached, and its trophy; the corner cell of page
// 2 when it has none.
template <CompetitionPick Pick, int32_t Entry, SlotText Text> int32_t CompetitionSlot(cUI_FieldRequest& request)
{
    // Pick finds the competition and Entry the stage reached in it, so the two must name the same
    // entry when a field is registered.
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    const cPnPComp* competition = (club->*Pick)();
    if (competition == nullptr)
    {
        // Resets text, value, reference and page, so nothing of another competition remains in a
        // reused request.
        request.SetText("-");
        request.value = 0;
        request.resultRef = RecordRef();
        request.texturePage = 2;
        SetTextureRect(request, 0.96875f, 0.96875f, 0.99609375f, 0.99609375f);
        return 1;
    }
    const uint32_t round = club->GetEntryStage(Entry);
    if (Text == SlotText::Name)
        request.SetText(competition->GetName());
    else
    {
        request.value = static_cast<int32_t>(round);
        request.SetText(Text == SlotText::RoundText ? competition->GetRoundText(round) : GetRoundTypeName(round));
    }
    request.resultRef = competition->GetRef();
    request.SetPicture(competition->GetTrophyTexture());
    return 1;
}
} // namespace

// The finance ledger fields of the category are registered with the club finance screens.
void RegisterFields_Club(cUI_CallbackRegistry& registry)
{
    // The numbers are the keys by which fields are asked for, so a changed one detaches its field.
    // Handlers may serve several numbers, as ClubName<true> does for 147 and 1027.
    registry.Register(kClub, 25, SquadSize);
    registry.Register(kClub, 26, TopThree<0>);
    registry.Register(kClub, 401, TopThree<1>);
    registry.Register(kClub, 402, TopThree<2>);
    registry.Register(kClub, 31, BadgeFile);
    registry.Register(kClub, 53, PersonnelPlayer<&cClubPersonnel::GetTopScorer>);
    registry.Register(kClub, 1173, PersonnelPlayer<&cClubPersonnel::GetBestPerformer>);
    registry.Register(kClub, 113, LeagueForm);
    registry.Register(kClub, 114, AllForm);
    registry.Register(kClub, 146, RatingByte);
    registry.Register(kClub, 147, ClubName<true>);
    registry.Register(kClub, 698, ClubName<false>);
    registry.Register(kClub, 1027, ClubName<true>);
    registry.Register(kClub, 1149, LastShownClubName);
    // The categories run downwards here, 3 to 1, while the value percentages from 1115 on take 4,
    // 1, 2, 3.
    registry.Register(kClub, 583, Strength<3>);
    registry.Register(kClub, 584, Strength<2>);
    registry.Register(kClub, 585, Strength<1>);
    registry.Register(kClub, 605, PlayersMoved<true>);
    registry.Register(kClub, 606, PlayersMoved<false>);
    registry.Register(kClub, 607, PlayersBoughtAndSold);
    registry.Register(kClub, 608, Fees<true>);
    registry.Register(kClub, 609, Fees<false>);
    registry.Register(kClub, 610, TransferBalance);
    registry.Register(kClub, 657, SquadCount<&cClubPersonnel::CountTransferListed>);
    registry.Register(kClub, 1115, ValuePercent<4>);
    registry.Register(kClub, 1116, ValuePercent<1>);
    registry.Register(kClub, 1117, ValuePercent<2>);
    registry.Register(kClub, 1118, ValuePercent<3>);
    registry.Register(kClub, 1153, Captain);
    registry.Register(kClub, 1159, NextOpponent);
    registry.Register(kClub, 1133, NextMatch);
    registry.Register(kClub, 1134, LastResult);
    registry.Register(kClub, 27, FinanceRating);
    registry.Register(kClub, 52, AverageAttendance);
    registry.Register(kClub, 54, BestByAbility);
    registry.Register(kClub, 61, LeaguePosition);
    registry.Register(kClub, 62, LeagueRowField<RowPlayed>);
    registry.Register(kClub, 63, LeagueRowField<RowWins>);
    registry.Register(kClub, 64, LeagueRowField<RowLosses>);
    registry.Register(kClub, 65, LeagueRowField<RowDraws>);
    registry.Register(kClub, 66, LeagueRowField<RowGoalDifference>);
    registry.Register(kClub, 67, LeagueRowField<RowAgainst>);
    registry.Register(kClub, 68, LeagueRowField<RowFor>);
    registry.Register(kClub, 88, LeagueClubs);
    registry.Register(kClub, 329, ColouredPlayer<&cClubPersonnel::GetMostBookedPlayer, true>);
    registry.Register(kClub, 400, ClubUnderDiscussion);
    registry.Register(kClub, 532, ClubFixtures);
    registry.Register(kClub, 538, ApplyForJob);
    registry.Register(kClub, 649, CompetitionSlot<&cClub::GetLeagueCompetition, 0, SlotText::Name>);
    registry.Register(kClub, 650, CompetitionSlot<&cClub::GetEntryCompetition1, 1, SlotText::Name>);
    registry.Register(kClub, 651, CompetitionSlot<&cClub::GetEntryCompetition2, 2, SlotText::Name>);
    registry.Register(kClub, 652, CompetitionSlot<&cClub::GetEntryCompetition1, 1, SlotText::RoundText>);
    registry.Register(kClub, 653, CompetitionSlot<&cClub::GetEntryCompetition2, 2, SlotText::RoundText>);
    registry.Register(kClub, 654, CompetitionSlot<&cClub::GetEntryCompetition3, 3, SlotText::Name>);
    registry.Register(kClub, 655, CompetitionSlot<&cClub::GetEntryCompetition3, 3, SlotText::RoundTypeName>);
    registry.Register(kClub, 656, Injured);
    registry.Register(kClub, 658, ExpiringContracts);
    // False comes first here, so 680 is goals conceded and 681 goals scored; the cards after them
    // start with bookings.
    registry.Register(kClub, 680, Goals<false>);
    registry.Register(kClub, 681, Goals<true>);
    registry.Register(kClub, 682, Cards<true>);
    registry.Register(kClub, 683, Cards<false>);
    registry.Register(kClub, 696, OtherLeagueClubs);
    registry.Register(kClub, 901, ValuePercent<5>);
    registry.Register(kClub, 1028, SecondClubName);
    registry.Register(kClub, 1033, PositionGraph);
    registry.Register(kClub, 1052, AverageRating);
    registry.Register(kClub, 1154, ColouredPlayer<&cClubPersonnel::GetMostValuablePlayer, false>);
}
