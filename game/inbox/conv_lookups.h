// What the offer and player conversation functions look up at the moment of each call, beside conv_common.h's
// lookups (the selected message and its subject, the human manager and his club): the transfer offer the
// message is about, the player the talk concerns, the manager's funds. Nothing is kept between calls: a day
// may close an offer while the user edits a form, so the offer is found again by key.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cConversation;
class cPlayer;
class cTransferOffer;
class cUserManager;

// The transfer offer whose key is the selected message's subject; null when there is none any more.
cTransferOffer* ConvSelectedOffer();
// The offer with the key, null when gone or when the key names no transfer offer.
cTransferOffer* ConvOfferByKey(const RecordRef& key);
// The subject when it is a player, else the player of the selected offer; null without one.
cPlayer* ConvPlayer(const cConversation& conversation);
// The player named by the selected message's about reference.
cPlayer* ConvAboutPlayer();
// The money the human manager keeps for his club (his ledger's balance); 0 without him.
int32_t ConvUserFunds(const cUserManager* user);
