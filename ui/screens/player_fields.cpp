/*
 * Fills the screen fields that concern a player: name, position, value, contract, skills,
 * statistics, knowledge, injury, scouting and the choices of an open conversation. Each callback
 * resolves a player, club or form from the request, writes text, value, colour, icon or a list
 * back into it, and returns 0 when it has nothing to fill. RegisterFields_Player binds the
 * callbacks to field numbers, often through templates, so one body serves several rows. Most state
 * lives in the game records; the value edit is a global shared by the editor, reset and set rows,
 * and the editor must run first to seed it.
 */
#include "ui/screens/player_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/loans.h"
#include "game/clubs/player_valuation.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/match/match_engine.h"
#include "game/people/disclosers.h"
#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/currency.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/screens/field_format.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"
#include "ui/screens/search_criteria.h"
#include "ui/widgets/uip_linegraph.h"

#include <cstdio>
#include <string>
#include <type_traits>

// The amount being edited, shared by ValueEditor, ValueReset and ValueSet. There is one for the
// whole program, so it belongs to whichever player the editor was last seeded for.
int32_t g_PlayerValueEdit = 0;

// Moves the amount one step up (step 2) or down (step 1); any other step leaves it as it is. The
// result is clamped to the edit limits in every case, so even a call without a step pulls an
// out-of-range amount back.
int32_t StepPlayerValueEdit(int32_t amount, int32_t step)
{
    // The sum is taken in 64 bits so that a step near the ends of the 32-bit range cannot overflow
    // before the clamp below is applied.
    int64_t next = amount;
    if (step == 2)
        next += GetMoneyEditStep(amount, 1);
    else if (step == 1)
        next -= GetMoneyEditStep(amount, 1);
    if (next < kPlayerValueEditMin) return kPlayerValueEditMin;
    if (next >= kPlayerValueEditMax) return kPlayerValueEditMax;
    return static_cast<int32_t>(next);
}

namespace
{
// The category under which every callback here is registered; a field is found by this number
// together with its own.
constexpr int32_t kPlayer = 1;
constexpr int32_t kIconPage = 2;
constexpr int32_t kYesText = 276, kNoText = 277, kNoClubText = 234, kUnknownText = 222;
constexpr int32_t kResetValueText = 460, kSetValueText = 425, kConfirmText = 457;
constexpr int32_t kAddToScoutListText = 482, kRemoveFromScoutListText = 412;
constexpr int32_t kDayText = 214, kDaysText = 210;
// Minutes in a day, used to turn an injury's length into whole days.
constexpr uint32_t kDayMinutes = 1440;

// Strict lookup: the request must refer to a player by kind. It returns null without a game, so
// callers that pass this check may use g_GameCore directly.
cPlayer* PlayerOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr && request.inputRef.IsPlayer() ? request.inputRef.GetPlayer() : nullptr;
}

// Rows that take the player at the reference's index whatever its kind.
cPlayer* AnyPlayerOf(const cUI_FieldRequest& request)
{
    return g_GameCore != nullptr && request.inputRef.IsSet() ? request.inputRef.GetPlayerByIndex() : nullptr;
}

// Asks the row's holder for a store of kind 1 and returns its reference list. Null means there is
// no holder or the store could not be made, and the list callbacks then return 0. RatingHistory
// needs integers instead and makes its own store of kind 4.
RecordRefList* MakeRefList(cUI_FieldRequest& request)
{
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    return request.holder->GetRefList();
}

void ShowText(cUI_FieldRequest& request, int32_t textId)
{
    request.SetText(GetInterfaceText(textId));
}

// Puts the raw amount in value and its short form in text. Without a currency the value is still
// set but the text keeps what it held.
void ShowMoneyShort(cUI_FieldRequest& request, int32_t amount)
{
    request.value = amount;
    if (g_Currency != nullptr) request.SetText(g_Currency->FormatMoneyShort(amount).c_str());
}


// The valuation used for showing and knowledge checks. It passes true as the last flag where
// ValueEditor passes false, so the two calls are not interchangeable.
int32_t MarketValue(const cPlayer& player)
{
    return static_cast<int32_t>(ValuePlayer(&player, RecordRef(), false, true));
}

// Selects an icon on the shared page by its pixel edges. Texture rectangles are fractions of a
// 256-pixel page, so a left edge of 196 becomes 196 / 256 = 0.765625.
void SetIconRect(cUI_FieldRequest& request, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    request.texturePage = kIconPage;
    SetTextureRect(request, left / 256.0f, top / 256.0f, right / 256.0f, bottom / 256.0f);
}

// Points the field at the page's corner rectangle used for no mark, so that an icon left from
// another player does not stay on a reused row.
void ShowBlankIcon(cUI_FieldRequest& request)
{
    SetIconRect(request, 248, 248, 255, 255);
}

// --- names, positions, numbers
// ------------------------------------------------------------------------------

// The position's abbreviation or name in the position's colour.
template <const char* (*Text)(const PlayerPosition*)> int32_t PositionText(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    const PlayerPosition position = player->GetPosition();
    request.value = 0;
    request.SetText(Text(&position));
    request.resultRef = player->GetRef();
    ShowPositionColour(request, position);
    return 1;
}

// Shows the number worn at the current club: a loaned player has a separate number for the loan.
// The raw number always goes to value, while text is a blank unless the number is 1 to 99 and he
// has a club.
int32_t SquadNumber(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    const int32_t number =
        player->IsOnLoan() ? player->Fields().loanSquadNumber : player->Fields().squadNumber;
    request.value = number;
    if (number >= 1 && number <= 99 && player->GetClubRef().IsSet())
        std::snprintf(request.text, sizeof request.text, "%d", number);
    else
        request.SetText(" ");
    request.resultRef = player->GetRef();
    ShowPositionColour(request, player->GetPosition());
    return 1;
}

// The two rows differ in how they treat a missing player: with DashWithout the field shows "-" and
// clears resultRef, which counts as filled; without it the callback returns 0 and touches nothing.
template <bool DashWithout> int32_t ShortName(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr)
    {
        if (!DashWithout) return 0;
        request.SetText("-");
        request.resultRef = RecordRef();
        return 1;
    }
    ShowPlayerLabel(request, player->GetRef(), true);
    return 1;
}

// Same label as ShortName but with the last flag of ShowPlayerLabel off, and with no dash for a
// missing player.
int32_t PlainShortName(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    ShowPlayerLabel(request, player->GetRef(), false);
    return 1;
}

// --- lists
// --------------------------------------------------------------------------------------------------

