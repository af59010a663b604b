// The bid, loan, contract and friendly screens' fields over a small game whose user conversation waits on a
// negotiation function with its form in the work buffer, as the conversation functions leave it.
#include "ui/screens/field_registrars.h"
#include "ui/screens/friendly_fields.h"
#include "ui/screens/offer_fields.h"

#include "engine/core/date_time.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/transfers.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_board.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_league.h"
#include "game/inbox/conv_loans.h"
#include "game/inbox/conv_lookups.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conv_staff.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_clock.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_format.h"
#include "ui/screens/market_fields.h"
#include "ui/widgets/uip_popup_actions.h"
#include "ui/widgets/uip_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A field's answer and the request it filled.
struct Shown
{
    int32_t answer = 0;
    cUI_FieldRequest request;
};

class OfferFieldsTest : public TestGameTest
{
protected:
    void SetUp() override { Join(1); }

    void Join(int32_t club)
    {
        ASSERT_EQ(game.JoinAsManager(club), 0);
        Core().informer.PurgeAll();
        conv().Reset();
        conv().SetOwnerKey(Core().users.GetCurrentUser()->GetRef());
        RegisterFields_TransferOffer(registry);
        RegisterFields_LoanOffer(registry);
        RegisterFields_Offer29(registry);
        RegisterFields_Offer30(registry);
        RegisterFields_Offer31(registry);
        RegisterFriendlyFields(registry);
    }
    cConversation& conv() const { return Core().users.GetCurrentUser()->Conversation(); }
    void Waiting(int32_t id) { conv().Choices().pendingFunction = id; }

    // A field asked as an element with a value holder asks it; activated, or with a step (an activation too).
    Shown Ask(int32_t category, int32_t field, int32_t step = 0, bool activated = false, int32_t option = 0,
              bool holder = true)
    {
        Shown shown;
        shown.request.holder = holder ? &m_holder : nullptr;
        shown.request.step = step;
        shown.request.optionIndex = option;
        if (activated || step != 0) shown.request.flags |= cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(category, field);
        EXPECT_NE(callback, nullptr) << category << "/" << field;
        if (callback != nullptr) shown.answer = callback(shown.request);
        return shown;
    }
    // The query form of an option field: its count, the chosen option in optionIndex.
    Shown Query(int32_t category, int32_t field) { return Ask(category, field, 0, false, 0, false); }

    // A bid form for another club's player, as the waiting function leaves it, with the conversation waiting.
    void OpenBid(int32_t id)
    {
        const RecordRef own = Core().users.GetCurrentClubRef();
        const cClub& seller = *Core().clubs.Get(own.index == 3 ? 4 : 3);
        const cPlayer& player = *seller.Personnel().GetSquad().Get(0).GetPlayer();
        cTransferOffer offer(player.GetRef(), Core().users.GetCurrentClubRef());
        offer.SetFee(1000000);
        offer.SetPaymentSplit(60, 2);
        ASSERT_EQ(Core().transfers.AddOffer(offer), 1);
        const cTransferOffer* stored =
            Core().transfers.FindByPlayerAndClub(player.GetRef(), Core().users.GetCurrentClubRef());
        ASSERT_NE(stored, nullptr);
        cMessage* message = Core().informer.PostMessage(1, RecordRef(0, kKindGameNotice));
        ASSERT_NE(message, nullptr);
        message->subject = stored->GetKey();
        message->delayDays = 0;
        Core().informer.currentMessage = Core().informer.FindMessageSlot(message);
        CallConversationWaitStart(id, &conv());
        ASSERT_EQ(conv().WorkBuffer().size(), sizeof(BidForm));
        Waiting(id);
    }
    BidForm Bid()
    {
        BidForm form;
        EXPECT_TRUE(LoadConvForm(conv(), form));
        return form;
    }
    void SetBid(const char* name, int32_t value) { ASSERT_EQ(ConvSetFormValue(conv(), 28, name, value), kConvSetDone); }

