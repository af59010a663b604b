// The conversation functions of the transfer talks and the player talks, run on a small game with a real
// offer in the transfer list and the message about it selected, as a conversation started from it has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfers.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/hook_slots.h"
#include "support/test_game.h"
#include "tools/content/scripts_writer.h"

namespace
{
// Runs the numbered conversation functions, the edit forms and the message answers against a real
// game in which the user manages club 1, and checks the state they leave behind. A typical test
// puts an offer in the transfer list, delivers a message whose subject is that offer's key, makes
// it the current message, and then runs an action or opens a form and judges it. The functions
// find their offer through that selected message, so selecting has to come before running. Offer,
// inbox, conversation and the user's money are shared game state, which is why many tests set a
// known value first and compare it afterwards.
class NegotiationTest : public TestGameTest
{
protected:
    // Joining comes first because the conversation is reached through the current user. The purge
    // and the reset then leave no message or open form from the start of the game to be mistaken
    // for one of the test's own.
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        inbox().PurgeAll();
        conv().Reset();
        conv().SetOwnerKey(User().GetRef());
    }
    cInformer& inbox() const { return Core().informer; }
    cUserManager& User() const { return *Core().users.GetCurrentUser(); }
    cConversation& conv() const { return User().Conversation(); }
    cClub& UserClub() const { return *Core().clubs.Get(1); }

    // A squad player of the club.
    cPlayer& PlayerOf(const cClub& club, int32_t i = 0) const
    {
        // The index is a place in the squad list, not a rank. Tests that need a second,
        // independent offer pass 1, so that it concerns another player.
        return *club.Personnel().GetSquad().Get(i).GetPlayer();
    }
    // The buyer's offer for the player, in the list.
    cTransferOffer& MakeOffer(const cPlayer& player, const cClub& buyer)
    {
        // The local offer is just the template. The list's own entry is looked up again by player
        // and club and returned, so changes a test makes through the reference are seen by the
        // functions under test.
        cTransferOffer offer(player.GetRef(), buyer.GetRef());
        offer.SetFee(1000000);
        offer.SetPaymentSplit(100, 0);
        EXPECT_EQ(Core().transfers.AddOffer(offer), 1);
        cTransferOffer* stored = Core().transfers.FindByPlayerAndClub(player.GetRef(), buyer.GetRef());
        EXPECT_NE(stored, nullptr);
        return *stored;
    }
    // A delivered message about the subject, selected as the one the user answers.
    int32_t Select(const RecordRef& subject, const RecordRef& about = RecordRef(0, kKindGameNotice))
    {
        // The message is given its subject and its zero delay before its slot becomes the current
        // one. The slot number is also returned, or -1 if nothing could be posted, so a caller can
        // assign it to the current message again.
        cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
        EXPECT_NE(message, nullptr);
        if (!message) return -1;
        message->subject = subject;
        message->about = about;
        message->delayDays = 0;
        inbox().currentMessage = inbox().FindMessageSlot(message);
        return inbox().currentMessage;
    }
    int32_t Run(int32_t id) { return CallConversationAction(id, &conv()); }
    // Opening a form and judging it are separate steps. Between them a test can edit fields with
    // ConvSetFormValue or change the offer underneath the open form.
    void OpenForm(int32_t id) { CallConversationWaitStart(id, &conv()); }
    int32_t Judge(int32_t id) { return CallConversationWaitResult(id, &conv()); }
    int32_t Posts(int32_t type) const
    {
        // Counts over the whole post log, so a test either expects an absolute number or takes the
        // count beforehand and compares the difference.
        const auto& log = inbox().GetPostLog();
        return static_cast<int32_t>(std::count_if(log.begin(), log.end(), [type](const InformerPost& p) { return p.type == type; }));
    }
    cClub& Buyer() const { return *Core().clubs.Get(2); }
};

// --- Transfer offers

