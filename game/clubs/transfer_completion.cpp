/*
 * Carries out an agreed transfer: CompleteTransfer checks that the move is still possible, books
 * the money, moves the player between the squads, rewrites his contract and posts the messages.
 * The checks come first and leave through kGoOn before player or clubs are changed; only a
 * completed move returns kWithdraw. After that the order matters, since the sell-on share depends
 * on the old contract, the news on the old squad status, and the messages on the player having
 * moved. Clubs run by humans get a stored contract and messages, while deals between computer
 * clubs get only a contract end and a wage.
 */
#include "game/clubs/transfer_completion.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/lineup.h"
#include "game/clubs/loans.h"
#include "game/clubs/market_common.h"
#include "game/clubs/transfer_contract.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

namespace
{
constexpr int32_t kFullSquad = 34;
constexpr uint32_t kUserWait = 20160;
constexpr int32_t kStarAbility = 87;
constexpr int32_t kMsgCannotAfford = 22;
constexpr int32_t kMsgSquadFull = 667;
constexpr int32_t kMsgRivalBeaten = 458;
constexpr int32_t kMsgPlayerSold = 704;
constexpr int32_t kMsgTopSigning = 645;
constexpr int32_t kMsgStarSigning = 650;
constexpr int32_t kMsgShirtLaunch = 796;
constexpr int32_t kMsgShirtSales = 799;
constexpr int32_t kNewsPreContract = 240;
constexpr int32_t kNewsRoleTransfer = 250;
constexpr int32_t kNewsUnsettledTransfer = 248;
constexpr int32_t kNewsTransfer = 56;
constexpr int32_t kSellOnPaid = 50;
constexpr int32_t kSellOnReceived = 49;
constexpr int32_t kFeeReceived = 4;
constexpr int32_t kFeePaid = 5;
constexpr uint16_t kStatusOnLoan = 0x4000;
constexpr uint32_t kContractStatusShift = 18;
constexpr uint32_t kContractStatusBits = 3u << kContractStatusShift;
constexpr uint32_t kBoughtByHuman = 1;
constexpr uint32_t kSoldByHuman = 2;
// These 4 bits, 15 to 18 counted from the shift, are kept in seedWord: 9 << 15 is 0x48000 inside
// the mask 0x78000.
constexpr uint32_t kRecentTransferShift = 15;
constexpr uint32_t kRecentTransferBits = 0xFu << kRecentTransferShift;
constexpr uint32_t kRecentTransferAfterMove = 9;
// The per-club counters: flags bits 3-7 and the attitude word's bits 29-31.
constexpr uint32_t kClubCounterFlags = 0x1Fu << 3;
constexpr uint32_t kClubCounterSeed = 7u << 29;

// The contract word: the weekly wage in bits 0-17 and the contract status above it.
void SetContractWord(cPlayer& player, uint32_t weeklyWage, uint32_t status)
{
    uint32_t& word = player.Fields().worthWord;
    word = (word & ~(0x3FFFFu | kContractStatusBits)) | (weeklyWage & 0x3FFFFu) | status << kContractStatusShift;
}

// The share of a transfer on that the contract with his present club promises its former owner.
void PaySellOn(cPlayer& player, uint32_t fee)
{
    // SetContractWord stores status 0 for deals between computer clubs, so those players skip the
    // contract search.
    if ((player.Fields().worthWord & kContractStatusBits) == 0) return;
    auto* contract = dynamic_cast<cTransferContract*>(Game().contracts.FindPlayerContractOf(player.GetRef()));
    if (!contract || !contract->HasSellOnOpen()) return;
    // The product is formed in 64 bits: a fee of 150000000 at 20 percent passes through
    // 3000000000, too large for 32 signed bits, before the division leaves 30000000.
    const int32_t share = static_cast<int32_t>(int64_t(fee) * contract->sellOnPercent / 100);
    const cUserManager* user = Game().users.GetCurrentUser();
    const RecordRef humanClub = user ? user->GetClubRef() : RecordRef();
    const RecordRef present = player.cPerson::GetClubRef();
    if (humanClub.IsSet() && present == humanClub)
        ClubTransaction(present, RecordRef(), share, kSellOnPaid);
    else
        ClubTransaction(RecordRef(), humanClub, share, kSellOnReceived);
    // Closing the clause keeps the same contract from paying out a second time.
    contract->CloseSellOn();
}

// Runs after the player has joined the squad, so the top-three test looks at the club with him in
// it.
void TellHumanBuyer(cTransferOffer& offer, cPlayer& player, cClub& buyer)
{
    cGameCore& game = Game();
    cUserManager* user = game.users.FindUserByClub(buyer.GetRef());
    if (!user) return;
    const RecordRef self = player.GetRef();
    const RecordRef board = ChairmanOf(buyer.GetRef());
    if (const int32_t press = user->GetPressState(); press != 0) user->SetPressState(press - 1);
    const bool topThree = buyer.IsTopThreePlayer(self);
    // One signing message at most: the ability test comes first, and a top-three player who also
    // reaches 87 gets only the star message.
    if (player.CalcAbility() >= kStarAbility)
        PostFor(offer, kMsgStarSigning, board, {offer.GetKeyWord()}, false);
    else if (topThree)
        PostFor(offer, kMsgTopSigning, board, {offer.GetKeyWord()}, false);
    if (topThree)
    {
        user->Ledger().SetFeaturedPlayer(self);
        const RecordRef commercial = buyer.Personnel().GetCommercialManagerRef();
        if (commercial.IsSet())
        {
            // The random number is drawn only if a next fixture exists. An odd draw or no fixture
            // leads to the sales message, which is held back while one from the same template is
            // present.
            if (game.compSystem.GetFixSystem().FindNextFixture(buyer.GetRef(), RecordRef()) && NextRandom() % 2 == 0)
                PostFor(offer, kMsgShirtLaunch, commercial, {offer.GetKeyWord(), offer.GetClub()}, false);
            else if (!game.informer.HasMessageFromTemplate(kMsgShirtSales))
                PostFor(offer, kMsgShirtSales, commercial, {offer.GetKeyWord()}, false);
        }
    }
    user->RemoveFromShortlist(self);
}
} // namespace

