#pragma once
// The flow's hooks outside the game's life cycle: appointing the manager, stepping conversations, the hub,
// clean-ups after pages, matches and small tests on the record a question carries.

#include <cstdint>

#include "game/world/record_ref.h"
#include "ui/runtime/flow_system.h"
#include "ui/screens/day_result_comps.h" // g_DayResultComps
#include "ui/screens/menu_questions.h"   // g_PreMatchFixture, the fixture the pre-match pages show

struct cDateTime;
class cGameCore;

// 0 normal game, 1 quick game; set by the front-end fields.
extern int32_t g_QuickStartChoice;
// The competitions of the day's results page on that day: each slot the definition whose fixtures the day
// holds, else empty. Nothing on a day without fixtures, without a human manager's club or a running league
// of his, or on which his club plays. 1 when a slot was filled, else 0.
int32_t FindDayResultComps(const cGameCore& game, const cDateTime& day,
                           RecordRef (&comps)[kDayResultCompCount]);

// Registers the hooks above in the table.
void RegisterOtherFlowHooks(cFR_HookTable& table);

// The main thread never waits for a step: a hook that reads or changes the game runs only when it can take
// g_GameStepLock at once, and answers "ask again" for the next frame otherwise.
int32_t RunInDataPass(FlowHook hook, int32_t* value, cFR_If* question);
template <FlowHook Hook>
int32_t InDataPass(int32_t* value, cFR_If* question)
{
    return RunInDataPass(Hook, value, question);
}

struct FlowHookEntry
{
    int32_t id;
    FlowHook hook;
};

void SetFlowFlag(const char* name, int32_t value);