    const cPlayer& SquadPlayer() const
    {
        return *Core().users.GetCurrentClub()->Personnel().GetSquad().Get(0).GetPlayer();
    }
    void OpenLoan(int32_t share, int32_t id = 24)
    {
        LoanForm form;
        form.player = SquadPlayer().GetRef();
        form.kind = {0, 2, 1, 1};
        form.share = {50, 100, 10, share};
        form.option = {0, 1, 1, 0};
        form.Write(conv().WorkBuffer());
        Waiting(id);
    }
    LoanForm Loan()
    {
        LoanForm form;
        EXPECT_TRUE(LoanForm::Read(conv().WorkBuffer(), form));
        return form;
    }
    void OpenContract(int32_t id)
    {
        PlayerContractForm form;
        form.player = SquadPlayer().GetRef();
        form.wage = {0, 0, 1000000, 0};
        form.years = {2, 1, 5, 1};
        form.goalBonus = {0, 0, 100000, 0};
        form.signingFee = {0, 0, 0, 0}; // a renewal's: nothing to offer
        form.cleanSheetBonus = {0, 0, 100000, 0};
        StoreConvForm(conv(), form);
        Waiting(id);
    }

    std::string Text(int32_t id) const { return GetInterfaceText(id); }

    cUI_CallbackRegistry registry;
    cUI_ListBinding m_holder;
};

TEST_F(OfferFieldsTest, TheFeeEditorStepsTheFormAndADisplayStoresWhatItShows)
{
    OpenBid(28);
    SetBid("fee", 5000);
    Shown down = Ask(27, 375, 1);
    EXPECT_EQ(down.answer, 1);
    EXPECT_EQ(down.request.value, 4000);
    EXPECT_EQ(Bid().fee.value, 4000);

    SetBid("fee", 49900000);
    EXPECT_EQ(Ask(27, 375, 2).request.value, 50000000);
    EXPECT_EQ(Bid().fee.value, 50000000);

    SetBid("fee", 0);
    const Shown display = Ask(27, 375);
    EXPECT_EQ(display.request.value, 500);
    char text[64];
    FormatMoney(500, text, sizeof text, true);
    EXPECT_STREQ(display.request.text, text);
    EXPECT_EQ(Bid().fee.value, 500); // the bid holds the floor the screen shows

    // Without a value holder the editor changes nothing.
    SetBid("fee", 0);
    EXPECT_EQ(Ask(27, 375, 2, true, 0, false).answer, 1);
    EXPECT_EQ(Bid().fee.value, 0);
}

TEST_F(OfferFieldsTest, TheBidsTermsMoveByTheOffersStepsAndAreReadBackIntoTheForm)
{
    OpenBid(30);
    const cTransferOffer& offer = *ConvOfferByKey(Bid().offer);
    EXPECT_EQ(Ask(27, 376).request.value, 60);
    EXPECT_STREQ(Ask(27, 376, 2).request.text, "70%");
    EXPECT_EQ(offer.GetUpfrontPercent(), 70);
    EXPECT_EQ(Bid().upFront.value, 70);
    // 382 moves the up-front share and shows, and keeps, what it leaves to instalments.
    EXPECT_EQ(Ask(27, 382).request.value, 30);
    EXPECT_EQ(Ask(27, 382, 2).request.value, 20);
    EXPECT_EQ(Bid().upFront.value, 80);
    EXPECT_EQ(Bid().instalmentPercent.value, 20);
    EXPECT_EQ(Ask(27, 641).request.value, 20);

    // The last instalment taken away puts the whole remainder up front, and the form's up-front term follows.
    EXPECT_EQ(Ask(27, 377).request.text, "2 " + Text(212));
    EXPECT_EQ(Ask(27, 377, 1).request.text, "1 " + Text(216));
    EXPECT_EQ(Ask(27, 377, 1).request.value, 0);
    EXPECT_EQ(Bid().instalments.value, 0);
    EXPECT_EQ(Bid().upFront.value, 100);

    // An appearance clause starts at 10 appearances and takes 10 points from the up-front share.
    EXPECT_EQ(Ask(27, 378, 2).request.text, std::string("10"));
    EXPECT_EQ(offer.GetAppearancePercent(), 10);
    EXPECT_EQ(Bid().upFront.value, 90);
    EXPECT_STREQ(Ask(27, 379).request.text, "10%");
    EXPECT_EQ(Bid().appearancePercent.value, 10);

    for (int32_t i = 0; i < 8; ++i)
        Ask(27, 383, 2);
    EXPECT_EQ(Ask(27, 383).request.value, 30); // the offer's ceiling
    EXPECT_EQ(Ask(27, 383, 1).request.value, 25);
    EXPECT_EQ(Bid().sellOn.value, 25);

    SetBid("fee", 1000000);
    SetBid("up-front", 60);
    const Shown amount = Ask(27, 635);
    EXPECT_EQ(amount.answer, 1);
    EXPECT_EQ(amount.request.value, 600000);
    SetBid("appearance-percent", 10);
    SetBid("goal-percent", 20);
    EXPECT_EQ(Ask(27, 705).request.value, 70);
    const Shown player = Ask(27, 643);
    EXPECT_EQ(player.answer, 1);
    EXPECT_EQ(player.request.resultRef, Bid().player);
}