int32_t SearchList(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    // PlayerSearchPredicate decides which players are collected. An empty result skips the sort
    // but still returns 1, because a search without matches is a valid, filled list.
    if (g_GameCore->players.Collect(list, PlayerSearchPredicate) > 0) list->Sort(ComparePlayersByValue);
    return 1;
}

// Lists the whole squad of the club behind the reference, ordered by position. ClubOf resolves the
// club, so the reference need not be checked for its kind here.
int32_t Squad(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    // Room for the full squad is made before CopySquadList fills the list.
    list->Allocate(club->Personnel().GetSquad().GetLength());
    club->Personnel().CopySquadList(*list);
    if (list->GetLength() > 0) list->Sort(ComparePlayersByPosition);
    request.resultRef = club->GetRef();
    return 1;
}

// Like Squad, but keeps only players carrying the known flag and orders them by value.
int32_t KnownSquad(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    const RecordRefList& squad = club->Personnel().GetSquad();
    // The whole squad's length is an upper bound for the filtered list, so the appends below
    // cannot outgrow it.
    list->Allocate(squad.GetLength());
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).IsPlayer() ? squad.Get(i).GetPlayer() : nullptr;
            player != nullptr && (player->GetPlayerFlags() & cPlayer::kFlagKnown) != 0)
            list->Append(player->GetRef());
    list->Sort(ComparePlayersByValue);
    request.resultRef = club->GetRef();
    return 1;
}

// Lists the current user's shortlisted players by value. The shortlist is a fixed array with gaps,
// so the count sizes the list and the loop has to visit every slot.
int32_t Shortlist(cUI_FieldRequest& request)
{
    const cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    if (user == nullptr) return 0;
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr) return 0;
    const int32_t count = user->CountShortlistedPlayers();
    // An empty shortlist must still clear the list, since the row may be refilled after the last
    // player was removed; returning 1 marks it as filled.
    if (count == 0)
    {
        list->Reset();
        return 1;
    }
    list->Allocate(count);
    for (int32_t i = 0; i < cUserManager::kShortlistSize; ++i)
        if (const RecordRef ref = user->GetShortlistEntry(i); ref.IsPlayer()) list->Append(ref);
    list->Sort(ComparePlayersByValue);
    return 1;
}

// Lists the players that ListListed gathers, ordered by value; as with SearchList, finding nobody
// is still a filled list.
int32_t MarketList(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeRefList(request);
    if (list == nullptr || g_GameCore == nullptr) return 0;
    if (g_GameCore->players.ListListed(list) > 0) list->Sort(ComparePlayersByValue);
    return 1;
}

// --- value
// --------------------------------------------------------------------------------------------------

int32_t Value(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.value = 0;
    ShowMoneyShort(request, MarketValue(*player));
    request.resultRef = player->GetRef();
    return 1;
}

// What the user may know of the value: the value itself for his own, background and fully known players
// at a club; else the scout's range, or "-" when nothing is known.
int32_t KnownValue(cUI_FieldRequest& request)
{
    // The kind of the reference is ignored here, so rows that carry a player's index under another
    // kind also work.
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    const float scale = player->GetKnowledgeScale();
    // Knowledge is measured against the player's own scale, so 80 points on a scale of 80 is full
    // knowledge while 80 on 100 is not. The test for a positive scale comes first because it
    // guards the division.
    const bool fullyKnown = scale > 0.0f && player->Fields().knowledge / scale >= 1.0f &&
                            player->GetClubRef().IsOfKind(kKindClub);
    if (player->IsAtUserClub() || player->IsBackground() || fullyKnown)
    {
        ShowMoneyShort(request, MarketValue(*player));
        request.resultRef = player->GetRef();
        return 1;
    }
    // Nothing may be shown unless the known flag is set and there is some knowledge; either one
    // alone is not enough. The value is zeroed too, so the real figure does not leak through it.
    if ((player->GetPlayerFlags() & cPlayer::kFlagKnown) == 0 || player->Fields().knowledge <= 0.0f)
    {
        request.SetText("-");
        request.value = 0;
        return 1;
    }
    if (!player->GetClubRef().IsOfKind(kKindClub))
    {
        ShowText(request, kNoClubText);
        request.value = 0;
        return 1;
    }
    // From here the text gives the scout's range. In the range case value keeps the exact market
    // value, so value and text differ on purpose of this order: only the single-figure case below
    // replaces it.
    request.resultRef = request.inputRef;
    request.value = MarketValue(*player);
    int32_t low = player->Fields().scoutedLow;
    const int32_t high = player->Fields().scoutedHigh;
    // A low end under 2000 is shown as zero: a range of 1500 to 9000 reads as 0 to 9000. This
    // comes before the comparison, so 1500 to 1500 becomes a range from 0 instead of one figure.
    if (low < 2000) low = 0;
    if (low == high)
    {
        ShowMoneyShort(request, low);
        return 1;
    }
    if (g_Currency != nullptr)
        std::snprintf(request.text, sizeof request.text, "%s-%s", g_Currency->FormatMoneyShort(low).c_str(),
                      g_Currency->FormatMoneyShort(high).c_str());
    return 1;
}

// Runs on every fetch of the edit field: the first one seeds the shared amount from the player,
// later ones apply the request's step and show the result. Nothing is written to the player here;
// ValueSet does that.
int32_t ValueEditor(cUI_FieldRequest& request)
{
    cPlayer* player =
        request.inputRef.IsPlayer() && g_GameCore != nullptr ? request.inputRef.GetPlayer() : nullptr;
    if (player == nullptr) return 1;
    // The fetched bit is still clear only on the widget's first fill. Seeding again on later fills
    // would throw away the steps already made.
    if (request.widget != nullptr && (request.widget->dataLink.binding & cNDS_ID::kFetched) == 0)
    {
        // The editor takes a stored valuation of 0 or below as none and values the player afresh.
        const int32_t stored = player->Fields().valuation;
        g_PlayerValueEdit =
            stored > 0 ? stored : static_cast<int32_t>(ValuePlayer(player, RecordRef(), false, false));
    }
    // Without a holder the amount may have been seeded, but it is neither stepped nor shown.
    if (request.holder == nullptr) return 1;
    // The step is applied on each call, and the clamp inside also brings a freshly seeded amount
    // within the limits.
    g_PlayerValueEdit = StepPlayerValueEdit(g_PlayerValueEdit, request.step);
    ShowMoneyShort(request, g_PlayerValueEdit);
    return 1;
}

