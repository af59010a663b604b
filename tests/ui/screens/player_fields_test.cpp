// The player fields over a small game with the human manager at club 1: what a player of another club shows
// before he is known, the value as the user knows it, the valuation editor's bounds, the injury line, the
// two-decimal averages and the squad's order.
#include "ui/screens/player_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/player_valuation.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/disclosers.h"
#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/currency.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/png_file.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>
#include <tuple>

namespace
{

// Step 1 lowers the amount, step 2 raises it and step 0 only brings it within the bounds: 100
// becomes 500 and 45,000,000 becomes 40,000,000, while 39,999,999 is left alone. A step that would
// cross a bound stops on it, as 600 going down gives 500.
TEST(PlayerValueEdit, StepsStayWithinFiveHundredAndFortyMillion)
{
    struct Case
    {
        int32_t amount, step, expected;
    } cases[] = {{600, 1, 500},           {500, 1, 500}, {40000000, 2, 40000000},
                 {45000000, 0, 40000000}, {100, 0, 500}, {39999999, 0, 39999999}};
    for (const Case& c : cases)
        EXPECT_EQ(StepPlayerValueEdit(c.amount, c.step), c.expected) << c.amount << " step " << c.step;
    const int32_t up = StepPlayerValueEdit(1000000, 2);
    EXPECT_GT(up, 1000000);
    // A step down has to undo the step up, so that the user can return to the amount he came from.
    EXPECT_EQ(StepPlayerValueEdit(up, 1), 1000000);
}

// The fixture joins the user to club 1 and calls the fields of container 1 through a registry of
// its own. Tests compare two kinds of player: one of the user's own squad, about whom everything
// is shown, and a stranger from a computer club, whose knowledge is wiped. Call keeps the last
// request and answer in members, and tests that need a step, a widget or a second use of a request
// fill it in by hand.
class PlayerFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        RegisterFields_Player(registry);
    }
    // The text is preset to "-", so a field that writes no text is seen as a dash. A missing
    // callback is reported and gives -1 without stopping the test.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, cUI_ListBinding* holder = nullptr,
                           bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        if (activated) request.flags |= cUI_FieldRequest::kActivated;
        request.SetText("-");
        const FieldCallback callback = registry.GetCallback(1, field);
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // Dereferenced without a check: the join in SetUp has to have given the user his club.
    cClub& Own() { return *Core().users.GetCurrentClub(); }
    // Takes the first player of the squad, which must not be empty.
    cPlayer& OwnPlayer() { return *Own().Personnel().GetSquad().Get(0).GetPlayer(); }
    // A player of a computer club the user knows nothing of.
    cPlayer& Stranger()
    {
        // Indices run from 1 up to and including the highest, and an index may have no player. The
        // first match is taken, so repeated calls find the same player as long as his club stays
        // as it is. Each call wipes his knowledge again, so a test must set what the user knows
        // after calling this.
        for (int32_t i = 1; i <= Core().players.GetHighestIndex(); ++i)
            if (cPlayer* p = Core().players.Get(i); p != nullptr && !p->IsBackground() &&
                                                    p->GetClub() != nullptr &&
                                                    !p->GetClub()->IsHumanManaged())
            {
                p->Fields().knowledge = 0.0f;
                p->Fields().flags &= ~(cPlayer::kFlagKnown | cPlayer::kFlagSeen);
                return *p;
            }
        // Marks the test as failed and still returns a valid player, since the function has to
        // return a reference.
        ADD_FAILURE() << "no stranger";
        return OwnPlayer();
    }
    std::string Money(int32_t amount) const { return g_Currency->FormatMoneyShort(amount); }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(PlayerFieldsTest, HiddenValuesShowATildeAndTheEmptyMarkWhileOwnPlayersShowNumbers)
{
    const cPlayer& stranger = Stranger();
    const cDiscloserTable* disclosers = GetDiscloserTable();
    ASSERT_NE(disclosers, nullptr);
    int32_t hidden = 0;
    for (int32_t field = 89; field <= 109; ++field)
    {
        Call(field, stranger.GetRef());
        EXPECT_EQ(answer, 1) << field;
        // The discloser numbers lie 65 below the field numbers, so fields 89 to 109 ask for 24 to
        // 44. Skills that happen to be visible are passed over, and the count of hidden ones below
        // makes sure the loop checked something.
        if (disclosers->IsVisible(field - 65, stranger.GetRef(), RecordRef()) != 0) continue;
        ++hidden;
        EXPECT_STREQ(request.text, "~") << field;
        // A hidden skill carries a value of its own, not 0, so it cannot be mistaken for a skill
        // of 0.
        EXPECT_EQ(request.value, cUI_FieldRequest::kNoValue) << field;
        EXPECT_EQ(request.auxValue, 0) << field;
    }
    EXPECT_GT(hidden, 0) << "a player nobody scouted keeps some skills hidden";
    const cPlayer& own = OwnPlayer();
    Call(90, own.GetRef());
    EXPECT_NE(request.value, cUI_FieldRequest::kNoValue);
    EXPECT_EQ(std::string(request.text), std::to_string(request.value));
    // Field 90 is the second of the run that starts at 89, hence bonus index 1.
    EXPECT_EQ(request.auxValue, own.GetTrainingBonus(1));
    // The same index under another kind: the field must reject it and not read the player who has
    // that index.
    EXPECT_EQ(Call(90, RecordRef(own.GetRef().index, kKindClub)).value, 0);
    EXPECT_EQ(answer, 0) << "a skill needs a player reference";
}

