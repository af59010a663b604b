// Not built yet: operations of the loan market and the player's transfer contract that the conversations
// and answer hooks call; each has its smallest form here until its owner provides it.
#pragma once

#include "game/world/record_ref.h"

class cContractOffer;

// Not built yet: the loan entry with the key gets its in-conversation flag (bit 0 of its flags word).
void MarkLoanInConversation(const RecordRef& key);
// Not built yet: the loan entry with the key goes to state 2 with its timer at now; answers its player,
// empty when no entry has the key.
RecordRef CloseLoanEntry(const RecordRef& key);
// Not built yet: the player's contract with his club takes the agreed renewal's terms (the contract's
// ApplyOffer); false when he has none.
bool ApplyRenewalTerms(const RecordRef& player, const cContractOffer& offer);
