// Category 1: the screens that show one player (name, position, number, kit, value as the user knows it,
// squad and transfer status, skills and statistics through the disclosers, knowledge, injury) and the lists
// of players the squad, shortlist, search and market screens show.
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;

// The valuation editor's buffer, shared by its three fields while the editor page shows.
extern int32_t g_PlayerValueEdit;

// The valuation editor's bounds.
inline constexpr int32_t kPlayerValueEditMin = 500;
inline constexpr int32_t kPlayerValueEditMax = 40000000;
// One step of the editor (1 down, 2 up, 0 none) from the amount, within its bounds.
int32_t StepPlayerValueEdit(int32_t amount, int32_t step);

void RegisterFields_Player(cUI_CallbackRegistry& registry);