TEST_F(PlayerFieldsTest, ValueAsTheUserKnowsIt)
{
    cPlayer& stranger = Stranger();
    Call(1063, stranger.GetRef());
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(request.value, 0);

    // Partly known: the scout's range, whose low end under 2,000 reads as 0.
    stranger.Fields().flags |= cPlayer::kFlagKnown;
    // A fifth of the full scale is enough for the field to show the scouted range in place of the
    // dash.
    stranger.Fields().knowledge = stranger.GetKnowledgeScale() / 5.0f;
    stranger.Fields().scoutedLow = stranger.Fields().scoutedHigh = 1500;
    Call(1063, stranger.GetRef());
    // Both ends are 1,500, yet the low one reads as 0 and the text becomes a range from 0 to
    // 1,500. With 250,000 at both ends nothing is rounded away, the ends agree and a single amount
    // is shown.
    EXPECT_EQ(std::string(request.text), Money(0) + "-" + Money(1500));
    stranger.Fields().scoutedLow = stranger.Fields().scoutedHigh = 250000;
    Call(1063, stranger.GetRef());
    EXPECT_EQ(std::string(request.text), Money(250000));
    EXPECT_EQ(request.value, 250000);

    // His own players: their market value.
    const cPlayer& own = OwnPlayer();
    Call(1063, own.GetRef());
    EXPECT_EQ(std::string(request.text), std::string(Call(110, own.GetRef()).text));
}

TEST_F(PlayerFieldsTest, ValuationEditorLoadsStepsAndSetsTheStoredValue)
{
    cPlayer& own = OwnPlayer();
    own.Fields().valuation = 700;
    cUI_ListBinding holder;
    Call(645, RecordRef(), &holder);
    EXPECT_EQ(answer, 1) << "no player: nothing to do";
    // The amount being edited is a global shared by fields 645, 646 and 647; the player's own
    // valuation changes only when it is set from there.
    g_PlayerValueEdit = 700;
    request = cUI_FieldRequest();
    request.inputRef = own.GetRef();
    request.holder = &holder;
    // One step down from 700 stops at the lower bound of 500, and only the edited amount moves.
    request.step = 1;
    registry.GetCallback(1, 645)(request);
    EXPECT_EQ(g_PlayerValueEdit, 500);
    EXPECT_EQ(request.value, 500);
    Call(647, own.GetRef());
    EXPECT_EQ(own.Fields().valuation, 700) << "only an activation sets it";
    request = cUI_FieldRequest();
    request.inputRef = own.GetRef();
    // The activation copies the edited 500 over the player's stored 700.
    request.flags = cUI_FieldRequest::kActivated;
    registry.GetCallback(1, 647)(request);
    EXPECT_EQ(own.Fields().valuation, 500);
    // The request is used again and still carries the player and the activation, so field 646 acts
    // at once: it puts -1, the mark for no valuation, into both the player and the edited amount.
    registry.GetCallback(1, 646)(request);
    EXPECT_EQ(own.Fields().valuation, -1);
    EXPECT_EQ(g_PlayerValueEdit, -1);
    EXPECT_STREQ(request.text, GetInterfaceText(460));

    // A stored valuation of 0 counts as none: the editor's first fetch values the player afresh.
    own.Fields().valuation = 0;
    g_PlayerValueEdit = 0;
    cUI_Poly editor;
    request = cUI_FieldRequest();
    // The request now has a widget and no step, which makes it the editor's first fetch. With 0
    // stored, the edited amount must come from ValuePlayer.
    request.widget = &editor;
    request.inputRef = own.GetRef();
    EXPECT_EQ(registry.GetCallback(1, 645)(request), 1);
    EXPECT_GT(g_PlayerValueEdit, 0);
    EXPECT_EQ(g_PlayerValueEdit, static_cast<int32_t>(ValuePlayer(&own, RecordRef(), false, false)));
}

