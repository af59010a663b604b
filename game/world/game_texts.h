// Text lookups of the game's two string tables for code that has no game core at hand. Both answer the
// table's own fallback text when there is no table or the index is outside it; the text is used in place.
#pragma once

#include <cstdint>

// Interface texts of the game language ("P_STRING.SIN").
const char* GetInterfaceText(int32_t id);
// Names and texts of the game data ("STRING.SIN").
const char* GetDataText(int32_t id);
