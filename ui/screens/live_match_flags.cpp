/*
 * Defines the live match's shared flags, which start at 0: nothing running, paused, requested or
 * kicked off.
 */
#include "ui/screens/live_match_flags.h"

int32_t g_MatchRun = 0;
int32_t g_MatchUserPaused = 0;
int32_t g_MatchStopPending = 0;
int32_t g_MatchHalfTimeMenuShown = 0;
int32_t g_MatchHalfTimePlayed = 0;
int32_t g_MatchKickedOff = 0;
int32_t g_MatchMenuRequest = 0;
int32_t g_MatchMenuOpen = 0;
int32_t g_MatchBackFromTactics = 0;
