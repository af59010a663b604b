// The scout's fields over a small game with a human manager: the age and value bands the editor offers, a
// free slot's estimate, the scouting button adding then cancelling an assignment (and fading when the list is
// full), taking, clearing and applying the edited criteria, and the chained country, league, club and player
// boxes.
#include "ui/screens/scout_fields.h"

#include "engine/core/core_string.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/conversation.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/menu_questions.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_selection_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{

// Runs the scout's fields by number through the callback registry, as a joined manager whose scout
// starts with no assignments. Each call replaces the one shared request and answer, so a test has
// to read what it needs before it calls again.
class ScoutFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Scout(registry);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        scout = GetUserScout();
        ASSERT_NE(scout, nullptr);
        scout->ResetAllTasks();
        // The edit record is a global, so what one test leaves in it would otherwise carry over
        // into the next.
        g_ScoutCriteriaEdit.Clear();
    }
    // Sends one request to a field of container 7. For the box fields, a null holder asks how many
    // options there are, while a given holder shows the option of that index. The returned
    // reference is to the fixture's own request, not to a copy.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, bool activated = false,
                           cUI_ListBinding* holder = nullptr, int32_t option = 0)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.optionIndex = option;
        // The dash differs from every text the tests expect, even the single blank of a free slot,
        // so a field that leaves the text alone fails the check.
        request.SetText("-");
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(7, field);
        // A fatal assertion can't be used in a function that returns a value, so a missing
        // callback is reported here and then answered with -1 instead of being called.
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // A club of the world other than the user's.
    RecordRef OtherClub() { return RecordRef(2, kKindClub); }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
    cScout* scout = nullptr;
    const RecordRef slot1{1, kKindScoutAssignment};
};

TEST_F(ScoutFieldsTest, TheBandBoxesOfferAnyThenTheirBands)
{
    // Without a holder the answer is the number of options: 6 is the any entry and five bands.
    Call(729, RecordRef());
    EXPECT_EQ(answer, 6);
    cUI_ListBinding holder;
    std::vector<int32_t> ages;
    for (int32_t option = 0; option < 6; ++option)
        ages.push_back(Call(729, RecordRef(), false, &holder, option).value);
    // The value is the band's code, not the option's index. Code 2 has no option, so option 0
    // gives 1 and option 1 already gives 3.
    EXPECT_EQ(ages, (std::vector<int32_t>{1, 3, 4, 5, 6, 7}));
    // Showing an option also stores its code, so the record holds the 7 of the last pass through
    // the loop.
    EXPECT_EQ(g_ScoutCriteriaEdit.ageBand, 7);

    Call(728, RecordRef());
    EXPECT_EQ(answer, 8);
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 0).value, 24);
    EXPECT_STREQ(request.text, GetInterfaceText(297));
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 7).value, 31);
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 40).value, 24) << "an option beyond the list is any";

    Call(727, RecordRef());
    EXPECT_EQ(answer, 17);
    // For positions the shown value and the stored one differ: option 1 answers 1, while the
    // record takes position 5.
    EXPECT_EQ(Call(727, RecordRef(), false, &holder, 1).value, 1);
    EXPECT_EQ(g_ScoutCriteriaEdit.position, 5);

    // Clearing sets both bands to 0, which the scout's filter reads as any.
    Call(730, RecordRef(), true);
    EXPECT_EQ(g_ScoutCriteriaEdit.ageBand, 0);
    EXPECT_EQ(g_ScoutCriteriaEdit.valueBand, 0);
    EXPECT_EQ(g_ScoutCriteriaEdit.position, 0);
}

TEST_F(ScoutFieldsTest, TheScoutsNameHandsOnTheScoutOfAnAssignmentOrOfAClub)
{
    // The criteria page's Back hands on what field 77 gives of the page's assignment: the scout, whom the scout
    // page reads, not the assignment.
    for (const RecordRef& input : {slot1, scout->GetRef(), Core().users.GetCurrentClubRef()})
    {
        // An assignment, the scout himself and a club all have to lead to the same scout
        // reference.
        Call(77, input);
        EXPECT_EQ(answer, 1) << input.kind;
        EXPECT_EQ(request.resultRef, scout->GetRef()) << input.kind;
    }
    Call(77, RecordRef(9, kKindScoutAssignment));
    EXPECT_EQ(answer, 0) << "a slot beyond the scout's level names nobody";
}

