// The home hub page ("HOME --> QV0809"): the staff row with each sender group's new messages, the selected
// member's panel (progress lozenges, or the press's news), the ticker and the day buttons, and the spawner
// that opens the dialogs the inbox asks for.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cClub;
class cUI_Base;

// The sender group selected on the hub: the person for chairman, coach, scout and physio; {0, 3} squad,
// {0, 15} transfers, {0, 34} press.
extern RecordRef g_HubSelectedSender;
// The coach task list's view 1..4, cycled while the coach is selected.
extern int32_t g_CoachListView;
// g_MissingStaffKind, the staff kind the user's club lacks, lives with the front end's fields that show it.

// The hub's page function (mode 0 enter, 1 update, 2 reset, 538 re-entered).
int32_t MenuCB_Home(cUI_Base* element, int32_t mode);

namespace hub
{
// The progress lozenges' slide: PROG_MASTER's x, where it heads, the updates it still waits and the first
// list row on screen.
struct Carousel
{
    static constexpr float kStart = 554.0f, kFirstStop = -11.0f, kStride = 490.0f;
    static constexpr float kLongTurn = -501.0f, kShortTurn = -991.0f;
    static constexpr int32_t kLongList = 5;

    float position = 0.0f;
    float target = 0.0f;
    int32_t wait = 0;
    int32_t row = 0;
    float lastStop = 0.0f; // where the last stop was reached

    // From row 0 sliding in from the right (the wait as a new list starts: none; after a pass: 200).
    void Restart(int32_t waitUpdates);
    // One update with count items listed.
    void Step(int32_t count);
};

// The press panel's scroll: PRESS_MAIN_ON's y over the news rows.
struct NewsScroll
{
    float position = 0.0f;
    float target = 0.0f;
    int32_t wait = 0;
    int32_t row = 0;

    void Restart();
    // One update with count news rows listed, shown of them on screen, at the UI clock's frame factor.
    void Step(int32_t count, int32_t shown, float frameFactor);
};

// The staff kind a club lacks, asked in the order scout, physio, coach; 0 when it has all three.
int32_t MissingStaffKind(const cClub& club);

// The hub request a waiting conversation function asks the spawner for (1..9), 0 for none.
int32_t HubRequestOfFunction(int32_t functionId);
} // namespace hub