TEST_F(OfferFieldsTest, TheBidsEditorsAnswerNothingOutsideTheEditingFunctionsOrWithoutTheOffer)
{
    OpenBid(23); // the form as it stands, not to be edited
    const int32_t upFront = Bid().upFront.value;
    EXPECT_EQ(Ask(27, 376, 2).answer, 0);
    EXPECT_EQ(Ask(27, 375, 2).answer, 0);
    EXPECT_EQ(ConvOfferByKey(Bid().offer)->GetUpfrontPercent(), upFront);
    EXPECT_EQ(Ask(27, 1178).request.value, upFront); // the terms are still shown

    Waiting(28);
    ConvOfferByKey(Bid().offer)->Withdraw(); // a day closed it meanwhile
    EXPECT_EQ(Ask(27, 376, 2).answer, 0);
    EXPECT_EQ(Ask(27, 375).answer, 0);
}

// Dinamo Brakograd's manager bids for a Kestwick Rovers player: no other club's bid for him gets as far as the
// seller in the days the deal takes, which would have him turn any wage down.
class MarketBidTest : public OfferFieldsTest
{
protected:
    void SetUp() override { Join(3); }
};

// The user's own bid, as the window makes it: the market list's row opens the player popup, whose bid entry
// makes the offer; it waits for the market's next daily pass, which brings the selling club's answer; its talk
// runs to the bid form, the fee editor raises the bid, and the player, asked next, signs.
TEST_F(MarketBidTest, ABidFromTheMarketListIsRaisedInItsFormAndThePlayerJoins)
{
    cGameCore& core = Core();
    const RecordRef mine = core.users.GetCurrentClubRef();
    cPlayer* player = nullptr;
    for (cPlayer& p : core.players)
        if (!p.IsBackground() && !p.IsOnLoan() && p.GetClub() != nullptr && p.GetClubRef() != mine &&
            p.GetClub()->Personnel().GetSquad().GetLength() > 18)
        {
            player = &p;
            break;
        }
    ASSERT_NE(player, nullptr);
    player->Fields().squadStatus = cPlayer::kStatusSquad | 0x10; // on the transfer list
    player->Fields().flags |= 3u << 9;                    // and asking to go
    const RecordRef wanted = player->GetRef();
    const RecordRef seller = player->GetClubRef();

    RegisterMarketBrowseFields(registry);
    g_TransferListCriteria = TransferListCriteria();
    cUI_ListBinding market;
    cUI_FieldRequest fill;
    fill.holder = &market;
    ASSERT_EQ(registry.GetCallback(45, 1148)(fill), 1);
    int32_t row = -1;
    for (int32_t i = 0; i < market.GetCount() && row < 0; ++i)
        if (market.GetRefItem(i) == wanted) row = i;
    ASSERT_GE(row, 0) << "the listed player is on the market list";
    cUIP_TreeCell bid;
    bid.kind = cUIP_TreeCell::kAction;
    bid.action = 5; // the popup's "Make A Bid"
    bid.record = market.GetRefItem(row);
    ASSERT_EQ(RunPopupAction(nullptr, &bid), 1);
    const cTransferOffer* offer = core.transfers.FindByPlayerAndClub(wanted, mine);
    ASSERT_NE(offer, nullptr);
    const RecordRef key = offer->GetKey();

    // The bid waits for the day's pass; then the selling club has answered, and its talk leads to the bid form.
    EXPECT_EQ(offer->GetState(), static_cast<uint32_t>(cTransferOffer::kNew));
    EXPECT_LE(core.informer.FindMessageOfTypeFrom(423, seller), 0);
    EXPECT_TRUE(conv().IsIdle());
    ASSERT_EQ(game.AdvanceDays(1), 1);
    const int32_t clubsTerms = core.informer.FindMessageOfTypeFrom(423, seller);
    ASSERT_GT(clubsTerms, 0);
    AnswerMessage(core, clubsTerms, true);
    ASSERT_FALSE(conv().IsIdle());
    cConversationChoices& choices = conv().Choices();
    for (int32_t turn = 0; turn < 4 && choices.pendingFunction == 0; ++turn)
    {
        choices.chosen = 0; // the opening line, then "Let me put a new bid to them."
        ASSERT_EQ(conv().SelectAnswer(choices), 1) << turn;
    }
    ASSERT_EQ(choices.pendingFunction, 28);
    ASSERT_EQ(Bid().offer, key);
    ASSERT_EQ(Bid().player, wanted);
    // The talk's first answers until it falls idle; the days until the player's next message of a type.
    const auto talkToTheEnd = [&]
    {
        for (int32_t turn = 0; turn < 4 && !conv().IsIdle(); ++turn)
        {
            choices.chosen = 0;
            conv().SelectAnswer(choices);
        }
    };
    const auto awaitMessage = [&](int32_t type)
    {
        int32_t found = -1;
        for (int32_t day = 0; day < 5 && found <= 0; ++day)
        {
            if (game.AdvanceDays(1) != 1) return -1;
            found = core.informer.FindMessageOfTypeFrom(type, wanted);
        }
        return found;
    };

    // A bid well above his value, raised once more on the fee's + editor, within the board's budget.
    const int32_t value = core.transfers.ValuePlayer(*player);
    core.users.GetCurrentUser()->SetTransferBudget(value * 4);
    SetBid("fee", value * 2);
    const int32_t before = Bid().fee.value;
    const Shown raised = Ask(27, 375, 2);
    EXPECT_GT(raised.request.value, before);
    EXPECT_EQ(Bid().fee.value, raised.request.value);
    ASSERT_EQ(conv().Resume(choices), 1);
    EXPECT_EQ(conv().GetLastEvaluatorResult(), 8) << "the club takes the raised bid";
    EXPECT_EQ(static_cast<int32_t>(core.transfers.FindByKey(key)->GetFee()), raised.request.value);
    talkToTheEnd();

    // The player hears of it and talks terms; a generous wage has him sign.
    const int32_t talk = awaitMessage(450);
    ASSERT_GT(talk, 0);
    ASSERT_EQ(AnswerMessage(core, talk, true), 0);
    for (int32_t turn = 0; turn < 4 && choices.pendingFunction == 0; ++turn)
    {
        choices.chosen = 0; // "Tell me what you would want."
        ASSERT_EQ(conv().SelectAnswer(choices), 1) << turn;
    }
    ASSERT_EQ(choices.pendingFunction, 14);
    PlayerContractForm terms;
    ASSERT_TRUE(LoadConvForm(conv(), terms));
    ASSERT_FALSE(core.transfers.HasOtherOfferAboveState5(*core.transfers.FindByKey(key))) << "no rival bid";
    ASSERT_EQ(ConvSetFormValue(conv(), 14, "wage", terms.wage.maximum), kConvSetDone);
    ASSERT_EQ(conv().Resume(choices), 1);
    EXPECT_EQ(conv().GetLastEvaluatorResult(), 9) << "he signs";
    talkToTheEnd();
    // After the medical the last word on the deal, and he moves.
    const int32_t last = awaitMessage(461);
    ASSERT_GT(last, 0);
    ASSERT_EQ(AnswerMessage(core, last, true), 0);
    EXPECT_EQ(player->GetClubRef(), mine) << "the bought player is in the squad";
}

