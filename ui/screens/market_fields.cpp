/*
 * Answers the front end's requests for transfer history, club browsing and players on the market.
 * Selector functions work on the criteria held in three globals, and the list functions read those
 * globals afresh each time they build a list of record references. Row functions then receive one
 * reference in the request and turn it back into text, a picture or a value. A completed transfer
 * travels as its slot number plus one, so list builders and row functions must agree on that
 * offset. The registration function at the end ties each function to its page and field number.
 */
#include "ui/screens/market_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/transfers.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/users.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/search_criteria.h"

#include <cstdio>
#include <vector>

// These outlive a single request: a selector's choice stays here until another request changes it,
// and the list functions take their filters from here rather than from the request.
TransferHistoryCriteria g_TransferHistoryCriteria;
TransferListCriteria g_TransferListCriteria;
ClubBrowseChoice g_ClubBrowseChoice;

namespace
{
constexpr int32_t kMarket = 33, kTransferList = 45;
// 365 days of 24 hours of 60 minutes, so the game clock's times are compared as minutes.
constexpr uint32_t kYearMinutes = 525600;
// The league list's ten places include the blank first row, which leaves nine for competitions.
constexpr int32_t kHistoryCapacity = 2500, kTopTen = 10, kLeagueListCapacity = 10, kClubBrowseCapacity = 1000;
constexpr int32_t kMarketCapacity = 2000, kTransferCountryCapacity = 20;
constexpr int32_t kAnyText = 297;
constexpr int32_t kDateLayout = 19;

// Reference indexes count from 1 and 0 means no record: index 1 gives slot 0, and index
// kCompletedCount gives the last slot. Another kind, an index out of range or an absent game core
// gives null, so a caller holding a record also knows that g_GameCore exists.
const cCompletedTransfer* CompletedOf(const RecordRef& ref)
{
    if (g_GameCore == nullptr || ref.kind != kKindCompletedTransfer || ref.index == 0 ||
        ref.index > cTransferList::kCompletedCount)
        return nullptr;
    return &g_GameCore->transfers.GetCompleted(ref.index - 1);
}

// The holder must have made its store before its reference list is asked for. Null means there is
// nowhere to put rows, and the callers give up with 0.
RecordRefList* MakeRefList(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    return request.holder->GetRefList();
}

// The kind is checked before the club is fetched, so a side of a transfer that is not a club comes
// back as null.
const cClub* ClubOfRef(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
}

// Time 0 marks a slot without a transfer. The subtraction is done in signed 64 bits because an
// unsigned one would wrap early in a game: with now at 1000 the limit is -524600 and each used
// slot passes. With now at 600000 the earliest time accepted is 74400, itself included.
bool WithinYear(const cCompletedTransfer& record, uint32_t now)
{
    return record.time != 0 && static_cast<int64_t>(record.time) >= static_cast<int64_t>(now) - kYearMinutes;
}

// The squad status stored with a transfer against the history's status code.
bool StatusMatches(int32_t code, uint32_t status)
{
    // The five tests are independent, so a status with both a role bit and the contract-ending bit
    // answers to codes 37 and 38 alike. Code 33 takes just those with none of the five, and a code
    // without a case takes everything.
    const bool listed = cPlayer::IsTransferListedStatus(status);
    const bool loan = cPlayer::IsLoanListedStatus(status);
    const bool released = cPlayer::IsReleasedStatus(status);
    const bool roles = (status & cPlayer::kStatusRoles) != 0;
    const bool ending = (status & cPlayer::kStatusContractEnding) != 0;
    switch (code)
    {
    case 33:
        return !listed && !loan && !released && !roles && !ending;
    case 34:
        return listed;
    case 35:
        return loan;
    case 36:
        return released;
    case 37:
        return roles;
    case 38:
        return ending;
    default:
        return true;
    }
}

// --- selectors
// ----------------------------------------------------------------------------------------------

constexpr SelectorOption kListStatusOptions[] = {{297, 32}, {237, 38}, {234, 36}, {315, 35}, {314, 34}};

TransferHistoryCriteria& H()
{
    return g_TransferHistoryCriteria;
}
TransferListCriteria& L()
{
    return g_TransferListCriteria;
}

int32_t HistoryPosition(cUI_FieldRequest& r)
{
    return SelectOption(r, kPositionCategoryOptions, H().positionCategory, H().options[0]);
}
int32_t HistoryStatus(cUI_FieldRequest& r)
{
    return SelectOption(r, kAvailabilityOptions, H().status, H().options[1]);
}
int32_t HistoryCountry(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kByLanguage, false, 0, H().country, H().options[2]);
}
int32_t BrowseCountry(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kFlagged, true, kTransferCountryCapacity,
                           g_ClubBrowseChoice.country, g_ClubBrowseChoice.countryOption);
}
// The option slots run country, position, status here, while the history's run position, status,
// country. Each selector must keep to its own slot, or two would share a remembered option.
int32_t ListCountry(cUI_FieldRequest& r)
{
    return CountrySelector(r, CountrySource::kByLanguage, true, kTransferCountryCapacity, L().country,
                           L().options[0]);
}
int32_t ListPosition(cUI_FieldRequest& r)
{
    return SelectOption(r, kPositionCategoryOptions, L().positionCategory, L().options[1]);
}
// Option code 32 has no case in OnTheMarket, so choosing it leaves the status unfiltered there.
int32_t ListStatus(cUI_FieldRequest& r)
{
    return SelectOption(r, kListStatusOptions, L().status, L().options[2]);
}

