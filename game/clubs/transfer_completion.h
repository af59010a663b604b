#pragma once

#include <cstdint>

class cPlayer;
class cTransferOffer;

// The completion state of an agreed transfer: the buying squad and money are checked once more, the move is
// recorded, the fee and any sell-on share are paid, the player moves with his contract, statistics and marks,
// the transfer contract is made when a human manager is a party, both sides and the press are told, and every
// other offer and loan entry for the player closes. Answers the negotiation step's result: 2 once the player
// has moved (the offer is withdrawn), else 1 (the offer closed or waits for a human buyer's money).
int32_t CompleteTransfer(cTransferOffer& offer);

// A new contract end from his age: the length he prefers, ending on a June day that many years on.
void SetNewContractEnd(cPlayer& player);
