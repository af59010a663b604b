/*
 * Fills the interface fields that describe the human manager: his profile choices, standing,
 * contract, career, record transfers and honours. RegisterFields_UserStatus binds the callbacks to
 * ids; each one reads the current user or the input reference and writes its answer into the
 * request. The profile fields and JoinClub work in two ways: a plain display only shows the
 * record, while an activated request also stores the choice in g_LogUser or signs the manager.
 * With no user or no club the fields differ, some returning 0 and others showing a dash, a zero or
 * a fixed text with result 1. Honours lists entry numbers as rows, and the Honour fields look an
 * entry up again by such a number.
 */
#include "ui/screens/user_status_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/contracts.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int32_t kClub = 4, kCountry = 11, kUserStatus = 17;
constexpr int32_t kNoClubText = 222;
constexpr int32_t kExpectationText = 362;
constexpr uint16_t kKindHonour = 65;
constexpr uint32_t kSeasonMinutes = 524160; // 364 days
constexpr int32_t kFirstHonourYear = 2008;

// A non-null result also proves that g_GameCore is set. Callbacks below rely on this and use
// g_GameCore after testing only the user or his club.
cUserManager* User()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
}

// Null means no game, no user or a user without a club; callers that must tell these apart test
// User() first.
cClub* UserClub()
{
    return User() != nullptr ? g_GameCore->users.GetCurrentClubRef().GetClub() : nullptr;
}

// --- the new manager's profile ------------------------------------------------------------------------------

int32_t ProfileClub(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    // The choice is stored on activation only, so redrawing the list does not change the profile.
    if (request.IsActivated()) g_LogUser.SetClubRef(club->GetRef());
    return 1;
}