// --- the year's transfers
// -----------------------------------------------------------------------------------

bool HistoryTakes(const cCompletedTransfer& record, uint32_t now)
{
    // The seller must be a club, but the buyer need not be one.
    if (!WithinYear(record, now) || !record.seller.IsOfKind(kKindClub)) return false;
    const TransferHistoryCriteria& criteria = g_TransferHistoryCriteria;
    if (criteria.country.IsSet())
    {
        const cClub* seller = ClubOfRef(record.seller);
        const cClub* buyer = ClubOfRef(record.buyer);
        // One side in the chosen country is enough: a sale from there to elsewhere passes, and so
        // does a purchase from elsewhere. A side that is not a club counts as not there.
        const bool sellerThere = seller != nullptr && *seller->GetCountryRef() == criteria.country;
        const bool buyerThere = buyer != nullptr && *buyer->GetCountryRef() == criteria.country;
        if (!sellerThere && !buyerThere) return false;
    }
    if (!StatusMatches(criteria.status, record.detail)) return false;
    // Category 8 skips the position test, so a transfer whose player cannot be found still passes.
    // Under any other category such a transfer is dropped.
    if (criteria.positionCategory != 8)
    {
        const cPlayer* player = record.player.IsPlayer() ? record.player.GetPlayer() : nullptr;
        if (player == nullptr || !PositionInCategoryCode(criteria.positionCategory, player->GetPosition()))
            return false;
    }
    return true;
}

// Walks every completed slot and keeps those HistoryTakes accepts. The result is 1 even when
// nothing matched, which leaves an empty list rather than a failed request.
int32_t History(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    list->Allocate(kHistoryCapacity);
    const uint32_t now = g_GameCore->clock.GetTime();
    for (int32_t n = 0; n < cTransferList::kCompletedCount; ++n)
        if (HistoryTakes(g_GameCore->transfers.GetCompleted(n), now))
            list->Append(RecordRef(static_cast<uint16_t>(n + 1), kKindCompletedTransfer));
    // Slot order is not relied on for age; the comparison looks each record up again through its
    // reference and puts the newest first.
    list->Sort(CompareCompletedTransfersByTime);
    return 1;
}

