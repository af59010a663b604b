// What the tactics, pre-match and live match pages share: the marker outline colour and the markers' art on
// texture page 2, a formation slot's grid cell, a position's colour as a UI colour and the shirt number a
// player wears.
#pragma once

#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/screens/page_types.h"

#include <cstdint>

class cPlayer;

// The outline of the pitch markers and the colour of the pre-match markers' names and numbers: dark grey.
inline constexpr cUI_Colour g_MarkerOutlineColour{255, 64, 64, 64};

// Texture page 2 of the interface skin, where the markers' art is (null without a UI or the page).
Quarry_lib::qrTextureRef MarkerArtPage();

// A quad of the art at texels `art` (left, top, right, bottom) of the 256-texel page, at its own size, its top
// left corner at (x, y), tinted `colour`.
cUI_Quad MarkerArtQuad(const float (&art)[4], const Quarry_lib::qrTextureRef& page, const cUI_Colour& colour,
                       float x = 0.0f, float y = 0.0f);

// The grid cell (column 0..10, row 0..16) of slot 0..10 of formation 1..25 in the match engine's formation
// table; out stays {-1, -1, 0} for a slot or formation outside those or when the table is not loaded.
// mirror != 0: seen from the other end.
void GetFormationSlotCell(int32_t formation, int32_t slot, int32_t mirror, cMatchSlotRef& out);

// The colour of a position's category (white for no position), alpha 255.
cUI_Colour PositionUIColour(int32_t position);

// His loan club's number while he is on loan, else his club's.
int32_t WornShirtNumber(const cPlayer& player);
