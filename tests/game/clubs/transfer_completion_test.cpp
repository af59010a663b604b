/*
 * Forces a transfer offer that stands at completion through its step and checks what changes in
 * the world: squads, bank balances, contract records, season statistics, inbox posts and rival
 * offers. The fixture finds a player, takes his club as the seller and another club as the buyer,
 * and the tests store offers for him in the state they need. Everything runs on the shared Core()
 * world, so balances and completed moves are read before Process and compared afterwards. Where a
 * human manager matters, he joins before the offers are made. The remaining cases are those in
 * which nobody moves.
 */
#include <gtest/gtest.h>

#include "game/clubs/club_finance.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "market_support.h"

using namespace market;

namespace
{
class TransferCompletionTest : public TestGameTest
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use the three
    // pointers unchecked.
    void SetUp() override
    {
        list().Init();
        player = FindPlayer([](const cPlayer& p) { return !p.IsInjured() && !p.IsOnLoan(); });
        ASSERT_NE(player, nullptr);
        seller = player->GetClub();
        buyer = OtherClub({seller});
        ASSERT_NE(buyer, nullptr);
    }

    cTransferList& list() { return Core().transfers; }

    // The offer is built locally and handed to StoreOffer, so a test must work through the
    // returned pointer. The state is written directly and last, which lets a test start at
    // completion without walking through the earlier states.
    cTransferOffer* Add(cClub* by, uint32_t state, uint32_t fee)
    {
        cTransferOffer offer(player->GetRef(), by->GetRef());
        offer.SetFee(fee);
        offer.MakeDefaultOffer(100);
        offer.SetState(state);
        return StoreOffer(offer);
    }

    // Asks the club's own squad list and not the player's club reference. The two are separate
    // records of the same fact, and a move has to change both.
    bool InSquad(const cClub* club) const { return club->Personnel().GetSquad().Contains(player->GetRef()); }

    cPlayer* player = nullptr;
    cClub* seller = nullptr;
    cClub* buyer = nullptr;
};
} // namespace

TEST_F(TransferCompletionTest, AComputerMoveTakesThePlayerAndTheUpFrontFeeOnlyAndClosesTheRivals)
{
    cClub* rival = OtherClub({seller, buyer});
    ASSERT_NE(rival, nullptr);
    cTransferOffer* other = Add(rival, cTransferOffer::kSentToSeller, 300000);
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCompletion, 400000);
    ASSERT_TRUE(other && offer);
    offer->SetPaymentSplit(50, 4);
    uint32_t plan[4] = {};
    offer->GetPaymentPlan(plan);
    // If the up-front part equalled the whole fee, the balance checks below could not tell whether
    // the instalments had been paid too.
    ASSERT_LT(plan[0], offer->GetFee());
    const int32_t sellerMoney = seller->GetBankBalance(), buyerMoney = buyer->GetBankBalance();
    const int32_t completed = list().CountCompletedTransfers();
    player->Fields().squadStatus = 0x0010;

    // The argument 1 forces the step without waiting for a day or a deadline. kWithdraw only asks
    // the caller to drop the offer; the object is still there to be read on the next line.
    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    EXPECT_EQ(offer->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));

    // The qualified name picks the base class's version, whatever cPlayer itself declares under
    // that name.
    EXPECT_EQ(player->cPerson::GetClubRef(), buyer->GetRef());
    EXPECT_TRUE(InSquad(buyer));
    EXPECT_FALSE(InSquad(seller));
    // Categories 4 and 5 with the up-front part; the instalments are never paid between computer clubs.
    EXPECT_EQ(seller->GetBankBalance() - sellerMoney, static_cast<int32_t>(plan[0]));
    EXPECT_EQ(buyerMoney - buyer->GetBankBalance(), static_cast<int32_t>(plan[0]));
    EXPECT_EQ(Core().contracts.FindPlayerContractOf(player->GetRef()), nullptr);
    EXPECT_EQ(list().CountCompletedTransfers(), completed + 1);

    // The shift binds tighter than the mask, so this reads the four bits from bit 15 up.
    EXPECT_EQ(player->Fields().seedWord >> 15 & 0xF, 9u);
    EXPECT_EQ(player->GetSquadStatus(), cPlayer::kStatusSquad);
    // Bits 18 and 19 follow the contract record: 0 here where none is kept, 1 for a human buyer
    // and 2 for a computer buyer who owes a human seller, as the later tests show.
    EXPECT_EQ(player->Fields().worthWord >> 18 & 3, 0u);
    EXPECT_GT(player->GetContractEnd(), Core().clock.GetTime());
    // The rival offer is never processed itself; completing the winning one closes it in the same
    // step.
    EXPECT_EQ(other->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
    EXPECT_EQ(CountPosts(56), 1);
}