// On activation drops the stored valuation by setting it to -1, which the editor reads as none
// because it is not above 0. The shared amount is set to -1 as well, so the edit in progress does
// not survive the reset.
int32_t ValueReset(cUI_FieldRequest& request)
{
    cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    if (request.IsActivated()) player->Fields().valuation = g_PlayerValueEdit = -1;
    request.value = player->Fields().valuation;
    ShowText(request, kResetValueText);
    return 1;
}

// On activation stores the shared amount in the player named by the request. The amount carries no
// link to a player, so this row has to refer to the same player the editor was seeded from.
int32_t ValueSet(cUI_FieldRequest& request)
{
    cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    if (request.IsActivated()) player->Fields().valuation = g_PlayerValueEdit;
    request.value = player->Fields().valuation;
    ShowText(request, kSetValueText);
    return 1;
}

// --- marks and pictures
// -------------------------------------------------------------------------------------

int32_t SuspensionMark(cUI_FieldRequest& request)
{
    // Decides the mark from the match being played, if his club is in it, or otherwise from the
    // club's next fixture. Suspensions are counted per competition, so the fixture is needed to
    // know which one to ask about.
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    const cClub* club = player->GetClubRef().GetClub();
    if (club != nullptr)
    {
        request.value = 0;
        const cFixture* live = g_GameCore->matchEngine.GetFixture();
        // A match in progress takes precedence over the next fixture, but only when his club takes
        // part in it; a live match between other clubs says nothing about him.
        const cFixture* fixture =
            live != nullptr && live->HasClub(club->GetRef().index)
                ? live
                : g_GameCore->compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef());
        if (fixture != nullptr)
        {
            const cPnPComp* competition = fixture->GetPnPComp();
            const RecordRef definition = competition != nullptr ? competition->GetRef() : RecordRef();
            // During the live match itself the mark shows sendings-off in that match. A player the
            // match engine does not know falls through to the suspension check for the fixture's
            // competition.
            const cMatchPlayer* inMatch = fixture == live && fixture->IsLiveMatch()
                                              ? g_GameCore->matchEngine.FindMatchPlayer(player->GetRef())
                                              : nullptr;
            request.value = inMatch != nullptr ? inMatch->CountSendingsOff()
                                               : (player->Discipline().IsSuspended(definition) ? 1 : 0);
        }
    }
    if (request.value != 0)
        SetIconRect(request, 22, 5, 35, 21);
    else
        ShowBlankIcon(request);
    return 1;
}

// Marks a player who is on the market. The icon depends on the currency display mode and the tint
// on why he is available; a player not on the market gets the blank icon.
int32_t TransferMark(cUI_FieldRequest& request)
{
    // The fields are cleared before the lookup, so a row without a player is left clean even
    // though the callback returns 0.
    request.value = 0;
    request.resultRef = RecordRef();
    request.texturePage = 0;
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    ShowBlankIcon(request);
    if (!player->IsOnMarket()) return 1;
    const uint16_t status = player->GetSquadStatus();
    const bool free = player->IsFreeAgent() != 0;
    request.value = 1;
    const bool converted = g_Currency != nullptr && g_Currency->GetDisplayMode() == kCurrencyConverted;
    if (converted)
        SetIconRect(request, 62, 5, 75, 21);
    else
        SetIconRect(request, 196, 5, 209, 21);
    // The reasons can overlap, and the first match sets the tint: an ending contract, then
    // transfer listed, free agent and loan listed, with white for the rest. A player who is both
    // transfer and loan listed therefore shows the transfer tint. An agreed move halves the first
    // colour component to 128.
    if (status == cPlayer::kStatusContractEnding)
        request.colour = cUI_Colour{static_cast<uint8_t>(player->HasAgreedMove() ? 128 : 255), 255, 255, 255};
    else if (player->IsTransferListed())
        request.colour = cUI_Colour{255, 255, 215, 0};
    else if (free)
        request.colour = cUI_Colour{255, 255, 100, 50};
    else if (player->IsLoanListed())
        request.colour = cUI_Colour{255, 110, 210, 255};
    else
        request.colour = cUI_Colour{255, 255, 255, 255};
    return 1;
}

// The club record keeps one kit picture (its kit texture name id): the second kit is the first.
template <bool Second> int32_t Kit(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr)
    {
        // The Second parameter matters only here, where each kit has its own picture for a missing
        // club.
        request.SetPicture(Second ? "TEXTURES\\KITS\\shonoclb.PNG" : "TEXTURES\\KITS\\shinoclb.PNG");
        request.resultRef = RecordRef();
        return 1;
    }
    char path[cUI_FieldRequest::kPictureSize];
    std::snprintf(path, sizeof path, "TEXTURES\\KITS\\%s.PNG", GetDataText(club->GetKitTexture()));
    request.SetPicture(path);
    request.resultRef = request.inputRef;
    return 1;
}

// Sets the position picture and also moves the widget itself to the matching point on the pitch.
int32_t PitchPosition(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.SetText("-");
    request.value = 0;
    char path[cUI_FieldRequest::kPictureSize];
    FormatPositionTexture(player->GetPosition(), path, sizeof path);
    request.SetPicture(path);
    if (request.widget != nullptr)
    {
        int32_t along = 0, across = 0;
        GetPositionPitchPoint(player->GetPosition(), &along, &across);
        request.widget->position[0] = static_cast<float>(along);
        request.widget->position[1] = static_cast<float>(across);
        // The new position takes effect through this flag, which marks the widget's transform as
        // out of date.
        request.widget->flags |= cUI_Base::kTransformDirty;
    }
    return 1;
}

int32_t SquadStatusText(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.SetText("-");
    // A free agent's standing needs some knowledge of him; anyone else's needs his contract end disclosed.
    const bool free = player->IsFreeAgent() != 0;
    // The disclosure table may be absent; in that case the status of a contracted player stays
    // "-", as if it were hidden.
    const cDiscloserTable* disclosers = GetDiscloserTable();
    const bool visible =
        free ? player->Fields().knowledge > 0.0f
             : disclosers != nullptr && disclosers->IsVisible(4, player->GetRef(), RecordRef()) != 0;
    if (visible) request.SetText(player->GetSquadStatusText());
    return 1;
}

// Returns 1 without touching the request, so the fields bound to it count as handled and keep what
// they hold.
int32_t FillsNothing(cUI_FieldRequest&)
{
    return 1;
}

// --- loans
// --------------------------------------------------------------------------------------------------

