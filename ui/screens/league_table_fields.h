// League tables on screen: the standings copied into a list's own table (the whole table or its last three
// rows), the cells of one table row, and the cells of one ranking row.
#pragma once

#include "game/competitions/ref_value_list.h"
#include "game/world/record_ref.h"
#include "ui/runtime/ui_colour.h"

#include <cstdint>

class cCompStage;
class cCompTable;
class cUI_CallbackRegistry;

// The colours of the promotion places and of the relegation places.
inline constexpr cUI_Colour kTableTopColour{255, 0, 255, 0};
inline constexpr cUI_Colour kTableBottomColour{255, 255, 0, 0};

// The zone of a position in a stage of teams clubs with top promotion and bottom relegation places: 1 top,
// -1 bottom, 0 between.
int32_t TableZone(int32_t position, int32_t teams, int32_t top, int32_t bottom);

// The stage a list of standings shows: a competition's running stage, or a stage node named by a kind-63
// reference; null otherwise.
cCompStage* StandingsStageOf(const RecordRef& ref);
// The stage's display table sorted as standings into the target, then cut to its last rows when last > 0.
void CopyStandings(const cCompStage& stage, cCompTable& target, int32_t last);

// A ranking cell's "%d.%02d" text of a total per match (hundredths); " " without matches.
void FormatPerMatch(char* text, size_t size, const RefValueEntry& entry);

void RegisterFields_CompTable(cUI_CallbackRegistry& registry);
void RegisterFields_TableCells(cUI_CallbackRegistry& registry);
