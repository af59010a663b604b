// Category 18: the inbox, the hub's counts by sender group, one message's rows, the answers to a message and
// the conversation an answer opens (registered by RegisterFields_Inbox and, for fields 37-46 and 625, stored
// straight into their slots by RegisterInboxDirectFields).
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cConversation;
class cGameCore;
class cMessage;
class cUI_CallbackRegistry;

// What the last message opened from the inbox list became (the inbox page reads and clears it).
enum eInboxAction : int32_t
{
    kInboxActionDeleted = 0,      // a class-3 message that no conversation took over: gone
    kInboxActionAccepted = 1,     // its accept hook ran
    kInboxActionStayed = 2,       // the message is still in its slot
    kInboxActionConversation = 3, // its body became the conversation's question
};
extern int32_t g_InboxAction;

// The order of the inbox lists over message references {slot, 59}: empty references first, then by class,
// highest first (qsort form).
int CompareMessagesByClass(const void* a, const void* b);

// The message class 0..3 of an inbox message.
int32_t MessageClassOf(const cMessage& message);

// The current human manager's conversation, or null without a game or a manager.
cConversation* CurrentUserConversation();

// Plays the day's other fixtures at once: job 5 is posted when the core is idle with nothing pending, and one
// step serves it while the step lock is free to this thread (a step running elsewhere is left to finish it).
void PlayTodaysOtherFixtures(cGameCore& core);

// Fields 37-46 and 625, each only into a still empty slot.
void RegisterInboxDirectFields(cUI_CallbackRegistry& registry);