int32_t OnLoanFrom(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    // The qualified call takes the person's club instead of the one cPlayer reports, which for a
    // loaned player is the lending side. The reference is passed on even when he is not on loan
    // and the text is "-".
    const RecordRef owner = player->cPerson::GetClubRef();
    request.resultRef = owner;
    const cClub* club = owner.GetClub();
    request.SetText(club != nullptr && player->IsOnLoan() ? club->GetName() : "-");
    return 1;
}

// Finds the loan by the player and the club he is now at. Only value is set, as a date; without a
// matching loan the value is left alone and the callback still returns 1.
int32_t LoanDeadline(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    request.resultRef = player->GetRef();
    if (const cLoanOffer* loan =
            g_GameCore->loans.FindByPlayerAndClub(player->GetRef(), player->GetClubRef()))
        request.value = static_cast<int32_t>(loan->GetDeadline());
    return 1;
}

// --- disclosed values
// ---------------------------------------------------------------------------------------

// The value as the user may see it: its number, or "~" with the empty mark that no format touches.
int32_t Disclosed(cUI_FieldRequest& request, const cPlayer& player, int32_t id, const RecordRef& second)
{
    // Without a table the value counts as hidden, so nothing is disclosed by default.
    const cDiscloserTable* disclosers = GetDiscloserTable();
    if (disclosers == nullptr)
    {
        request.SetText("~");
        return request.value = cUI_FieldRequest::kNoValue;
    }
    // The table writes both text and value; the returned figure lets callers tell a hidden value,
    // kNoValue, from a real one before they format it again.
    return disclosers->FormatValue(id, player.GetRef(), second, request.text, sizeof request.text,
                                   &request.value);
}

// Shows the disclosed figure with id 24, clearing both numbers first so that none remains from an
// earlier player.
int32_t Condition(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.value = request.auxValue = 0;
    request.resultRef = player->GetRef();
    Disclosed(request, *player, 24, RecordRef());
    return 1;
}

// The training bonus type of each skill field 90..109 (discloser ids 25..44); 0 for the skills without.
constexpr int32_t kBonusOfSkillField[20] = {1, 3,  2,  0,  10, 13, 12, 11, 14, 0,
                                            0, 15, 17, 16, 7,  6,  4,  9,  8,  5};

// One body for all twenty skill fields. Subtracting 65 gives the discloser id (field 90 asks for
// 25, field 109 for 44), and subtracting 90 gives the index into the bonus table.
template <int32_t Field> int32_t Skill(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.value = 0;
    request.resultRef = player->GetRef();
    const int32_t shown = Disclosed(request, *player, Field - 65, RecordRef());
    const int32_t bonus = kBonusOfSkillField[Field - 90];
    // The training bonus is given out only with a visible skill, since it would otherwise reveal
    // something about a hidden one. Field 93, for example, has 0 in the table and so gets no
    // bonus.
    if (shown != cUI_FieldRequest::kNoValue && bonus != 0) request.auxValue = player->GetTrainingBonus(bonus);
    return 1;
}

// Shows one disclosed figure just as the table formats it. The id is a template argument, so each
// field number gets its own callback without a lookup at run time.
template <int32_t Id> int32_t Statistic(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.value = 0;
    request.resultRef = player->GetRef();
    Disclosed(request, *player, Id, RecordRef());
    return 1;
}

// Formats a disclosed contract figure as money. Two special results are not amounts and must be
// caught first: -1 shows the unknown text, and kNoValue, meaning hidden, shows "~".
template <int32_t Id> int32_t ContractAmount(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.resultRef = player->GetRef();
    const int32_t value = Disclosed(request, *player, Id, RecordRef());
    if (value == -1)
        ShowText(request, kUnknownText);
    else if (value == cUI_FieldRequest::kNoValue)
        request.SetText("~");
    else if (g_Currency != nullptr)
        request.SetText(g_Currency->FormatMoney(value, 1).c_str());
    return 1;
}

// The player of the page and the competition it is about (a league, else a cup); null without both.
const cPlayer* PlayerAndCompetition(const cUI_FieldRequest& request, RecordRef& competition)
{
    const RecordRef player = request.GetHandle(kKindPlayer);
    // The league is tried first and the cup only if the page holds no league. The out parameter is
    // written even when null is returned, so callers use it only together with a player.
    competition = request.GetHandle(kKindLeague);
    if (!competition.IsOfKind(kKindLeague)) competition = request.GetHandle(kKindCup);
    if (!player.IsPlayer() || !competition.IsSet() || g_GameCore == nullptr) return nullptr;
    return player.GetPlayer();
}

// Writes value and text together; the cast is needed because the format reads a double.
void ShowTwoDecimals(cUI_FieldRequest& request, int32_t value)
{
    request.value = value;
    std::snprintf(request.text, sizeof request.text, "%.02f", static_cast<double>(value));
}

int32_t CompetitionPerformance(cUI_FieldRequest& request)
{
    RecordRef competition;
    const cPlayer* player = PlayerAndCompetition(request, competition);
    if (player == nullptr) return 0;
    request.resultRef = player->GetRef();
    const int32_t value = Disclosed(request, *player, 89, competition);
    // A hidden figure keeps the text that Disclosed wrote; formatting it here would print the
    // kNoValue marker as if it were a number.
    if (value != cUI_FieldRequest::kNoValue) ShowTwoDecimals(request, value);
    return 1;
}

// --- statistics without disclosure
// --------------------------------------------------------------------------

using SeasonCount = int32_t (cPlayerSeasonStats::*)(const RecordRef&, int32_t) const;

// Calls the chosen count on the season statistics through a member pointer, with an empty
// competition reference and the class number given at registration. No discloser is asked, so the
// figure shows whatever the user knows of the player.
template <SeasonCount Count, int32_t Class> int32_t SeasonFigure(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    request.value = 0;
    ShowNumber(request, (player->SeasonStats().*Count)(RecordRef(), Class));
    request.resultRef = player->GetRef();
    return 1;
}

// The player comes from the page's handle and not from the row's reference. The empty reference
// with class 9 asks for no particular competition.
int32_t SeasonAveragePerformance(cUI_FieldRequest& request)
{
    const RecordRef ref = request.GetHandle(kKindPlayer);
    const cPlayer* player = ref.IsPlayer() && g_GameCore != nullptr ? ref.GetPlayer() : nullptr;
    if (player == nullptr) return 0;
    request.resultRef = player->GetRef();
    ShowTwoDecimals(request,
                    static_cast<int32_t>(player->SeasonStats().GetAveragePerformance(RecordRef(), 9)));
    return 1;
}

