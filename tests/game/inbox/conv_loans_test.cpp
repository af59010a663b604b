#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "app/common/headless_game.h"
#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_loans.h"
#include "game/inbox/conversation.h"
#include "game/people/player.h"
#include "game/world/hook_slots.h"
#include "support/test_game.h"

namespace
{
// A loan entry of two computer clubs and an inbox message about it that the user is answering.
class LoanAnswerTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        cPlayers& players = Core().players;
        for (int32_t i = 1; i <= players.GetHighestIndex() && !player; ++i)
            if (cPlayer* p = players.Get(i); p && !p->IsBackground() && p->GetClub() && !p->IsOnLoan()) player = p;
        ASSERT_NE(player, nullptr);
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !borrower; ++i)
            if (cClub* c = Core().clubs.Get(i); c && c != player->GetClub()) borrower = c;
        ASSERT_NE(borrower, nullptr);
        // The human manager runs a third club, so that the inbox takes the messages.
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
            if (cClub* c = Core().clubs.Get(i); c && c != borrower && c != player->GetClub())
            {
                ASSERT_EQ(game.JoinAsManager(i), 0);
                break;
            }
        cLoanOffer entry(player->GetRef(), borrower->GetRef());
        entry.SetState(cLoanOffer::kWaitingForUser);
        entry.SetLengthKind(cLoanOffer::kLong);
        entry.SetTalksLeft(3);
        entry.SetWageShare(20);
        ASSERT_EQ(Core().loans.AddEntry(entry, true), 1);
        loan = Core().loans.First();
        Select(kMsgUserLoanOffer);
    }

    // Posts a message of the type about the loan and makes it the one being answered.
    void Select(int32_t type)
    {
        cMessage* message =
            Core().informer.Post(InformerPost{type, borrower->GetRef(), {player->GetRef(), borrower->GetRef()}, {}, -1});
        ASSERT_NE(message, nullptr) << type;
        message->subject = loan->GetKey();
        Core().informer.currentMessage = Core().informer.FindMessageOfTypeFrom(type, borrower->GetRef());
    }

    int Act(int id) { return ConversationFunctionTable[id].action(&conversation); }

    cPlayer* player = nullptr;
    cClub* borrower = nullptr;
    cLoanOffer* loan = nullptr;
    cConversation conversation;
};
} // namespace

TEST_F(LoanAnswerTest, TurnsAnswerOneWithoutTalksLeftAndKeepTheTerms)
{
    loan->SetTalksLeft(0);
    loan->SetMayBreakOff(true);
    for (int id : {32, 33, 35})
        EXPECT_EQ(Act(id), 1) << id;
    EXPECT_EQ(loan->GetTalksLeft(), 0u);
    EXPECT_TRUE(loan->MayBreakOff());
    EXPECT_EQ(loan->GetWageShare(), 20u);
    EXPECT_EQ(loan->GetLengthKind(), static_cast<uint32_t>(cLoanOffer::kLong));
}

TEST_F(LoanAnswerTest, EachTurnUsesATalkAndGivesWayOnItsTerm)
{
    // The whole share paid already: 3, and the turn is gone all the same.
    loan->SetWageShare(50);
    EXPECT_EQ(Act(33), 3);
    EXPECT_EQ(loan->GetTalksLeft(), 2u);

    // An even draw shortens the stay and keeps the old length as the limit; an odd one changes nothing.
    const auto seedFor = [](bool even) {
        uint32_t seed = 1;
        while ((ParkMillerStep(seed) % 2 == 0) != even)
            ++seed;
        return seed;
    };
    SetRandomSeed(seedFor(false));
    EXPECT_EQ(Act(35), 1);
    EXPECT_EQ(loan->GetLengthKind(), static_cast<uint32_t>(cLoanOffer::kLong));
    loan->SetTalksLeft(2);
    SetRandomSeed(seedFor(true));
    EXPECT_EQ(Act(35), 2);
    EXPECT_EQ(loan->GetLengthKind(), static_cast<uint32_t>(cLoanOffer::kMedium));
    EXPECT_EQ(loan->GetKindLimit(), static_cast<uint32_t>(cLoanOffer::kLong));

    loan->SetWageShare(10);
    SetRandomSeed(seedFor(true));
    EXPECT_EQ(Act(33), 2);
    EXPECT_EQ(loan->GetWageShare(), 20u);

    loan->SetTalksLeft(2);
    loan->SetMayBreakOff(true);
    EXPECT_EQ(Act(32), 2);
    EXPECT_FALSE(loan->MayBreakOff());
    EXPECT_EQ(Act(32), 3);
    EXPECT_EQ(loan->GetTalksLeft(), 0u);
}