int32_t ProfileCountry(cUI_FieldRequest& request)
{
    const cCountry* country = g_GameCore != nullptr ? request.inputRef.CountryOf() : nullptr;
    if (country == nullptr) return 0;
    request.SetText(country->GetName());
    request.resultRef = country->GetRef();
    FlagUV rectangle;
    country->GetFlagUV(&request.texturePage, &rectangle);
    SetTextureRect(request, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    if (request.IsActivated()) g_LogUser.SetNationality(country->GetRef());
    return 1;
}

int32_t ProfileName(cUI_FieldRequest& request)
{
    // The field works in both directions. An activated text widget hands its typed name to the
    // profile and returns without filling the request; otherwise the stored name is shown.
    if (request.IsActivated() && request.widget != nullptr && request.widget->GetType() == ui_page::kTypeText)
    {
        const char* typed = request.widget->GetText();
        // A widget without text stores an empty name, so SetFullName is not given a null pointer.
        g_LogUser.SetFullName(typed != nullptr ? typed : "");
        return 1;
    }
    std::snprintf(request.text, sizeof request.text, "%s %s", g_LogUser.GetFirstName(), g_LogUser.GetSurname());
    request.resultRef = g_LogUser.GetUserRef();
    return 1;
}

// --- the manager's standing ---------------------------------------------------------------------------------

int32_t JobSecurity(cUI_FieldRequest& request)
{
    if (User() == nullptr) return 0;
    const cClub* club = UserClub();
    // A manager out of work is a normal state here: he gets a fixed text and the value 0, and the
    // field still returns 1.
    if (club == nullptr)
    {
        request.SetText(GetInterfaceText(kNoClubText));
        request.value = 0;
        return 1;
    }
    // The chairman's reference is set first because the next line uses it to look up whose opinion
    // counts.
    request.resultRef = ChairmanOf(club->GetRef());
    // A score of 35.5 leaves 64.5, which is cut to 64; that lies above 60, so the text is 145.
    request.value = JobSecurityFromScore(g_GameCore->standings.GetQuestionScore(request.resultRef, 0));
    request.SetText(GetInterfaceText(JobSecurityTextId(request.value)));
    return 1;
}

int32_t ClubsManaged(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
    // With no user this field shows a dash and returns 1, whereas FullName returns 0.
    if (user == nullptr)
    {
        request.SetText("-");
        return 1;
    }
    ShowNumber(request, user->GetClubsManaged());
    request.resultRef = user->GetRef();
    return 1;
}

int32_t FullName(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
    if (user == nullptr) return 0;
    request.SetText(user->FormatFullName().c_str());
    request.resultRef = user->GetRef();
    return 1;
}

int32_t OwnClub(cUI_FieldRequest& request)
{
    const cClub* club = UserClub();
    if (club == nullptr)
    {
        request.SetPicture("TEXTURES\\BADGES\\bnoclub.PNG");
        // The empty reference makes sure that no club record stands behind the placeholder badge.
        request.resultRef = RecordRef();
        return 1;
    }
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    char path[cUI_FieldRequest::kPictureSize];
    club->GetBadgePath(path, sizeof path);
    request.SetPicture(path);
    return 1;
}

// Signs the current human manager at the club. His applications are withdrawn only once he has signed: a
// display of the field (a refresh of the page) leaves them as they are.
int32_t JoinClub(cUI_FieldRequest& request)
{
    cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    if (!request.IsActivated()) return 1;
    cUserManager* user = User();
    // The club's name and reference are already filled, so the field counts as shown even when
    // there is nobody to sign.
    if (user == nullptr) return 1;
    if (club->Personnel().SignPerson(user->GetRef()) != 0) user->ClearApplications();
    return 1;
}


// --- contract, career and record transfers ------------------------------------------------------------------

std::string Money(int32_t amount)
{
    // Without a currency the bare number is used, so the callers get a string either way.
    return g_Currency != nullptr ? g_Currency->FormatMoney(amount, 1) : std::to_string(amount);
}

// Clause is the index into the contract's clauses, fixed at compile time so that ids 330 to 332
// can each have a function of their own.
template <int32_t Clause> int32_t ContractClause(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
    const cClub* club = UserClub();
    // The cast gives null both when no contract is found and when the one found is not a
    // cUserContract; either way the field shows 0. User and club are tested first because their
    // references are needed for the search.
    const auto* contract = user != nullptr && club != nullptr
                               ? dynamic_cast<const cUserContract*>(
                                     g_GameCore->contracts.FindPersonContract(club->GetRef(), user->GetRef()))
                               : nullptr;
    if (contract == nullptr)
    {
        ShowNumber(request, 0);
        return 1;
    }
    request.value = contract->clauses[Clause];
    request.SetText(Money(request.value).c_str());
    return 1;
}

int32_t ClubsToApplyTo(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* list = request.holder->GetRefList();
    // The number of openings is not known beforehand, so there is room for every club index from 0
    // to the highest.
    list->Allocate(g_GameCore->clubs.GetHighestIndex() + 1);
    g_GameCore->countries.ListJobOpenings(*list);
    request.resultRef = request.inputRef;
    return 1;
}

int32_t SeasonAtClub(cUI_FieldRequest& request)
{
    if (User() == nullptr)
    {
        request.SetText("-");
        return 1;
    }
    // This 0 is what a manager without a club gets to see, since the block below is then skipped.
    request.value = 0;
    if (const cClub* club = UserClub())
    {
        // The club's appointment stamp is not renewed when a human manager joins: his own joining date is the
        // later one then.
        const uint32_t since = std::max(club->Personnel().GetManagerSince(), User()->GetDateJoined());
        // The clock counts minutes and the first season is 1: after 524159 minutes the result is
        // still 1, after 524160 it is 2. The subtraction is unsigned, so it needs a start that
        // does not lie after the current time.
        request.value = static_cast<int32_t>((g_GameCore->clock.GetTime() - since) / kSeasonMinutes) + 1;
        request.resultRef = club->GetRef();
    }
    std::snprintf(request.text, sizeof request.text, "%d", request.value);
    return 1;
}

int32_t BoardExpectation(cUI_FieldRequest& request)
{
    if (User() == nullptr) return 0;
    cClub* club = UserClub();
    if (club == nullptr)
    {
        request.SetText(GetInterfaceText(kNoClubText));
        request.value = 0;
        return 1;
    }
    const int32_t state = club->ReviewBoardExpectation(false);
    // States 1 to 9 select the texts 363 to 371. Any other state leaves the text as it was, and
    // the field still returns 1.
    if (state >= 1 && state <= 9) request.SetText(GetInterfaceText(kExpectationText + state));
    return 1;
}

int32_t Earnings(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
    if (user == nullptr)
    {
        request.SetText("-");
        return 1;
    }
    request.value = user->GetPersonalEarnings();
    request.SetText(Money(request.value).c_str());
    request.resultRef = user->GetRef();
    return 1;
}

template <bool Purchase> int32_t RecordTransfer(cUI_FieldRequest& request)
{
    // The dash and the empty reference are set first, so the early returns with 1 below need no
    // text of their own.
    request.SetText("-");
    request.resultRef = RecordRef();
    const cUserManager* user = User();
    if (user == nullptr) return 1;
    const cCompletedTransfer& record = Purchase ? user->GetRecordPurchase() : user->GetRecordSale();
    // A record that names no player means there is no such transfer to show, and the dash stays. A
    // player who is named but cannot be found returns 0 instead.
    if (!record.player.IsPlayer()) return 1;
    const cPlayer* player = record.player.GetPlayer();
    if (player == nullptr) return 0;
    ShowPlayerLabel(request, record.player, true);
    request.value = record.fee;
    // Text and value are written after ShowPlayerLabel, so name and fee are what the request ends
    // up with.
    std::snprintf(request.text, sizeof request.text, "%s - %s", player->FormatShortName().c_str(),
                  Money(record.fee).c_str());
    return 1;
}

// --- honours ------------------------------------------------------------------------------------------------

int32_t Honours(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
    if (user == nullptr) return 1;
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    // Both buffers hold kHonourCount elements, the same limit that is passed to ListHonours. Only
    // the entry numbers go into the list; the Honour fields read the entries afresh.
    HonourEntry entries[cUserManager::kHonourCount];
    int32_t numbers[cUserManager::kHonourCount];
    const int32_t count = user->ListHonours(cUserManager::kHonourCount, entries, numbers);
    RecordRefList* list = request.holder->GetRefList();
    // An Allocate result of 0 counts as a failure only when there are rows to store; a manager
    // without honours gets an empty list.
    if (list->Allocate(count) == 0 && count > 0) return 0;
    // Copied from the last entry down: appended from the last copied, the rows rise by entry number.
    for (int32_t i = count - 1; i >= 0; --i)
        list->Append(RecordRef(static_cast<uint16_t>(numbers[i]), kKindHonour));
    return 1;
}

// The honours entry the row names and its competition; null for an empty entry or one the game lacks.
const HonourEntry* HonourOf(const cUI_FieldRequest& request, const cPnPComp** competition)
{
    const cUserManager* user = User();
    const int32_t n = request.optionIndex;
    // The row number comes from the request and is used directly as an index, so it is checked
    // against the table first. This return and the next leave *competition unset, which is why the
    // caller starts it at null.
    if (user == nullptr || n < 0 || n >= cUserManager::kHonourCount) return nullptr;
    const HonourEntry& entry = user->GetHonour(n);
    if (entry.competition == 0) return nullptr;
    *competition = g_GameCore->compDefinitions.Find(entry.competition);
    return *competition != nullptr ? &entry : nullptr;
}

// Selects at compile time which part of an honours entry a field shows, so that five ids can share
// the lookup in Honour.
enum class HonourPart
{
    Competition,
    Year,
    Season,
    Club,
    Trophy
};

template <HonourPart Part> int32_t Honour(cUI_FieldRequest& request)
{
    // The dash is set before the lookup so that it also stands for an empty entry and for an entry
    // without a club.
    if (Part == HonourPart::Club) request.SetText("-");
    const cPnPComp* competition = nullptr;
    const HonourEntry* entry = HonourOf(request, &competition);
    if (entry == nullptr) return 1;
    switch (Part)
    {
    case HonourPart::Competition:
        request.SetText(competition->GetName());
        break;
    case HonourPart::Year:
        // The entry stores its year as an offset from 2008: a stored 3 shows as 2011 here and as
        // season 4 in the next case.
        ShowNumber(request, kFirstHonourYear + entry->year);
        break;
    case HonourPart::Season:
        ShowNumber(request, entry->year + 1);
        break;
    case HonourPart::Club:
        if (const cClub* club = entry->club.GetClub())
        {
            request.SetText(club->GetName());
            request.resultRef = club->GetRef();
            request.texturePage = kBadgePage;
            BadgeCellUV(static_cast<int16_t>(club->GetBadgeCell()), request.uv);
        }
        // Returns directly because the code after the switch would replace the club's reference
        // with the competition's.
        return 1;
    case HonourPart::Trophy:
        request.SetPicture(competition->GetTrophyTexture());
        break;
    }
    request.resultRef = competition->GetRef();
    return 1;
}
} // namespace