TEST_F(NegotiationTest, WithoutTheSelectedOfferTheFunctionsAnswerZeroAndChangeNothing)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    // The state, the deadline and the budget are noted before any function runs, so a function
    // that falls back on some other offer in the list would show up as a change here.
    offer.SetState(cTransferOffer::kUserSellerAsked);
    const uint32_t deadline = offer.GetDeadline();
    const int32_t budget = User().GetTransferBudget();
    // Two ways of having no offer are covered: no current message at all (-1), and a message that
    // is selected but whose key matches nothing in the list.
    for (const bool selected : {false, true})
    {
        // Selected, the message names a key no offer has any more.
        inbox().currentMessage = selected ? Select(RecordRef(250, kKindTransferOffer)) : -1;
        for (int32_t id : {9, 11, 12, 13, 15, 19, 29, 37, 39, 41, 42, 43, 127, 128, 129, 17})
        {
            EXPECT_EQ(Run(id), 0) << id;
            EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kUserSellerAsked)) << id;
            EXPECT_EQ(offer.GetDeadline(), deadline) << id;
        }
        // These ids are forms and not plain actions. An empty work buffer after the start shows
        // that no form was opened, and judging must then still answer 0 without a form to read.
        for (int32_t id : {23, 28, 30, 36, 38, 40, 14, 16, 20, 21})
        {
            OpenForm(id);
            EXPECT_TRUE(conv().WorkBuffer().empty()) << id;
            EXPECT_EQ(Judge(id), 0) << id;
        }
    }
    EXPECT_EQ(User().GetTransferBudget(), budget);
}

TEST_F(NegotiationTest, ABidFormWhoseOfferClosedMeanwhileChangesNothing)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    Select(offer.GetKey());
    OpenForm(28);
    // The edit succeeds while the offer is still live, so the form holds 2500000 when the offer
    // goes. Judging must look the offer up again: the fee has to stay at the 1000000 it was made
    // with.
    ASSERT_EQ(ConvSetFormValue(conv(), 28, "fee", 2500000), kConvSetDone);
    // The day closes the offer and frees its slot while the user edits.
    offer.Withdraw();
    EXPECT_EQ(Judge(28), 0);
    EXPECT_EQ(offer.GetFee(), 1000000u);

    // A live offer takes the edited terms.
    cTransferOffer& again = MakeOffer(PlayerOf(UserClub(), 1), Buyer());
    Select(again.GetKey());
    OpenForm(28);
    ASSERT_EQ(ConvSetFormValue(conv(), 28, "fee", 2500000), kConvSetDone);
    // All three values already fit the limits and steps of their fields, so they must arrive in
    // the offer unchanged once the form is judged.
    ASSERT_EQ(ConvSetFormValue(conv(), 28, "up-front", 70), kConvSetDone);
    ASSERT_EQ(ConvSetFormValue(conv(), 28, "instalments", 4), kConvSetDone);
    Judge(28);
    EXPECT_EQ(again.GetFee(), 2500000u);
    EXPECT_EQ(again.GetUpfrontPercent(), 70);
    EXPECT_EQ(again.GetInstalments(), 4);
}

TEST_F(NegotiationTest, FormFieldsKeepTheirLimitsAndSteps)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    Select(offer.GetKey());
    OpenForm(36);
    const struct
    {
        // Each row is a value asked for and the value the form keeps. Up-front 10 is lifted to the
        // minimum of 50 and 77 goes to the nearest ten, 80; sell-on 99 is cut to 30; a fee of
        // 200000000 is cut to 100000000, while a fee of 0 is allowed.
        const char* field;
        int32_t wanted, stored;
    } cases[] = {{"up-front", 10, 50}, {"up-front", 77, 80}, {"sell-on", 99, 30}, {"sell-on", 12, 10},
                 {"instalments", -3, 0}, {"appearances", 44, 40}, {"fee", 200000000, 100000000}, {"fee", 0, 0}};
    for (const auto& c : cases)
    {
        ConvEditEntry stored;
        ASSERT_EQ(ConvSetFormValue(conv(), 36, c.field, c.wanted, &stored), kConvSetDone) << c.field;
        EXPECT_EQ(stored.value, c.stored) << c.field << " " << c.wanted;
    }
    ConvEditEntry fee;
    ASSERT_EQ(ConvSetFormValue(conv(), 36, "fee", 1234567, &fee), kConvSetDone);
    // Within its limits a fee is still rounded by the contract fee table, so the expected value
    // comes from the same rounding function and not from a literal.
    EXPECT_EQ(uint32_t(fee.value), RoundMoney(1234567, cContractOffer::kFeeTable));
    // The two failures are kept apart: form 36 is open but has no wage field, whereas form 14 is
    // not the open form at all.
    EXPECT_EQ(ConvSetFormValue(conv(), 36, "wage", 500), kConvSetNoField);
    EXPECT_EQ(ConvSetFormValue(conv(), 14, "wage", 500), kConvSetNoForm);
}