TEST_F(LoanAnswerTest, TheTermsFormShowsTheLoanAndItsEditsComeBack)
{
    loan->SetMayBreakOff(true);
    ConversationFunctionTable[24].waitStart(&conversation);
    LoanForm form;
    ASSERT_TRUE(LoanForm::Read(conversation.WorkBuffer(), form));
    EXPECT_EQ(form.player, player->GetRef());
    EXPECT_EQ(form.club, borrower->GetRef());
    EXPECT_EQ(form.kind.value, 2);
    EXPECT_EQ(form.kind.maximum, 2);
    EXPECT_EQ(form.share.value, 70);
    EXPECT_EQ(form.share.minimum, 50);
    EXPECT_EQ(form.share.step, 10);
    EXPECT_EQ(form.option.value, 1);

    form.kind.value = 7; // outside the three lengths: held to them
    form.share.value = 70;
    form.option.value = 0;
    form.Write(conversation.WorkBuffer());
    const int32_t answer = ConversationFunctionTable[24].waitResult(&conversation);
    EXPECT_GE(answer, 1);
    EXPECT_LE(answer, 5);
    EXPECT_EQ(loan->GetWageShare(), 20u);
    EXPECT_EQ(loan->GetLengthKind(), static_cast<uint32_t>(cLoanOffer::kLong));
    EXPECT_FALSE(loan->MayBreakOff());

    // The view form carries the values without limits.
    ConversationFunctionTable[31].waitStart(&conversation);
    ASSERT_TRUE(LoanForm::Read(conversation.WorkBuffer(), form));
    EXPECT_EQ(form.share.maximum, 0);
    EXPECT_EQ(form.share.value, 70);
}

// The loan editor by name, as the headless runner's "set FIELD VALUE" lines reach it.
TEST_F(LoanAnswerTest, TheLoanEditorHoldsEachNamedTermToItsLimitsAndSteps)
{
    loan->SetMayBreakOff(false);
    ConversationFunctionTable[24].waitStart(&conversation);
    struct Case
    {
        const char* field;
        int32_t wanted;
        bool taken;
        int32_t kind, share, option;
    };
    const Case cases[] = {
        {"length", 7, true, 2, 70, 0},  {"length", -3, true, 0, 70, 0}, {"share", 73, true, 0, 70, 0},
        {"share", 200, true, 0, 100, 0}, {"share", 10, true, 0, 50, 0}, {"option", 1, true, 0, 50, 1},
        {"fee", 5, false, 0, 50, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SetLoanFormField(conversation.WorkBuffer(), c.field, c.wanted), c.taken) << c.field << c.wanted;
        LoanForm form;
        ASSERT_TRUE(LoanForm::Read(conversation.WorkBuffer(), form));
        EXPECT_EQ(form.kind.value, c.kind) << c.field << c.wanted;
        EXPECT_EQ(form.share.value, c.share) << c.field << c.wanted;
        EXPECT_EQ(form.option.value, c.option) << c.field << c.wanted;
    }

    // The view form is shown, never changed; without a form nothing is set.
    ConversationFunctionTable[31].waitStart(&conversation);
    const std::vector<uint8_t> view = conversation.WorkBuffer();
    EXPECT_FALSE(SetLoanFormField(conversation.WorkBuffer(), "share", 90));
    EXPECT_EQ(conversation.WorkBuffer(), view);
    conversation.WorkBuffer().clear();
    EXPECT_FALSE(SetLoanFormField(conversation.WorkBuffer(), "share", 90));
}

TEST_F(LoanAnswerTest, WithoutAnAnsweredLoanTheFunctionsAnswerZeroAndChangeNothing)
{
    Core().informer.currentMessage = -1;
    for (int id : {25, 26, 27, 32, 33, 35})
        EXPECT_EQ(Act(id), 0) << id;
    ConversationFunctionTable[24].waitStart(&conversation);
    EXPECT_TRUE(conversation.WorkBuffer().empty());
    EXPECT_EQ(ConversationFunctionTable[24].waitResult(&conversation), 0);
    EXPECT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kWaitingForUser));
    EXPECT_EQ(loan->GetTalksLeft(), 3u);
}

TEST_F(LoanAnswerTest, CancellingEndsTheLoanAndItsMessagesClosingParksIt)
{
    EXPECT_EQ(Act(27), 0);
    EXPECT_EQ(Core().loans.FindParkedForPlayer(player->GetRef()), loan);
    loan->SetState(cLoanOffer::kWaitingForUser);
    // A second message about the loan after the answered one: the deletion must not read the answered message
    // once it is gone (the sanitizers catch that).
    const int32_t answered = Core().informer.currentMessage;
    Select(kMsgUserLoanOffer);
    Core().informer.currentMessage = answered;
    EXPECT_EQ(Act(25), 0);
    EXPECT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kEnded));
    EXPECT_EQ(Core().informer.FindMessageOfTypeFrom(kMsgUserLoanOffer, borrower->GetRef()), -1);
}

