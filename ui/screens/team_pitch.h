// What the tactics and pre-match pages share: the marker outline colour, a formation slot's grid cell, a
// position's colour as a UI colour and the shirt number a player wears.
#pragma once

#include "ui/runtime/ui_colour.h"
#include "ui/screens/page_types.h"

#include <cstdint>

class cPlayer;

// The outline of the pitch markers and the colour of the pre-match markers' names and numbers: dark grey.
inline constexpr cUI_Colour g_MarkerOutlineColour{255, 64, 64, 64};

// The grid cell (column 0..10, row 0..16) of slot 0..10 of formation 1..25 in the match engine's formation
// table; out stays {-1, -1, 0} for a slot or formation outside those or when the table is not loaded.
// mirror != 0: seen from the other end.
void GetFormationSlotCell(int32_t formation, int32_t slot, int32_t mirror, cMatchSlotRef& out);

// The colour of a position's category (white for no position), alpha 255.
cUI_Colour PositionUIColour(int32_t position);

// His loan club's number while he is on loan, else his club's.
int32_t WornShirtNumber(const cPlayer& player);
