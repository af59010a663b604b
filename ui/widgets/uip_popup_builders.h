// The popup builders: which entries each kind of popup offers (a player, a staff member, a club, a country, a
// competition, a fixture, the hub favourites and their sub-menus), in which order, under which caption, with
// which flow page or game action, and when an entry is shown disabled.
#pragma once

#include <cstdint>

// Fills the builder table (kinds 0 and 20 stay empty). 1.
int32_t InstallPopupBuilders();