TEST_F(LoanAnswerTest, AnswerHooksMoveTheLoan)
{
    struct Case
    {
        int32_t type;
        bool accept;
        uint32_t state;
    };
    const Case cases[] = {
        {kMsgLoanPlayerAgrees, true, cLoanOffer::kMedical},  {kMsgLoanPlayerAgrees, false, cLoanOffer::kEnded},
        {kMsgLoanMedicalInjured, true, cLoanOffer::kEnded},  {kMsgLoanMedicalInjured, false, cLoanOffer::kEnded},
        {kMsgLoanConfirm, false, cLoanOffer::kEnded},        {kMsgUserLoanOffer, false, cLoanOffer::kEnded},
        {kMsgLoanSettle, false, cLoanOffer::kEnded},
    };
    for (const Case& c : cases)
    {
        loan->SetState(cLoanOffer::kWaitingForUser);
        cMessage message;
        message.type = c.type;
        message.about = borrower->GetRef();
        message.subject = loan->GetKey();
        cMessageTemplate* tmpl = Core().informer.GetTemplate(c.type);
        ASSERT_NE(tmpl, nullptr);
        const MessageHook hook = c.accept ? tmpl->acceptHook : tmpl->dismissHook;
        ASSERT_NE(hook, nullptr) << c.type << " " << c.accept;
        EXPECT_EQ(hook(&message), 0) << c.type;
        EXPECT_EQ(loan->GetState(), c.state) << c.type << " " << c.accept;
        EXPECT_EQ(loan->GetDeadline(), Core().clock.GetTime());
    }
    // The player asked for and refused is marked for a few days.
    EXPECT_EQ((player->Fields().seedWord >> 15) & 0xF, 3u);

    // A message whose loan has gone answers 1.
    cMessage stale;
    stale.type = kMsgLoanConfirm;
    stale.subject = RecordRef(999, kKindLoanOffer);
    EXPECT_EQ(Core().informer.GetTemplate(kMsgLoanConfirm)->dismissHook(&stale), 1);
    EXPECT_EQ(Core().informer.GetTemplate(kMsgLoanSettle)->dismissHook(&stale), 1);
}

// The human manager asks a computer club for a player and accepts its word that it will listen: conversation 10
// opens on the selected message.
class UserLoanRequestTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        cGameCore& core = Core();
        for (cPlayer& p : core.players)
            if (!p.IsBackground() && !p.IsOnLoan() && p.GetClub() && p.GetClub()->GetIndex() != 1)
            {
                player = &p;
                break;
            }
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        const RecordRef owner = player->GetClubRef();
        player->Fields().seedWord |= 2u << 27; // willing to move
        ASSERT_EQ(player->MakeLoanRequest(), 1);
        loan = core.loans.First();
        ASSERT_NE(loan, nullptr);
        core.clock.SetFlags(cGameClock::kNewDay);
        core.loans.DailyUpdate(nullptr);
        ASSERT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kWaitingForUser));
        slot = core.informer.FindMessageOfTypeFrom(kMsgLoanOwnerListens, owner);
        ASSERT_GT(slot, 0);
        loan->SetKindLimit(cLoanOffer::kShort); // the owner has already said yes to any stay
        core.users.GetCurrentUser()->SetTransferBudget(1000000);
    }
    // The loan agreed on the user's terms goes on to the player.
    void ExpectAgreedOnTheUsersTerms() const
    {
        EXPECT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kAskedPlayer));
        EXPECT_EQ(loan->GetLengthKind(), static_cast<uint32_t>(cLoanOffer::kLong));
        EXPECT_EQ(loan->GetWageShare(), 50u);
    }

    cPlayer* player = nullptr;
    cLoanOffer* loan = nullptr;
    int32_t slot = 0;
};

