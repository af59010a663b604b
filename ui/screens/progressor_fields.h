// Category 42: the season progressor screen, one row per career event the progressor recorded for the human
// manager, his club and his staff (title and icon, two prepared blocks, up to three values, an arrow or tick)
// and the number of new events.
#pragma once

#include <cstddef>
#include <cstdint>

class cUI_CallbackRegistry;

void RegisterFields_Progressor(cUI_CallbackRegistry& registry);
// "TEXTURES\PROGRESSOR\<icon>.PNG"; the fine icon is "Prg_finp" in English.
void ProgressorIconPath(const char* icon, int32_t language, char* path, size_t size);
