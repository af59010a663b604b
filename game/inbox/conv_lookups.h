// What the conversation functions look up at the moment of each call: the selected inbox message, the
// transfer offer it is about, the player the talk concerns, the human manager and his club. Nothing is kept
// between calls: a day may close an offer while the user edits a form, so the offer is found again by key.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cConversation;
class cMessage;
class cPlayer;
class cTransferOffer;
class cUserManager;

// The message in the inbox slot the user is answering; null for none (-1, 0 or an empty slot).
cMessage* ConvSelectedMessage();
// The selected message's subject, empty without a message.
RecordRef ConvSelectedSubject();
// The transfer offer whose key is the selected message's subject; null when there is none any more.
cTransferOffer* ConvSelectedOffer();
// The offer with the key, null when gone or when the key names no transfer offer.
cTransferOffer* ConvOfferByKey(const RecordRef& key);
// The subject when it is a player, else the player of the selected offer; null without one.
cPlayer* ConvPlayer(const cConversation& conversation);
// The player named by the selected message's about reference.
cPlayer* ConvAboutPlayer();
// The human manager the conversation belongs to, and his club.
cUserManager* ConvUser(const cConversation& conversation);
cClub* ConvUserClub(const cConversation& conversation);
// The money the human manager keeps for his club (his ledger's balance); 0 without him.
int32_t ConvUserFunds(const cUserManager* user);
