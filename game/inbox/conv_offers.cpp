// Conversation functions for transfer offers: they move the offer the selected message is about through its
// negotiation, judge the bids the user edits and answer questions about the offer, the player and the clubs.
// Every function finds the offer again by the message's key; with none (the day closed it meanwhile, or the
// talk is about something else) it answers 0 and changes nothing.
#include <algorithm>
#include <cstdint>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfers.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_lookups.h"
#include "game/clubs/loans.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "engine/core/random.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/hook_slots.h"

namespace
{
constexpr uint32_t kDay = 1440;
constexpr uint32_t kTwoWeeks = 20160;
constexpr uint32_t kThirtyDays = 43200;
constexpr uint32_t kFeeCeiling = 100000000;
constexpr int32_t kAcceptedBid = 8;
constexpr uint8_t kFlagSuspended = 0x02;
constexpr uint8_t kFlagAnswerMark = 0x04;
constexpr RecordRef kNewsDesk(0, kKindGameNotice);
constexpr int32_t kPressScript = 6;
constexpr int32_t kTransferPayment = 49;

cInformer& Inbox()
{
    return Game().informer;
}

RecordRef BoardOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

void Close(cTransferOffer& offer)
{
    offer.SetState(cTransferOffer::kClosed);
    offer.SetTimer(0);
}

// --- The bid form

BidForm BidFormOf(const cTransferOffer& offer)
{
    BidForm form;
    form.club = offer.GetClub();
    form.player = offer.GetPlayer();
    form.offer = offer.GetKey();
    form.fee = {static_cast<int32_t>(offer.GetFee()), 0, static_cast<int32_t>(kFeeCeiling), 0};
    form.appearances = {offer.GetAppearanceCount(), 0, 50, 10};
    form.appearancePercent = {offer.GetAppearancePercent(), 0, 50, 10};
    form.goals = {offer.GetGoalCount(), 0, 50, 10};
    form.goalPercent = {offer.GetGoalPercent(), 0, 50, 10};
    form.sellOn = {offer.GetSellOnPercent(), 0, 30, 5};
    form.upFront = {offer.GetUpfrontPercent(), 50, 100, 10};
    form.instalments = {offer.GetInstalments(), 0, 12, 1};
    form.instalmentPercent = {offer.GetInstalmentPercent(), 0, 50, 10};
    return form;
}

// The offer the form names, with the form's terms on it; null (nothing applied) when the form or the offer
// is gone.
cTransferOffer* ApplyBidForm(cConversation* conversation)
{
    BidForm form;
    if (!conversation || !LoadConvForm(*conversation, form)) return nullptr;
    cTransferOffer* offer = ConvOfferByKey(form.offer);
    if (!offer) return nullptr;
    // Held at 0: a negative entry would wrap to a huge unsigned fee.
    offer->SetFee(static_cast<uint32_t>(std::max(form.fee.value, 0)));
    offer->SetAppearanceCount(form.appearances.value & 0xFF);
    offer->SetAppearancePercent(form.appearancePercent.value & 0xFF);
    offer->SetGoalCount(form.goals.value & 0xFF);
    offer->SetGoalPercent(form.goalPercent.value & 0xFF);
    offer->SetSellOnPercent(form.sellOn.value & 0xFF);
    offer->SetPaymentSplit(form.upFront.value & 0xFF, form.instalments.value & 0xFF);
    return offer;
}

void ConvBidForm(cConversation* conversation)
{
    if (const cTransferOffer* offer = ConvSelectedOffer()) StoreConvForm(*conversation, BidFormOf(*offer));
}

// A form of the user's own, started from nothing but the offer's terms.
void ConvOwnBidForm(cConversation* conversation)
{
    conversation->WorkBuffer().clear();
    ConvBidForm(conversation);
}

void ConvAskingTermsForm(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return;
    offer->SetAskingTerms(100, 0);
    offer->SetAppearanceCount(0);
    offer->SetAppearancePercent(0);
    offer->SetGoalCount(0);
    offer->SetGoalPercent(0);
    offer->SetSellOnPercent(0);
    offer->SetPaymentSplit(100, 0);
    StoreConvForm(*conversation, BidFormOf(*offer));
}

// The lowest fee at or above the valuation plus a random rise of up to a tenth that the player's club
// accepts, found a money step at a time (at most 101 steps, never beyond the fee ceiling).
void ConvCounterBidForm(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    const cPlayer* player = offer ? offer->GetPlayer().GetPlayer() : nullptr;
    if (!player) return;
    // His valuation for the offering club, a player without a club valued too.
    uint64_t fee = ValuePlayer(player, offer->GetClub(), true, true);
    const uint32_t r = NextRandom();
    fee = fee * (r % 11) / 100 + fee;
    // Held inside the form's signed 32 bits only (a larger fee would show negative and be read back as 0):
    // the rise may take the fee past the form's ceiling, as the search below may.
    offer->SetFee(RoundMoney(static_cast<uint32_t>(std::min<uint64_t>(fee, INT32_MAX)), cContractOffer::kFeeTable));
    const int32_t turns = offer->GetCounterProposalsLeft();
    for (int32_t i = 0; i < 101; ++i)
    {
        if (EvaluateTransferBid(*offer) == kAcceptedBid) break;
        offer->SetCounterProposalsLeft(turns);
        offer->RaiseFee();
        if (offer->GetFee() >= kFeeCeiling) break;
    }
    offer->SetCounterProposalsLeft(turns);
    StoreConvForm(*conversation, BidFormOf(*offer));
}

int ConvJudgeBidForm(cConversation* conversation)
{
    cTransferOffer* offer = ApplyBidForm(conversation);
    return offer ? EvaluateTransferBid(*offer) : 0;
}

int ConvJudgeCounterBid(cConversation* conversation)
{
    cTransferOffer* offer = ApplyBidForm(conversation);
    if (!offer) return 0;
    return EvaluateTransferBid(*offer) == kAcceptedBid ? 1 : 2;
}

int ConvApplyBidForm(cConversation* conversation)
{
    ApplyBidForm(conversation);
    return 0;
}

int ConvJudgeBidScore(cConversation* conversation)
{
    cTransferOffer* offer = ApplyBidForm(conversation);
    if (!offer) return 0;
    return offer->ComputeTermsScore() > cTransferOffer::GetRequiredTermsScore() ? 2 : 1;
}

// --- Actions

int ConvFixBid(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    offer->SetState(cTransferOffer::kMedical);
    // The later opening of a closed window; 0 when the move can go through at once.
    const uint32_t opens = offer->GetWindowWait();
    if (opens == 0)
    {
        offer->SetTimer(kDay);
        return 0;
    }
    if (cMessage* fixed = Inbox().PostMessage(670, BoardOf(offer->GetPlayerClub()), offer->GetKeyWord()))
        fixed->subject = offer->GetKey();
    Inbox().PostMessage(1887, kNewsDesk, offer->GetKeyWord());
    offer->SetDeadline(opens);
    return 0;
}

template <int Answer> int ConvRejectBid(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    if (conversation->GetScriptNumber() == kPressScript)
        if (cUserManager* user = Game().users.GetCurrentUser()) user->SetPressState(user->GetPressState() + 1);
    Close(*offer);
    Inbox().DeleteMessagesForSubject(offer->GetKey());
    return Answer;
}

int ConvJoinChanceAnswer(cConversation*)
{
    const cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    return GetJoinChance(offer->GetPlayer().GetPlayer(), offer->GetClub(), 5) == 0 ? 2 : 1;
}

int ConvClubStatureAnswer(cConversation*)
{
    const cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    const cClub* playerClub = offer->GetPlayerClub().IsOfKind(kKindClub) ? offer->GetPlayerClub().GetClub() : nullptr;
    const cClub* offering = offer->GetClub().GetClub();
    if (!playerClub || !offering) return 1;
    return int32_t(offering->GetRatingByte()) + 2 < int32_t(playerClub->GetRatingByte()) ? 2 : 1;
}

int ConvAcceptBidOffer(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    offer->SetTimer(kThirtyDays);
    offer->SetState(cTransferOffer::kWaitingForUser);
    cTransferList& transfers = Game().transfers;
    cTransferOffer* better = transfers.FindBetterOffer(*offer);
    // No answer counts as no better offer: mends a null dereference.
    if (!better) better = offer;
    cMessage* message = nullptr;
    if (better == offer)
    {
        transfers.CloseOffersOfPlayerExcept(offer->GetPlayer(), offer);
        message = Inbox().PostMessage(455, offer->GetPlayer());
    }
    else
    {
        message = Inbox().PostMessage(458, offer->GetPlayer(), offer->GetKeyWord(), better->GetKeyWord());
    }
    if (message)
    {
        message->subject = offer->GetKey();
        message->delayDays = 1;
    }
    return 0;
}

int ConvWithdrawBid(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    offer->SetState(cTransferOffer::kPlayerAsked);
    offer->SetTimer(0);
    offer->Process(1);
    return 0;
}

// The same answer every time for the same offer: a draw seeded with the offer's key.
int ConvClauseAnswer(cConversation*)
{
    const cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    if (offer->GetAppearanceClauseScore() == 0 && offer->GetGoalClauseScore() == 0 && offer->GetPaymentScore() == 0 &&
        offer->GetSellOnScore() == 0)
        return 2;
    const RecordRef key = conv::SecondSubject();
    uint32_t seed = (uint32_t(key.kind) << 24) + key.index;
    if (seed == 0) seed = 1;
    seed &= 0x7FFFFFFFu;
    const uint32_t drawn = ParkMillerStep(seed);
    return (drawn & 1) ? 1 : 3;
}

int ConvSuspendBid(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    offer->SetState(cTransferOffer::kCounterProposal);
    offer->SetTimer(0);
    offer->SetTransferFlags(static_cast<uint8_t>(offer->GetTransferFlags() | kFlagSuspended));
    return 1;
}

int ConvBidTurn(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    const int32_t turns = offer->GetCounterProposalsLeft();
    if (turns == 0) return 2;
    offer->SetCounterProposalsLeft(turns - 1);
    if (offer->ComputeTermsScore() >= cTransferOffer::GetRequiredTermsScore()) return 2;
    offer->SetCounterTerms();
    if (cUserManager* user = Game().users.FindUserWithPlayer(offer->GetPlayer()))
        if (const int32_t entry = user->FindInSaleList(offer->GetPlayer()); entry >= 0) user->ClearSaleMark(entry);
    return 1;
}

int ConvBidFlagAnswer(cConversation*)
{
    const cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    return (offer->GetTransferFlags() & kFlagAnswerMark) ? 2 : 1;
}

// The deadline itself moves two weeks on, not the time from now.
int ConvExtendBid(cConversation*)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    offer->SetDeadline(offer->GetDeadline() + kTwoWeeks);
    if (cMessage* message = Inbox().PostMessage(429, offer->GetClub(), offer->GetKeyWord()))
    {
        message->delayDays = 14;
        message->subject = conv::SecondSubject();
    }
    return 0;
}