TEST_F(UserLoanRequestTest, TheUsersTermsAgreedInConversationTakeTheLoanToThePlayer)
{
    cGameCore& core = Core();
    ASSERT_EQ(AnswerMessage(core, slot, true), 0);
    cConversation& talk = core.users.GetCurrentUser()->Conversation();
    ASSERT_TRUE(talk.IsLoaded());
    EXPECT_EQ(talk.GetScriptNumber(), 10);
    cConversationChoices& choices = talk.Choices();
    choices.chosen = 0;
    ASSERT_EQ(talk.SelectAnswer(choices), 1); // the opening line
    ASSERT_EQ(choices.count, 2);
    choices.chosen = 0;
    ASSERT_EQ(talk.SelectAnswer(choices), 1); // "Here are my terms."
    ASSERT_EQ(choices.pendingFunction, 24);

    LoanForm form;
    ASSERT_TRUE(LoanForm::Read(talk.WorkBuffer(), form));
    form.kind.value = cLoanOffer::kLong;
    form.share.value = 100;
    form.Write(talk.WorkBuffer());
    ASSERT_EQ(talk.Resume(choices), 1);
    // The owner's answer 1 leads to its line.
    EXPECT_EQ(std::string(choices.speech), "Those terms suit us. Shall we go ahead?");

    choices.chosen = 0;
    ASSERT_EQ(talk.SelectAnswer(choices), 1); // "Yes, let us go ahead."
    EXPECT_EQ(talk.GetResult(), 1);
    EXPECT_FALSE(talk.IsLoaded());
    ExpectAgreedOnTheUsersTerms();
}

// The same talk played by the headless runner's answer plan: its set lines reach the loan form by name.
TEST_F(UserLoanRequestTest, TheRunnersSetLinesReachTheLoanForm)
{
    std::vector<HeadlessAnswer> plans;
    std::string error;
    ASSERT_TRUE(ParseAnswerFile("accept 426\nset length 2\nset share 100\ndone\n", plans, error)) << error;
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    AnswerDeliveredMessages(Core(), plans, log);
    std::fclose(log);
    EXPECT_TRUE(plans.empty());
    ExpectAgreedOnTheUsersTerms();
}

// A computer club asks the human manager for one of his players; he hears its terms in conversation 12,
// haggles over the share and lets the player go, and the loan goes on to the borrower's money and room.
TEST(LoanConversation, TheUserLendsAPlayerAfterHagglingInConversation)
{
    TestGame game;
    cGameCore& core = game.Core();
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cClub* mine = core.clubs.Get(1);
    ASSERT_GT(mine->Personnel().GetSquad().GetLength(), 16);
    cPlayer* player = mine->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);
    cClub* borrower = nullptr;
    for (int32_t i = 2; i <= core.clubs.GetHighestIndex() && !borrower; ++i)
        if (cClub* c = core.clubs.Get(i); c && c->GetBankBalance() > 0 && c->CanTakeOnLoan(player->GetRef()) == 1)
            borrower = c;
    ASSERT_NE(borrower, nullptr);
    player->Fields().squadStatus = cPlayer::kStatusSquad;
    ASSERT_EQ(core.loans.AddEntry(cLoanOffer(player->GetRef(), borrower->GetRef()), false), 1);
    cLoanOffer* loan = core.loans.First();
    loan->SetTalksLeft(1);
    core.clock.SetFlags(cGameClock::kNewDay);
    core.loans.DailyUpdate(nullptr);
    ASSERT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kWaitingForUser));
    const int32_t slot = core.informer.FindMessageOfTypeFrom(kMsgUserLoanOffer, borrower->GetRef());
    ASSERT_GT(slot, 0);

    ASSERT_EQ(AnswerMessage(core, slot, true), 0);
    cConversation& talk = core.users.GetCurrentUser()->Conversation();
    EXPECT_EQ(talk.GetScriptNumber(), 12);
    cConversationChoices& choices = talk.Choices();
    for (int32_t reply : {0, 0})
    {
        choices.chosen = reply;
        ASSERT_EQ(talk.SelectAnswer(choices), 1);
    }
    ASSERT_EQ(choices.pendingFunction, 31); // the borrower's terms, to look at
    ASSERT_EQ(talk.Resume(choices), 1);
    ASSERT_EQ(choices.count, 4);

    // One turn on the share; whatever the answer, the replies come round again, and the next turn finds no
    // talks left.
    for (int32_t turn = 0; turn < 2; ++turn)
    {
        choices.chosen = 1;
        ASSERT_EQ(talk.SelectAnswer(choices), 1);
        ASSERT_EQ(choices.count, 4) << turn;
    }
    EXPECT_EQ(std::string(choices.speech), "We cannot pay more than that.");
    EXPECT_EQ(loan->GetTalksLeft(), 0u);

    choices.chosen = 0;
    ASSERT_EQ(talk.SelectAnswer(choices), 1); // "Agreed. He can go."
    EXPECT_EQ(talk.GetResult(), 1);
    EXPECT_EQ(loan->GetState(), static_cast<uint32_t>(cLoanOffer::kAskedPlayer));
}
