// A bid or a loan request the manager makes goes out at once, in a small real game: the selling club's terms
// (the player's own answer, the owning club's answer) are in the inbox the same day and their talk runs,
// leading to the bid form; a bid refused at once starts nothing.
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfers.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "support/test_game.h"

namespace
{
constexpr int32_t kMsgSellingClubsTerms = 423, kSellingClubsTalk = 11, kBidFormFunction = 28;
constexpr int32_t kMsgPlayersTerms = 450, kPlayersTalk = 7, kMsgPlayerUnwilling = 466, kUnwillingTalk = 6;

class OfferSentTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        talk().Reset();
    }
    cConversation& talk() const { return Core().users.GetCurrentUser()->Conversation(); }
    cPlayer& OtherClubsPlayer() const
    {
        return *Core().clubs.Get(2)->Personnel().GetSquad().Get(0).GetPlayer();
    }
    cTransferOffer* UserOffer(const cPlayer& player) const
    {
        return Core().transfers.FindByPlayerAndClub(player.GetRef(), Core().users.GetCurrentClubRef());
    }
};

TEST_F(OfferSentTest, ABidBringsTheSellingClubsTermsAndTheirTalkToTheBidFormTheSameDay)
{
    cPlayer& player = OtherClubsPlayer();
    ASSERT_EQ(player.MakeTransferBid(), 1);
    const int32_t slot = SendNewOffer(player.GetRef());
    ASSERT_GT(slot, 0);
    const cMessage* message = Core().informer.GetMessage(slot);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, kMsgSellingClubsTerms);
    EXPECT_TRUE(message->IsDelivered());
    const cTransferOffer* offer = UserOffer(player);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetState(), cTransferOffer::kWaitingForUser);
    EXPECT_EQ(message->subject, offer->GetKey());

    // The talk's way to the bid form, which holds the club's asking terms.
    EXPECT_EQ(talk().GetScriptNumber(), kSellingClubsTalk);
    cConversationChoices& choices = talk().Choices();
    for (int32_t i = 0; i < 4 && choices.pendingFunction == 0; ++i)
    {
        choices.chosen = 0;
        ASSERT_EQ(talk().SelectAnswer(choices), 1);
    }
    ASSERT_EQ(choices.pendingFunction, kBidFormFunction);
    ConvBidForm form;
    ASSERT_TRUE(LoadConvForm(talk(), form));
    EXPECT_EQ(form.offer, offer->GetKey());
    EXPECT_GT(form.fee.value, 0);

    // Sent once: nothing new goes out again.
    EXPECT_EQ(SendNewOffer(player.GetRef()), 0);
}

// A player free to go has no club to ask: he answers himself, and his talk runs.
TEST_F(OfferSentTest, AnOfferToAFreePlayerBringsHisOwnAnswerAndTalk)
{
    cPlayer& player = OtherClubsPlayer();
    player.Fields().squadStatus = cPlayer::kStatusReleased;
    ASSERT_EQ(player.MakeTransferBid(), 1);
    const int32_t slot = SendNewOffer(player.GetRef());
    ASSERT_GT(slot, 0);
    const int32_t type = Core().informer.GetMessage(slot)->type;
    EXPECT_TRUE(type == kMsgPlayersTerms || type == kMsgPlayerUnwilling) << type;
    EXPECT_EQ(talk().GetScriptNumber(), type == kMsgPlayersTerms ? kPlayersTalk : kUnwillingTalk);
    EXPECT_EQ(UserOffer(player)->GetState(), cTransferOffer::kWaitingForUser);
}

// A loan request goes out the same way: the owning club's answer is in the inbox at once, keyed to it.
TEST_F(OfferSentTest, ALoanRequestBringsTheOwningClubsAnswerTheSameDay)
{
    cPlayer& player = OtherClubsPlayer();
    player.Fields().seedWord |= 2u << 27; // willing to move
    ASSERT_EQ(player.MakeLoanRequest(), 1);
    const int32_t slot = SendNewLoanRequest(player.GetRef());
    ASSERT_GT(slot, 0);
    const cLoanOffer* request = Core().loans.FindByPlayerAndClub(player.GetRef(), Core().users.GetCurrentClubRef());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Core().informer.GetMessage(slot)->subject, request->GetKey());
    EXPECT_NE(request->GetState(), static_cast<uint32_t>(cLoanOffer::kNew));
    EXPECT_EQ(SendNewLoanRequest(player.GetRef()), 0);
}

TEST_F(OfferSentTest, ABidRefusedAtOnceStartsNoTalk)
{
    cPlayer& player = OtherClubsPlayer();
    player.Fields().squadStatus |= 0x1000; // not for sale
    ASSERT_EQ(player.MakeTransferBid(), 1);
    EXPECT_EQ(SendNewOffer(player.GetRef()), 0);
    ASSERT_NE(UserOffer(player), nullptr);
    EXPECT_EQ(UserOffer(player)->GetState(), cTransferOffer::kClosed);
    EXPECT_TRUE(talk().IsIdle());
    EXPECT_EQ(SendNewOffer(RecordRef()), 0);
}
} // namespace