int32_t JobSecurityFromScore(float score)
{
    // A score above 100 can give a negative number, for instance -1 for 101, which
    // JobSecurityTextId puts in its lowest band.
    return static_cast<int32_t>(100.0f - score);
}

int32_t JobSecurityTextId(int32_t value)
{
    // The tests must run from the highest band down, and each limit belongs to the band below it:
    // 81 gives 144, 80 gives 145. Everything from 20 down, negative values included, gives 148.
    if (value > 80) return 144;
    if (value > 60) return 145;
    if (value > 40) return 146;
    if (value > 20) return 147;
    return 148;
}

void RegisterFields_UserStatus(cUI_CallbackRegistry& registry)
{
    registry.Register(kUserStatus, 35, ProfileName);
    registry.Register(kUserStatus, 540, JobSecurity);
    // Both ids use one callback, which fills the number and its wording together.
    registry.Register(kUserStatus, 541, JobSecurity);
    registry.Register(kUserStatus, 330, ContractClause<0>);
    registry.Register(kUserStatus, 331, ContractClause<1>);
    registry.Register(kUserStatus, 332, ContractClause<2>);
    registry.Register(kUserStatus, 537, ClubsToApplyTo);
    registry.Register(kUserStatus, 539, SeasonAtClub);
    registry.Register(kUserStatus, 542, BoardExpectation);
    registry.Register(kUserStatus, 543, Honours);
    registry.Register(kUserStatus, 544, Honour<HonourPart::Competition>);
    registry.Register(kUserStatus, 545, Honour<HonourPart::Year>);
    registry.Register(kUserStatus, 546, Honour<HonourPart::Season>);
    registry.Register(kUserStatus, 547, Honour<HonourPart::Club>);
    registry.Register(kUserStatus, 548, Honour<HonourPart::Trophy>);
    registry.Register(kUserStatus, 579, ClubsManaged);
    registry.Register(kUserStatus, 580, Earnings);
    registry.Register(kUserStatus, 586, FullName);
    registry.Register(kUserStatus, 678, RecordTransfer<true>);
    registry.Register(kUserStatus, 679, RecordTransfer<false>);
    registry.Register(kUserStatus, 735, OwnClub);
    registry.Register(kUserStatus, 1053, JoinClub);
    // These two profile fields are registered under categories 4 and 11, not under 17 like the
    // rest.
    registry.Register(kClub, 164, ProfileClub);
    registry.Register(kCountry, 165, ProfileCountry);
}
