// The manager calling one of his players in about a new contract, in a small real game: the talk runs on the
// compiled sample script, its form is the renewal form, and an accepted form renews the contract.
#include <gtest/gtest.h>

#include <string>

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/contracts.h"
#include "game/clubs/transfer_contract.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "support/test_game.h"

namespace
{
class ContractTalkTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        talk().Reset();
    }
    cConversation& talk() const { return Core().users.GetCurrentUser()->Conversation(); }
    cPlayer& SquadPlayer(int32_t club, int32_t i = 0) const
    {
        return *Core().clubs.Get(club)->Personnel().GetSquad().Get(i).GetPlayer();
    }
};

TEST_F(ContractTalkTest, AnAcceptedFormRenewsTheContractsEndAndWage)
{
    cPlayer& player = SquadPlayer(1);
    auto* contract = dynamic_cast<cTransferContract*>(Core().contracts.FindPlayerContractOf(player.GetRef()));
    ASSERT_NE(contract, nullptr);
    const uint32_t oldEnd = player.GetContractEnd();

    ASSERT_EQ(StartContractTalk(player.GetRef()), 1);
    EXPECT_EQ(talk().GetScriptNumber(), kContractTalk);
    cConversationChoices& choices = talk().Choices();
    choices.chosen = 0;
    ASSERT_EQ(talk().SelectAnswer(choices), 1); // "Come in."
    ASSERT_EQ(choices.count, 2);
    choices.chosen = 0;
    ASSERT_EQ(talk().SelectAnswer(choices), 1); // "I want to offer you a new contract."
    ASSERT_EQ(choices.pendingFunction, 105);

    PlayerContractForm form;
    ASSERT_TRUE(LoadConvForm(talk(), form));
    EXPECT_EQ(form.player, player.GetRef());
    EXPECT_EQ(form.signingFee.value, 0);
    form.wage.value = form.wage.maximum;
    form.years.value = 5;
    StoreConvForm(talk(), form);
    ASSERT_EQ(talk().Resume(choices), 1);
    EXPECT_EQ(std::string(choices.speech), "I am happy with that. Where do I sign?");

    EXPECT_EQ(contract->weeklyWage, form.wage.maximum);
    EXPECT_GT(player.GetContractEnd(), oldEnd);
    EXPECT_EQ(contract->expiry, player.GetContractEnd());
}

// The talk starts only for a player the manager may call in, and only while no other talk runs.
TEST_F(ContractTalkTest, OnlyTheManagersOwnFreePlayerIsCalledIn)
{
    cPlayer& own = SquadPlayer(1);
    cPlayer& other = SquadPlayer(2);
    EXPECT_EQ(StartContractTalk(other.GetRef()), 0);
    EXPECT_EQ(StartContractTalk(RecordRef()), 0);
    EXPECT_TRUE(talk().IsIdle());

    cPlayer& loaned = SquadPlayer(1, 1);
    loaned.Fields().loanClub = 2;
    EXPECT_EQ(StartContractTalk(loaned.GetRef()), 0);

    ASSERT_EQ(StartContractTalk(own.GetRef()), 1);
    EXPECT_EQ(StartContractTalk(own.GetRef()), 0); // a talk already runs
}
} // namespace
