// Category 19: the front end and the screens that need no record (options, toggles, quick or normal game,
// dates and season labels, busy-page and live-match buttons, the missing staff role, bookmarks), and the
// program-wide values those fields edit.
#pragma once

#include "app/common/save_slot_file.h" // the game options these fields edit, kept with each save slot

#include <cstdint>

class cUI_CallbackRegistry;

inline constexpr int32_t kFrontEndToggleCount = 10;
// Read by the show-if questions "Toggle 1" .. "Toggle 10".
extern int32_t g_FrontEndToggles[kFrontEndToggleCount];
extern int32_t g_FrontEndLevelA; // 0..10
extern int32_t g_FrontEndLevelB; // 0..10
// 1 quick game, 0 normal game: read by the new-game question.
extern int32_t g_QuickStartChoice;
// Raised by the busy page's stop button: the advance-time hook stops at the next day.
extern int32_t g_FastForwardStop;
extern int32_t g_MatchActionsRequest;
extern int32_t g_MatchPlayPressed;
extern int32_t g_MatchStopPressed;
// The staff kind the user's club lacks (6 scout, 7 coach, 8 physio, 0 none); the hub page sets it.
extern int32_t g_MissingStaffKind;

// Every value above back to its start (a new program run; the tests between cases).
void ResetFrontEndValues();

void RegisterFields_FrontEnd(cUI_CallbackRegistry& registry);
// Fields 215 and 216, which the master registrar stores straight into their slots.
void RegisterFields_QuickStart(cUI_CallbackRegistry& registry);