// Like the season average, but the competition from the page does the selecting and the class is
// 0. Without both a player and a competition it fills nothing.
int32_t CompetitionAveragePerformance(cUI_FieldRequest& request)
{
    RecordRef competition;
    const cPlayer* player = PlayerAndCompetition(request, competition);
    if (player == nullptr) return 0;
    request.resultRef = player->GetRef();
    ShowTwoDecimals(request,
                    static_cast<int32_t>(player->SeasonStats().GetAveragePerformance(competition, 0)));
    return 1;
}

// --- knowledge
// ----------------------------------------------------------------------------------------------

int32_t ShowKnowledgeNumber(cUI_FieldRequest& request, int32_t value)
{
    ShowNumber(request, value);
    request.resultRef = request.inputRef;
    return 1;
}

// A player at the user's club counts as 100 whatever is stored. For others the half added before
// the cast rounds to the nearest point: 41.6 becomes 42.
int32_t KnowledgePoints(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    return ShowKnowledgeNumber(
        request, player->IsAtUserClub() ? 100 : static_cast<int32_t>(player->Fields().knowledge + 0.5f));
}

// Knowledge as a share of the player's own scale, cut to a whole number: 30 points on a scale of
// 40 give 75. A scale of zero or less gives 0, which also avoids the division.
int32_t KnowledgePercent(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    const float scale = player->GetKnowledgeScale();
    const int32_t percent = player->IsAtUserClub() ? 100
                            : scale > 0.0f ? static_cast<int32_t>(player->Fields().knowledge / scale * 100.0f)
                                           : 0;
    return ShowKnowledgeNumber(request, percent);
}

int32_t KnowledgeToNextLevel(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    if (player->IsAtUserClub()) return ShowKnowledgeNumber(request, 5);
    const int32_t level = player->GetKnowledgeLevel();
    // Level 5 is the highest, so there is no next threshold to measure against.
    if (level >= 5) return ShowKnowledgeNumber(request, 0);
    const float scale = player->GetKnowledgeScale();
    // Levels are fifths of the scale. With scale 100, level 2 and 50 points the next level starts
    // at 3 * 100 / 5 = 60, which leaves 10 points to go. The half rounds to the nearest point.
    return ShowKnowledgeNumber(
        request, static_cast<int32_t>((level + 1) * scale / 5.0f - player->Fields().knowledge + 0.5f));
}

// The level from 0 to 5 as the player reports it, except that the user's own players count as the
// top level.
int32_t KnowledgeLevel(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    return ShowKnowledgeNumber(request, player->IsAtUserClub() ? 5 : player->GetKnowledgeLevel());
}

// One summary of a disclosure group serves two rows: Accuracy shows the mean, the other shows how
// much is not hidden, so 30 hidden reads as 70.
template <int32_t Group, bool Accuracy> int32_t KnowledgeSummary(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    const cDiscloserTable* disclosers = GetDiscloserTable();
    if (player == nullptr || disclosers == nullptr) return 0;
    // These starting values mean nothing known, so a summary that leaves them alone shows 0 on
    // both rows.
    int32_t mean = 0, hidden = 100;
    disclosers->SummariseKnowledge(Group, player->GetRef(), &mean, &hidden);
    return ShowKnowledgeNumber(request, Accuracy ? mean : 100 - hidden);
}

// --- injury
// -------------------------------------------------------------------------------------------------

bool IsExamined(const cInjury& injury)
{
    return injury.HasFlag(cInjury::kDiagnosed);
}

// Combines the injury's name, its expected length and an icon in one row. The length is shown only
// for an active injury that has been diagnosed.
int32_t InjuryLine(cUI_FieldRequest& request)
{
    request.value = 0;
    request.resultRef = RecordRef();
    request.texturePage = 0;
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    const cInjury& injury = player->Injury();
    request.value = injury.GetType();
    if (!injury.IsActive() || !IsExamined(injury))
        request.SetText(injury.GetName());
    else
    {
        // The physio's work is already counted in this total. Days are cut down, not rounded: 2879
        // minutes show 1 with the singular word, and 2880 show 2 with the plural.
        const uint32_t total = injury.GetPhysioAdjustedTotal(player->GetRef());
        std::snprintf(request.text, sizeof request.text, "%s (%d %s)", injury.GetName(),
                      static_cast<int32_t>(total / kDayMinutes),
                      GetInterfaceText(total < 2 * kDayMinutes ? kDayText : kDaysText));
    }
    // The icon is chosen apart from the text: an active injury gets one icon when diagnosed and
    // another before that. With no active injury the texture page stays 0, as set at the top.
    if (injury.IsActive())
    {
        if (IsExamined(injury))
            SetIconRect(request, 42, 5, 55, 21);
        else
            SetIconRect(request, 197, 45, 210, 61);
    }
    return 1;
}

// The injury rows take the player at the index whatever the kind; resultRef is the reference asked about or
// the player's own.
template <bool OwnRef> const cPlayer* InjuredOf(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player != nullptr) request.resultRef = OwnRef ? player->GetRef() : request.inputRef;
    return player;
}

// Shows the name without regard to diagnosis or to whether the injury is active, unlike
// InjuryLine, which adds the length.
int32_t InjuryName(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<false>(request);
    if (player == nullptr) return 0;
    request.SetText(player->Injury().GetName());
    request.value = player->Injury().GetType();
    return 1;
}

// Leaves only the date in value; the text is not written here.
int32_t InjuryDate(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<false>(request);
    if (player == nullptr) return 0;
    request.value = static_cast<int32_t>(player->Injury().GetDateInjured());
    return 1;
}

// The grade in value comes from the table of injury types, while the text comes from the injury
// itself.
int32_t InjurySeverity(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<false>(request);
    if (player == nullptr) return 0;
    request.value = GetInjuryType(player->Injury().GetType()).grade;
    request.SetText(player->Injury().GetSeverityText());
    return 1;
}

// The complicated flag is what counts as a setback; it is shown as yes or no, with 1 or 0 in
// value.
int32_t InjurySetback(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<false>(request);
    if (player == nullptr) return 0;
    const bool setback = player->Injury().HasFlag(cInjury::kComplicated);
    request.value = setback ? 1 : 0;
    ShowText(request, setback ? kYesText : kNoText);
    return 1;
}

// The figures of the injury that take the player as context.
using InjuryFigure = int32_t (*)(const cInjury& injury, const RecordRef& player);