TEST_F(NegotiationTest, AffordingABidNeedsThePriceStrictlyBelowTheBudget)
{
    // The user's club bids for the best player of another club, better than its eleventh best.
    const cClub& seller = *Core().clubs.Get(3);
    RecordRef best[11];
    seller.Personnel().GetBestPlayers(best, 11, RecordRef(), 5);
    cTransferOffer& offer = MakeOffer(*best[0].GetPlayer(), UserClub());
    Select(offer.GetKey());
    // With a zero balance nothing is deducted, so the price is the fee plus the signing fee and
    // the test controls the comparison through the budget alone.
    User().Ledger().SetCurrentBalance(0);
    const int64_t price = int64_t(offer.GetFee()) + offer.GetSigningFee() - User().Ledger().GetCurrentBalance();
    ASSERT_GT(price, 0);
    const int32_t band = UserClub().GetBudgetBand();
    // Budget bands up to 3 count as they are and higher ones all count as 4. The step is added to
    // a base of 6 for a refusal or 1 for an affordable better player, so band 2 gives 8 or 3.
    const int32_t step = band <= 3 ? band : 4;
    RecordRef ours[11];
    UserClub().Personnel().GetBestPlayers(ours, 11, RecordRef(), 5);
    const bool better = best[0].GetPlayer()->CalcAbility() >= ours[10].GetPlayer()->CalcAbility();
    // A budget equal to the price must still be refused. One unit more is enough, but the answer
    // then changes only if the player is at least as able as the user's eleventh best; otherwise
    // the base stays 6.
    User().SetTransferBudget(static_cast<int32_t>(price));
    EXPECT_EQ(Run(127), 6 + step);
    User().SetTransferBudget(static_cast<int32_t>(price) + 1);
    EXPECT_EQ(Run(127), (better ? 1 : 6) + step);
}

TEST_F(NegotiationTest, ACounterBidStartsAtTheValuationWithItsRiseAndClimbsToAcceptance)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    Select(offer.GetKey());
    // The form draws its own random rise when it opens. The test makes the same draw first and
    // puts the seed back, so both get the same number.
    const uint32_t seed = GetRandomSeed();
    // The player's valuation for the offering club.
    const uint64_t value = ValuePlayer(&PlayerOf(UserClub()), Buyer().GetRef(), true, true);
    // The rise is 0 to 10 percent of the valuation. A valuation of 2000000 with a rise of 7 starts
    // at 2140000 before rounding.
    const uint32_t rise = NextRandom() % 11;
    SetRandomSeed(seed);
    const uint32_t start = RoundMoney(static_cast<uint32_t>(value * rise / 100 + value), cContractOffer::kFeeTable);
    // The starting fee is tried on a copy, so the offer in the list keeps its fee until the form
    // opens. A result of 8 is the accepted one.
    cTransferOffer probe = offer;
    probe.SetFee(start);
    const bool atOnce = EvaluateTransferBid(probe) == 8;

    // Opening the form must not use up a counter proposal, so the number left is compared across
    // the opening.
    const int32_t turns = offer.GetCounterProposalsLeft();
    OpenForm(30);
    BidForm form;
    ASSERT_TRUE(LoadConvForm(conv(), form));
    EXPECT_EQ(offer.GetCounterProposalsLeft(), turns);
    if (atOnce)
        EXPECT_EQ(uint32_t(form.fee.value), start);
    else
        EXPECT_TRUE(EvaluateTransferBid(offer) == 8 || offer.GetFee() >= 100000000u || offer.GetFee() > start);
    EXPECT_EQ(form.offer, offer.GetKey());
    // Judging answers 1 when the terms in the offer are accepted and 2 when they are not, which is
    // the case when the climb ends without acceptance.
    EXPECT_EQ(Judge(30), EvaluateTransferBid(offer) == 8 ? 1 : 2);
}