TEST_F(PlayerFieldsTest, InjuryLineCountsWholeDaysAndItsWord)
{
    cPlayer& own = OwnPlayer();
    cInjury& injury = own.Injury();
    // A new game may have given him an injury already; the test needs him fit to begin with.
    injury.Reset();
    Call(22, own.GetRef());
    EXPECT_STREQ(request.text, GetInterfaceText(cPerson::kTextNotApplicable));
    EXPECT_STREQ(request.text, "None") << "a fit player's line says he has no injury";
    EXPECT_EQ(request.texturePage, 0);
    injury.Start(5, 0);
    injury.SetFlag(cInjury::kDiagnosed, true);
    // Days are whole days of 1,440 minutes: 2,000 minutes make 1 day and take word 214, while
    // 2,880 make 2 and take word 210.
    for (const auto& [minutes, days, word] : {std::tuple{2000u, 1, 214}, std::tuple{2880u, 2, 210}})
    {
        injury.SetDuration(minutes);
        injury.SetTimeRemaining(static_cast<float>(minutes));
        const uint32_t total = injury.GetPhysioAdjustedTotal(own.GetRef());
        // The expected days are worked out from the plain minutes, so the test holds only if the
        // physio's adjustment leaves the total as it is.
        ASSERT_EQ(total, minutes) << "no physio shortens it here";
        char expected[256];
        std::snprintf(expected, sizeof expected, "%s (%d %s)", injury.GetName(), days,
                      GetInterfaceText(word));
        Call(22, own.GetRef());
        EXPECT_STREQ(request.text, expected);
        EXPECT_EQ(request.texturePage, 2);
        // The mark's place in the texture tells the two states apart: 42/256 for a diagnosed
        // injury, 197/256 for one that is not.
        EXPECT_FLOAT_EQ(request.uv[0], 42.0f / 256);
    }
    injury.SetFlag(cInjury::kDiagnosed, false);
    Call(22, own.GetRef());
    // Without a diagnosis the line gives the name alone, with no days behind it.
    EXPECT_STREQ(request.text, injury.GetName());
    EXPECT_FLOAT_EQ(request.uv[0], 197.0f / 256);
    injury.SetTimeRemaining(0.0f);
    Call(22, own.GetRef());
    EXPECT_EQ(request.texturePage, 0) << "no mark once healed";
}

TEST_F(PlayerFieldsTest, PhysioGainWithoutABaseRateShowsADash)
{
    cPlayer& own = OwnPlayer();
    own.Injury().Reset();
    // The gain is a percentage of this plain rate, so a rate of 0 leaves nothing to divide by and
    // the field shows a dash. With a plain rate of 100 and a recovery of 115 the value is (115 -
    // 100) x 100 / 100 = 15.
    const int32_t plain = own.Injury().GetRecoveryRate(own.GetRef());
    Call(1098, own.GetRef());
    EXPECT_EQ(answer, 1);
    if (plain == 0)
        EXPECT_STREQ(request.text, "-");
    else
        EXPECT_EQ(
            request.value,
            static_cast<int32_t>((own.Injury().ComputePhysioRecovery(own.GetRef()) - plain) * 100.0 / plain));
    own.Injury().Start(1, 0); // a type whose plain rate is above 0
    const int32_t rate = own.Injury().GetRecoveryRate(own.GetRef());
    // Makes sure the second half takes the percentage path, which the first half may have missed.
    ASSERT_GT(rate, 0);
    Call(1098, own.GetRef());
    EXPECT_EQ(request.value,
              static_cast<int32_t>((own.Injury().ComputePhysioRecovery(own.GetRef()) - rate) * 100.0 / rate));
}