int ConvOfferMessage37(cConversation*)
{
    const RecordRef subject = conv::SecondSubject();
    if (subject.kind == 0) return 0; // offer keys count from index 0
    Inbox().PostMessage(37, subject, subject);
    return 0;
}

int ConvOfferMessageAndJobChange(cConversation* conversation)
{
    ConvOfferMessage37(conversation);
    return CallConversationAction(kConvJobChangeMessage, conversation);
}

int ConvAffordBidAnswer(cConversation* conversation)
{
    const cTransferOffer* offer = ConvSelectedOffer();
    const cUserManager* user = conversation->GetUser();
    const cClub* club = conv::UserClub(*conversation);
    if (!offer || !user || !club) return 0;
    const int64_t price = int64_t(offer->GetFee()) + offer->GetSigningFee() - ConvUserFunds(user);
    const int32_t band = club->GetBudgetBand();
    RecordRef best[11];
    club->Personnel().GetBestPlayers(best, 11, RecordRef(), 5);
    const cPlayer* eleventh = best[10].IsPlayer() ? best[10].GetPlayer() : nullptr;
    const cPlayer* player = offer->GetPlayer().IsPlayer() ? offer->GetPlayer().GetPlayer() : nullptr;
    const bool affordable = price < user->GetTransferBudget() && eleventh && player &&
                            player->CalcAbility() >= eleventh->CalcAbility();
    const int32_t first = affordable ? 1 : 6;
    return band >= 0 && band <= 3 ? first + band : first + 4;
}