// The random rise is kept whole on a dear player: only the search for an accepted fee stops at the ceiling.
TEST_F(NegotiationTest, ACounterBidsRiseMayPassTheFeeCeiling)
{
    cPlayer& player = PlayerOf(UserClub());
    // The valuation is chosen just under the ceiling of 100000000: a rise of 1 percent gives
    // 99990000 and stays below it, while 2 percent gives 100980000 and passes it.
    player.Fields().valuation = 99000000;
    cTransferOffer& offer = MakeOffer(player, Buyer());
    Select(offer.GetKey());
    uint32_t seed = 1;
    for (;; ++seed)
    {
        // Looks for a seed whose first draw gives a rise of at least 2. Testing a seed consumes
        // that draw, so the seed is set again before the expected rise is worked out and once more
        // before the form opens.
        SetRandomSeed(seed);
        if (NextRandom() % 11 >= 2) break;
    }
    SetRandomSeed(seed);
    const uint64_t rise = NextRandom() % 11;
    SetRandomSeed(seed);
    const uint32_t start = RoundMoney(static_cast<uint32_t>(99000000ull * rise / 100 + 99000000ull), cContractOffer::kFeeTable);
    ASSERT_GT(start, 100000000u);
    OpenForm(30);
    BidForm form;
    ASSERT_TRUE(LoadConvForm(conv(), form));
    // A fee cut back to the ceiling would be lower than the start, so this comparison fails if the
    // limit is applied to the rise.
    EXPECT_GE(uint32_t(form.fee.value), start);
}

TEST_F(NegotiationTest, RejectingABidRaisesThePressStateOnlyInThePressTalk)
{
    for (const int32_t script : {41, 6})
    {
        // Each round needs a live offer, because the round before ends with its offer closed.
        // Script 6 therefore takes the second squad player.
        cTransferOffer& offer = MakeOffer(PlayerOf(UserClub(), script == 6 ? 1 : 0), Buyer());
        Select(offer.GetKey());
        conv().Reset();
        ASSERT_EQ(conv().StartWithFile(content::WriteScriptFile(content::ParseScriptSource("a entry=" + std::to_string(script) + " | Hello.\n", "t"), {}, content::eCodepage::Cp1252), script, conv().Choices(), offer.GetPlayer()), 1);
        // Set after the conversation has started, so whatever the start does to the press state
        // cannot affect the result. From 2, script 6 must reach 3 and script 41 must leave it
        // alone.
        User().SetPressState(2);
        EXPECT_EQ(Run(19), 1);
        EXPECT_EQ(User().GetPressState(), script == 6 ? 3 : 2) << script;
        EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kClosed));
        EXPECT_EQ(inbox().GetMessage(inbox().currentMessage), nullptr); // the offer's messages went
    }
}

TEST_F(NegotiationTest, CompletingABidTopsUpOnlyWhatTheFundsDoNotCover)
{
    const cClub& seller = *Core().clubs.Get(3);
    cTransferOffer& offer = MakeOffer(PlayerOf(seller), UserClub());
    Select(offer.GetKey());
    // The balance exceeds the fee by 5000, so there is no shortfall and the transfer budget has to
    // stay exactly as set.
    User().Ledger().SetCurrentBalance(static_cast<int32_t>(offer.GetFee()) + 5000);
    User().SetTransferBudget(777000);
    Run(129);
    EXPECT_EQ(User().GetTransferBudget(), 777000);

    cTransferOffer& short_ = MakeOffer(PlayerOf(seller, 1), UserClub());
    Select(short_.GetKey());
    User().Ledger().SetCurrentBalance(100000);
    // Without a signing fee the gap is 1000000 less 100000, that is 900000. This is more than the
    // 777000 in the budget, which must stop at 0 and not go to -123000.
    const int32_t gap = static_cast<int32_t>(short_.GetFee() + short_.GetSigningFee()) - 100000;
    Run(129);
    EXPECT_EQ(User().GetTransferBudget(), std::max(777000 - gap, 0));
}