// The ten most recent of the year's transfers the test takes.
template <class Takes> int32_t TopTen(cUI_FieldRequest& request, Takes takes)
{
    // Without a current club there is nothing to compare leagues with, so no list is made. Passing
    // this check also proves that g_GameCore is set for the lines below.
    const cClub* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentClub() : nullptr;
    RecordRefList* list = user != nullptr ? MakeRefList(request) : nullptr;
    if (list == nullptr) return 0;
    const uint32_t now = g_GameCore->clock.GetTime();
    // All matches are gathered and sorted here before the first ten are copied. Stopping at the
    // tenth match in slot order could leave out more recent transfers further on.
    RecordRefList taken(cTransferList::kCompletedCount);
    for (int32_t n = 0; n < cTransferList::kCompletedCount; ++n)
    {
        const cCompletedTransfer& record = g_GameCore->transfers.GetCompleted(n);
        const cClub* buyer = ClubOfRef(record.buyer);
        const cClub* seller = ClubOfRef(record.seller);
        if (WithinYear(record, now) && buyer != nullptr && seller != nullptr && takes(*user, *buyer, *seller))
            taken.Append(RecordRef(static_cast<uint16_t>(n + 1), kKindCompletedTransfer));
    }
    taken.Sort(CompareCompletedTransfersByTime);
    list->Allocate(kTopTen + 1);
    for (int32_t i = 0; i < taken.GetLength() && i < kTopTen; ++i)
        list->Append(taken.Get(i));
    // Unlike History, an empty result is reported as 0.
    return taken.GetLength() > 0 ? 1 : 0;
}

// Both sides must be outside the user's league. A transfer between the user's league and another
// therefore belongs to TopTenOfLeague, and no transfer can appear in both lists.
int32_t TopTenAbroad(cUI_FieldRequest& request)
{
    return TopTen(request,
                  [](const cClub& user, const cClub& buyer, const cClub& seller)
                  {
                      const RecordRef league = user.GetLeagueRef();
                      return buyer.GetRef() != user.GetRef() && seller.GetRef() != user.GetRef() &&
                             buyer.GetLeagueRef() != league && seller.GetLeagueRef() != league;
                  });
}

// One side in the user's league suffices, and the user's own transfers are included.
int32_t TopTenOfLeague(cUI_FieldRequest& request)
{
    return TopTen(request,
                  [](const cClub& user, const cClub& buyer, const cClub& seller)
                  {
                      const RecordRef league = user.GetLeagueRef();
                      return buyer.GetLeagueRef() == league || seller.GetLeagueRef() == league;
                  });
}

int32_t TransferPlayer(cUI_FieldRequest& request)
{
    // A blank row is accepted and left as it is; a reference that is filled but leads to no record
    // fails with 0.
    if (request.inputRef.index == 0) return 1;
    const cCompletedTransfer* record = CompletedOf(request.inputRef);
    if (record == nullptr) return 0;
    return ShowPlayerLabel(request, record->player, true) ? 1 : 0;
}

// The dash is set first and stays when there is no record or the chosen side is not a club; the
// request still succeeds. Otherwise the name, reference and badge are filled in, with a separate
// colour for the user's own club.
template <bool Buyer> int32_t TransferClub(cUI_FieldRequest& request)
{
    request.SetText("-");
    const cCompletedTransfer* record = CompletedOf(request.inputRef);
    const cClub* club = record != nullptr ? ClubOfRef(Buyer ? record->buyer : record->seller) : nullptr;
    if (club == nullptr) return 1;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    request.texturePage = kBadgePage;
    BadgeCellUV(static_cast<int16_t>(club->GetBadgeCell()), request.uv);
    // A club found here came from a record, and CompletedOf gives none without a game core, so
    // g_GameCore needs no check.
    if (club->GetRef() == g_GameCore->users.GetCurrentClubRef()) request.colour = UserClubColour;
    return 1;
}

int32_t TransferDate(cUI_FieldRequest& request)
{
    const cCompletedTransfer* record = CompletedOf(request.inputRef);
    if (record == nullptr)
    {
        request.SetText("-");
        return 1;
    }
    // The raw time is handed over along with its formatted text.
    request.value = static_cast<int32_t>(record->time);
    cGameClock::FormatDate(request.text, sizeof request.text, kDateLayout, record->time);
    return 1;
}

int32_t TransferFee(cUI_FieldRequest& request)
{
    const cCompletedTransfer* record = CompletedOf(request.inputRef);
    if (record == nullptr) return 0;
    // The fee is given as a number even when no currency is loaded; only the text depends on
    // g_Currency.
    request.value = record->fee;
    if (g_Currency != nullptr) request.SetText(g_Currency->FormatMoneyShort(record->fee).c_str());
    return 1;
}

