// What several field categories put into a request the same way: a number with its text, a player's label
// with or without his position's colour, and a texture rectangle.
#pragma once

#include "game/world/record_ref.h"
#include "ui/screens/field_request.h"

#include <cstdint>

// value = the number, text "%d".
void ShowNumber(cUI_FieldRequest& request, int32_t value);
// For a reference that names a player: his short name, resultRef = him and, when asked, the colour of his
// position; false (nothing changed) for any other reference.
bool ShowPlayerLabel(cUI_FieldRequest& request, const RecordRef& ref, bool positionColour);
// The colour of the position's category (white for no position), opaque.
void ShowPositionColour(cUI_FieldRequest& request, int32_t position);
void SetTextureRect(cUI_FieldRequest& request, float left, float top, float right, float bottom);