TEST_F(NegotiationTest, ClauseAnswersRepeatAndExtensionsMoveTheDeadlineItself)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    offer.SetSellOnPercent(20);
    Select(offer.GetKey());
    const int32_t first = Run(37);
    EXPECT_NE(first, 0);
    // Asking again with unchanged terms must give the same answer, so the user cannot repeat the
    // question until a better one comes up.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Run(37), first);

    // The deadline is set 5000 ahead of the clock to tell two calculations apart: extending the
    // deadline itself keeps those 5000, while counting 20160 from the present time would lose
    // them.
    offer.SetDeadline(Core().clock.GetTime() + 5000);
    Run(43);
    EXPECT_EQ(offer.GetDeadline(), Core().clock.GetTime() + 5000 + 20160);
}

TEST_F(NegotiationTest, StartingATalkAboutAnOfferMarksItTakenPartIn)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    // The flags are cleared first, so the flag found at the end can only have been set after this
    // point.
    offer.SetTransferFlags(0);
    Select(offer.GetKey());
    ASSERT_EQ(conv().StartWithFile(content::WriteScriptFile(content::ParseScriptSource("a entry=41 | Hello.\n", "t"), {}, content::eCodepage::Cp1252), 41, conv().Choices(), offer.GetPlayer()), 1);
    EXPECT_TRUE(offer.GetTransferFlags() & cTransferOffer::kFlagHumanBuyer);
}

// --- Players

TEST_F(NegotiationTest, SquadRanksFallIntoTheirBands)
{
    // A squad of at least 27 players: others join the user's club.
    cClub& club = UserClub();
    // The references are collected before anyone moves, so the loop that adds them does not read
    // club 4's squad while it may be changing.
    std::vector<RecordRef> others;
    for (int32_t i = 0; i < Core().clubs.Get(4)->Personnel().GetSquad().GetLength(); ++i)
        others.push_back(Core().clubs.Get(4)->Personnel().GetSquad().Get(i));
    for (size_t i = 0; i < others.size() && club.Personnel().GetSquad().GetLength() < 28; ++i)
        club.Personnel().AddPerson(others[i]);
    ASSERT_GE(club.Personnel().GetSquad().GetLength(), 27);
    std::vector<RecordRef> squad;
    for (int32_t i = 0; i < club.Personnel().GetSquad().GetLength(); ++i)
        squad.push_back(club.Personnel().GetSquad().Get(i));
    // Ranks follow ability from the highest down, and the stable sort leaves equally able players
    // in squad order. Rank 1 is index 0, hence the subtraction when a player is picked.
    std::stable_sort(squad.begin(), squad.end(), [](const RecordRef& a, const RecordRef& b) {
        return a.GetPlayer()->CalcAbility() > b.GetPlayer()->CalcAbility();
    });
    const struct
    {
        // The ranks are the edges of the bands: 3 is the last to answer 1, 4 and 16 enclose answer
        // 2, 17 and 26 enclose answer 3, and 27 is the first to answer 4.
        int32_t rank, answer;
    } cases[] = {{3, 1}, {4, 2}, {16, 2}, {17, 3}, {26, 3}, {27, 4}};
    for (const auto& c : cases)
    {
        // The player goes into the message's about reference and the subject stays empty, the
        // reverse of the offer talks.
        Select({}, squad[size_t(c.rank - 1)]);
        EXPECT_EQ(Run(98), c.answer) << c.rank;
    }
}

TEST_F(NegotiationTest, ABuyOutFromASquadOfSixteenIsRefusedAndChangesNothing)
{
    cClub& club = *Core().clubs.Get(4);
    // Removing index 16 repeatedly takes away the seventeenth entry until 16 remain, so the player
    // at index 0 used below is still in the squad.
    while (club.Personnel().GetSquad().GetLength() > 16)
        club.Personnel().RemoveSquadPlayer(club.Personnel().GetSquad().Get(16));
    cPlayer& player = PlayerOf(club);
    // A high balance makes lack of money an unlikely reason for the refusal, and the same figure
    // at the end shows that nothing was paid.
    User().Ledger().SetCurrentBalance(50000000);
    Select({}, player.GetRef());
    EXPECT_EQ(Run(99), 0);
    // The refusal posts one message of type 735, and type 732 must not appear. Club, squad size
    // and balance are then checked separately, so a half-finished move would be noticed.
    EXPECT_EQ(Posts(735), 1);
    EXPECT_EQ(Posts(732), 0);
    EXPECT_EQ(player.cPerson::GetClubRef(), club.GetRef());
    EXPECT_EQ(club.Personnel().GetSquad().GetLength(), 16);
    EXPECT_EQ(User().Ledger().GetCurrentBalance(), 50000000);
}

