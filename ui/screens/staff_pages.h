// The club's staff pages: the staff overview ("Staff") with an action menu for the focused person, the
// manager's factfile ("My Factfile") that brings up the trophy of the chosen career entry, the weekly training
// grid ("Training") that tracks its focused session, and the end of a player comparison on Back ("Gen Cancel
// Compare"), whose step the tactics page runs too.
#pragma once

#include <cstdint>

class cUI_Base;

int32_t MenuCB_Staff(cUI_Base* element, int32_t mode);
int32_t MenuCB_MyFactfile(cUI_Base* element, int32_t mode);
int32_t MenuCB_Training(cUI_Base* element, int32_t mode);
int32_t MenuCB_GenCancelCompare(cUI_Base* element, int32_t mode);

// Ends the comparison of the current page's comparison sheet on Back: 1 when it unmarked a row, 0 when there
// was no Back, no sheet or nothing marked.
int32_t CancelPlayerComparison();

// The training grid's focused cell as last recorded: day 0 (Sunday) .. 6, session 0..5; -1 before any.
struct TrainingCell
{
    int32_t day = -1;
    int32_t session = -1;
};
TrainingCell GetTrainingFocus();

// The factfile's alpha steps for one corner: towards 255 for the chosen trophy, towards 64 for the others.
uint8_t RaiseTrophyAlpha(uint8_t alpha);
uint8_t DimTrophyAlpha(uint8_t alpha);