TEST_F(OfferFieldsTest, EveryFieldAnswersZeroUnlessItsFormsFunctionWaits)
{
    struct Field
    {
        int32_t category, field;
    };
    const Field bidEditors[] = {{27, 375}, {27, 376}, {27, 377}, {27, 378}, {27, 379},
                                {27, 380}, {27, 381}, {27, 382}, {27, 383}};
    const Field bidViews[] = {{27, 634}, {27, 635}, {27, 636}, {27, 637}, {27, 638}, {27, 639},
                              {27, 640}, {27, 641}, {27, 642}, {27, 643}, {27, 705}, {27, 1178}};
    const Field others[] = {{28, 384}, {28, 385}, {28, 386}, {28, 626}, {28, 627}, {28, 628}, {28, 629},
                            {29, 387}, {29, 388}, {29, 701}, {30, 389}, {30, 390}, {30, 391}, {30, 392},
                            {30, 393}, {31, 394}, {31, 395}, {31, 396}, {31, 397}, {31, 398}, {31, 648}};
    OpenBid(28);
    const std::vector<uint8_t> form = conv().WorkBuffer();
    for (const Field& f : bidEditors)
        EXPECT_EQ(Ask(f.category, f.field).answer, 1) << f.field;
    // The bid form's bytes read as any other form would be nonsense, and must not be stepped or stored.
    for (const Field& f : others)
        EXPECT_EQ(Ask(f.category, f.field, 2, true).answer, 0) << f.category << "/" << f.field;
    EXPECT_EQ(conv().WorkBuffer(), form);

    // Function 36 leaves the same form to be shown, not edited.
    Waiting(36);
    for (const Field& f : bidEditors)
        EXPECT_EQ(Ask(f.category, f.field, 2).answer, 0) << f.field;
    for (const Field& f : bidViews)
        EXPECT_EQ(Ask(f.category, f.field).answer, 1) << f.field;
    // Another talk's function: nothing is read at all.
    Waiting(52);
    for (const Field& f : bidViews)
        EXPECT_EQ(Ask(f.category, f.field).answer, 0) << f.field;
    EXPECT_EQ(conv().WorkBuffer(), form);
}

