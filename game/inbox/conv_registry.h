// How the conversation function files enter their rows into the function table, and the ids they call of
// one another.
#pragma once

#include <span>

#include "game/world/hook_slots.h"

struct ConvRegistryRow
{
    int id;
    ConversationFunction action;
    ConversationWaitStart waitStart;
    ConversationFunction waitResult;
};

// Sets the rows' non-null pointers.
inline void RegisterConversationRows(std::span<const ConvRegistryRow> rows)
{
    for (const ConvRegistryRow& row : rows)
    {
        if (row.id < 0 || row.id >= kConversationFunctionCount) continue;
        ConversationFunctionSlots& slots = ConversationFunctionTable[row.id];
        if (row.action) slots.action = row.action;
        if (row.waitStart) slots.waitStart = row.waitStart;
        if (row.waitResult) slots.waitResult = row.waitResult;
    }
}

// The manager's job-change message, which the offer talks run after their own.
constexpr int kConvJobChangeMessage = 115;

// Transfer offers; players, contracts and squad.
void RegisterOfferConversationFunctions();
void RegisterPlayerConversationFunctions();

// The player-selection page closed: each selected player posts his listing word. 0. The caller then closes
// the selection.
int32_t ConvApplyPlayerSelection(cConversation& conversation);
