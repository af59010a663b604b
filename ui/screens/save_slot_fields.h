// Category 26: the load and save screens' selector of the twenty save slots and the three texts kept in the
// selected slot's information file. Works without a running game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class cUI_CallbackRegistry;

inline constexpr int32_t kSaveSlotCount = 20;
// The selected slot 0..19 (shown as 1..20): the save and load hooks and the "Load Slot Valid" question
// work on it.
extern int32_t g_SaveSlotIndex;
// The save file that the save and load hooks use next (a game path under the start folder): the selected
// slot's "QV09_<slot>.SAV", or a file the developer dialogs picked.
extern std::filesystem::path g_SaveGamePath;

// What the last save or load came to, for the notice of a save and the dialog of a failure (fields 817-821).
struct SaveOutcome
{
    int32_t slot = 0;   // shown 1..20
    std::string date;   // the saved game's date, as the slot shows it
    std::string reason; // why it failed, in words
    // After a failure the slot choosers open on the slot chosen (the user tries again, or another); else on
    // the first slot, as always.
    bool keepSlot = false;
};
extern SaveOutcome g_SaveOutcome;
// The reason's lines as the dialog shows them: broken between words, at most the width given, the last line
// cut with "..." when the text needs more lines than there are.
std::string ReasonLine(const std::string& reason, int32_t line, int32_t lines, size_t width);

// The game path of a slot's save file: in the user's save folder while the program has set one
// (platform::SetSaveFolder), else under the start folder.
std::filesystem::path SaveSlotGamePath(int32_t slot);

void RegisterFields_SaveSlots(cUI_CallbackRegistry& registry);
