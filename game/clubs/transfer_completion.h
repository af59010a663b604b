#pragma once

#include <cstdint>

class cTransferOffer;

// Not built yet: the completion of an agreed transfer (squad and money checks, the history record, the
// payments, the move of the player and his transfer contract). The offer stays agreed in the completion
// state and waits; nothing moves. Answers the negotiation step's result (1, go on).
inline int32_t CompleteTransfer(cTransferOffer& /*offer*/)
{
    return 1;
}
