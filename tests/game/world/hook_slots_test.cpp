/*
 * Checks a table of conversation functions indexed by id, where an id can hold an action, a wait
 * start and a wait result. The tests register the game hooks, then compare the pointers in the
 * global table with a plan, a bit mask per id that names the slots registration fills. Calls
 * through the wrapper functions show that an empty slot answers 0. The table outlives a single
 * test and registration leaves earlier entries in place, so a test that writes into it by hand
 * must undo that before it ends.
 */
#include "game/world/hook_slots.h"

#include <gtest/gtest.h>

namespace
{

int g_calls = 0;

// Answers 7 so that its result can't be mistaken for the 0 of an empty slot or of
// ConversationHook_AnswerZero.
int CountingAction(cConversation*)
{
    ++g_calls;
    return 7;
}

TEST(HookSlots, UnregisteredIdsAnswerZeroAndRunNothing)
{
    RegisterGameHooks();
    for (int id : {0, 8, 58, 66, 135, 138})
    {
        EXPECT_EQ(GameHookSlotPlan(id), 0) << id;
        const ConversationFunctionSlots& slots = ConversationFunctionTable[id];
        EXPECT_EQ(slots.action, nullptr) << id;
        EXPECT_EQ(slots.waitStart, nullptr) << id;
        EXPECT_EQ(slots.waitResult, nullptr) << id;
        EXPECT_EQ(CallConversationAction(id, nullptr), 0) << id;
        EXPECT_EQ(CallConversationWaitResult(id, nullptr), 0) << id;
        // There is no answer to compare: the check is that the call returns although the slot is
        // empty.
        CallConversationWaitStart(id, nullptr);
    }
    // Ids come from script files: those outside the table behave as empty slots.
    for (int id : {-1, 144, 100000})
    {
        // 144 is the first id past the end. These ids go through functions only, because indexing
        // ConversationFunctionTable with them would read outside the array.
        EXPECT_EQ(CallConversationAction(id, nullptr), 0) << id;
        EXPECT_EQ(CallConversationWaitResult(id, nullptr), 0) << id;
        CallConversationWaitStart(id, nullptr);
        EXPECT_EQ(GameHookSlotPlan(id), 0) << id;
    }
}

TEST(HookSlots, StandByOperationsFillTheirSlots)
{
    RegisterGameHooks();
    EXPECT_EQ(ConversationFunctionTable[94].waitStart, &ConversationHook_DoNothing);
    EXPECT_EQ(ConversationFunctionTable[94].waitResult, &ConversationHook_AnswerZero);
    EXPECT_EQ(ConversationFunctionTable[94].action, nullptr);
    for (int id : {23, 31, 40})
        EXPECT_EQ(ConversationFunctionTable[id].waitResult, &ConversationHook_AnswerZero) << id;
    for (int id : {47, 54, 104, 137, 139, 143})
    {
        EXPECT_EQ(ConversationFunctionTable[id].action, &ConversationHook_AnswerZero) << id;
        EXPECT_EQ(CallConversationAction(id, nullptr), 0) << id;
    }
}

TEST(HookSlots, RegistrationFillsOnlyPlannedSlots)
{
    int planned = 0, waits = 0;
    for (int id = 0; id < kConversationFunctionCount; ++id)
    {
        uint8_t plan = GameHookSlotPlan(id);
        // Counts ids, not slots: an id planned for both wait functions adds 1 here and 1 to waits.
        planned += plan != 0;
        waits += plan == (kHookSlotWaitStart | kHookSlotWaitResult);
    }
    EXPECT_EQ(planned, 133);
    EXPECT_EQ(waits, 26);

    RegisterGameHooks();
    for (int id = 0; id < kConversationFunctionCount; ++id)
    {
        const ConversationFunctionSlots& slots = ConversationFunctionTable[id];
        uint8_t plan = GameHookSlotPlan(id);
        // Tests one direction only, that a filled slot was planned; the reverse is checked in the
        // last test.
        EXPECT_TRUE(slots.action == nullptr || (plan & kHookSlotAction)) << id;
        EXPECT_TRUE(slots.waitStart == nullptr || (plan & kHookSlotWaitStart)) << id;
        EXPECT_TRUE(slots.waitResult == nullptr || (plan & kHookSlotWaitResult)) << id;
    }
}

TEST(HookSlots, RegistrationNeverClearsASlot)
{
    // Id 8 has an empty plan, while id 47 also receives an action from registration, so both an
    // untouched and a partly filled entry are covered.
    ConversationFunctionTable[8].action = CountingAction;
    ConversationFunctionTable[47].waitStart = ConversationHook_DoNothing;
    RegisterGameHooks();
    g_calls = 0;
    EXPECT_EQ(CallConversationAction(8, nullptr), 7);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(ConversationFunctionTable[47].waitStart, &ConversationHook_DoNothing);
    EXPECT_EQ(ConversationFunctionTable[47].action, &ConversationHook_AnswerZero);
    // A leftover here would break the tests that expect unplanned slots to be null, whichever
    // order they run in.
    ConversationFunctionTable[8] = {};
    ConversationFunctionTable[47].waitStart = nullptr;
}

TEST(HookSlots, EveryPlannedSlotIsFilledAndSharedOperationsAreShared)
{
    RegisterGameHooks();
    for (int id = 0; id < kConversationFunctionCount; ++id)
    {
        const ConversationFunctionSlots& slots = ConversationFunctionTable[id];
        const uint8_t plan = GameHookSlotPlan(id);
        if (plan & kHookSlotAction) EXPECT_NE(slots.action, nullptr) << id;
        if (plan & kHookSlotWaitStart) EXPECT_NE(slots.waitStart, nullptr) << id;
        if (plan & kHookSlotWaitResult) EXPECT_NE(slots.waitResult, nullptr) << id;
    }
    const ConversationFunctionSlots* t = ConversationFunctionTable;
    EXPECT_EQ(t[83].action, t[84].action);
    EXPECT_EQ(t[141].action, t[142].action);
    EXPECT_EQ(t[16].waitStart, t[21].waitStart);
    EXPECT_EQ(t[23].waitStart, t[28].waitStart);
    EXPECT_EQ(t[46].waitStart, t[48].waitStart);
    // Actions of their own are not the stand-bys.
    for (int id : {1, 9, 24, 44, 99, 134, 141})
        EXPECT_NE(t[id].action, &ConversationHook_AnswerZero) << id;
}

} // namespace