TEST_F(PlayerFieldsTest, AveragesShowTwoDecimalsOfAWholeNumber)
{
    const cPlayer& own = OwnPlayer();
    Call(1172, own.GetRef());
    char expected[32];
    // The text is made from the whole-number value, so 6 is shown as "6.00" and the decimals are
    // zeros.
    std::snprintf(expected, sizeof expected, "%.02f", static_cast<double>(request.value));
    EXPECT_STREQ(request.text, expected);
    // 505 needs a league or a cup besides the player; the input names the player alone.
    request = cUI_FieldRequest();
    request.inputRef = own.GetRef();
    EXPECT_EQ(registry.GetCallback(1, 505)(request), 0);
}

TEST_F(PlayerFieldsTest, ListsOfTheSquadShortlistAndMarket)
{
    cUI_ListBinding holder;
    Call(81, Own().GetRef(), &holder);
    ASSERT_EQ(answer, 1);
    const int32_t count = holder.GetCount();
    EXPECT_EQ(count, Own().Personnel().GetSquad().GetLength());
    // Neighbours may share a sort order but it must never fall, so players are grouped by position
    // and the order within a position is left open.
    for (int32_t i = 1; i < count; ++i)
        EXPECT_LE(GetPositionSortOrder(holder.GetRefItem(i - 1).GetPlayer()->GetPosition()),
                  GetPositionSortOrder(holder.GetRefItem(i).GetPlayer()->GetPosition()));

    cUI_ListBinding shortlist;
    Call(536, RecordRef(), &shortlist);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(shortlist.GetCount(), 0) << "an empty shortlist is an empty list";
    const cPlayer& stranger = Stranger();
    // A negative result would mean that he was not added, and the list checked next would have
    // nothing to show.
    ASSERT_GE(Core().users.GetCurrentUser()->AddToShortlist(stranger.GetRef()), 0);
    Call(536, RecordRef(), &shortlist);
    // The same holder is filled a second time; a count of 1 shows that the new list has replaced
    // the old.
    ASSERT_EQ(shortlist.GetCount(), 1);
    EXPECT_EQ(shortlist.GetRefItem(0), stranger.GetRef());

    cUI_ListBinding market;
    Call(1138, RecordRef(), &market);
    // Called without a list, ListListed gives just the number of players on the market.
    EXPECT_EQ(market.GetCount(), Core().players.ListListed(nullptr));
}

TEST_F(PlayerFieldsTest, SquadNumberAndStatusText)
{
    cPlayer& own = OwnPlayer();
    // Only the text treats 0 and 100 as no number, showing a blank; the value still carries the
    // stored number.
    for (const auto& [number, text] : {std::pair{7, "7"}, std::pair{0, " "}, std::pair{100, " "}})
    {
        own.Fields().squadNumber = static_cast<uint8_t>(number);
        Call(47, own.GetRef());
        EXPECT_STREQ(request.text, text) << number;
        EXPECT_EQ(request.value, number);
    }
    Call(692, own.GetRef());
    EXPECT_STREQ(request.text, own.GetSquadStatusText());
    cPlayer& stranger = Stranger();
    // The status is set on purpose, so the dash comes from what the user does not know and not
    // from a player without a status.
    stranger.Fields().squadStatus = cPlayer::kStatusSquad;
    Call(692, stranger.GetRef());
    EXPECT_STREQ(request.text, "-") << "his contract end is not known";
}

// The kit pictures the fields name are compiled into the sample root: the kit of the user's club and the
// kits of a player without a club (the game's paths match file names whatever their letter case).
TEST_F(PlayerFieldsTest, TheKitsTheFieldsNameAreSamplePictures)
{
    // Turns the game's backslashes into slashes and looks the file up under the sample root. The
    // folder is searched entry by entry because only the file name may differ in letter case; the
    // folders above it have to match where the file system is case-sensitive. A hit counts only if
    // it can be read as a PNG with some width.
    const auto picture = [](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::filesystem::path wanted = std::filesystem::path(TOLVANE_SAMPLE_ROOT) / "ASSETS" / path;
        for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path()))
            if (strcasecmp(entry.path().filename().c_str(), wanted.filename().c_str()) == 0)
            {
                test_png::Picture read;
                return test_png::Read(entry.path().string(), read) && read.width > 0;
            }
        return false;
    };
    // Both kit fields are tried with the user's club, with one of his players and with no input at
    // all, and each must name an existing picture.
    for (const int32_t field : {326, 436})
        for (const RecordRef& input : {Own().GetRef(), OwnPlayer().GetRef(), RecordRef()})
        {
            Call(field, input);
            EXPECT_EQ(answer, 1);
            EXPECT_TRUE(picture(request.picturePath)) << field << " " << request.picturePath;
        }
}

