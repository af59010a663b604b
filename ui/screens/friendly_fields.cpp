#include "ui/screens/friendly_fields.h"

#include "game/clubs/club.h"
#include "game/inbox/conv_league.h"
#include "game/inbox/conversation.h"
#include "game/people/users.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_request.h"
#include "ui/screens/inbox_fields.h"

#include <utility>
#include <vector>

FriendlyRequest g_FriendlyRequest;

namespace
{
constexpr int32_t kClub = 4, kHub = 20;
// The waiting function of the friendly talk, the one whose form holds the request.
constexpr int32_t kFriendlyFunction = 52;
// Mends the choice's words: text 275 is empty and 438 is the hub's "Home" link, so away read "Home"; the game's own
// home and away words, as the club's fixtures show them.
constexpr int32_t kHomeText = 455, kAwayText = 456;
constexpr int32_t kDateLayout = 14;

bool IsQuery(const cUI_FieldRequest& request)
{
    return request.holder == nullptr && !request.resultRef.IsSet();
}

int32_t FreeDate(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? g_GameCore->users.GetCurrentClub() : nullptr;
    if (club == nullptr) return 0;
    const std::vector<uint32_t> dates = club->ListFriendlyDates();
    if (IsQuery(request)) return static_cast<int32_t>(dates.size());
    if (request.optionIndex < 0 || request.optionIndex >= static_cast<int32_t>(dates.size())) return 0;
    const uint32_t minutes = dates[static_cast<size_t>(request.optionIndex)];
    cGameClock::FormatDate(request.text, sizeof request.text, kDateLayout, minutes);
    g_FriendlyRequest.date = minutes;
    return 1;
}

int32_t HomeOrAway(cUI_FieldRequest& request)
{
    if (IsQuery(request)) return 2;
    const int32_t home = request.optionIndex == 1 ? 1 : 0;
    request.value = home;
    request.SetText(GetInterfaceText(home != 0 ? kHomeText : kAwayText));
    g_FriendlyRequest.home = home;
    return 1;
}

int32_t Opponent(cUI_FieldRequest& request)
{
    const cClub* club = g_GameCore != nullptr ? request.inputRef.ClubOf() : nullptr;
    if (club == nullptr) return 0;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    g_FriendlyRequest.opponent = club->GetRef();
    return 1;
}

// Only the friendly talk's own form takes the request: another talk's buffer holds another form.
int32_t SendRequest(cUI_FieldRequest& request)
{
    if (!request.IsActivated()) return 1;
    cConversation* talk = CurrentUserConversation();
    if (talk == nullptr || talk->Choices().pendingFunction != kFriendlyFunction ||
        talk->WorkBuffer().size() != FriendlyForm::kSize)
        return 1;
    FriendlyForm form;
    form.opponent = g_FriendlyRequest.opponent;
    form.date = g_FriendlyRequest.date;
    // The form's flag is its owner's: set plays away, so the screen's home choice goes in inverted.
    form.away = g_FriendlyRequest.home != 0 ? 0 : 1;
    form.Write(talk->WorkBuffer());
    return 1;
}
} // namespace

void RegisterFriendlyFields(cUI_CallbackRegistry& registry)
{
    constexpr std::pair<int32_t, std::pair<int32_t, FieldCallback>> kFields[] = {
        {kHub, {48, FreeDate}}, {kHub, {49, HomeOrAway}}, {kHub, {51, SendRequest}}, {kClub, {50, Opponent}}};
    for (const auto& [category, field] : kFields)
        if (registry.GetCallback(category, field.first) == nullptr)
            registry.Register(category, field.first, field.second);
}