TEST_F(OfferFieldsTest, LoanOptionsSelectFromTheFormAndStoreTheChoice)
{
    const struct
    {
        int32_t stored, option;
    } shares[] = {{75, 2}, {40, 0}, {100, 5}, {50, 0}};
    for (const auto& c : shares)
    {
        OpenLoan(c.stored);
        const Shown query = Query(28, 385);
        EXPECT_EQ(query.answer, 6);
        EXPECT_EQ(query.request.optionIndex, c.option) << c.stored;
    }
    OpenLoan(50, 31);
    EXPECT_STREQ(Ask(28, 385, 0, true, 3).request.text, "80%");
    EXPECT_EQ(Loan().share.value, 80);
    EXPECT_EQ(Ask(28, 627).request.value, 80);

    EXPECT_EQ(Query(28, 384).answer, 3);
    EXPECT_EQ(Query(28, 384).request.optionIndex, 1);
    Ask(28, 384, 0, true, 2);
    EXPECT_EQ(Loan().kind.value, 2);
    EXPECT_EQ(Ask(28, 626).request.value, 2);

    const int32_t first = Loan().option.value;
    EXPECT_EQ(Ask(28, 386).request.text, Text(first != 0 ? 276 : 277)); // shown, not flipped
    Ask(28, 386, 0, true);
    EXPECT_NE(Loan().option.value, first);
    EXPECT_EQ(Ask(28, 386, 0, true).request.value, first);
    EXPECT_EQ(Loan().option.value, first);
    EXPECT_EQ(Ask(28, 629).request.resultRef, SquadPlayer().GetRef());

    // The talk's view of the terms (no limits) takes the screen's choices all the same.
    LoanForm view = Loan();
    view.share = {0, 0, 0, 70};
    view.option = {0, 0, 0, 1};
    view.Write(conv().WorkBuffer());
    Ask(28, 385, 0, true, 0);
    Ask(28, 386, 0, true);
    EXPECT_EQ(Loan().share.value, 50);
    EXPECT_EQ(Loan().option.value, 0);
}