TEST_F(NegotiationTest, TheAskedWageRepeats)
{
    const cClub& seller = *Core().clubs.Get(3);
    cTransferOffer& offer = MakeOffer(PlayerOf(seller), UserClub());
    Select(offer.GetKey());
    OpenForm(14);
    PlayerContractForm first;
    ASSERT_TRUE(LoadConvForm(conv(), first));
    EXPECT_EQ(first.player, offer.GetPlayer());
    // The wage on the offer changes between the two openings. The asked wage must neither follow
    // it nor be drawn afresh, so the second form shows the same figure as the first.
    offer.SetWage(250);
    OpenForm(14);
    PlayerContractForm second;
    ASSERT_TRUE(LoadConvForm(conv(), second));
    EXPECT_EQ(second.wage.value, first.wage.value);
}

// A listed player speaks for himself, unless an offer of his is agreed for the end of his contract: then the
// buying club hears of it.
TEST_F(NegotiationTest, AListedPlayersWordGoesToTheClubHeHasAgreedToJoin)
{
    const cPlayer& player = PlayerOf(UserClub());
    player.PostListingMessage();
    ASSERT_FALSE(inbox().GetPostLog().empty());
    EXPECT_EQ(inbox().GetPostLog().back().type, 321);
    EXPECT_EQ(inbox().GetPostLog().back().about, player.GetRef());

    // The same call is made twice with just this agreed offer in between, so the change of type
    // from 321 to 1353, and of the about reference from player to buyer, comes from the offer's
    // state.
    MakeOffer(player, Buyer()).SetState(cTransferOffer::kPreContractAgreed);
    player.PostListingMessage();
    EXPECT_EQ(inbox().GetPostLog().back().type, 1353);
    EXPECT_EQ(inbox().GetPostLog().back().about, Buyer().GetRef());
}

TEST_F(NegotiationTest, ARefusedPositionChangeKeepsThePosition)
{
    cPlayer& player = PlayerOf(UserClub());
    // This form takes its player from the conversation's subject, so no message has to be
    // selected.
    conv().SetSubject(player.GetRef());
    const int32_t was = player.GetPosition();
    for (int32_t wanted = 1; wanted <= 18; ++wanted)
    {
        OpenForm(100);
        ASSERT_EQ(ConvSetFormValue(conv(), 100, "position", wanted), kConvSetDone);
        // Taken after the form has opened and been edited but before it is judged, so a refusal is
        // compared with the position the player had at that moment.
        const int32_t before = player.GetPosition();
        const int32_t answer = Judge(100);
        EXPECT_EQ(player.GetPosition(), answer == 1 ? wanted : before) << wanted;
        // The position is put back after each try, so every wanted position is judged from the
        // same starting point and an accepted change does not carry over.
        player.SetPosition(static_cast<PlayerPosition>(was));
    }
}

// --- Answers