// The remainder plus 1 keeps the day within 1..30, so it exists in month 6: a draw of 59 gives 29
// + 1 = 30. A default of 4 years counted from 2003 ends the contract in 2007.
void SetNewContractEnd(cPlayer& player)
{
    const int32_t years = cContractOffer::GetDefaultYears(player.GetAge());
    const int32_t day = static_cast<int32_t>(NextRandom() % 30) + 1;
    const int32_t year = Game().clock.GetDate().GetYear() + years;
    player.SetContractEnd(cDateTime::ToMinutes(cDateTime(year, 6, day)));
}

int32_t CompleteTransfer(cTransferOffer& offer)
{
    cGameCore& game = Game();
    cTransferList& list = game.transfers;
    cPlayer* player = offer.GetPlayer().GetPlayer();
    cClub* buyer = offer.GetClub().GetClub();
    // A buyer that is no club of the game has nobody to take the player.
    if (!player || !buyer)
    {
        offer.SetState(cTransferOffer::kClosed);
        return cTransferOffer::kGoOn;
    }
    const RecordRef self = player->GetRef();
    const RecordRef buyerRef = buyer->GetRef();
    // The qualified call binds to cPerson's version even if cPlayer has its own. The result may be
    // null for a player without a club, so the seller is tested before each use below.
    cClub* seller = player->cPerson::GetClubRef().GetClub();
    const RecordRef sellerRef = seller ? seller->GetRef() : RecordRef();
    // The player came to the buyer by another way while the offer ran (another offer, a loan): there is
    // nothing left to buy, and a move from a club to itself would book its fee twice over.
    if (sellerRef == buyerRef)
    {
        offer.SetState(cTransferOffer::kClosed);
        return cTransferOffer::kGoOn;
    }
    const bool humanBuyer = buyer->IsHumanManaged();
    const bool humanSeller = seller && seller->IsHumanManaged();
    const RecordRef board = ChairmanOf(buyerRef);
    const int32_t key = offer.GetKeyWord();
    const uint32_t fee = offer.GetFee();
    // The press reads the status he had at his old club, before the move resets it.
    const uint16_t statusBefore = player->GetSquadStatus();

    // A squad of 33 still takes him and becomes 34. Only a human buyer is told about a full squad.
    if (buyer->Personnel().GetSquad().GetLength() >= kFullSquad)
    {
        if (humanBuyer) PostFor(offer, kMsgSquadFull, board, {key}, false);
        offer.SetState(cTransferOffer::kClosed);
        return cTransferOffer::kGoOn;
    }
    // Unlike the other early exits this one keeps the offer open, waiting for the user with a
    // timer. Nothing has been booked yet, so the deal can be tried again.
    if (humanBuyer && !offer.CanBuyerAfford())
    {
        PostFor(offer, kMsgCannotAfford, board, {key, offer.GetPlayerClub()}, true);
        offer.SetState(cTransferOffer::kWaitingForUser);
        offer.SetTimer(kUserWait);
        return cTransferOffer::kGoOn;
    }
    if (statusBefore & kStatusOnLoan) Game().loans.EndActiveLoanForPlayer(self, true);

    RegisterCompletedTransfer(self, buyerRef, sellerRef, static_cast<int32_t>(fee));
    // A human manager outbid by two computer clubs hears of it once the move is made: the seller's release
    // below drops every message about the player.
    const bool rivalBeaten = !humanBuyer && seller && !humanSeller && list.FindUserRivalOffer(self);

    uint32_t plan[4] = {};
    offer.GetPaymentPlan(plan);
    PaySellOn(*player, fee);

    if (seller)
    {
        // Only the first part of the payment plan is booked here, while the sell-on share above is
        // worked out from the whole fee.
        if (seller->IsActive())
        {
            ClubTransaction(sellerRef, buyerRef, static_cast<int32_t>(plan[0]), kFeeReceived);
            ClubTransaction(sellerRef, buyerRef, static_cast<int32_t>(plan[0]), kFeePaid);
        }
        if (humanSeller)
            if (cUserManager* user = game.users.FindUserByClub(offer.GetPlayerClub()))
            {
                user->RemoveFromSaleList(self);
                player->Fields().valuation = -1;
                user->ReplacePlayerInTactics(self);
            }
        if (cLineup* lineup = seller->GetLineup()) lineup->SetChanged(1);
        game.contracts.RemoveContract(self, sellerRef);
        if (seller->IsActive()) seller->Personnel().RemovePerson(self, 0);
    }
    if (!humanBuyer)
        if (cLineup* lineup = buyer->GetLineup()) lineup->SetChanged(1);

    PlayerFields& f = player->Fields();
    f.seedWord = (f.seedWord & ~kRecentTransferBits) | kRecentTransferAfterMove << kRecentTransferShift;
    player->SeasonStats().ResetForNewClub(sellerRef, buyerRef);
    buyer->Personnel().AddPerson(self);

    // The old contract is already gone at this point, so the new one does not stand beside it. If
    // none is created, the wage of the offer is used. When both clubs are human the status records
    // the purchase, not the sale.
    if (humanBuyer || humanSeller)
    {
        const cTransferContract* contract = CreateTransferContract(offer);
        const uint32_t wage = static_cast<uint32_t>(contract ? contract->weeklyWage : int32_t(offer.GetWage()));
        SetContractWord(*player, wage, humanBuyer ? kBoughtByHuman : kSoldByHuman);
    }
    else
    {
        SetNewContractEnd(*player);
        SetContractWord(*player, offer.GetWage(), 0);
    }
    player->SetAboveClubFlag(offer.HasStarPlayerTerm() ? 1 : 0);
    player->SetAgreedMoveClub(RecordRef());
    f.recentCount = 0;
    f.recentMask = 0;

    // This offer is spared because the messages below still read it; it is closed as the last
    // step.
    list.CloseOffersOfPlayerExcept(self, &offer);
    buyer->RemoveLoanSlot(self);
    if (rivalBeaten) PostFor(offer, kMsgRivalBeaten, self, {key, buyerRef}, false);
    if (humanSeller) PostFor(offer, kMsgPlayerSold, self, {key, buyerRef}, false);
    if (humanBuyer) TellHumanBuyer(offer, *player, *buyer);

    // The first match wins: a status of 0x0066 has bits of both masks and gives the role news, and
    // a pre-contract outranks either.
    const int32_t news = offer.IsPreContract()      ? kNewsPreContract
                         : (statusBefore & 0x0044) ? kNewsRoleTransfer
                         : (statusBefore & 0x0022) ? kNewsUnsettledTransfer
                                                   : kNewsTransfer;
    PostFor(offer, news, kNewsDesk, {key}, false);

    // A player still on loan keeps his status word; for others the assignment replaces all of its
    // bits at once.
    if (!player->IsOnLoan()) f.squadStatus = cPlayer::kStatusSquad;
    f.flags &= ~kClubCounterFlags;
    f.seedWord &= ~kClubCounterSeed;
    Game().loans.CancelForPlayer(self);

    offer.SetState(cTransferOffer::kClosed);
    return cTransferOffer::kWithdraw;
}