TEST_F(TransferCompletionTest, AFullBuyingSquadClosesTheOfferAndNobodyMoves)
{
    // The length is read again on each pass, and a failed creation ends the test instead of
    // looping on.
    while (buyer->Personnel().GetSquad().GetLength() < 34)
        ASSERT_TRUE(buyer->CreatePlayerAtPosition(1).IsSet());
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCompletion, 400000);
    ASSERT_NE(offer, nullptr);
    const int32_t money = buyer->GetBankBalance();

    // kGoOn does not mean that the offer is still open: here it comes back together with the
    // closed state.
    EXPECT_EQ(offer->Process(1), cTransferOffer::kGoOn);
    EXPECT_EQ(offer->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
    EXPECT_TRUE(InSquad(seller));
    EXPECT_EQ(buyer->GetBankBalance(), money);
}

TEST_F(TransferCompletionTest, SeasonStatisticsKeepTheCompetitionsBothClubsPlayIn)
{
    // The buyer plays in the seller's league, and another buyer does not.
    cClub* sameLeague = nullptr;
    cClub* otherLeague = nullptr;
    // Indices start at 1 and include the highest, and a slot may be empty. The first club of each
    // sort is kept.
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
    {
        cClub* c = Core().clubs.Get(i);
        if (!c || c == seller || c->IsHumanManaged() || !c->IsActive()) continue;
        if (c->GetLeagueRef() == seller->GetLeagueRef()) sameLeague = sameLeague ? sameLeague : c;
        else if (c->GetLeagueRef().IsSet()) otherLeague = otherLeague ? otherLeague : c;
    }
    ASSERT_TRUE(sameLeague && otherLeague);

    SeasonMatchFigures figures;
    figures.minutes = 90;
    figures.goals = 2;
    player->SeasonStats().AddMatchFigures(kStatsLeague, figures);
    const auto goals = [&] { return player->SeasonStats().GetGoals(RecordRef(), kStatsLeague); };
    ASSERT_EQ(goals(), 2);

    // The moves are chained. The first stays within the league, so the 2 goals remain; the second
    // starts from sameLeague, no longer from the fixture's seller, and leaves that league, so the
    // count drops to 0.
    EXPECT_EQ(Add(sameLeague, cTransferOffer::kCompletion, 100000)->Process(1), cTransferOffer::kWithdraw);
    EXPECT_EQ(goals(), 2);
    EXPECT_EQ(Add(otherLeague, cTransferOffer::kCompletion, 100000)->Process(1), cTransferOffer::kWithdraw);
    EXPECT_EQ(goals(), 0);
}

TEST_F(TransferCompletionTest, AHumanManagerOutbidByAComputerClubKeepsTheNewsOfTheMove)
{
    cClub* rival = OtherClub({seller, buyer});
    ASSERT_NE(rival, nullptr);
    ASSERT_EQ(game.JoinAsManager(rival->GetRef().index), 0);
    // Whether the news concerns him is the inbox's business, not the move's.
    Core().informer.SetFilters(false);
    cTransferOffer* his = Add(rival, cTransferOffer::kSentToSeller, 300000);
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCompletion, 400000);
    ASSERT_TRUE(his && offer);

    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    // Fatal, because the message checks below say nothing unless the move was made.
    ASSERT_TRUE(InSquad(buyer));
    EXPECT_EQ(CountPosts(458), 1);
    // The seller's release drops the messages about the player; the news of the move comes after it.
    EXPECT_TRUE(Core().informer.HasMessageFromOrAbout(458, player->GetRef()));
}