int ConvCancelOffer(cConversation*)
{
    const RecordRef subject = conv::SecondSubject();
    RecordRef player;
    if (subject.kind == kKindTransferOffer)
    {
        cTransferOffer* offer = ConvOfferByKey(subject);
        if (!offer) return 0;
        Close(*offer);
        player = offer->GetPlayer();
    }
    else if (subject.kind == kKindLoanOffer)
    {
        if (cLoanOffer* loan = Game().loans.FindByKey(subject))
        {
            player = loan->GetPlayer();
            loan->SetState(cLoanOffer::kEnded);
            loan->SetTimer(0);
        }
    }
    if (player.IsSet()) Inbox().DeleteOfferMessagesFor(player);
    return 0;
}

// The part of the price his funds do not cover comes out of the club and the transfer budget; then the
// move completes at once.
int ConvCompleteBid(cConversation* conversation)
{
    cTransferOffer* offer = ConvSelectedOffer();
    if (!offer) return 0;
    if (cUserManager* user = conversation->GetUser())
    {
        const int64_t shortfall = int64_t(offer->GetFee()) - ConvUserFunds(user) + offer->GetSigningFee();
        if (shortfall > 0)
        {
            // Held to what the ledger's 32-bit money takes.
            const int32_t c = static_cast<int32_t>(std::min<int64_t>(shortfall, INT32_MAX));
            ClubTransaction(offer->GetClub(), RecordRef(), c, kTransferPayment);
            user->SetTransferBudget(std::max(user->GetTransferBudget() - c, 0));
        }
    }
    offer->SetState(cTransferOffer::kCompletion);
    offer->SetTimer(0);
    if (offer->Process(1) == cTransferOffer::kWithdraw) Game().transfers.CloseOffer(*offer);
    return 0;
}