// Wraps one of the small figure functions below into a field callback. With Text the number is
// also written out; without it only value is set, which suits dates and durations that are not
// shown as plain numbers.
template <InjuryFigure Figure, bool Text> int32_t InjuryNumber(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<true>(request);
    if (player == nullptr) return 0;
    const int32_t value = Figure(player->Injury(), player->GetRef());
    if (Text)
        ShowNumber(request, value);
    else
        request.value = value;
    return 1;
}

// These adapters give the injury's methods one common signature, so InjuryNumber can take them as
// template arguments; those that need no player ignore the second parameter.
int32_t EndDate(const cInjury& injury, const RecordRef&)
{
    return static_cast<int32_t>(injury.GetEndDate());
}
int32_t RecoveryRate(const cInjury& injury, const RecordRef& player)
{
    return injury.GetRecoveryRate(player);
}
int32_t PhysioRecovery(const cInjury& injury, const RecordRef& player)
{
    return injury.ComputePhysioRecovery(player);
}
int32_t TimeLeft(const cInjury& injury, const RecordRef& player)
{
    // The clock is read without a check because InjuryNumber calls this only after the player
    // lookup has confirmed that the game exists.
    return static_cast<int32_t>(injury.GetTimeLeft(player, g_GameCore->clock.GetTime()));
}
int32_t TreatedEnd(const cInjury& injury, const RecordRef& player)
{
    return static_cast<int32_t>(injury.GetTreatedEndDate(player));
}
int32_t TotalDuration(const cInjury& injury, const RecordRef&)
{
    return static_cast<int32_t>(injury.GetDuration());
}
int32_t TreatedDuration(const cInjury& injury, const RecordRef& player)
{
    // Length of the injury with treatment, taken from the injury date to the treated end: injured
    // at 10000 and ending at 24400 gives 14400. TotalDuration is the counterpart without
    // treatment.
    return static_cast<int32_t>(injury.GetTreatedEndDate(player) - injury.GetDateInjured());
}

// The physio's gain over the plain recovery rate; without a plain rate there is nothing to compare: "-".
int32_t PhysioGain(cUI_FieldRequest& request)
{
    const cPlayer* player = InjuredOf<true>(request);
    if (player == nullptr) return 0;
    const int32_t plain = player->Injury().GetRecoveryRate(player->GetRef());
    // This branch also protects the division below from a zero rate.
    if (plain == 0)
    {
        request.value = 0;
        request.SetText("-");
        return 1;
    }
    const int32_t treated = player->Injury().ComputePhysioRecovery(player->GetRef());
    // The gain in percent: a plain rate of 50 and a treated rate of 60 give 20. The cast to double
    // is needed because 10 / 50 in whole numbers would be 0. The result is cut, not rounded.
    request.value = static_cast<int32_t>(static_cast<double>(treated - plain) / plain * 100.0);
    return 1;
}

int32_t LastInjury(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    const int32_t type = player->GetLastInjuryType();
    // A type of 0 means no earlier injury. The row counts as handled, but text, value and
    // reference stay as they came.
    if (type == 0) return 1;
    request.SetText(GetInjuryTypeName(type));
    request.value = type;
    request.resultRef = request.inputRef;
    return 1;
}

// Registers consecutive fields with consecutive discloser ids at compile time: 337 to 342 starting
// at 48 binds 337 to 48 and 342 to 53. Use it only where both sequences run without a gap.
template <int32_t First, int32_t Last, int32_t FirstId> void RegisterStatRange(cUI_CallbackRegistry& registry)
{
    // The condition has to be resolved at compile time; an ordinary if would still instantiate the
    // next step and the recursion would have no end.
    if constexpr (First <= Last)
    {
        registry.Register(kPlayer, First, Statistic<FirstId>);
        RegisterStatRange<First + 1, Last, FirstId + 1>(registry);
    }
}

// Binds each field from the given one up to 109 to its own Skill instance. The limit must stay in
// step with the twenty entries of the bonus table.
template <int32_t Field> void RegisterSkills(cUI_CallbackRegistry& registry)
{
    if constexpr (Field <= 109)
    {
        registry.Register(kPlayer, Field, Skill<Field>);
        RegisterSkills<Field + 1>(registry);
    }
}

// --- conversation choices
// ------------------------------------------------------------------------------------

// The player choice of the form the user's conversation left open, or null. The screens read a form through
// its own type: no other form's bytes are ever taken for it.
template <class Form> Form* OpenChoice()
{
    cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    if (user == nullptr) return nullptr;
    // The two getters return different types, so the branch not taken must be discarded at compile
    // time for the function to compile.
    if constexpr (std::is_same_v<Form, PlayerTrioForm>)
        return user->Conversation().GetPlayerTrio();
    else
        return user->Conversation().GetPlayerSelection();
}

// The contract choice offers players; the three-player choice any record with an index and a kind.
bool Offers(const PlayerSelectionForm& form, int32_t slot)
{
    return form.players[slot].IsPlayer();
}
bool Offers(const PlayerTrioForm& form, int32_t slot)
{
    return form.players[slot].IsSet();
}

// Lists the players a form offers, skipping empty slots, so a row number in the list can differ
// from the slot number. ChoiceMark and ConfirmChoice therefore look the slot up by player.
template <class Form> int32_t ChoiceList(cUI_FieldRequest& request)
{
    Form* form = OpenChoice<Form>();
    // The store is made only when a form is open, so without one the holder is left alone.
    RecordRefList* list = form != nullptr ? MakeRefList(request) : nullptr;
    if (list == nullptr) return 0;
    list->Allocate(Form::kSlots);
    for (int32_t i = 0; i < Form::kSlots; ++i)
        if (Offers(*form, i))
        {
            // Building the list clears the marks, so a choice starts unmarked each time the list
            // is filled; a refill after marking would lose the marks.
            form->marked[i] = 0;
            list->Append(form->players[i]);
        }
    return 1;
}

// The mark of a player the choice offers: toggled on activation. The contract choice shows a player it does
// not offer as clear; the three-player choice fills nothing for him.
template <class Form> int32_t ChoiceMark(cUI_FieldRequest& request)
{
    // The contract choice requires a real player in the request, while the three-player choice
    // goes straight to the form, whose slots may hold other kinds of record.
    if (std::is_same_v<Form, PlayerSelectionForm> && PlayerOf(request) == nullptr) return 0;
    Form* form = OpenChoice<Form>();
    const int32_t slot = form != nullptr ? form->FindPlayer(request.inputRef) : -1;
    if (slot < 0 && std::is_same_v<Form, PlayerTrioForm>) return 0;
    // The toggle comes before the state is read below, so the same call already shows the new
    // mark.
    if (slot >= 0 && request.IsActivated()) form->marked[slot] = form->marked[slot] != 0 ? 0 : 1;
    const bool marked = slot >= 0 && form->marked[slot] != 0;
    request.value = marked ? 1 : 0;
    ShowText(request, marked ? kYesText : kNoText);
    request.colour = marked ? cUI_Colour{255, 100, 255, 100} : cUI_Colour{255, 255, 100, 100};
    return 1;
}

