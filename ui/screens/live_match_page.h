// The live match page: the human manager's own match while the real-time engine plays it. Each page update
// advances the engine by one step (its size from the match speed option), moves a marker for every player
// and the ball over the pitch diagram, stretches the possession bars, shows notices for goals, cards,
// substitutions and staff alerts, runs the actions menu (play, pause, resume, stop) and the crowd sounds.
// Leaving the page writes the match record and hands the result on (table, managers, clubs).
#pragma once

#include "ui/screens/page_types.h"

#include <cstdint>

class cUI_Base;
struct cUI_FieldRequest;

// The page function of the element whose script function is "Match".
int32_t MenuCB_Match(cUI_Base* element, int32_t mode);
// The same past the common guard (whether the element's page is the flow's current one).
int32_t RunLiveMatchPage(cUI_Base* element, int32_t mode);

// The actions menu's play and stop buttons (front-end fields 661 and 662): each raises its flag when pressed;
// on a button they dim while they cannot act, and play's caption follows the match (play, pause, continue).
int32_t MatchPlayButton(cUI_FieldRequest& request);
int32_t MatchStopButton(cUI_FieldRequest& request);

// What the page holds between updates, for the tests: the next engine event to show as a notice and to
// voice, and whether the full-time menu was shown this visit.
struct LiveMatchPageState
{
    int32_t nextNotice = 0;
    int32_t nextVoiced = 0;
    int32_t fullTimeMenuShown = 0;
    // The last step the engine was advanced by (0 when it was not advanced).
    float lastAdvance = 0.0f;
    // The x scale of the possession bars.
    float possessionScale[2] = {};
    // The sounds of engine events started this visit (the ambience and the crowd's reactions not counted).
    int32_t eventSounds = 0;
};
const LiveMatchPageState& GetLiveMatchPageState();
// Marker n (0..15: the eleven on the pitch, then the bench) of side 0 (home) or 1 (away), for the tests.
const PitchMarker& GetLiveMatchMarker(int32_t side, int32_t n);
