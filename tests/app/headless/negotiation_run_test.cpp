// The human manager negotiates a bid for one of his players through the conversation its message starts,
// as an answer file drives it: the form's fields with their limits, the value set, the other club's answer
// and the offer moving on through its states.
#include "app/headless/headless_runner.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/transfers.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "support/headless_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class HeadlessNegotiation : public HeadlessAnswerTest
{
protected:
    // A computer club's bid of 100000 for one of the manager's players, waiting for his answer, its message
    // delivered.
    cTransferOffer* BidForOwnPlayer()
    {
        const cClub& own = *core().clubs.Get(1);
        const cClub& buyer = *core().clubs.Get(2);
        const RecordRef player = own.Personnel().GetSquad().Get(0);
        cTransferOffer bid(player, buyer.GetRef());
        bid.SetFee(100000);
        bid.SetPaymentSplit(100, 0);
        if (core().transfers.AddOffer(bid) != 1) return nullptr;
        cTransferOffer* offer = core().transfers.FindByPlayerAndClub(player, buyer.GetRef());
        offer->SetState(cTransferOffer::kUserSellerAsked);
        if (!Deliver(416, RecordRef(buyer.GetRef().index, kKindClubBoard), offer->GetKey())) return nullptr;
        return offer;
    }
};

TEST_F(HeadlessNegotiation, ACounterBidIsSetInTheFormAndTheSaleGoesAhead)
{
    cTransferOffer* made = BidForOwnPlayer();
    ASSERT_NE(made, nullptr);
    cTransferOffer& offer = *made;
    const std::string transcript = AnswerWithFile(game, "accept 416\nsay 1\nsay 2\nset fee 99000000\ndone\n");
    for (const char* line : {"Accept [416]", "  Conversation 13\n", "    2. Tell them what it would take.\n",
                             "  Reply: 2\n", "  Form 30 fee=", " fee=", "[0..100000000 money]",
                             " up-front=100 [50..100 by 10]", "  Set fee=99000000\n", "  Answer: 1\n",
                             "  Says: They have agreed to your price.\n", "  Result: 1\n"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    EXPECT_EQ(offer.GetFee(), 99000000u);
    // The bid is accepted: the offer waits for the sale to go through, and the talk marked it.
    EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kWaitingForUser));
    EXPECT_TRUE(offer.GetTransferFlags() & cTransferOffer::kFlagHumanBuyer);
    EXPECT_TRUE(core().users.GetCurrentUser()->Conversation().IsIdle());

    // Accepting the follow-up sends the player to his medical.
    ASSERT_NE(Deliver(455, RecordRef(0, kKindGameNotice), offer.GetKey()), nullptr);
    const std::string followUp = AnswerWithFile(game, "accept 455\ndone\n");
    EXPECT_NE(followUp.find("Accept [455]"), std::string::npos) << followUp;
    EXPECT_NE(followUp.find("  Hook: 0\n"), std::string::npos) << followUp;
    EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kMedical));
}
TEST_F(HeadlessNegotiation, TheBidsTermsAreShownAndTheQuestionComesBack)
{
    // The fourth reply shows the bid as it was made (form 23: nothing is judged), then the chairman asks
    // again, and refusing the bid leaves its fee as the buyer made it.
    cTransferOffer* made = BidForOwnPlayer();
    ASSERT_NE(made, nullptr);
    cTransferOffer& offer = *made;
    const std::string transcript = AnswerWithFile(game, "accept 416\nsay 1\nsay 4\nsay 3\ndone\n");
    for (const char* line : {"    4. What exactly are they offering?\n", "  Reply: 4\n", "  Form 23 fee=100000",
                             "  Says: Those are their terms. How do you want to answer them?\n", "  Reply: 3\n",
                             "  Says: I will let them know he stays.\n"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    EXPECT_EQ(offer.GetFee(), 100000u);
    EXPECT_TRUE(core().users.GetCurrentUser()->Conversation().IsIdle());
}
} // namespace