// --- the club browser
// ---------------------------------------------------------------------------------------

bool IsCompetition(const RecordRef& ref)
{
    return ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup);
}

// Builds the competition rows for the chosen country. With no country, the blank row is the only
// one and the remembered competition is cleared, so BrowseClubs cannot go on filtering by it.
int32_t BrowseLeagues(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    list->Allocate(kLeagueListCapacity);
    // RowCompetition shows this empty reference as the "any" text.
    list->Append(RecordRef());
    const cCountry* country = g_ClubBrowseChoice.country.GetCountry();
    if (country == nullptr)
    {
        g_ClubBrowseChoice.competition = RecordRef();
        g_ClubBrowseChoice.competitionOption = 0;
        return 1;
    }
    RecordRefList leagues;
    country->ListLeagues(&leagues, 1);
    // Append gives 0 when it cannot take another row, which ends the loop; leagues and cups are
    // kept and other kinds passed over.
    for (int32_t i = 0; i < leagues.GetLength(); ++i)
        if (IsCompetition(leagues.Get(i)) && list->Append(leagues.Get(i)) == 0) break;
    // The remembered row goes to both the request and the store, so a rebuilt list returns to the
    // earlier choice.
    request.optionIndex = g_ClubBrowseChoice.competitionOption;
    request.holder->GetStore()->selectionHint = g_ClubBrowseChoice.competitionOption;
    return 1;
}

int32_t RowCompetition(cUI_FieldRequest& request)
{
    const cPnPComp* competition = g_GameCore != nullptr ? request.inputRef.GetCompetition() : nullptr;
    if (competition != nullptr && IsCompetition(request.inputRef))
    {
        request.SetText(competition->GetLongName());
        request.resultRef = competition->GetRef();
        std::snprintf(request.picturePath, sizeof request.picturePath, "%s", competition->GetTrophyTexture());
        // Showing a competition does not choose it; activating its row does. The option index is
        // saved with the reference so that BrowseLeagues can restore the row.
        if (request.IsActivated())
        {
            g_ClubBrowseChoice.competition = competition->GetRef();
            g_ClubBrowseChoice.competitionOption = request.optionIndex;
        }
        return 1;
    }
    request.SetText(GetInterfaceText(kAnyText));
    request.resultRef = RecordRef();
    g_ClubBrowseChoice.competition = RecordRef();
    g_ClubBrowseChoice.competitionOption = 0;
    return 0;
}

// Adds to whatever the list already holds, which lets BrowseClubs call it for one country after
// another.
void AppendCountryClubs(RecordRefList& list, const cCountry& country)
{
    RecordRefList leagues;
    country.ListLeagues(&leagues, 1);
    for (int32_t i = 0; i < leagues.GetLength(); ++i)
    {
        const cPnPComp* competition =
            IsCompetition(leagues.Get(i)) ? leagues.Get(i).GetCompetition() : nullptr;
        if (competition == nullptr) continue;
        RecordRefList clubs;
        competition->GetAllClubs(clubs);
        for (int32_t c = 0; c < clubs.GetLength(); ++c)
            list.Append(clubs.Get(c));
    }
}

// The narrowest choice wins: a competition first, then a country, and with neither, the clubs of
// every flagged country. A chosen competition therefore decides the list without the country being
// looked at.
int32_t BrowseClubs(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    list->Allocate(kClubBrowseCapacity);
    g_GameCore->clubs.UpdateTransferTallies();
    const ClubBrowseChoice& choice = g_ClubBrowseChoice;
    if (IsCompetition(choice.competition))
    {
        // The choice is seen through a const reference, so a local copy supplies the address
        // passed to IsInLeague.
        RecordRef league = choice.competition;
        g_GameCore->clubs.Collect(list, IsInLeague, &league);
    }
    else if (const cCountry* country =
                 choice.country.IsOfKind(kKindCountry) ? choice.country.GetCountry() : nullptr)
        AppendCountryClubs(*list, *country);
    else
    {
        RecordRefList countries;
        // The order of countries carries over to the rows, since clubs are appended country by
        // country and not sorted afterwards.
        g_GameCore->countries.ListFlaggedUserFirst(&countries);
        for (int32_t i = 0; i < countries.GetLength(); ++i)
            if (const cCountry* each = countries.Get(i).GetCountry()) AppendCountryClubs(*list, *each);
    }
    return 1;
}