TEST_F(ScoutFieldsTest, AFreeSlotsEstimateIsABlank)
{
    EXPECT_STREQ(Call(998, slot1).text, " ");
    EXPECT_EQ(request.value, 0);
    EXPECT_EQ(answer, 1);
    Call(998, RecordRef(9, kKindScoutAssignment));
    EXPECT_EQ(answer, 0) << "a slot beyond the scout's level is no assignment";
}

TEST_F(ScoutFieldsTest, TheScoutingButtonAddsThenCancelsAndFadesWhenTheListIsFull)
{
    const RecordRef club = OtherClub();
    // The value tells the button's state: 0 when the target has no assignment, 1 when it has one,
    // and -1 when none can be added.
    EXPECT_EQ(Call(1144, club).value, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(490));
    EXPECT_EQ(request.colour.a, 255);

    // An activated call reports the state after the press, so the value and caption have already
    // changed within the same request.
    EXPECT_EQ(Call(1144, club, true).value, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(491));
    ASSERT_NE(scout->FindTask(club), nullptr);
    EXPECT_EQ(scout->FindTask(club)->kind, cScoutTask::kClub);

    EXPECT_EQ(Call(1144, club, true).value, 0);
    EXPECT_EQ(scout->FindTask(club), nullptr);
    EXPECT_STREQ(request.text, GetInterfaceText(490));

    // A full list: nothing more can be aimed at, shown faded.
    for (uint16_t index = 3; !scout->IsTaskListFull() && index < 60; ++index)
        Call(1144, RecordRef(index, kKindClub), true);
    // The filling loop starts at club 3, which leaves club 2 without an assignment for the refusal
    // below. Its limit of 60 ends it even if the list never fills, and this assertion catches that
    // case.
    ASSERT_TRUE(scout->IsTaskListFull());
    EXPECT_EQ(Call(1144, club, true).value, -1);
    EXPECT_EQ(request.colour.a, 75);
    EXPECT_EQ(request.colour.r, 255);
    EXPECT_EQ(scout->FindTask(club), nullptr);
}

// On a button the scouting field writes its caption and colour onto the button itself.
TEST_F(ScoutFieldsTest, TheScoutingButtonCaptionsAndColoursItsButton)
{
    cUIP_Button button;
    button.handle = ui_page::MakeHandle(cUIP_Button::kType, 1);
    // Calls the field with a widget set, which Call doesn't do, and returns the field's answer
    // directly. The value still has to be read from the shared request.
    const auto press = [&](const RecordRef& target, bool activated)
    {
        request = cUI_FieldRequest();
        request.widget = &button;
        request.inputRef = target;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        return registry.GetCallback(7, 1144)(request);
    };
    const RecordRef club = OtherClub();
    EXPECT_EQ(press(club, false), 1);
    EXPECT_EQ(button.GetCaption(), GetInterfaceText(490));
    press(club, true);
    EXPECT_EQ(button.GetCaption(), GetInterfaceText(491));
    EXPECT_EQ(button.colours[0].a, 255);
    // A new caption or colour must also mark the button as changed, not just alter its members.
    EXPECT_NE(button.flags & cUI_Base::kChanged, 0u);

    for (uint16_t index = 3; !scout->IsTaskListFull() && index < 60; ++index)
        press(RecordRef(index, kKindClub), true);
    // Country 1 has no assignment and the list is full, so merely showing the button, without a
    // press, has to give -1 too. The caption stays the one for adding; only the colour tells the
    // difference.
    press(RecordRef(1, kKindCountry), false);
    EXPECT_EQ(request.value, -1);
    EXPECT_EQ(button.GetCaption(), GetInterfaceText(490));
    EXPECT_EQ(button.colours[0].a, 75);
}

TEST_F(ScoutFieldsTest, TakingAndApplyingTheCriteriaGoesThroughTheEditRecord)
{
    const RecordRef club = OtherClub();
    Call(1144, club, true);
    const cScoutTask* task = scout->FindTask(club);
    ASSERT_NE(task, nullptr);
    // The reference is copied because the assignment is looked up through it again after the
    // criteria are applied and after it is cleared.
    const RecordRef own = task->ownRef;

    // Field 720 loads the assignment into the edit record and hands on the assignment's own
    // reference as its result.
    Call(720, own, true);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(g_ScoutCriteriaEdit.club, club);
    EXPECT_EQ(request.resultRef, own);

    cUI_ListBinding holder;
    // Option 2 stands for band code 4, as the list of codes 1, 3, 4, 5, 6, 7 shows. It goes into
    // the edit record, and field 731 then carries the record over to the assignment.
    Call(729, RecordRef(), false, &holder, 2); // 21-25
    Call(731, own, true);
    cScoutTask* applied = own.GetScoutAssignment();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->kind, cScoutTask::kClub);
    EXPECT_EQ(applied->ageBand, cScoutTask::kAge21To25);
    EXPECT_EQ(applied->ownRef, own);

    Call(985, own, true);
    // Clearing ends the use of the slot but not the slot itself: its reference still resolves and
    // the record keeps its own reference.
    EXPECT_FALSE(own.GetScoutAssignment()->IsInUse());
    EXPECT_EQ(own.GetScoutAssignment()->ownRef, own);
}

