// What several field categories put into a request the same way: a number with its text, a player's label
// with or without his position's colour, a list holder's store of references and a texture rectangle.
#pragma once

#include "game/world/record_ref.h"
#include "ui/screens/field_request.h"

#include <cstdint>

class RecordRefList;
class cCountry;

// value = the number, text "%d".
void ShowNumber(cUI_FieldRequest& request, int32_t value);
// For a reference that names a player: his short name, resultRef = him and, when asked, the colour of his
// position; false (nothing changed) for any other reference.
bool ShowPlayerLabel(cUI_FieldRequest& request, const RecordRef& ref, bool positionColour);
// The request's list holder made a store of record references (kind 1): its list, or null without a holder or
// when the store cannot be made.
RecordRefList* MakeRefStore(cUI_FieldRequest& request);

// The colour of the position's category (white for no position), opaque.
void ShowPositionColour(cUI_FieldRequest& request, int32_t position);
void SetTextureRect(cUI_FieldRequest& request, float left, float top, float right, float bottom);
// The country's flag: its texture page and rectangle.
void ShowFlag(cUI_FieldRequest& request, const cCountry& country);