// Confirms the marks: the rows of the linked list whose players are marked are chosen in the form. Only the
// activation writes the form; without it the field only shows its caption.
// Each choice goes to the slot that holds the player: mends a row number naming another player's slot once an
// empty slot was skipped.
template <class Form> int32_t ConfirmChoice(cUI_FieldRequest& request)
{
    if (request.IsActivated())
    {
        Form* form = OpenChoice<Form>();
        if (form == nullptr) return 0;
        // The button finds its list through its data link. Every check on the way to the rows
        // returns before the form is written, so a missing or wrong link leaves the form
        // unchanged.
        cUI_Base* linked = request.widget != nullptr ? request.widget->dataLink.GetLinkedElement() : nullptr;
        if (linked == nullptr || linked->GetType() != ui_page::kTypeSpreadSheet) return 0;
        cUI_ListBinding* holder = linked->GetValueHolder();
        const RecordRefList* rows = holder != nullptr ? holder->GetRefList() : nullptr;
        if (rows == nullptr) return 0;
        // Only players present in the linked list can be confirmed. The slot is tested first
        // because FindPlayer gives a negative number for a row the form does not hold, which must
        // not be used as an index.
        for (int32_t row = 0; row < rows->GetLength(); ++row)
            if (const int32_t slot = form->FindPlayer(rows->Get(row)); slot >= 0 && form->marked[slot] != 0)
                form->selected[slot] = 1;
    }
    ShowText(request, kConfirmText);
    return 1;
}

// --- the message's player, the scout's list, the estimate, the ratings
// ------------------------------------------------------------------------------------

int32_t MessagePlayer(cUI_FieldRequest& request)
{
    // The player comes from the current message and not from the request, so this field works on a
    // page without a player reference. An empty reference without a game leads to a return of 0.
    const RecordRef named = g_GameCore != nullptr ? g_GameCore->informer.GetMessagePlayerRef() : RecordRef();
    const cPlayer* player = named.IsSet() ? named.GetPlayerByIndex() : nullptr;
    if (player == nullptr) return 0;
    ShowPlayerLabel(request, player->GetRef(), true);
    return 1;
}

// Tells whether the user's scout has the player on his research list. Without a scout the answer
// is no, not an empty field.
int32_t OnScoutList(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    const cScout* scout = GetUserScout();
    const bool listed = scout != nullptr && scout->FindInResearchList(player->GetRef()) >= 0;
    request.value = listed ? 1 : 0;
    ShowText(request, listed ? kYesText : kNoText);
    return 1;
}

// The add and remove buttons share this body. Drawing the button shows its caption; activating it
// changes the list of the user's scout.
template <bool Add> int32_t ChangeScoutList(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    if (request.IsActivated())
    {
        if (cScout* scout = GetUserScout())
        {
            if (Add)
                scout->AddToResearchList(player->GetRef());
            else
                scout->RemoveFromResearchList(player->GetRef());
        }
        // Activation returns before the caption is written, and also returns 1 when there is no
        // scout and nothing was changed.
        return 1;
    }
    request.resultRef = request.inputRef;
    request.value = 0;
    ShowText(request, Add ? kAddToScoutListText : kRemoveFromScoutListText);
    return 1;
}

// Shows the scout's estimate as a plain number, without asking the disclosers.
int32_t ScoutEstimateNumber(cUI_FieldRequest& request)
{
    const cPlayer* player = AnyPlayerOf(request);
    if (player == nullptr) return 0;
    request.value = player->GetScoutEstimate();
    std::snprintf(request.text, sizeof request.text, "%d", request.value);
    request.resultRef = request.inputRef;
    return 1;
}

// His ratings x 10 in his club's played fixtures, for a graph on a 0..100 scale.
int32_t RatingHistory(cUI_FieldRequest& request)
{
    const cPlayer* player = PlayerOf(request);
    if (player == nullptr) return 0;
    // A player without a club has no fixtures to take ratings from; the field counts as handled
    // and no store is made.
    if (player->GetClub() == nullptr) return 1;
    if (request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* values = request.holder->GetIntList();
    if (values == nullptr) return 0;
    // The buffer has the graph's own capacity, and the same limit is passed to the call that fills
    // it, so the list never holds more points than the graph can take.
    int32_t points[cUIP_LineGraph::kMaxPoints];
    int32_t fixtures = 0;
    const int32_t n =
        player->GetRecentMatchRatings(points, cUIP_LineGraph::kMaxPoints, fixtures, RecordRef());
    values->Allocate(n);
    for (int32_t i = 0; i < n; ++i)
        values->Append(points[i]);
    request.resultRef = player->GetRef();
    // The field may sit on another kind of widget, or on none; the cast then gives null and only
    // the list is filled.
    if (auto* graph = dynamic_cast<cUIP_LineGraph*>(request.widget)) graph->maximum = 100;
    return 1;
}

} // namespace