const ConvRegistryRow kOfferFunctions[] = {
    {9, ConvFixBid, nullptr, nullptr},
    {11, ConvRejectBid<0>, nullptr, nullptr},
    {12, ConvJoinChanceAnswer, nullptr, nullptr},
    {13, ConvClubStatureAnswer, nullptr, nullptr},
    {15, ConvAcceptBidOffer, nullptr, nullptr},
    {19, ConvRejectBid<1>, nullptr, nullptr},
    {23, nullptr, ConvBidForm, ConversationHook_AnswerZero},
    {28, nullptr, ConvBidForm, ConvJudgeBidForm},
    {29, ConvWithdrawBid, nullptr, nullptr},
    {30, nullptr, ConvCounterBidForm, ConvJudgeCounterBid},
    {36, nullptr, ConvOwnBidForm, ConvApplyBidForm},
    {37, ConvClauseAnswer, nullptr, nullptr},
    {38, nullptr, ConvBidForm, ConvJudgeBidScore},
    {39, ConvSuspendBid, nullptr, nullptr},
    {40, nullptr, ConvAskingTermsForm, ConversationHook_AnswerZero},
    {41, ConvBidTurn, nullptr, nullptr},
    {42, ConvBidFlagAnswer, nullptr, nullptr},
    {43, ConvExtendBid, nullptr, nullptr},
    {121, ConvOfferMessage37, nullptr, nullptr},
    {123, ConvOfferMessageAndJobChange, nullptr, nullptr},
    {127, ConvAffordBidAnswer, nullptr, nullptr},
    {128, ConvCancelOffer, nullptr, nullptr},
    {129, ConvCompleteBid, nullptr, nullptr},
};
} // namespace

void RegisterOfferConversationFunctions()
{
    RegisterConversationRows(kOfferFunctions);
}
