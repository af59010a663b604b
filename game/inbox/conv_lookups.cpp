/*
 * Finds the offer, the player or the funds a conversation function needs. ConvPlayer takes the
 * conversation's own subject first and falls back on ConvSelectedOffer, which passes the message's
 * second subject through the checks in ConvOfferByKey.
 */
#include "game/inbox/conv_lookups.h"

#include "game/clubs/transfers.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

cTransferOffer* ConvOfferByKey(const RecordRef& key)
{
    // Offer keys count from index 0.
    if (!g_GameCore || key.kind != kKindTransferOffer) return nullptr;
    // An offer still found by its key but no longer in use counts as gone, so callers get null for
    // it.
    cTransferOffer* offer = g_GameCore->transfers.FindByKey(key);
    return offer && offer->InUse() ? offer : nullptr;
}

cTransferOffer* ConvSelectedOffer()
{
    return ConvOfferByKey(conv::SecondSubject());
}

cPlayer* ConvPlayer(const cConversation& conversation)
{
    const RecordRef& subject = conversation.GetSubject();
    if (subject.IsPlayer()) return subject.GetPlayer();
    const cTransferOffer* offer = ConvSelectedOffer();
    return offer ? offer->GetPlayer().GetPlayer() : nullptr;
}

cPlayer* ConvAboutPlayer()
{
    const cMessage* message = conv::SelectedMessage();
    return message && message->about.IsPlayer() ? message->about.GetPlayer() : nullptr;
}

int32_t ConvUserFunds(const cUserManager* user)
{
    return user ? user->Ledger().GetCurrentBalance() : 0;
}
