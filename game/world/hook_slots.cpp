/*
 * Connects numeric conversation ids to handler functions through one global table with three slots
 * per id: an action, a wait start and a wait result. Registration fills the table from the local
 * rows and then from four other modules, and has to run before the call functions can reach a
 * handler. Those functions check the id and the slot first, so an unknown id or an unfilled slot
 * does nothing or answers 0. The slot plan is worked out from separate id lists and never looks at
 * the table.
 */
#include "game/world/hook_slots.h"

#include "game/inbox/conv_staff.h"

#include <algorithm>
#include <iterator>

#include "game/inbox/conv_loans.h"
#include "game/inbox/conv_registry.h"

ConversationFunctionSlots ConversationFunctionTable[kConversationFunctionCount] = {};

namespace
{

struct GameHookBinding
{
    int id;
    ConversationFunction action;
    ConversationWaitStart waitStart;
    ConversationFunction waitResult;
};

// Operations of the conversation system and the markets join this list as they are written; the stand-bys
// are the game's own. An id's wait start and wait result may come from different rows.
const GameHookBinding kGameHooks[] = {
    // Actions that answer 0.
    {47, ConversationHook_AnswerZero, nullptr, nullptr},
    {54, ConversationHook_AnswerZero, nullptr, nullptr},
    {56, ConversationHook_AnswerZero, nullptr, nullptr},
    {60, ConversationHook_AnswerZero, nullptr, nullptr},
    {62, ConversationHook_AnswerZero, nullptr, nullptr},
    {65, ConversationHook_AnswerZero, nullptr, nullptr},
    {67, ConversationHook_AnswerZero, nullptr, nullptr},
    {88, ConversationHook_AnswerZero, nullptr, nullptr},
    {90, ConversationHook_AnswerZero, nullptr, nullptr},
    {93, ConversationHook_AnswerZero, nullptr, nullptr},
    {95, ConversationHook_AnswerZero, nullptr, nullptr},
    {104, ConversationHook_AnswerZero, nullptr, nullptr},
    {107, ConversationHook_AnswerZero, nullptr, nullptr},
    {118, ConversationHook_AnswerZero, nullptr, nullptr},
    {122, ConversationHook_AnswerZero, nullptr, nullptr},
    {137, ConversationHook_AnswerZero, nullptr, nullptr},
    {139, ConversationHook_AnswerZero, nullptr, nullptr},
    {143, ConversationHook_AnswerZero, nullptr, nullptr},
    // Waits whose result answers 0 (their wait starts belong to the loan conversations).
    {31, nullptr, nullptr, ConversationHook_AnswerZero},
    // A wait made only of stand-bys.
    {94, nullptr, ConversationHook_DoNothing, ConversationHook_AnswerZero},
};

// These ids carry a start and a result instead of an action. The lists are kept by hand beside
// kGameHooks, so a change to a row's kind has to be made here too.
const int kWaitIds[] = {14, 16, 20, 21, 23, 24, 28, 30, 31,  36,  38,  40,  46,
                        48, 52, 53, 55, 86, 89, 91, 94, 100, 105, 117, 124, 140};
const int kEmptyIds[] = {0, 8, 58, 59, 61, 63, 64, 66, 135, 136, 138};
const int kAnswerZeroIds[] = {47, 54, 56, 60, 62, 65, 67, 88, 90, 93, 95, 104, 107, 118, 122, 137, 139, 143};

template <size_t N> bool Contains(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool InTable(int id)
{
    return id >= 0 && id < kConversationFunctionCount;
}

} // namespace

int ConversationHook_AnswerZero(cConversation*)
{
    return 0;
}

void ConversationHook_DoNothing(cConversation*) {}

void RegisterGameHooks()
{
    for (const GameHookBinding& hook : kGameHooks)
    {
        if (!InTable(hook.id)) continue;
        ConversationFunctionSlots& slots = ConversationFunctionTable[hook.id];
        // A null field leaves the slot as it stands instead of clearing it, which lets several
        // rows or modules fill one id: the row for 31 sets only the wait result and keeps any wait
        // start already there.
        if (hook.action != nullptr) slots.action = hook.action;
        if (hook.waitStart != nullptr) slots.waitStart = hook.waitStart;
        if (hook.waitResult != nullptr) slots.waitResult = hook.waitResult;
    }
    RegisterStaffConversationFunctions();
    RegisterLoanConversationFunctions();
    RegisterOfferConversationFunctions();
    RegisterPlayerConversationFunctions();
}

uint8_t GameHookSlotPlan(int id)
{
    if (!InTable(id) || Contains(kEmptyIds, id)) return 0;
    if (Contains(kWaitIds, id)) return kHookSlotWaitStart | kHookSlotWaitResult;
    // The range relies on the tests above: 8 and 31 lie inside it, but 8 has already returned 0
    // and 31 the two wait bits. Past 134, an id such as 137 gets here only through kAnswerZeroIds.
    if ((id >= 1 && id <= 134) || id == 141 || id == 142 || Contains(kAnswerZeroIds, id))
        return kHookSlotAction;
    return 0;
}

int CallConversationAction(int id, cConversation* conversation)
{
    // The range test must come first, since it guards the indexing after it. A 0 from here can
    // mean an empty slot as well as a handler's own answer.
    if (!InTable(id) || ConversationFunctionTable[id].action == nullptr) return 0;
    return ConversationFunctionTable[id].action(conversation);
}

void CallConversationWaitStart(int id, cConversation* conversation)
{
    if (InTable(id) && ConversationFunctionTable[id].waitStart != nullptr)
        ConversationFunctionTable[id].waitStart(conversation);
}

int CallConversationWaitResult(int id, cConversation* conversation)
{
    if (!InTable(id) || ConversationFunctionTable[id].waitResult == nullptr) return 0;
    return ConversationFunctionTable[id].waitResult(conversation);
}
