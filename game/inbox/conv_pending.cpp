#include "game/inbox/conv_pending.h"

#include "game/clubs/contract_offer.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

// Not built yet: the loan market keeps no entries, so there is none to mark.
void MarkLoanInConversation(const RecordRef& /*key*/) {}

// Not built yet: the loan market keeps no entries, so none is closed.
RecordRef CloseLoanEntry(const RecordRef& /*key*/)
{
    return {};
}

// Not built yet: players hold no transfer contract; the renewal moves only the end of his contract to a
// June day the agreed years ahead.
bool ApplyRenewalTerms(const RecordRef& player, const cContractOffer& offer)
{
    cPlayer* p = player.GetPlayer();
    if (!p || !g_GameCore) return false;
    const cDateTime date = Game().clock.GetDate();
    const int years = offer.GetYears() < 1 ? 1 : offer.GetYears();
    p->SetContractEnd(cDateTime(date.GetYear() + years, 6, 30, 12, 0).GetMinutes());
    return true;
}
