// The conversation scripts' hook slots: operations registered under a function id that an action node names.
#pragma once

#include <cstdint>

class cConversation;

// An action, or the result after the user's input on a waiting node: the answer id that picks the follow-up
// node.
using ConversationFunction = int (*)(cConversation*);
// Called when a waiting node is shown.
using ConversationWaitStart = void (*)(cConversation*);

struct ConversationFunctionSlots
{
    ConversationFunction action;
    ConversationWaitStart waitStart;
    ConversationFunction waitResult;
};

constexpr int kConversationFunctionCount = 144;

// Null from program start; filled by RegisterGameHooks.
extern ConversationFunctionSlots ConversationFunctionTable[kConversationFunctionCount];

// The two shared stand-by operations.
int ConversationHook_AnswerZero(cConversation* conversation);
void ConversationHook_DoNothing(cConversation* conversation);

// Sets every non-null pointer of the game's hook list; never clears a slot. Runs with every new game core.
void RegisterGameHooks();

// Slots the game fills for an id (bits of ConversationHookSlot); 0 for ids that stay empty or are out of
// range.
enum ConversationHookSlot : uint8_t
{
    kHookSlotAction = 1,
    kHookSlotWaitStart = 2,
    kHookSlotWaitResult = 4,
};
uint8_t GameHookSlotPlan(int id);

// How the conversation player reads the table. Script files are outside input, so an id outside the table is
// treated like an empty slot: an action or wait result that is missing answers 0, a missing wait start does
// nothing.
int CallConversationAction(int id, cConversation* conversation);
void CallConversationWaitStart(int id, cConversation* conversation);
int CallConversationWaitResult(int id, cConversation* conversation);