TEST_F(OfferFieldsTest, ContractFormsStepTheirMoneyAndChooseTheirYears)
{
    OpenContract(14);
    EXPECT_EQ(Query(31, 396).answer, 8);
    EXPECT_EQ(Query(31, 396).request.optionIndex, 1);
    EXPECT_EQ(Ask(31, 396, 0, true, 0).request.text, "1 " + Text(217));
    EXPECT_EQ(Ask(31, 396, 0, true, 1).request.text, "2 " + Text(213));
    PlayerContractForm form;
    ASSERT_TRUE(LoadConvForm(conv(), form));
    EXPECT_EQ(form.years.value, 2);
    EXPECT_EQ(Ask(31, 648).request.resultRef, SquadPlayer().GetRef());

    // The manager's contract: years as chosen.
    ManagerContractForm manager;
    manager.years = 2;
    manager.Write(conv().WorkBuffer());
    Waiting(117);
    Ask(30, 390, 0, true, 4);
    EXPECT_EQ(ManagerContractForm::Read(conv().WorkBuffer()).years, 5);

    // A staff contract: the person with his face, and the years of the form selected.
    StaffForm staff;
    staff.person = Core().users.GetCurrentClub()->Personnel().GetCoachRef();
    staff.Write(conv().WorkBuffer());
    Waiting(46);
    EXPECT_EQ(Query(29, 387).request.optionIndex, staff.years - 1);
    const Shown person = Ask(29, 701, 0, false, 2);
    EXPECT_EQ(person.request.value, 3);
    if (staff.person.IsSet())
    {
        EXPECT_EQ(person.request.resultRef, staff.person);
    }
}