// The contract choice the conversation opens: listed with the marks cleared, marked by the tick box, and
// written into the selection only by the confirm's activation.
TEST_F(PlayerFieldsTest, TheConversationsChoiceIsMarkedAndWrittenOnlyOnConfirming)
{
    cUI_ListBinding holder;
    Call(620, RecordRef(), &holder);
    EXPECT_EQ(answer, 0) << "no selection open";
    // With no selection open a player simply counts as unmarked. Text 277 goes with value 0, and
    // text 276 with value 1 further down.
    Call(621, OwnPlayer().GetRef());
    EXPECT_EQ(request.value, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(277));
    Call(621, RecordRef(OwnPlayer().GetRef().index, kKindClub));
    EXPECT_EQ(answer, 0) << "the tick box needs a player";
    Call(622, RecordRef());
    EXPECT_EQ(answer, 1) << "not activated: only the caption";
    EXPECT_STREQ(request.text, GetInterfaceText(457));

    PlayerSelectionForm& form = Core().users.GetCurrentUser()->Conversation().OpenPlayerSelection();
    const RecordRefList& squad = Own().Personnel().GetSquad();
    ASSERT_GE(squad.GetLength(), 3);
    form.players[0] = squad.Get(0);
    form.players[2] = squad.Get(2); // a hole in slot 1
    // Set beforehand so that the check after field 620 can show the list clearing it.
    form.marked[0] = 1;
    Call(620, RecordRef(), &holder);
    ASSERT_EQ(answer, 1);
    // The empty slot 1 is skipped, so row 1 of the list holds the player of slot 2. Rows and slots
    // must not be taken for each other.
    ASSERT_EQ(holder.GetCount(), 2);
    EXPECT_EQ(holder.GetRefItem(1), squad.Get(2));
    EXPECT_EQ(form.marked[0], 0) << "the list starts with nothing marked";

    request = cUI_FieldRequest();
    request.inputRef = squad.Get(2);
    request.flags |= cUI_FieldRequest::kActivated;
    ASSERT_EQ(registry.GetCallback(1, 621)(request), 1);
    EXPECT_EQ(request.value, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(276));
    // The mark goes to slot 2, where the player stands in the form, and not to 1, his row in the
    // list.
    EXPECT_EQ(form.marked[2], 1);
    EXPECT_EQ(form.selected[2], 0) << "a mark is not a choice until it is confirmed";
    // This player is in the squad but in no slot of the form, so he reads as unmarked.
    Call(621, squad.Get(1));
    EXPECT_EQ(request.value, 0) << "a player the choice does not offer";

    Call(622, RecordRef());
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(457));
    request = cUI_FieldRequest();
    request.flags |= cUI_FieldRequest::kActivated;
    // The request has no widget, so there is no link to a list. The confirm must then refuse and
    // leave the selection untouched, even though slot 2 is marked.
    EXPECT_EQ(registry.GetCallback(1, 622)(request), 0) << "the confirm needs its linked list";
    for (uint8_t selected : form.selected)
        EXPECT_EQ(selected, 0);
    Core().users.GetCurrentUser()->Conversation().ClosePlayerSelection();
}