// --- players on the market
// ----------------------------------------------------------------------------------

bool OnTheMarket(const cPlayer& player, const TransferListCriteria& criteria)
{
    if (criteria.country.IsOfKind(kKindCountry))
    {
        // A player with a club is placed by the club's country, not his own: a foreigner at a club
        // in the chosen country passes, while a countryman playing abroad does not. His own
        // country counts only when he has no club.
        const cClub* club = player.GetClubRef().ClubOf();
        const RecordRef country = club != nullptr ? *club->GetCountryRef() : player.GetCountryRef();
        if (country != criteria.country) return false;
    }
    // Required whatever the status choice, so the cases below narrow the market and never widen
    // it.
    if (!player.IsOnMarket()) return false;
    // The codes agree with those in StatusMatches, but here they test the player's present status
    // instead of the one stored with a transfer.
    switch (criteria.status)
    {
    case 34:
        if (!player.IsTransferListed()) return false;
        break;
    case 35:
        if (!player.IsLoanListed()) return false;
        break;
    case 36:
        if (player.IsFreeAgent() == 0) return false;
        break;
    case 38:
        if ((player.GetSquadStatus() & cPlayer::kStatusContractEnding) == 0) return false;
        break;
    default:
        break;
    }
    return PositionInCategoryCode(criteria.positionCategory, player.GetPosition());
}

int32_t MarketPlayers(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    list->Allocate(kMarketCapacity);
    const cPlayers& players = g_GameCore->players;
    // Player indexes start at 1 and the highest is included; gaps come back as null and are
    // skipped. When the list fills up the walk stops, so players with lower indexes take
    // precedence.
    for (int32_t i = 1; i <= players.GetHighestIndex() && !list->IsFull(); ++i)
        if (const cPlayer* player = players.Get(i);
            player != nullptr && OnTheMarket(*player, g_TransferListCriteria))
            list->Append(player->GetRef());
    return 1;
}
} // namespace

// Sorts newest first: times 900 and 700 give -1, which puts 900 ahead. The times are compared
// rather than subtracted, because an unsigned difference squeezed into an int could have the wrong
// sign. Equal times give 0, leaving their order to the sort.
int CompareCompletedTransfersByTime(const void* a, const void* b)
{
    const cCompletedTransfer* x = CompletedOf(*static_cast<const RecordRef*>(a));
    const cCompletedTransfer* y = CompletedOf(*static_cast<const RecordRef*>(b));
    if (x == nullptr || y == nullptr || x->time == y->time) return 0;
    return x->time > y->time ? -1 : 1;
}

// The numbers are the link between the front end's fields and these functions, so a changed number
// detaches its field. Both pages are served from here, each with its own criteria.
void RegisterMarketBrowseFields(cUI_CallbackRegistry& registry)
{
    registry.Register(kMarket, 593, HistoryPosition);
    registry.Register(kMarket, 594, HistoryStatus);
    registry.Register(kMarket, 595, HistoryCountry);
    registry.Register(kMarket, 596, History);
    registry.Register(kMarket, 597, TransferPlayer);
    // True reads the buyer's side of the transfer and false, on the next field, the seller's.
    registry.Register(kMarket, 598, TransferClub<true>);
    registry.Register(kMarket, 599, TransferClub<false>);
    registry.Register(kMarket, 600, TransferDate);
    registry.Register(kMarket, 601, TransferFee);
    registry.Register(kMarket, 602, BrowseCountry);
    registry.Register(kMarket, 603, BrowseLeagues);
    registry.Register(kMarket, 604, BrowseClubs);
    registry.Register(kMarket, 613, RowCompetition);
    registry.Register(kMarket, 1156, TopTenAbroad);
    registry.Register(kMarket, 1157, TopTenOfLeague);
    registry.Register(kTransferList, 1145, ListCountry);
    registry.Register(kTransferList, 1146, ListPosition);
    registry.Register(kTransferList, 1147, ListStatus);
    registry.Register(kTransferList, 1148, MarketPlayers);
}
