#include "ui/screens/user_status_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>

namespace
{
constexpr int32_t kClub = 4, kCountry = 11, kCompRound = 16, kUserStatus = 17;
constexpr int32_t kNoClubText = 222;
constexpr int32_t kRoundTitleText = 284, kRoundTitles = 8;

cUserManager* User()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
}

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
    if (request.IsActivated() && request.widget != nullptr && request.widget->GetType() == ui_page::kTypeText)
    {
        const char* typed = request.widget->GetText();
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
    if (club == nullptr)
    {
        request.SetText(GetInterfaceText(kNoClubText));
        request.value = 0;
        return 1;
    }
    request.resultRef = ChairmanOf(club->GetRef());
    request.value = 100 - static_cast<int32_t>(g_GameCore->standings.GetQuestionScore(request.resultRef, 0));
    request.SetText(GetInterfaceText(JobSecurityTextId(request.value)));
    return 1;
}

int32_t ClubsManaged(cUI_FieldRequest& request)
{
    const cUserManager* user = User();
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
    if (user == nullptr) return 1;
    if (club->Personnel().SignPerson(user->GetRef()) != 0) user->ClearApplications();
    return 1;
}

// --- cup rounds ---------------------------------------------------------------------------------------------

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

} // namespace

int32_t JobSecurityTextId(int32_t value)
{
    if (value > 80) return 144;
    if (value > 60) return 145;
    if (value > 40) return 146;
    if (value > 20) return 147;
    return 148;
}

// Not built yet: the cup round and fixture lists (420, 422, 702), the league calendar (category 15), the
// live clock (32/446) and the contract clauses, season, expectation, honours, earnings and record transfer
// fields of category 17.
void RegisterFields_CompRound(cUI_CallbackRegistry& registry)
{
    registry.Register(kCompRound, 704, RoundTitle);
}

void RegisterFields_UserStatus(cUI_CallbackRegistry& registry)
{
    registry.Register(kUserStatus, 35, ProfileName);
    registry.Register(kUserStatus, 540, JobSecurity);
    registry.Register(kUserStatus, 541, JobSecurity);
    registry.Register(kUserStatus, 579, ClubsManaged);
    registry.Register(kUserStatus, 586, FullName);
    registry.Register(kUserStatus, 735, OwnClub);
    registry.Register(kUserStatus, 1053, JoinClub);
    registry.Register(kClub, 164, ProfileClub);
    registry.Register(kCountry, 165, ProfileCountry);
}
