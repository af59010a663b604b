// Category 4: the screens that show one club (names and badge, squad highlights, league row and form,
// transfer activity of the past year), and the program-wide values they share.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_colour.h"

class cUI_CallbackRegistry;

// The club the club-name field showed last; the fixture fields name the other club of a match by it.
extern RecordRef g_LastShownClub;
// The colour the human manager's own club is written in.
extern cUI_Colour UserClubColour;

// The badge atlas (texture page 5): cells of 16 x 20 pixels, eight to a row of a 128-pixel texture.
inline constexpr int32_t kBadgePage = 5;
void BadgeCellUV(int32_t cell, float uv[4]);

void RegisterFields_Club(cUI_CallbackRegistry& registry);