// The chained boxes keep their options in their own widget's holder: the query form fills it, the display form
// reads the option's entry from it.
class ChainedBoxesTest : public ScoutFieldsTest
{
protected:
    static constexpr int32_t kCountryBox = 724, kLeagueBox = 725, kClubBox = 726, kPlayerBox = 1142;
    // Asks a box for its options: with no holder in the request, the field fills the widget's own
    // holder and answers the count. The request's option index then says which entry the box opens
    // on.
    int32_t Query(int32_t field)
    {
        request = cUI_FieldRequest();
        request.widget = &Box(field);
        answer = registry.GetCallback(7, field)(request);
        return answer;
    }
    // Shows one option. The request carries the box's own holder, which the field reads the entry
    // from, so a Query of the same box has to come first. A step other than 0 stands for the user
    // moving the box.
    cUI_FieldRequest& Show(int32_t field, int32_t option, int32_t step = 0)
    {
        request = cUI_FieldRequest();
        request.widget = &Box(field);
        request.holder = Box(field).GetValueHolder();
        request.optionIndex = option;
        request.step = step;
        answer = registry.GetCallback(7, field)(request);
        return request;
    }
    // Refers to the box's live list, not a copy, and dereferences it unchecked, so it is usable
    // only after a Query has filled it. A later Query changes what it shows.
    const RecordRefList& Options(int32_t field) { return *Box(field).GetValueHolder()->GetRefList(); }
    // Gives the same widget for the same field every time, since the options that Query fills have
    // to be there for Show. Any number other than the first three lands on the player box.
    cUIP_SelectionBox& Box(int32_t field)
    {
        switch (field)
        {
        case kCountryBox: return boxes[0];
        case kLeagueBox: return boxes[1];
        case kClubBox: return boxes[2];
        default: return boxes[3];
        }
    }

    cUIP_SelectionBox boxes[4];
};

TEST_F(ChainedBoxesTest, AnAssignmentOnAPlayerOpensEveryBoxOnItsTarget)
{
    const cClub* other = RecordRef(4, kKindClub).GetClub(); // in Harland's first league, beside the user's club
    ASSERT_NE(other, nullptr);
    const RecordRef player = other->Personnel().GetSquad().Get(3);
    ASSERT_TRUE(player.IsOfKind(kKindPlayer));
    cScoutTask task;
    task.kind = cScoutTask::kPlayer;
    task.player = player;
    // Only the player is set by hand. The targets are resolved before the task is added, as the
    // boxes below are checked against a country, league and club as well.
    task.ResolveTargetRefs();
    const RecordRef own = scout->AddTask(task);
    ASSERT_TRUE(own.IsSet());
    Call(720, own, true);
    // Kept as a copy because showing a box writes to the edit record; comparing with the live
    // record would only compare the boxes with themselves.
    const ScoutCriteria wanted = g_ScoutCriteriaEdit;
    ASSERT_EQ(wanted.countryOption, ScoutCriteria::kValid);

    // The order runs from the country down, since what each box offers depends on the choice above
    // it.
    const std::pair<int32_t, RecordRef> levels[] = {{kCountryBox, wanted.country},
                                                    {kLeagueBox, wanted.league},
                                                    {kClubBox, wanted.club},
                                                    {kPlayerBox, wanted.player}};
    for (const auto& [field, ref] : levels)
    {
        ASSERT_GT(Query(field), 1) << field;
        EXPECT_EQ(Options(field).Get(0), RecordRef(0, Options(field).Get(1).kind)) << "the any entry first: " << field;
        const int32_t at = Options(field).IndexOf(ref);
        // Above 0 rules out two cases at once: -1 for a reference not in the list, and 0 for the
        // any entry.
        ASSERT_GT(at, 0) << field;
        EXPECT_EQ(request.optionIndex, at) << field;
        // The option index is passed by value, so it survives Show clearing the very request it
        // was read from.
        Show(field, request.optionIndex);
        EXPECT_EQ(answer, 1) << field;
        EXPECT_EQ(request.resultRef, ref) << field;
    }
    EXPECT_EQ(Box(kPlayerBox).dataHandle, player) << "the player box's widget shows him";
    EXPECT_STREQ(request.text, player.GetPlayer()->FormatShortName().c_str());
    EXPECT_EQ(g_ScoutCriteriaEdit.player, player);
    EXPECT_EQ(g_ScoutCriteriaEdit.club, wanted.club);

    // A step on the country box empties the league and club below it.
    Query(kCountryBox);
    Show(kCountryBox, 0, 2);
    // Emptied here means index 0 with the kind kept, which is the form of the any entry, not a
    // wholly unset reference.
    EXPECT_EQ(g_ScoutCriteriaEdit.league, RecordRef(0, kKindLeague));
    EXPECT_EQ(g_ScoutCriteriaEdit.club, RecordRef(0, kKindClub));
    EXPECT_EQ(g_ScoutCriteriaEdit.leagueOption, 0);
    EXPECT_EQ(g_ScoutCriteriaEdit.clubOption, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(297));
}