TEST_F(OfferFieldsTest, MoneyEditorsTakeTheScreensStepAndKeepToTheFloorAndTheirCeiling)
{
    // Each term starts at the stored amount; the form's own limits and money table do not bind the screen.
    const struct
    {
        int32_t category, field, function, stored, step, shown;
    } cases[] = {
        {31, 395, 14, 5000, 1, 4000},         // the step is the amount's before the move
        {31, 397, 14, 0, 0, 500},             // a display stores the floor
        {31, 394, 14, 0, 2, 500},             // the renewal-like form's 0..0 fee is still the screen's
        {31, 398, 14, 49500, 2, 50000},       // held to the field's ceiling
        {30, 389, 117, 4950000, 2, 5000000},  // up to the ceiling
        {30, 393, 117, 500, 1, 500},          // down to the floor
        {30, 391, 117, 20500000, 0, 2000000}, // an amount above the ceiling becomes the ceiling
        {29, 388, 46, StaffForm::kWageMaximum, 2, StaffForm::kWageMaximum + 25000},
    };
    for (const auto& c : cases)
    {
        if (c.category == 31)
        {
            OpenContract(c.function);
            PlayerContractForm form;
            ASSERT_TRUE(LoadConvForm(conv(), form));
            ConvEditEntry* terms[] = {&form.wage, &form.years, &form.goalBonus, &form.signingFee,
                                      &form.cleanSheetBonus};
            const int32_t term = c.field == 395 ? 0 : c.field == 397 ? 2 : c.field == 394 ? 3 : 4;
            terms[term]->value = c.stored;
            StoreConvForm(conv(), form);
        }
        else if (c.category == 30)
        {
            ManagerContractForm manager;
            (c.field == 389 ? manager.wage : c.field == 391 ? manager.clauses[0] : manager.clauses[2]) = c.stored;
            manager.Write(conv().WorkBuffer());
            Waiting(c.function);
        }
        else
        {
            StaffForm staff;
            staff.wage = c.stored;
            staff.Write(conv().WorkBuffer());
            Waiting(c.function);
        }
        const Shown shown = Ask(c.category, c.field, c.step);
        EXPECT_EQ(shown.answer, 1) << c.field;
        EXPECT_EQ(shown.request.value, c.shown) << c.category << "/" << c.field << " from " << c.stored;
        // What the screen shows is what the form now holds.
        int32_t held = 0;
        if (c.category == 31)
        {
            PlayerContractForm form;
            ASSERT_TRUE(LoadConvForm(conv(), form));
            held = c.field == 395 ? form.wage.value
                   : c.field == 397 ? form.goalBonus.value
                   : c.field == 394 ? form.signingFee.value
                                    : form.cleanSheetBonus.value;
        }
        else if (c.category == 30)
        {
            const ManagerContractForm manager = ManagerContractForm::Read(conv().WorkBuffer());
            held = c.field == 389 ? manager.wage : c.field == 391 ? manager.clauses[0] : manager.clauses[2];
        }
        else
            held = StaffForm::Read(conv().WorkBuffer()).wage;
        EXPECT_EQ(held, c.shown) << c.category << "/" << c.field;
    }
    // Without a value holder an editor changes nothing and answers 1.
    OpenContract(14);
    EXPECT_EQ(Ask(31, 397, 2, true, 0, false).answer, 1);
    PlayerContractForm form;
    ASSERT_TRUE(LoadConvForm(conv(), form));
    EXPECT_EQ(form.goalBonus.value, 0);
}

// --- The friendly request

class FriendlyFieldsTest : public OfferFieldsTest
{
protected:
    void SetUp() override
    {
        for (const cClub& c : Core().clubs)
            if (c.GetLeagueRef().index != 0)
            {
                Join(c.GetIndex());
                break;
            }
        ASSERT_NE(Core().users.GetCurrentClub(), nullptr);
        g_FriendlyRequest = FriendlyRequest();
    }
};

TEST_F(FriendlyFieldsTest, FreeDatesAreTheLeaguesFreeDaysInTheCurrentYearFromTomorrowOn)
{
    const cClub& club = *Core().users.GetCurrentClub();
    std::vector<const cCompDay*> days;
    Core().compSystem.GetFixSystem().FindFreeDaysForPair(club.GetLeagueRef(), days, club.GetRef(), RecordRef());
    // The sample calendars' catch-up days are the friendly days: without them the page offers no date.
    ASSERT_FALSE(days.empty());
    const cDateTime today = Core().clock.GetDate();
    const int32_t year = today.GetYear();
    cDateTime tomorrow = today;
    tomorrow.ClearTime();
    tomorrow.NextDay();
    // The season's later days, moved into this year, lie before today: the page leaves them out.
    std::vector<const cCompDay*> coming;
    for (const cCompDay* day : days)
    {
        cDateTime moved;
        moved.SetMinutes(day->time);
        moved.MoveToYear(year);
        if (moved.GetMinutes() >= tomorrow.GetMinutes()) coming.push_back(day);
    }
    ASSERT_FALSE(coming.empty());
    ASSERT_LT(coming.size(), days.size());

    EXPECT_EQ(Query(20, 48).answer, static_cast<int32_t>(coming.size()));
    EXPECT_EQ(Ask(20, 48, 0, false, static_cast<int32_t>(coming.size())).answer, 0); // past the last
    for (size_t i = 0; i < coming.size(); ++i)
    {
        const Shown shown = Ask(20, 48, 0, false, static_cast<int32_t>(i));
        ASSERT_EQ(shown.answer, 1);
        cDateTime original, moved;
        original.SetMinutes(coming[i]->time);
        moved.SetMinutes(g_FriendlyRequest.date);
        EXPECT_EQ(moved.GetYear(), year);
        EXPECT_EQ(moved.GetDayOfWeek(), original.GetDayOfWeek());
        EXPECT_GE(g_FriendlyRequest.date, tomorrow.GetMinutes());
        char text[64];
        cGameClock::FormatDate(text, sizeof text, 14, g_FriendlyRequest.date);
        EXPECT_STREQ(shown.request.text, text);
    }
}

