#include "ui/screens/club_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/people/player.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>
#include <cstring>

RecordRef g_LastShownClub;
cUI_Colour UserClubColour{255, 255, 215, 0};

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
constexpr uint8_t kWinMark = 188, kLossMark = 189, kDrawMark = 190;
constexpr int32_t kLeagueFormLength = 21, kAllFormLength = 11;
constexpr uint32_t kDayMinutes = 1440;
constexpr cUI_Colour kGainColour{255, 255, 198, 0};
constexpr cUI_Colour kLossColour{255, 255, 128, 128};

cClub* ClubOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
}

bool HasLeague(const cClub& club)
{
    const RecordRef league = club.GetLeagueRef();
    return league.IsOfKind(kKindLeague) || league.IsOfKind(kKindCup);
}

void Highlight(cUI_FieldRequest& request, const cClub& club)
{
    if (g_GameCore != nullptr && club.GetRef() == g_GameCore->users.GetCurrentClubRef())
        request.colour = UserClubColour;
}

void ShowBadge(cUI_FieldRequest& request, const cClub& club)
{
    request.texturePage = kBadgePage;
    BadgeCellUV(static_cast<int16_t>(club.GetBadgeCell()), request.uv);
}

// --- names and badges ---------------------------------------------------------------------------------------

template <bool Badge> int32_t ClubName(cUI_FieldRequest& request)
{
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
    const cFixture* fixture = g_GameCore->compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef());
    if (fixture == nullptr)
    {
        request.resultRef = RecordRef();
        request.SetText("-");
        return 1;
    }
    request.resultRef = fixture->GetOpponentRef(club->GetRef());
    const cClub* opponent = request.resultRef.GetClub();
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
    request.resultRef = club->GetSetPieceSlot(0);
    request.SetText("-");
    ShowPlayerLabel(request, request.resultRef, true);
    return 1;
}

template <int32_t Category> int32_t Strength(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    RecordRef best[4];
    club->Personnel().GetBestPlayers(best, 4, RecordRef(), Category);
    float sum = 0.0f;
    int32_t count = 0;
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

// The club's played fixtures up to tomorrow, friendlies left out; limited to a competition when given.
void ListPlayedFixtures(RecordRefList& list, const cClub& club, const RecordRef& competition)
{
    FixtureFilter filter;
    filter.club = club.GetRef();
    filter.competition = competition;
    filter.to = g_GameCore->clock.GetTime() + kDayMinutes;
    filter.friendly = kNoFriendlies;
    filter.playedOnly = true;
    g_GameCore->compSystem.GetFixSystem().QueryFixtures(&list, filter);
}

char FormMark(const cFixture& fixture, const RecordRef& club)
{
    const RecordRef winner = fixture.GetWinner();
    if (!winner.IsSet()) return static_cast<char>(kDrawMark);
    return static_cast<char>(winner == club ? kWinMark : kLossMark);
}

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
    ListPlayedFixtures(list, *club, club->GetLeagueRef());
    std::memset(request.text, 0, 128);
    const int32_t n = list.GetLength();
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
    SortFixtureRefsByDate(list);
    int32_t at = 0;
    for (int32_t i = list.GetLength() - 1; i >= 0 && at < kAllFormLength; --i)
        if (const cFixture* fixture = PlayedFixture(list, i)) request.text[at++] = FormMark(*fixture, club->GetRef());
    if (at > 0) request.text[at] = 0;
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
    request.value = club->GetPlayersBought() + club->GetPlayersSold();
    std::snprintf(request.text, sizeof request.text, "%d / %d", club->GetPlayersBought(), club->GetPlayersSold());
    return 1;
}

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
    if (amount > 0) request.colour = Received ? kGainColour : kLossColour;
    return 1;
}

int32_t TransferBalance(cUI_FieldRequest& request)
{
    const cClub* club = ClubOf(request);
    if (club == nullptr) return 0;
    const int32_t balance = club->GetMoneyReceived() - club->GetMoneySpent();
    ShowMoney(request, balance, false);
    if (balance < 0) request.colour = kLossColour;
    else if (balance > 0) request.colour = kGainColour;
    return 1;
}

} // namespace

// Not built yet: the league row and position (61 to 68), the league lists (88, 696), the fixtures list
// (532), the competition slots (649 to 655), the job application (538), the position graph (1033), the
// attendance, finance rating, best player, injured, goals, bookings and most valuable player fields, the
// second name (1028), and the finance ledger fields. Field 901 (the squad's value percent) also waits: the
// sample host's list page still binds its club-name column to 4/901, and the first registration of a slot
// wins.
void RegisterFields_Club(cUI_CallbackRegistry& registry)
{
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
}
