// The transfer offer and the transfer list's look-up that the clubs' judgement of a bid reads.
#pragma once

#include <cstdint>

#include "game/clubs/contract_offer.h"
#include "game/world/record_ref.h"

class cTransferList;

// Not built yet: the transfer offer's terms (fee, payment split, clauses) and their scores. Every part
// scores 0 and the acceptable score is 100, so every bid falls far short.
class cTransferOffer : public cContractOffer
{
public:
    int32_t ComputeTermsScore() { return 0; }
    int32_t GetRequiredTermsScore() const { return 100; }
    int32_t GetPriceScore() const { return 0; }
    int32_t GetAppearanceClauseScore() const { return 0; }
    int32_t GetGoalClauseScore() const { return 0; }
    int32_t GetSellOnScore() const { return 0; }
    int32_t GetUpfrontScore() const { return 0; }
    int32_t GetInstalmentScore() const { return 0; }
};

// Not built yet: the transfer list's first offer for the player in states 12 to 16; there is none.
inline const cTransferOffer* FindAgreedOfferForPlayer(const cTransferList& /*list*/,
                                                      const RecordRef& /*player*/)
{
    return nullptr;
}
