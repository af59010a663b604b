/*
 * Fills single parts of a field request, so that callbacks of different categories show numbers,
 * players, colours and flags alike. ShowPlayerLabel hands the player's position on to
 * ShowPositionColour, and ShowFlag passes the country's rectangle to SetTextureRect. The helpers
 * write straight into the caller's request and keep no state of their own.
 */
#include "ui/screens/record_labels.h"

#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/countries.h"
#include "ui/runtime/ui_list_binding.h"

#include <cstdio>

void ShowNumber(cUI_FieldRequest& request, int32_t value)
{
    request.value = value;
    std::snprintf(request.text, sizeof request.text, "%d", value);
}

bool ShowPlayerLabel(cUI_FieldRequest& request, const RecordRef& ref, bool positionColour)
{
    const cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    if (player == nullptr) return false;
    request.SetText(player->FormatShortName().c_str());
    request.resultRef = player->GetRef();
    if (positionColour) ShowPositionColour(request, player->GetPosition());
    return true;
}

void ShowPositionColour(cUI_FieldRequest& request, int32_t position)
{
    // The four parts start at 255, so a position for which GetPositionColour sets nothing comes
    // out as opaque white.
    int32_t a = 255, r = 255, g = 255, b = 255;
    GetPositionColour(position, &a, &r, &g, &b);
    request.colour = cUI_Colour{static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                static_cast<uint8_t>(b)};
}

RecordRefList* MakeRefStore(cUI_FieldRequest& request)
{
    // The holder is tested before MakeStore is called on it, so a request without one simply gets
    // null.
    if (request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    return request.holder->GetRefList();
}

void SetTextureRect(cUI_FieldRequest& request, float left, float top, float right, float bottom)
{
    request.uv[0] = left;
    request.uv[1] = top;
    request.uv[2] = right;
    request.uv[3] = bottom;
}

void ShowFlag(cUI_FieldRequest& request, const cCountry& country)
{
    FlagUV flag;
    country.GetFlagUV(&request.texturePage, &flag);
    SetTextureRect(request, flag.left, flag.top, flag.right, flag.bottom);
}