// Binds field numbers to callbacks and must run before a screen asks for these fields. Two numbers
// may share a callback, as 110 and 434 do. The numbers are what the pages refer to, so changing
// one here detaches the widgets that use it.
void RegisterFields_Player(cUI_CallbackRegistry& registry)
{
    registry.Register(kPlayer, 1, PositionText<GetPositionAbbreviationOf>);
    registry.Register(kPlayer, 10, SearchList);
    registry.Register(kPlayer, 47, SquadNumber);
    registry.Register(kPlayer, 70, ShortName<true>);
    registry.Register(kPlayer, 71, ShortName<false>);
    registry.Register(kPlayer, 81, Squad);
    registry.Register(kPlayer, 110, Value);
    registry.Register(kPlayer, 434, Value);
    registry.Register(kPlayer, 324, SuspensionMark);
    registry.Register(kPlayer, 325, TransferMark);
    registry.Register(kPlayer, 326, Kit<false>);
    registry.Register(kPlayer, 436, Kit<true>);
    registry.Register(kPlayer, 536, Shortlist);
    registry.Register(kPlayer, 645, ValueEditor);
    registry.Register(kPlayer, 646, ValueReset);
    registry.Register(kPlayer, 647, ValueSet);
    registry.Register(kPlayer, 690, PitchPosition);
    registry.Register(kPlayer, 692, SquadStatusText);
    registry.Register(kPlayer, 693, FillsNothing);
    registry.Register(kPlayer, 694, FillsNothing);
    registry.Register(kPlayer, 695, FillsNothing);
    registry.Register(kPlayer, 873, KnownSquad);
    registry.Register(kPlayer, 1045, PositionText<GetPositionNameOf>);
    registry.Register(kPlayer, 1063, KnownValue);
    registry.Register(kPlayer, 1088, PlainShortName);
    registry.Register(kPlayer, 1106, OnLoanFrom);
    registry.Register(kPlayer, 1107, LoanDeadline);
    registry.Register(kPlayer, 1138, MarketList);
    registry.Register(kPlayer, 620, ChoiceList<PlayerSelectionForm>);
    registry.Register(kPlayer, 621, ChoiceMark<PlayerSelectionForm>);
    registry.Register(kPlayer, 622, ConfirmChoice<PlayerSelectionForm>);
    registry.Register(kPlayer, 630, ChoiceList<PlayerTrioForm>);
    registry.Register(kPlayer, 632, ChoiceMark<PlayerTrioForm>);
    registry.Register(kPlayer, 633, ConfirmChoice<PlayerTrioForm>);
    registry.Register(kPlayer, 699, MessagePlayer);
    registry.Register(kPlayer, 700, MessagePlayer);
    registry.Register(kPlayer, 1038, RatingHistory);

    registry.Register(kPlayer, 89, Condition);
    // Covers fields 90 to 109 in one call, so none of them should be registered separately.
    RegisterSkills<90>(registry);
    registry.Register(kPlayer, 327, ContractAmount<90>);
    registry.Register(kPlayer, 328, ContractAmount<91>);
    // All competitions: appearances, average performance, goals, then the rest in discloser order.
    registry.Register(kPlayer, 334, Statistic<46>);
    // The first three fields of each statistics block do not follow the id order (335 uses 47 but
    // 336 uses 45), so they are bound one by one and only the rest goes through a range.
    registry.Register(kPlayer, 335, Statistic<47>);
    registry.Register(kPlayer, 336, Statistic<45>);
    RegisterStatRange<337, 342, 48>(registry);
    registry.Register(kPlayer, 411, Statistic<54>);
    registry.Register(kPlayer, 689, Statistic<55>);
    registry.Register(kPlayer, 468, Statistic<57>);
    registry.Register(kPlayer, 469, Statistic<58>);
    registry.Register(kPlayer, 470, Statistic<56>);
    RegisterStatRange<471, 476, 59>(registry);
    registry.Register(kPlayer, 498, Statistic<65>);
    registry.Register(kPlayer, 478, Statistic<68>);
    registry.Register(kPlayer, 479, Statistic<69>);
    registry.Register(kPlayer, 480, Statistic<67>);
    RegisterStatRange<481, 487, 70>(registry);
    registry.Register(kPlayer, 488, Statistic<79>);
    registry.Register(kPlayer, 489, Statistic<80>);
    registry.Register(kPlayer, 490, Statistic<78>);
    RegisterStatRange<491, 497, 81>(registry);
    registry.Register(kPlayer, 505, CompetitionPerformance);

    registry.Register(kPlayer, 869, KnowledgePoints);
    registry.Register(kPlayer, 870, KnowledgePercent);
    registry.Register(kPlayer, 871, KnowledgeToNextLevel);
    registry.Register(kPlayer, 872, KnowledgeLevel);
    // The first argument is the disclosure group and the second picks accuracy or coverage. Group
    // 0 is bound only for coverage, at field 996.
    registry.Register(kPlayer, 987, KnowledgeSummary<1, true>);
    registry.Register(kPlayer, 989, KnowledgeSummary<2, true>);
    registry.Register(kPlayer, 991, KnowledgeSummary<3, true>);
    registry.Register(kPlayer, 988, KnowledgeSummary<1, false>);
    registry.Register(kPlayer, 990, KnowledgeSummary<2, false>);
    registry.Register(kPlayer, 992, KnowledgeSummary<3, false>);
    registry.Register(kPlayer, 996, KnowledgeSummary<0, false>);
    registry.Register(kPlayer, 875, OnScoutList);
    registry.Register(kPlayer, 876, ChangeScoutList<true>);
    registry.Register(kPlayer, 877, ChangeScoutList<false>);
    registry.Register(kPlayer, 995, ScoutEstimateNumber);

    registry.Register(kPlayer, 22, InjuryLine);
    registry.Register(kPlayer, 1090, InjuryName);
    registry.Register(kPlayer, 1091, InjuryDate);
    registry.Register(kPlayer, 1092, InjurySeverity);
    registry.Register(kPlayer, 1093, InjurySetback);
    // The injury rows bound with false here leave just a number in value, while those with true
    // also write it as text.
    registry.Register(kPlayer, 1094, InjuryNumber<EndDate, false>);
    registry.Register(kPlayer, 1095, InjuryNumber<RecoveryRate, true>);
    registry.Register(kPlayer, 1096, InjuryNumber<PhysioRecovery, true>);
    registry.Register(kPlayer, 1097, InjuryNumber<TimeLeft, true>);
    registry.Register(kPlayer, 1098, PhysioGain);
    registry.Register(kPlayer, 1099, InjuryNumber<TreatedEnd, false>);
    registry.Register(kPlayer, 1100, InjuryNumber<TotalDuration, false>);
    registry.Register(kPlayer, 1102, InjuryNumber<TreatedDuration, false>);
    registry.Register(kPlayer, 1139, LastInjury);

    // The last argument is the class passed to the season count: the first three fields use 9, the
    // next three 1.
    registry.Register(kPlayer, 1169, SeasonFigure<&cPlayerSeasonStats::GetYellowCards, 9>);
    registry.Register(kPlayer, 1170, SeasonFigure<&cPlayerSeasonStats::GetRedCards, 9>);
    registry.Register(kPlayer, 1171, SeasonFigure<&cPlayerSeasonStats::GetGoals, 9>);
    registry.Register(kPlayer, 1174, SeasonFigure<&cPlayerSeasonStats::GetYellowCards, 1>);
    registry.Register(kPlayer, 1175, SeasonFigure<&cPlayerSeasonStats::GetRedCards, 1>);
    registry.Register(kPlayer, 1176, SeasonFigure<&cPlayerSeasonStats::GetGoals, 1>);
    registry.Register(kPlayer, 1172, SeasonAveragePerformance);
    registry.Register(kPlayer, 1177, CompetitionAveragePerformance);
}