TEST_F(NegotiationTest, OfferAnswersFindTheirOfferByKey)
{
    cTransferOffer& offer = MakeOffer(PlayerOf(UserClub()), Buyer());
    const RecordRef key = offer.GetKey();
    // Posts a message of the given type carrying the offer's key and returns its slot.
    // AnswerMessage is handed this slot directly, so the current message plays no part in the
    // setup.
    const auto deliver = [&](int32_t type) {
        cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
        message->type = type;
        message->subject = key;
        message->delayDays = 0;
        return inbox().FindMessageSlot(message);
    };
    EXPECT_EQ(AnswerMessage(Core(), deliver(455), true), 0);
    EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kMedical));
    EXPECT_EQ(AnswerMessage(Core(), deliver(416), false), 0);
    EXPECT_EQ(offer.GetState(), uint32_t(cTransferOffer::kClosed));
    // Reads the four bits from bit 15 upwards in the player's seed word. They must hold 3 after
    // the negative answer, which corresponds to 0x18000 in the unshifted word.
    EXPECT_EQ((PlayerOf(UserClub()).Fields().seedWord >> 15) & 0xF, 3u);

    offer.Withdraw();
    // With the offer withdrawn its key finds nothing, so the answers return 1 instead of 0. The
    // count of type 545 is taken first because earlier answers may already have posted some.
    const int32_t posted = Posts(545);
    EXPECT_EQ(AnswerMessage(Core(), deliver(461), false), 1);
    EXPECT_EQ(Posts(545), posted);
    EXPECT_EQ(AnswerMessage(Core(), deliver(670), false), 1);
}

TEST_F(NegotiationTest, SummerDealAnswersStayInsideThePaymentTable)
{
    // Entry 1 is the one confirmed deal set up here. Its flags show whether an answer meant for
    // another entry has touched it.
    cClubFinance::SummerDeal& deal = User().Ledger().SummerDealSlot(1);
    deal.amount = 40000;
    deal.dueTime = 1;
    deal.flags = cClubFinance::kDealConfirmed;
    // The subject's index carries the entry number as 16 bits, so a message can name an entry as
    // high as 60000, and the answer has to check it before using it as an index.
    const auto deliver = [&](uint16_t entry) {
        cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
        message->type = 821;
        message->about = RecordRef(1, kKindClubBoard);
        message->subject = RecordRef(entry, 0);
        message->delayDays = 0;
        return inbox().FindMessageSlot(message);
    };
    EXPECT_EQ(AnswerMessage(Core(), deliver(2), true), 1);
    EXPECT_EQ(AnswerMessage(Core(), deliver(60000), false), 1);
    EXPECT_EQ(deal.flags, cClubFinance::kDealConfirmed);
    // Refusing the real entry returns 0 and clears its flags, which shows that the earlier results
    // of 1 came from the entry numbers and not from the message's form.
    EXPECT_EQ(AnswerMessage(Core(), deliver(1), false), 0);
    EXPECT_EQ(deal.flags, 0u);
}

TEST_F(NegotiationTest, TheExpiringContractsAnswerOpensASelectionThatListsTheChosen)
{
    cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
    message->type = 958;
    message->delayDays = 0;
    // Every squad player's contract ends within the year.
    for (int32_t i = 0; i < UserClub().Personnel().GetSquad().GetLength(); ++i)
        PlayerOf(UserClub(), i).SetContractEnd(Core().clock.GetTime() + 1440);
    EXPECT_EQ(AnswerMessage(Core(), inbox().FindMessageSlot(message), true), 0);
    PlayerSelectionForm* form = conv().GetPlayerSelection();
    ASSERT_NE(form, nullptr);
    // Index 11 is the last of the 12 places, so a player there means the selection was filled
    // completely.
    EXPECT_TRUE(form->players[11].IsPlayer());
    EXPECT_NE(inbox().answerFlags & cInformer::kAnswerPlayerSelection, 0u);
    EXPECT_EQ(inbox().answerSelectionSize, 12);
    EXPECT_EQ(ConvSetSelectionValue(conv(), "slot2", 1), kConvSetDone);
    // With 12 places slot13 names no field, which differs from the result at the end, where the
    // selection has been closed and there is no form.
    EXPECT_EQ(ConvSetSelectionValue(conv(), "slot13", 1), kConvSetNoField);
    // A listed player's message can be of type 321 or 1353 depending on his offers, so both are
    // counted together. One chosen slot must add exactly one post.
    const int32_t before = Posts(321) + Posts(1353);
    EXPECT_EQ(ConvApplyPlayerSelection(conv()), 0);
    EXPECT_EQ(Posts(321) + Posts(1353), before + 1);
    conv().ClosePlayerSelection();
    EXPECT_EQ(ConvSetSelectionValue(conv(), "slot2", 1), kConvSetNoForm);
}
} // namespace