TEST_F(ChainedBoxesTest, OtherLeaguesAreOfferedLastExceptForCountry76)
{
    const RecordRef harland(29, kKindCountry);
    g_ScoutCriteriaEdit.country = harland;
    // More than two entries means the any entry, the one for other leagues and at least one league
    // between them.
    ASSERT_GT(Query(kLeagueBox), 2);
    const RecordRefList& leagues = Options(kLeagueBox);
    EXPECT_EQ(leagues.Get(leagues.GetLength() - 1), RecordRef(31268, kKindLeague));
    // Moved onto it as the box moves (a step): without one the display shows the option kept, the "any" entry,
    // whose text differs now that both texts are given.
    Show(kLeagueBox, leagues.GetLength() - 1, 2);
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(427));

    cCountry* country76 = RecordRef(76, kKindCountry).GetCountry();
    ASSERT_NE(country76, nullptr);
    // The country is made a played one first. Unplayed it would offer the any entry alone, and the
    // missing entry for other leagues would prove nothing about this country.
    country76->SetPlayed(true);
    g_ScoutCriteriaEdit.country = country76->GetRef();
    Query(kLeagueBox);
    EXPECT_EQ(Options(kLeagueBox).IndexOf(RecordRef(31268, kKindLeague)), -1);
    country76->SetPlayed(false);
    Query(kLeagueBox);
    EXPECT_EQ(answer, 1) << "a country not played: the any entry alone";
}

TEST_F(ChainedBoxesTest, AClubOptionPastItsListReadsAsAny)
{
    g_ScoutCriteriaEdit.country = RecordRef(29, kKindCountry);
    g_ScoutCriteriaEdit.league = RecordRef(31268, kKindLeague);
    g_ScoutCriteriaEdit.club = OtherClub();
    g_ScoutCriteriaEdit.clubOption = 900;
    const int32_t count = Query(kClubBox);
    EXPECT_EQ(request.optionIndex, 900) << "kept as stored for the other leagues' clubs";
    // Makes sure that 900 really lies past the end of the list, or the display below would test an
    // ordinary option.
    ASSERT_LT(count, 900);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_NE(Options(kClubBox).Get(i), Core().users.GetCurrentClubRef()) << "never the user's club";
    Show(kClubBox, 900);
    EXPECT_EQ(answer, 1);
    // Showing the option past the end also clears the stored club, this time to an unset reference
    // without a kind.
    EXPECT_EQ(g_ScoutCriteriaEdit.club, RecordRef());
    EXPECT_STREQ(request.text, GetInterfaceText(428));
}

