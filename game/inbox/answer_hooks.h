// What answering an inbox message does: the accept and dismiss hooks of the message types, and the one way
// the screens and the headless runner answer a message and hold the conversation it starts.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cInformer;
class cGameCore;

// The player a player screen shows; some answers point it at the message's player.
extern RecordRef g_ScreenPlayerRef;

// Sets the accept and dismiss hooks of the templates that have them; templates the informer lacks are
// skipped.
void InstallAnswerHooks(cInformer& informer);
// The hooks of one facility's upgrade message (854 the medical centre, 860 the training centre, 866 the
// stadium project), set by that facility's message registrar.
void InstallCentreHooks(cInformer& informer, int32_t type);

// The conversation number a type's accept (or dismiss) hook starts, 0 for none.
int32_t AnswerConversationNumber(int32_t type, bool accept);

// The manager calls one of his own players in to talk about a new contract (the talk whose form is the
// contract offer, renewing his contract when he accepts it). 1 when the talk starts; 0 when there is no
// current manager, his conversation is busy, or the player is not his club's own: a background player, one
// out on loan or one whose move is already agreed (the same rule that greys the player menu's contract page).
constexpr int32_t kContractTalk = 69;
int32_t StartContractTalk(const RecordRef& player);

// Answers the message in the inbox slot as the screens do: the slot becomes currentMessage, the hook runs,
// a dismissed message is deleted, and an accepted class-3 message too unless a conversation took it over.
// The hook's answer, 1 for an empty slot. A message that stays after its answer may be answered again.
// Only while the game is idle between steps.
int32_t AnswerMessage(cGameCore& core, int32_t slot, bool accept);
