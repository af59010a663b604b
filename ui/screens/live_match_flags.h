// The live match page's state flags (ints, 0 or 1), shared with the popup menu of the live fixture, which
// plays, pauses and stops the match from outside the page, and with the menu questions.
#pragma once

#include <cstdint>

// The match clock runs this frame.
extern int32_t g_MatchRun;
// The user paused play from the page or a popup.
extern int32_t g_MatchUserPaused;
// A stop was asked for and waits for the engine to confirm it.
extern int32_t g_MatchStopPending;
// The half-time break has been shown and play may go on.
extern int32_t g_MatchHalfTimeMenuShown;
// Play was given at the half-time break: once a notice or menu that held the break is gone, it plays on.
extern int32_t g_MatchHalfTimePlayed;
extern int32_t g_MatchKickedOff;
// The page is asked to open its actions menu.
extern int32_t g_MatchMenuRequest;
// The actions menu is open and holds play.
extern int32_t g_MatchMenuOpen;
// The user comes back from the tactics page: the page reopens its actions menu.
extern int32_t g_MatchBackFromTactics;