TEST_F(ScoutFieldsTest, AnAssignmentsCriteriaShowTheirBandsAndTheInternationalSwitchFlips)
{
    cScoutTask* task = slot1.GetScoutAssignment();
    ASSERT_NE(task, nullptr);
    // Each case gives the stored age and value codes, then the text and value expected for each.
    // Codes 0 and 2 both show as any age, text 297 with value 1, while code 3 shows text 299 with
    // its own value. A value code of 0 likewise shows as 24.
    struct Case
    {
        int32_t age, value;
        int32_t ageText, ageShown, valueText, valueShown;
    } cases[] = {{0, 0, 297, 1, 297, 24}, {2, 24, 297, 1, 297, 24}, {3, 25, 299, 3, 307, 25}, {7, 31, 303, 7, 313, 31}};
    for (const Case& c : cases)
    {
        task->criteria.ageBand = c.age;
        task->criteria.valueBand = c.value;
        EXPECT_EQ(Call(843, slot1).value, c.ageShown) << c.age;
        EXPECT_STREQ(request.text, GetInterfaceText(c.ageText)) << c.age;
        EXPECT_EQ(Call(844, slot1).value, c.valueShown) << c.value;
        EXPECT_STREQ(request.text, GetInterfaceText(c.valueText)) << c.value;
    }
    // The two presses go from off to on and back, which relies on the switch being off in a slot
    // that was just reset.
    EXPECT_EQ(Call(723, slot1, true).value, 1);
    EXPECT_EQ(Call(723, slot1, true).value, 0);
    EXPECT_EQ(Call(723, slot1).value, 0) << "shown without a flip";
    EXPECT_EQ(Call(723, RecordRef(), true).value, 0) << "no assignment: nothing flips";
}

TEST_F(ScoutFieldsTest, TheReportListsFollowThePlayersFlagsAndLookingAtThemMarksThemSeen)
{
    const RecordRef scoutRef = scout->GetRef();
    cPlayer* fresh = nullptr;
    // Looks for a player with neither flag, so that the test can set the known flag itself and
    // watch the seen flag arrive through the field.
    for (cPlayer& player : Core().players)
        if (!player.IsBackground() && (player.GetPlayerFlags() & (cPlayer::kFlagKnown | cPlayer::kFlagSeen)) == 0)
        {
            fresh = &player;
            break;
        }
    ASSERT_NE(fresh, nullptr);
    fresh->Fields().flags |= cPlayer::kFlagKnown;
    cUI_ListBinding seen, unseen;
    Call(716, scoutRef, false, &seen);
    Call(717, scoutRef, false, &unseen);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(seen.GetRefList()->IndexOf(fresh->GetRef()), -1);
    // The list may hold other players too, so only his presence is checked, not his place in it.
    EXPECT_GE(unseen.GetRefList()->IndexOf(fresh->GetRef()), 0);

    EXPECT_STREQ(Call(719, scoutRef).text, GetInterfaceText(372));
    EXPECT_EQ(fresh->GetPlayerFlags() & cPlayer::kFlagSeen, 0u) << "only when activated";
    Call(719, scoutRef, true);
    EXPECT_NE(fresh->GetPlayerFlags() & cPlayer::kFlagSeen, 0u);
    // The same two holders are used again, so filling has to replace the old list: if it only
    // added to it, he would still be found among the unseen.
    Call(716, scoutRef, false, &seen);
    Call(717, scoutRef, false, &unseen);
    EXPECT_GE(seen.GetRefList()->IndexOf(fresh->GetRef()), 0);
    EXPECT_EQ(unseen.GetRefList()->IndexOf(fresh->GetRef()), -1);

    scout->SetCategoryCount(2, 7);
    cUI_ListBinding counters;
    Call(887, scoutRef, false, &counters);
    ASSERT_NE(counters.GetIntList(), nullptr);
    ASSERT_EQ(counters.GetIntList()->GetLength(), 4);
    EXPECT_EQ(counters.GetIntList()->Get(2), 7);
    Call(887, RecordRef());
    EXPECT_EQ(answer, 1) << "no scout: nothing filled";
}