// The three-player choice: any record with an index and a kind is listed, each mark belongs to its record,
// the confirm writes the slot of every marked player its linked list shows, and neither form is read as the
// other.
TEST_F(PlayerFieldsTest, TheThreePlayerChoiceIsListedMarkedAndConfirmedThroughItsLinkedList)
{
    cConversation& conversation = Core().users.GetCurrentUser()->Conversation();
    const RecordRefList& squad = Own().Personnel().GetSquad();
    ASSERT_GE(squad.GetLength(), 2);
    const RecordRef stranger = Stranger().GetRef();
    const RecordRef other(5, kKindClub); // a record the offering function copied, not a player of the table

    // The contract choice is opened first, to show that the three-player fields answer 0 while the
    // other form is the open one.
    conversation.OpenPlayerSelection().players[0] = squad.Get(0);
    cUI_ListBinding holder;
    for (const int32_t field : {630, 632, 633})
    {
        // Only 633 is sent as activated, since it is the confirm and would write to a form.
        Call(field, squad.Get(0), &holder, field == 633);
        EXPECT_EQ(answer, 0) << field << " reads no contract choice";
    }

    // Opening the trio closes the contract choice, so its form must not be used from here on.
    PlayerTrioForm& trio = conversation.OpenPlayerTrio();
    EXPECT_EQ(conversation.GetPlayerSelection(), nullptr) << "one choice at a time";
    trio.players[0] = stranger;
    trio.players[1] = RecordRef(0, kKindPlayer); // a record without an index offers nobody
    trio.players[2] = other;
    trio.marked[0] = 1;
    Call(620, RecordRef(), &holder);
    EXPECT_EQ(answer, 0) << "the contract choice's list reads no three-player form";
    Call(630, RecordRef(), &holder);
    ASSERT_EQ(answer, 1);
    // Slot 1 has a kind but index 0 and is left out, so the club from slot 2 stands in row 1.
    ASSERT_EQ(holder.GetCount(), 2);
    EXPECT_EQ(holder.GetRefItem(0), stranger);
    EXPECT_EQ(holder.GetRefItem(1), other);
    EXPECT_EQ(trio.marked[0], 0) << "the list starts with nothing marked";

    Call(632, squad.Get(0));
    EXPECT_EQ(answer, 0) << "a player the choice does not offer";
    // The steps run in order on the same record: an activation marks it, showing it changes
    // nothing, a second activation takes the mark away and a third sets it again. The record has
    // to end up marked, as the confirm below depends on it.
    for (const auto& [activated, value, text] : {std::tuple{true, 1, 276}, std::tuple{false, 1, 276},
                                                 std::tuple{true, 0, 277}, std::tuple{true, 1, 276}})
    {
        request = cUI_FieldRequest();
        request.inputRef = other;
        if (activated) request.flags |= cUI_FieldRequest::kActivated;
        ASSERT_EQ(registry.GetCallback(1, 632)(request), 1);
        EXPECT_EQ(request.value, value);
        EXPECT_STREQ(request.text, GetInterfaceText(text));
    }
    EXPECT_EQ(trio.marked[2], 1);
    EXPECT_EQ(trio.marked[0], 0);

    // The confirm's list on the current page: the offered rows, then a row of a player the choice lacks.
    cUI_System ui;
    ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
    cUI_Scene page;
    ui.SetCurrentScene(&page);
    auto sheet = std::make_unique<cUIP_SpreadSheet>();
    // The button further down links to this same handle, type and number 7; that is how the
    // confirm finds the sheet on the current page.
    sheet->handle = ui_page::MakeHandle(ui_page::kTypeSpreadSheet, 7);
    sheet->scene = &page;
    // The store has to exist before its reference list can be taken on the next line.
    ASSERT_EQ(sheet->GetValueHolder()->MakeStore(1), 1);
    RecordRefList& rows = *sheet->GetValueHolder()->GetRefList();
    rows.Allocate(4);
    // The rows test the confirm from several sides: the marked record stands first and again last,
    // the offered stranger is unmarked, and the squad player is in no slot of the form.
    for (const RecordRef& row : {other, stranger, squad.Get(1), other})
        rows.Append(row);
    // The page takes ownership of the sheet, so the local pointer is empty afterwards. The rows
    // reference stays good because the sheet itself does not move.
    page.elements.push_back(std::move(sheet));
    page.TreeChanged();
    cUI_Poly button;
    button.dataLink.linked = ui_page::MakeHandle(ui_page::kTypeSpreadSheet, 7);

    request = cUI_FieldRequest();
    request.widget = &button;
    ASSERT_EQ(registry.GetCallback(1, 633)(request), 1);
    EXPECT_STREQ(request.text, GetInterfaceText(457));
    // The first request is not activated and gives only the caption, although record and mark are
    // both in place.
    EXPECT_EQ(trio.selected[2], 0) << "only the activation writes";
    request.flags |= cUI_FieldRequest::kActivated;
    ASSERT_EQ(registry.GetCallback(1, 633)(request), 1);
    EXPECT_EQ(trio.selected[0], 0);
    EXPECT_EQ(trio.selected[1], 0);
    // The marked record stands in rows 0 and 3 but in slot 2 of the form, so slot 2 alone is
    // written, and the repeated row does no harm.
    EXPECT_EQ(trio.selected[2], 1) << "the slot that holds the marked record, not its row";

    // With the link gone the widget is still there, so this refusal depends on the list and not on
    // a missing button.
    button.dataLink.linked = 0;
    request = cUI_FieldRequest();
    request.widget = &button;
    request.flags |= cUI_FieldRequest::kActivated;
    EXPECT_EQ(registry.GetCallback(1, 633)(request), 0) << "the confirm needs its linked list";
    // The page is declared after the system and is destroyed before it, so the system has to let
    // go of it first.
    ui.SetCurrentScene(nullptr);
    conversation.ClosePlayerSelection();
    // The same close call ends the three-player choice too.
    EXPECT_EQ(conversation.GetPlayerTrio(), nullptr);
}

