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

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
class HeadlessNegotiation : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 1), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        core().informer.PurgeAll();
    }
    cGameCore& core() const { return *game.GetCore(); }
    std::string Answer(std::vector<HeadlessAnswer>& plans)
    {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        game.AnswerDelivered(plans, out);
        std::fclose(out);
        std::string transcript(text, size);
        std::free(text);
        return transcript;
    }
    cHeadlessGame game;
};

TEST_F(HeadlessNegotiation, ACounterBidIsSetInTheFormAndTheSaleGoesAhead)
{
    // A computer club's bid for one of the manager's players, waiting for his answer.
    const cClub& own = *core().clubs.Get(1);
    const cClub& buyer = *core().clubs.Get(2);
    const RecordRef player = own.Personnel().GetSquad().Get(0);
    cTransferOffer bid(player, buyer.GetRef());
    bid.SetFee(100000);
    bid.SetPaymentSplit(100, 0);
    ASSERT_EQ(core().transfers.AddOffer(bid), 1);
    cTransferOffer& offer = *core().transfers.FindByPlayerAndClub(player, buyer.GetRef());
    offer.SetState(cTransferOffer::kUserSellerAsked);

    cMessage* message = core().informer.PostMessage(1, RecordRef(0, kKindGameNotice));
    ASSERT_NE(message, nullptr);
    message->type = 416;
    message->about = RecordRef(buyer.GetRef().index, kKindClubBoard);
    message->subject = offer.GetKey();
    message->delayDays = 0;

    std::vector<HeadlessAnswer> plans;
    std::string error;
    ASSERT_TRUE(ParseAnswerFile("accept 416\nsay 1\nsay 2\nset fee 99000000\ndone\n", plans, error)) << error;
    const std::string transcript = Answer(plans);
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
    cMessage* next = core().informer.PostMessage(1, RecordRef(0, kKindGameNotice));
    ASSERT_NE(next, nullptr);
    next->type = 455;
    next->subject = offer.GetKey();
    next->delayDays = 0;
    plans.clear();
    ASSERT_TRUE(ParseAnswerFile("accept 455\ndone\n", plans, error)) << error;
    const std::string followUp = Answer(plans);
    EXPECT_NE(followUp.find("Accept [455]"), std::string::npos) << followUp;
    EXPECT_NE(followUp.find("  Hook: 0\n"), std::string::npos) << followUp;
    EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kMedical));
}
} // namespace