// The players among twenty references that a waiting answer leaves in the user's conversation buffer.
TEST_F(ScoutFieldsTest, TheConversationBufferListsItsPlayersInBufferOrder)
{
    cConversation& talk = Core().users.GetCurrentUser()->Conversation();
    std::vector<uint8_t>& buffer = talk.WorkBuffer();
    // Writes a reference as a four-byte word, lowest byte first, after the first 8 bytes of the
    // buffer. Slot 19, for example, takes bytes 84 to 87, the last of the 88.
    const auto put = [&buffer](size_t slot, const RecordRef& ref)
    {
        const uint32_t word = ref.ToWord();
        for (size_t i = 0; i < 4; ++i)
            buffer[8 + 4 * slot + i] = static_cast<uint8_t>(word >> (8 * i));
    };
    buffer.assign(8 + 80, 0);
    const RecordRef first(12, kKindPlayer), second(7, kKindPlayer);
    put(0, RecordRef(3, kKindClub));
    put(4, first);
    // A player reference with index 0 names nobody, so this slot has to be passed over just like
    // the club in slot 0.
    put(11, RecordRef(0, kKindPlayer));
    put(19, second);

    cUI_ListBinding holder;
    Call(399, RecordRef(), false, &holder);
    EXPECT_EQ(answer, 0) << "the talk waits on no answer";

    talk.Choices().pendingFunction = 140;
    Call(399, RecordRef(), false, &holder);
    EXPECT_EQ(answer, 1);
    ASSERT_NE(holder.GetRefList(), nullptr);
    ASSERT_EQ(holder.GetRefList()->GetLength(), 2);
    EXPECT_EQ(holder.GetRefList()->Get(0), first);
    EXPECT_EQ(holder.GetRefList()->Get(1), second);

    put(4, RecordRef());
    put(19, RecordRef(5, kKindCountry));
    // A fresh holder is needed, as the first one still has the two players from the call before.
    cUI_ListBinding none;
    Call(399, RecordRef(), false, &none);
    EXPECT_EQ(answer, 1) << "no player: answered, the list left empty";
    EXPECT_TRUE(none.GetRefList() == nullptr || none.GetRefList()->GetLength() == 0);

    buffer.resize(8 + 79);
    Call(399, RecordRef(), false, &holder);
    EXPECT_EQ(answer, 0) << "a buffer short of the twenty is read as none";
    talk.Choices().pendingFunction = 0;
}

TEST_F(ScoutFieldsTest, AnAssignmentsPositionShowsInCapitalsAndTheScoutsTotals)
{
    cScoutTask* task = slot1.GetScoutAssignment();
    ASSERT_NE(task, nullptr);
    task->criteria.position = 0;
    char any[256];
    // The text is copied first because the upper-casing works in place and must not alter the
    // game's own text.
    std::snprintf(any, sizeof any, "%s", GetInterfaceText(297));
    MakeTextUpper(any, true);
    EXPECT_STREQ(Call(841, slot1).text, any);
    EXPECT_EQ(request.value, 0);

    task->criteria.position = 5;
    const PlayerPosition five = 5;
    char name[256];
    std::snprintf(name, sizeof name, "%s", GetPositionNameOf(&five));
    MakeTextUpper(name, true);
    EXPECT_STREQ(Call(841, slot1).text, name);
    EXPECT_EQ(request.value, 5);
    int32_t a = 0, r = 0, g = 0, b = 0;
    GetPositionColour(5, &a, &r, &g, &b);
    EXPECT_EQ(request.colour.r, r);
    EXPECT_EQ(request.colour.g, g);
    Call(841, RecordRef());
    EXPECT_EQ(answer, 1) << "no assignment";

    // Read before the press, so that the check needs only the difference of one and not a total
    // the game may start with.
    const uint32_t given = scout->GetTasksGiven();
    Call(1144, OtherClub(), true);
    EXPECT_EQ(Call(888, scout->GetRef()).value, static_cast<int32_t>(given) + 1);
    // The ratio is shown as a whole percentage with the fraction cut off, so 0.129 would show as
    // 12.
    EXPECT_EQ(Call(889, scout->GetRef()).value, static_cast<int32_t>(scout->GetWorkRatio() * 100.0f));
    Call(888, RecordRef());
    EXPECT_EQ(answer, 0) << "no scout";
}

TEST_F(ScoutFieldsTest, ALeagueOrCountryKnownWholeFadesTheScoutingButton)
{
    const cClub* club = RecordRef(4, kKindClub).GetClub(); // in Harland's first league, beside the user's club
    ASSERT_NE(club, nullptr);
    const RecordRef country = *club->GetCountryRef();
    const RecordRef league = club->GetLeagueRef();
    ASSERT_TRUE(country.IsOfKind(kKindCountry));
    ASSERT_TRUE(league.IsOfKind(kKindLeague));
    // Both targets can be scouted at first, so the -1 below can come only from the knowledge set
    // in between.
    EXPECT_EQ(Call(1144, country).value, 0);
    EXPECT_EQ(Call(1144, league).value, 0);
    for (cPlayer& player : Core().players)
        player.Fields().knowledge = player.GetKnowledgeScale();
    ASSERT_GE(league.GetCompetition()->GetAverageClubValue(5), 100.0f);
    for (const RecordRef& target : {country, league})
    {
        // The scout has no assignments here, so the refusal isn't the one for a full list.
        EXPECT_EQ(Call(1144, target, true).value, -1) << target.kind;
        EXPECT_EQ(request.colour.a, 75);
        EXPECT_EQ(scout->FindTask(target), nullptr) << "nothing is added";
    }
}

} // namespace