TEST_F(PlayerFieldsTest, TheMessagesPlayerTheScoutsListTheEstimateAndTheRatings)
{
    const cPlayer& own = OwnPlayer();
    // The input is a valid player, yet the answer is 0: the field takes its player from the
    // message parameters and not from the input.
    Call(699, own.GetRef());
    EXPECT_EQ(answer, 0) << "no message names a player yet";
    Core().informer.Params().person1 = own.GetRef();
    // The input is empty this time, and the player comes from the parameters alone.
    Call(700, RecordRef());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(request.resultRef, own.GetRef());
    EXPECT_EQ(std::string(request.text), own.FormatShortName());
    Core().informer.Params().person1 = Own().GetRef();
    Call(699, RecordRef());
    EXPECT_EQ(answer, 0) << "a club is not a player";

    const cPlayer& stranger = Stranger();
    // Field 875 tells whether the player is on the scout's research list; activating 876 puts him
    // there and activating 877 takes him off.
    Call(875, stranger.GetRef());
    EXPECT_EQ(request.value, 0);
    Call(876, stranger.GetRef());
    EXPECT_EQ(request.resultRef, stranger.GetRef());
    EXPECT_STREQ(request.text, GetInterfaceText(482));
    // A club may be without a scout, and then the part that adds and removes the player is left
    // out.
    if (cScout* scout = GetUserScout())
    {
        request = cUI_FieldRequest();
        request.inputRef = stranger.GetRef();
        request.flags |= cUI_FieldRequest::kActivated;
        registry.GetCallback(1, 876)(request);
        EXPECT_EQ(Call(875, stranger.GetRef()).value, 1);
        request = cUI_FieldRequest();
        request.inputRef = stranger.GetRef();
        request.flags |= cUI_FieldRequest::kActivated;
        registry.GetCallback(1, 877)(request);
        EXPECT_EQ(Call(875, stranger.GetRef()).value, 0);
        // The scout's own list is asked as well, so the check does not rest on field 875 alone; -1
        // means not found.
        EXPECT_EQ(scout->FindInResearchList(stranger.GetRef()), -1);
    }

    cPlayer& estimated = Stranger();
    // The estimate takes seven bits of the flags, 15 to 21. They are cleared before 93 is put in,
    // because an old value would mix with it; seven bits hold up to 127.
    estimated.Fields().flags = (estimated.Fields().flags & ~(0x7Fu << 15)) | (93u << 15);
    Call(995, RecordRef(estimated.GetRef().index, kKindComputerManager));
    EXPECT_EQ(request.value, 93) << "any kind names the player by index";
    EXPECT_STREQ(request.text, "93");

    cUI_ListBinding ratings;
    Call(1038, own.GetRef(), &ratings);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(request.resultRef, own.GetRef());
    EXPECT_NE(ratings.GetStore(), nullptr);
    int32_t points[500] = {}, fixtures = 0;
    // The field's list must have as many points as the player himself returns when asked for up to
    // 500 recent matches with no competition named.
    EXPECT_EQ(ratings.GetCount(), own.GetRecentMatchRatings(points, 500, fixtures, RecordRef()));
}

} // namespace
