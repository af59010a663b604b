// Input dispatch: the input codes the view sends, the per-code latches that swallow held-key repeats and keys
// pressed while another is held, and the hand-over of each code to the focused element.
#pragma once

#include <cstdint>

// The input codes 1..18.
enum eUIInputCode : int32_t
{
    kInputLeft = 1,
    kInputRight = 2,
    kInputUp = 3,
    kInputDown = 4,
    kInputFive = 5,
    kInputSix = 6,
    kInputHome = 7,
    kInputEnd = 8,
    kInputPageUp = 9,
    kInputPageDown = 10,
    kInputAccept = 11,
    kInputBack = 12,
    kInputNine = 13,
    kInputMinus = 14,
    kInputPlus = 15,
    kInputZero = 16,
    kInputDelete = 17,
    kInputHub = 18,
    kInputCodes = 19, // the latch table's size: index 0 belongs to no code
};

// The dispatch state: one copy for the whole run, on the UI thread.
struct sUIInputState
{
    int32_t latches[kInputCodes] = {};
    int32_t savedLatches[kInputCodes] = {};
    int32_t lastCode = 0; // the press being held, for the repeat filter only
    int32_t repeatDelay = 0;
    int32_t repeatCounter = 0;
};
extern sUIInputState g_InputState;
// The code of the last release dispatched, or of the last left (11) or right (12) click: the one code the page
// callbacks act on, so a key and a click act alike and once. A page that acts on it clears it.
extern int32_t g_LastReleasedInput;

// Hands the code (press 1 down, 0 up) to the focused element: 1 taken or swallowed, 0 for the view to post.
int32_t DispatchInput(int32_t code, int32_t press, int32_t ignoredA, int32_t ignoredB, float speed);
// Space: opens or closes the hub favourites popup on its release. 1.
int32_t ToggleHubFavourites(int32_t press);
int32_t ClearInputLatches();
int32_t RestoreInputLatches();
// Every latch, the held code and the focused element cleared, so a new focus never inherits a held key.
int32_t ResetInputState();
