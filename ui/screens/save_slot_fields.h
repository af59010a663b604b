// Category 26: the load and save screens' selector of the twenty save slots and the three texts kept in the
// selected slot's information file. Works without a running game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

class cUI_CallbackRegistry;

inline constexpr int32_t kSaveSlotCount = 20;
// The selected slot 0..19 (shown as 1..20): the save and load hooks and the "Load Slot Valid" question
// work on it.
extern int32_t g_SaveSlotIndex;
// The save file that the save and load hooks use next (a game path under the start folder): the selected
// slot's "QV09_<slot>.SAV", or a file the developer dialogs picked.
extern std::filesystem::path g_SaveGamePath;

void RegisterFields_SaveSlots(cUI_CallbackRegistry& registry);