// The talk answers "more dates left" (1) or "none left" (2) after each friendly: it must count what the page
// offers, not the season's catch-up days already gone by (the fixture's calendar has some behind today).
TEST_F(FriendlyFieldsTest, TheTalkCountsTheDatesThePageStillOffers)
{
    const cClub& club = *Core().users.GetCurrentClub();
    const int32_t offered = Query(20, 48).answer;
    std::vector<const cCompDay*> days;
    Core().compSystem.GetFixSystem().FindFreeDaysForPair(club.GetLeagueRef(), days, club.GetRef(), RecordRef());
    ASSERT_GT(offered, 0);
    ASSERT_GT(static_cast<int32_t>(days.size()), offered);
    const RecordRef opponent = Core().clubs.Get(club.GetIndex() == 2 ? 3 : 2)->GetRef();
    for (int32_t left = offered; left > 0; --left)
    {
        CallConversationWaitStart(52, &conv());
        Waiting(52);
        ASSERT_EQ(Ask(20, 48).answer, 1);
        g_FriendlyRequest.opponent = opponent;
        Ask(20, 51, 0, true);
        EXPECT_EQ(CallConversationWaitResult(52, &conv()), left > 1 ? 1 : 2) << left << " dates were offered";
        EXPECT_EQ(Query(20, 48).answer, left - 1);
    }
}

TEST_F(FriendlyFieldsTest, TheRequestGoesOnlyIntoTheFriendlyTalksForm)
{
    const cClub& opponent = *Core().clubs.Get(2);
    EXPECT_EQ(Ask(4, 50).answer, 0); // no club asked about
    Shown shown;
    shown.request.inputRef = opponent.GetRef();
    ASSERT_EQ(registry.GetCallback(4, 50)(shown.request), 1);
    EXPECT_STREQ(shown.request.text, opponent.GetName());
    EXPECT_EQ(Query(20, 49).answer, 2);
    EXPECT_STREQ(Ask(20, 49, 0, false, 0).request.text, "Away");
    EXPECT_EQ(g_FriendlyRequest.home, 0);
    EXPECT_STREQ(Ask(20, 49, 0, false, 1).request.text, "Home");
    EXPECT_EQ(g_FriendlyRequest.home, 1);
    g_FriendlyRequest.date = 123456;

    // Another talk's form is left alone.
    OpenBid(28);
    const std::vector<uint8_t> bid = conv().WorkBuffer();
    EXPECT_EQ(Ask(20, 51, 0, true).answer, 1);
    EXPECT_EQ(conv().WorkBuffer(), bid);

    CallConversationWaitStart(52, &conv());
    Waiting(52);
    EXPECT_EQ(Ask(20, 51).answer, 1); // shown only
    EXPECT_FALSE(FriendlyForm::Read(conv().WorkBuffer()).opponent.IsSet());
    Ask(20, 51, 0, true);
    const FriendlyForm form = FriendlyForm::Read(conv().WorkBuffer());
    EXPECT_EQ(form.opponent, opponent.GetRef());
    EXPECT_EQ(form.date, 123456u);
    EXPECT_EQ(form.away, 0);
}
} // namespace