TEST_F(TransferCompletionTest, AHumanSellerIsToldAndKeepsASaleContractOnThePlayer)
{
    ASSERT_EQ(game.JoinAsManager(seller->GetRef().index), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    // The sale list entry and the valuation below are set up only so that their removal by the
    // move can be seen.
    user->AddToSaleList(player->GetRef());
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCompletion, 800000);
    ASSERT_NE(offer, nullptr);
    offer->SetPaymentSplit(50, 2);
    player->Fields().valuation = 900000;

    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    EXPECT_TRUE(InSquad(buyer));
    EXPECT_EQ(player->Fields().valuation, -1);
    EXPECT_EQ(user->FindInSaleList(player->GetRef()), -1);
    EXPECT_EQ(CountPosts(704), 1);
    EXPECT_EQ(user->GetRecordSale().fee, static_cast<int32_t>(offer->GetFee()));

    // The buyer's contract pays the human club the instalments left.
    const auto* contract =
        dynamic_cast<const cTransferContract*>(Core().contracts.FindPlayerContractOf(player->GetRef()));
    // The cast gives null for a missing contract and for one of another kind, so this one check
    // covers both.
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->club, buyer->GetRef());
    // Half of 800000 is paid up front and the rest in two instalments. The count is still 2, so
    // the up-front part is not taken as one of them.
    EXPECT_EQ(contract->instalmentsLeft, 2);
    EXPECT_EQ(player->Fields().worthWord >> 18 & 3, 2u);
}

TEST_F(TransferCompletionTest, AHumanBuyerOfAStarIsToldAndTheContractBooksHisPayments)
{
    ASSERT_EQ(game.JoinAsManager(buyer->GetRef().index), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    cTransferOffer* offer = Add(buyer, cTransferOffer::kCompletion, 500000);
    ASSERT_NE(offer, nullptr);

    // Without the money the offer waits for him.
    user->SetTransferBudget(0);
    EXPECT_EQ(offer->Process(1), cTransferOffer::kGoOn);
    EXPECT_EQ(offer->GetState(), static_cast<uint32_t>(cTransferOffer::kWaitingForUser));
    EXPECT_EQ(CountPosts(22), 1);
    EXPECT_TRUE(InSquad(seller));

    user->SetTransferBudget(100000000);
    // Clears the seven bits from bit 14 up and writes 99 there, leaving the other attributes
    // alone.
    player->Fields().attributes = (player->Fields().attributes & ~(0x7Fu << 14)) | 99u << 14;
    player->Fields().worthWord |= 0xFFu << 24;
    // Guards the set-up: the message expected below is the one for a star, so the raised bits must
    // really have lifted his ability.
    ASSERT_GE(player->CalcAbility(), 87);
    // The failed try left the offer waiting for the user, so it must be put back to completion
    // before the second one.
    offer->SetState(cTransferOffer::kCompletion);
    EXPECT_EQ(offer->Process(1), cTransferOffer::kWithdraw);
    EXPECT_TRUE(InSquad(buyer));
    EXPECT_EQ(CountPosts(650), 1);
    EXPECT_EQ(CountPosts(645), 0);
    EXPECT_EQ(player->Fields().worthWord >> 18 & 3, 1u);
    EXPECT_NE(Core().contracts.FindPersonContract(buyer->GetRef(), player->GetRef()), nullptr);
    EXPECT_EQ(user->GetRecordPurchase().fee, static_cast<int32_t>(offer->GetFee()));
}

// An offer whose player is at the buying club by the time it completes (he came by another offer or a loan)
// closes without a move: no completed transfer with one club on both sides, no fee booked.
TEST_F(TransferCompletionTest, AnOfferFromThePlayersOwnClubClosesWithoutAMove)
{
    cTransferOffer* offer = Add(seller, cTransferOffer::kCompletion, 400000);
    ASSERT_NE(offer, nullptr);
    const int32_t money = seller->GetBankBalance();
    const int32_t completed = list().CountCompletedTransfers();

    offer->Process(1);

    EXPECT_EQ(offer->GetState(), static_cast<uint32_t>(cTransferOffer::kClosed));
    EXPECT_EQ(list().CountCompletedTransfers(), completed);
    EXPECT_EQ(seller->GetBankBalance(), money);
    EXPECT_TRUE(InSquad(seller));
    EXPECT_EQ(player->cPerson::GetClubRef(), seller->GetRef());
}
