// The country and club fields over a small game: the played-country tick boxes, names and emblems with their
// fallbacks, knowledge with no known player, the badge cell, form strings, the year's transfer tallies and the
// user's own club.
#include "ui/screens/club_fields.h"
#include "ui/screens/country_fields.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/user_status_fields.h"

#include "game/clubs/club.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/world/game_clock.h"
#include "game/competitions/pnp_comp.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{

// Looks up field callbacks by container and field number, runs them on hand-built requests and
// checks the text, value, colour, picture and record they write back. Most tests go through
// Call(), which leaves the request and the answer in the fixture, so the checks after it read the
// latest call. A display call and an activated call differ by one flag, and several tests compare
// the two to show that merely drawing a page changes nothing. Where a test takes a club's league
// away, it puts it back before using the club further or ending. The two JobSecurity tests are
// plain functions of numbers and need no world.
class ScreenFieldsTest : public TestGameTest
{
protected:
    // The registry belongs to the test and is filled here, so a field whose registrar is not
    // called in this list has no callback and makes Call() report a failure.
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Country(registry);
        RegisterFields_Club(registry);
        RegisterFields_UserStatus(registry);
        RegisterFields_CompRound(registry);
    }
    // Returns the shared request by reference. In a pair such as Call(4, 608, club).colour
    // followed by request.value, both read the same call, but a reference kept across a second
    // Call() shows the second result.
    cUI_FieldRequest& Call(int32_t container, int32_t field, const RecordRef& input, bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        // The text starts as "-", so a later check for "-" also passes when the callback leaves
        // the text alone, while "" or "0" proves that it wrote one.
        request.SetText("-");
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        // A missing callback gives -1 rather than a null call, so the test goes on after the
        // failure recorded above.
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // Dereferences without a check, so the index must name a club the world has.
    cClub& Club(uint16_t index) { return *RecordRef(index, kKindClub).GetClub(); }
    // The first club of the world that plays in a league.
    uint16_t LeagueClub()
    {
        for (uint16_t index = 1; index < 2000; ++index)
            if (const cClub* club = RecordRef(index, kKindClub).GetClub();
                club != nullptr && club->GetLeagueRef().IsOfKind(kKindLeague))
                return index;
        // ADD_FAILURE marks the test as failed but does not leave the function, so index 1 is
        // returned to let the caller carry on.
        ADD_FAILURE() << "no club plays in a league";
        return 1;
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(ScreenFieldsTest, TickBoxesToggleThePlayedFlagOnlyWhenActivated)
{
    // Each case pairs a field with the country it toggles. The calls pass an empty record, so the
    // country comes from the field's number alone.
    struct Case
    {
        int32_t field;
        uint16_t country;
    } cases[] = {{158, 29}, {159, 34}, {160, 36}, {161, 82}, {162, 76}, {163, 45}};
    for (const Case& c : cases)
    {
        cCountry* country = RecordRef(c.country, kKindCountry).GetCountry();
        if (country == nullptr) continue; // a world without it: the field shows nothing
        const int32_t before = country->IsPlayed() ? 1 : 0;
        EXPECT_EQ(Call(11, c.field, RecordRef()).value, before) << c.field;
        // The second display call would show a flip made by the first one, which a single call
        // could hide.
        EXPECT_EQ(Call(11, c.field, RecordRef()).value, before) << "a display call changed it: " << c.field;
        EXPECT_EQ(Call(11, c.field, RecordRef(), true).value, 1 - before) << c.field;
        EXPECT_EQ(request.resultRef, country->GetRef());
        EXPECT_EQ(country->IsPlayed() ? 1 : 0, 1 - before);
        // A second activation turns the flag back, which checks the way from played to unplayed as
        // well and leaves the country as it was found.
        Call(11, c.field, RecordRef(), true);
        EXPECT_EQ(country->IsPlayed() ? 1 : 0, before);
    }
}

TEST_F(ScreenFieldsTest, CountryNamesFallBackAndFixedCountriesMissingFromTheWorldShowNothing)
{
    const RecordRef harland(29, kKindCountry);
    Call(11, 83, harland);
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, harland.GetCountry()->GetName());
    EXPECT_EQ(request.texturePage, cCountry::kFlagAtlas);

    // No country: "-" on the atlas's blank corner cell, and still filled.
    for (int32_t field : {83, 86})
    {
        Call(11, field, RecordRef(250, kKindCountry));
        EXPECT_EQ(answer, 1);
        EXPECT_STREQ(request.text, "-");
        EXPECT_EQ(request.texturePage, 2);
        // 248 / 256 is 0.96875, the same left edge the empty league slots are checked for further
        // down.
        EXPECT_FLOAT_EQ(request.uv[0], 248.0f / 256);
    }
    Call(11, 224, RecordRef());
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(325));
    EXPECT_FLOAT_EQ(request.uv[3], 231.0f / 256);

    // Fixed numbers and emblems: a played country gets its own; one outside the six gets "0" or nothing.
    EXPECT_EQ(Call(11, 84, harland).value, 4);
    EXPECT_EQ(Call(11, 85, harland).value, 4);
    EXPECT_FLOAT_EQ(Call(11, 224, harland).uv[1], 27.0f / 256);
    // Which countries exist depends on the world, so the loop looks for the first one that is
    // present but not playable, checks that one and stops.
    for (uint16_t id = 1; id <= cCountries::kCapacity; ++id)
    {
        const RecordRef other(id, kKindCountry);
        if (other.GetCountry() == nullptr || other.GetCountry()->IsPlayable()) continue;
        EXPECT_STREQ(Call(11, 84, other).text, "0");
        Call(11, 224, other);
        // Not the same as an empty record: with no country this field answers 1 with a text of its
        // own, with a country outside the six it answers 0.
        EXPECT_EQ(answer, 0);
        break;
    }
    // The tick box of a country the world lacks shows nothing.
    for (int32_t field = 158; field <= 163; ++field)
    {
        Call(11, field, RecordRef());
        // Either the field found its country and names it in the result, or it answers 0; a filled
        // field without a record would fail.
        EXPECT_TRUE(request.resultRef.index != 0 || answer == 0) << field;
    }
}

TEST_F(ScreenFieldsTest, KnowledgeWithNoKnownPlayerIsZeroAndTheListsFill)
{
    // A new game knows no player outside a human manager's club.
    for (int32_t field : {902, 1123, 1124, 1125, 1126})
    {
        EXPECT_STREQ(Call(11, field, RecordRef(29, kKindCountry)).text, "0") << field;
        EXPECT_EQ(answer, 1);
    }
    // A country without clubs.
    EXPECT_STREQ(Call(11, 902, RecordRef(250, kKindCountry)).text, "-");
    // "-" with answer 0 marks a country that gives nothing to count. A country where nobody is
    // known reads "0" and answers 1, as checked above.
    EXPECT_EQ(answer, 0);
    // The best players of a nationality: a name and the player, or "-".
    Call(11, 1129, RecordRef(29, kKindCountry));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(request.resultRef.IsPlayer());
    EXPECT_STRNE(request.text, "-");
    Call(11, 1166, RecordRef(29, kKindCountry)); // no match rated yet
    EXPECT_STREQ(request.text, "-");
    EXPECT_FALSE(request.resultRef.IsSet());
}

TEST_F(ScreenFieldsTest, BadgeCellsNamesAndTheUsersOwnClub)
{
    float uv[4];
    // Cell 9 lies one column and one row in from the corner, with eight cells across: u runs from
    // 1/8 to 2/8 and v from 0.15625 to twice that, 0.3125.
    BadgeCellUV(9, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.125f);
    EXPECT_FLOAT_EQ(uv[1], 0.15625f);
    EXPECT_FLOAT_EQ(uv[2], 0.25f);
    EXPECT_FLOAT_EQ(uv[3], 0.3125f);

    Club(1).SetBadgeCell(9);
    // Taken from a fresh request, so the test compares with whatever the default colour is and
    // does not repeat its numbers.
    const cUI_Colour plain = cUI_FieldRequest().colour;
    Call(4, 147, RecordRef(1, kKindClub));
    EXPECT_STREQ(request.text, Club(1).GetName());
    EXPECT_EQ(request.texturePage, kBadgePage);
    EXPECT_FLOAT_EQ(request.uv[1], 0.15625f);
    EXPECT_EQ(request.colour, plain);

    // Joining has to come after the plain colour check above: club 1 takes the user's colour once
    // he manages it, while club 2 stays plain.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    EXPECT_EQ(Call(4, 147, RecordRef(1, kKindClub)).colour, UserClubColour);
    EXPECT_EQ(Call(4, 698, RecordRef(2, kKindClub)).colour, plain);

    // The last club shown is kept for the fixture fields.
    Call(4, 1149, RecordRef(2, kKindClub));
    EXPECT_EQ(g_LastShownClub, RecordRef(2, kKindClub));
    // Without a club: the name fields still answer, the badge file is the no-club one.
    EXPECT_EQ((Call(4, 147, RecordRef(9999, kKindClub)), answer), 1);
    EXPECT_STREQ(request.text, "-");
    Call(4, 31, RecordRef());
    EXPECT_EQ(std::string(request.picturePath), "TEXTURES\\BADGES\\bnoclub.png");
    // This is a global that outlives the fixture, so it is emptied to keep club 2 from showing up
    // in a later test of the same process.
    g_LastShownClub = RecordRef();
}

// The financial rating (4/27) in words: every band its own word, none empty.
TEST_F(ScreenFieldsTest, TheFinancialRatingReadsAWordPerBand)
{
    cClub& club = Club(1);
    std::map<int32_t, std::string> words;
    for (const int32_t balance : {60000000, 950000, 100000, -5000})
    {
        club.SetBankBalance(balance);
        Call(4, 27, club.GetRef());
        EXPECT_EQ(request.value, club.GetFinanceRating());
        EXPECT_STRNE(request.text, "") << balance;
        // Keyed by band, so two balances that fall in the same band share one entry and the count
        // of four below fails.
        words[RatingToBand(request.value)] = request.text;
    }
    EXPECT_EQ(words.size(), 4u);
    // The set drops equal words, so four entries mean four different words. Indexing the map adds
    // an empty word for a band it lacks, which is why the map's own size is checked first.
    EXPECT_EQ(std::set<std::string>({words[1], words[2], words[3], words[6]}).size(), 4u);
}

TEST_F(ScreenFieldsTest, TransferTalliesOfTheYearAndTheirColours)
{
    const cUI_Colour plain = cUI_FieldRequest().colour;
    const RecordRef club(3, kKindClub);
    // Starts from zero so that the sums below come from this test's three deals alone.
    Club(3).ClearTransferTallies();
    for (int32_t field : {608, 609, 610})
        EXPECT_EQ(Call(4, field, club).colour, plain) << field;

    Club(3).AddPurchaseTally(1000000);
    Club(3).AddPurchaseTally(2000000);
    Club(3).AddSaleTally(500000);
    // Two purchases make 3000000 and one sale 500000. The counts read "2" and "1", the pair "2 /
    // 1" has the value 3 (2 + 1), and the net is 500000 - 3000000 = -2500000.
    EXPECT_STREQ(Call(4, 605, club).text, "2");
    EXPECT_STREQ(Call(4, 606, club).text, "1");
    EXPECT_STREQ(Call(4, 607, club).text, "2 / 1");
    EXPECT_EQ(request.value, 3);
    const cUI_Colour amber{255, 255, 198, 0}, lightRed{255, 255, 128, 128};
    EXPECT_EQ(Call(4, 608, club).colour, amber);
    EXPECT_EQ(request.value, 500000);
    EXPECT_EQ(Call(4, 609, club).colour, lightRed);
    EXPECT_EQ(Call(4, 610, club).colour, lightRed);
    EXPECT_EQ(request.value, -2500000);
    Club(3).ClearTransferTallies();
}

TEST_F(ScreenFieldsTest, FormStringsBeforeAnyMatchAndStrengthsOfTheSquad)
{
    // A club with a league but no played fixture: the league form is empty, the all-competition form "-".
    const uint16_t index = LeagueClub();
    const RecordRef club(index, kKindClub);
    // The empty text is written by the callback, since Call() starts it as "-". That tells a
    // league club without a played match from a club without a league, which keeps or gets "-"
    // below.
    EXPECT_STREQ(Call(4, 113, club).text, "");
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(Call(4, 114, club).text, "-");
    // Without a league both show "-".
    const RecordRef league = Club(index).GetLeagueRef();
    Club(index).SetLeagueRef(RecordRef());
    EXPECT_STREQ(Call(4, 113, club).text, "-");
    EXPECT_STREQ(Call(4, 114, club).text, "-");
    // The league must be back before the strengths and whatever else reads this club.
    Club(index).SetLeagueRef(league);

    for (int32_t field : {583, 584, 585})
    {
        Call(4, field, club);
        EXPECT_GT(request.value, 0) << field;
        EXPECT_EQ(std::to_string(request.value), request.text);
    }
}

// The hub's match lines over fixtures of the club's league around 1 December: the last result from his side,
// and the next match, which moves on once it is played.
TEST_F(ScreenFieldsTest, TheLastResultAndTheNextMatchMoveOnOnceAMatchIsPlayed)
{
    const RecordRef own(LeagueClub(), kKindClub);
    cCompStage* stage = Core().compSystem.GetStageOfComp(Club(own.index).GetLeagueRef().index);
    ASSERT_NE(stage, nullptr);
    // Takes the club at position 1, or at position 2 when the club itself stands first, so the
    // rival is always another club.
    const RecordRef rival = stage->ThisYear().GetClubRefAt(stage->ThisYear().FindClubPosition(own) == 1 ? 2 : 1);
    ASSERT_TRUE(rival.IsOfKind(kKindClub));
    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    fixtures.Init();
    // With the clock on 1 December, the offsets -3, 0 and 7 used below give matches on 28
    // November, the same day and 8 December.
    Core().clock.Start(cDateTime(2024, 12, 1));
    const auto add = [&](int32_t days, const RecordRef& home, const RecordRef& away) {
        // A negative offset works although the sum is unsigned: -3 days is -4320 minutes, which
        // wraps in the cast and wraps back in the addition, giving a kick-off 4320 minutes
        // earlier.
        const uint32_t kickOff = cDateTime(2024, 12, 1, 15, 0).GetMinutes() + static_cast<uint32_t>(days * 1440);
        return fixtures.AddFixture(0, kickOff, stage, home.index, away.index, 0);
    };
    const auto play = [](cFixture& fixture, int32_t home, int32_t away) {
        for (int32_t i = 0; i < home; ++i) fixture.GetMatchRecord().AddGoal(0, 1, 10 + i, false);
        for (int32_t i = 0; i < away; ++i) fixture.GetMatchRecord().AddGoal(1, 1, 20 + i, false);
        // In a 0-0 no goal is added, so this is the one change to the record, and the match must
        // still count as played afterwards. Leaving it out would keep today's match as the next
        // one.
        fixture.GetMatchRecord().SetAttendance(1000);
    };
    // Checked before any fixture is added, so the matches named later can be told to come from the
    // three added below.
    EXPECT_STREQ(Call(4, 1134, own).text, "-");
    EXPECT_STREQ(Call(4, 1133, own).text, ""); // the opponent's line says "-"

    cFixture* away = add(-3, rival, own);
    cFixture* today = add(0, own, rival);
    cFixture* later = add(7, own, rival);
    ASSERT_TRUE(away != nullptr && today != nullptr && later != nullptr);
    play(*away, 1, 2);
    const std::string rivalName = Club(rival.index).GetName();
    // The record holds 1-2 with the home side first. The club played away, so its line turns the
    // score round to "2-1" and ends with the text for an away match; the home match below ends
    // with text 455.
    EXPECT_EQ(std::string(Call(4, 1134, own).text), "2-1 " + rivalName + ", " + GetInterfaceText(456));
    EXPECT_EQ(request.resultRef, away->GetRef());
    EXPECT_EQ(request.value, 1);
    // rfind with position 0 finds the prefix at the very start or not at all, so this checks how
    // the line begins and leaves the rest of it open.
    EXPECT_EQ(std::string(Call(4, 1133, own).text).rfind(std::string(GetInterfaceText(455)) + ", ", 0), 0u)
        << request.text;
    EXPECT_EQ(request.resultRef, today->GetRef());

    // The clock stays where it is; playing the match is what moves it from the next match to the
    // last result.
    play(*today, 0, 0);
    EXPECT_EQ(Call(4, 1133, own).resultRef, later->GetRef());
    EXPECT_EQ(std::string(Call(4, 1134, own).text), "0-0 " + rivalName + ", " + GetInterfaceText(455));
    EXPECT_EQ(request.resultRef, today->GetRef());
    fixtures.Clear();
}

TEST_F(ScreenFieldsTest, WithoutALeagueTheRowPositionListsAndSlotsFallBack)
{
    const uint16_t index = LeagueClub();
    const RecordRef club(index, kKindClub);
    const RecordRef league = Club(index).GetLeagueRef();
    Club(index).SetLeagueRef(RecordRef());
    EXPECT_STREQ(Call(4, 61, club).text, "-");
    EXPECT_EQ(answer, 1);
    for (int32_t field = 62; field <= 68; ++field)
    {
        EXPECT_STREQ(Call(4, field, club).text, "0") << field;
        EXPECT_EQ(answer, 1);
    }
    cUI_ListBinding holder;
    for (int32_t field : {88, 696})
    {
        // The list fields write into a holder. Call() builds its own request without one, so the
        // request is set up by hand here and the callback is run directly.
        request = cUI_FieldRequest();
        request.inputRef = club;
        request.holder = &holder;
        EXPECT_EQ(registry.GetCallback(4, field)(request), 0) << field;
    }
    // These slots answer 1 with "-" on the blank cell, which ends at 255 / 256 = 0.99609375,
    // whereas the two list fields above answer 0.
    for (int32_t field : {649, 650, 651, 652, 653, 654, 655})
    {
        Call(4, field, club);
        EXPECT_EQ(answer, 1);
        EXPECT_STREQ(request.text, "-") << field;
        EXPECT_EQ(request.texturePage, 2);
        EXPECT_FLOAT_EQ(request.uv[0], 0.96875f);
        EXPECT_FLOAT_EQ(request.uv[3], 0.99609375f);
        EXPECT_FALSE(request.resultRef.IsSet());
    }
    Club(index).SetLeagueRef(league);
}

TEST_F(ScreenFieldsTest, ALeagueClubsPositionRowListsAndGraphBeforeAMatch)
{
    const uint16_t index = LeagueClub();
    const RecordRef club(index, kKindClub);
    const cPnPComp* league = Club(index).GetLeagueCompetition();
    ASSERT_NE(league, nullptr);
    const cCompStage* stage = league->GetStage();
    ASSERT_NE(stage, nullptr);
    const int32_t teams = stage->GetDisplayTable().GetRowCount();

    Call(4, 61, club);
    EXPECT_EQ(request.resultRef, league->GetRef());
    EXPECT_GE(request.value, 1);
    // The value is the position and the total comes from the display table: third of 20 teams
    // reads "3 / 20".
    EXPECT_EQ(std::string(request.text), std::to_string(request.value) + " / " + std::to_string(teams));
    EXPECT_STREQ(Call(4, 62, club).text, "0");
    EXPECT_STREQ(Call(4, 649, club).text, league->GetName());
    EXPECT_EQ(request.resultRef, league->GetRef());

    // The league's clubs in table order, and the same without the user's club.
    ASSERT_EQ(game.JoinAsManager(index), 0);
    cUI_ListBinding holder;
    request = cUI_FieldRequest();
    request.inputRef = club;
    request.holder = &holder;
    ASSERT_EQ(registry.GetCallback(4, 88)(request), 1);
    EXPECT_EQ(holder.GetRefList()->GetLength(), teams);
    EXPECT_TRUE(holder.GetRefList()->Contains(club));
    EXPECT_EQ(request.resultRef, stage->GetId());
    cUI_ListBinding others;
    // The request is used again with another holder, so the input club stays the same and the
    // first list is not touched.
    request.holder = &others;
    ASSERT_EQ(registry.GetCallback(4, 696)(request), 1);
    EXPECT_EQ(others.GetRefList()->GetLength(), teams - 1);
    EXPECT_FALSE(others.GetRefList()->Contains(club));

    // The graph wants an integer store: no matches recorded yet, no points.
    cUI_ListBinding graph;
    request.holder = &graph;
    EXPECT_EQ(registry.GetCallback(4, 1033)(request), 1);
    // An empty graph still answers 1; the length of 0 comes from the integer store the callback
    // gave the holder.
    EXPECT_EQ(graph.GetIntList()->GetLength(), 0);
    EXPECT_EQ(request.resultRef, club);
}

TEST_F(ScreenFieldsTest, SquadHighlightsCountsAndTheJobApplication)
{
    const RecordRef club(2, kKindClub);
    // Nobody booked yet: the most booked player is nobody; the counts show "0" even without a club.
    EXPECT_FALSE(Club(2).Personnel().GetMostBookedPlayer().IsSet());
    EXPECT_STREQ(Call(4, 329, club).text, "-");
    for (int32_t field : {329, 656, 658, 680, 681, 682, 683})
    {
        // Index 9999 stands for a club that does not exist, and each of these fields must still
        // answer 1.
        Call(4, field, RecordRef(9999, kKindClub));
        EXPECT_EQ(answer, 1) << field;
    }
    EXPECT_STREQ(Call(4, 682, club).text, "0");
    // The most valuable player is a player of the squad with his position's colour.
    Call(4, 1154, club);
    EXPECT_TRUE(request.resultRef.IsPlayer());
    // A player record alone could belong to another club, so the result is also looked up in this
    // squad.
    EXPECT_TRUE(Club(2).Personnel().GetSquad().Contains(request.resultRef));
    EXPECT_STRNE(request.text, "-");
    EXPECT_EQ(Call(4, 1028, club).resultRef, club);
    EXPECT_STREQ(request.text, Club(2).GetSecondName());

    // Applying: a display call does not apply; once applied the label is half transparent.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    EXPECT_EQ(Call(4, 538, club).colour.a, 255);
    EXPECT_EQ(user->HasAppliedTo(club), 0);
    Call(4, 538, club, true);
    EXPECT_NE(user->HasAppliedTo(club), 0);
    // Counted after the first application, so the second activation below can be shown to add no
    // further one. Its label's alpha is 127, half of 255 cut to a whole number.
    const int32_t applications = user->GetApplications().GetLength();
    EXPECT_EQ(Call(4, 538, club, true).colour.a, 127);
    EXPECT_EQ(user->GetApplications().GetLength(), applications);
}

TEST(JobSecurity, TheBoardsOpinionIsWordedByThresholds)
{
    // The cases sit on both sides of each threshold: 81 and up gives 144, 61 to 80 gives 145, 41
    // to 60 gives 146, 21 to 40 gives 147, and 20 or less gives 148.
    struct Case
    {
        int32_t value, text;
    } cases[] = {{101, 144}, {90, 144}, {81, 144}, {80, 145}, {61, 145}, {60, 146}, {41, 146},
                 {40, 147}, {21, 147}, {20, 148}, {15, 148}, {0, 148}};
    for (const Case& c : cases)
        EXPECT_EQ(JobSecurityTextId(c.value), c.text) << c.value;
}

TEST(JobSecurity, TheBoardsScoreIsTakenFrom100BeforeTruncating)
{
    // The order of the steps matters: 19.5 gives 100 - 19.5 = 80.5, cut to 80 and text 145.
    // Cutting the score first would give 100 - 19 = 81 and text 144. A score of -1 gives 101, so
    // the result is not held to 100.
    struct Case
    {
        float score;
        int32_t value, text;
    } cases[] = {{19.5f, 80, 145}, {20.5f, 79, 145}, {85.0f, 15, 148}, {10.0f, 90, 144}, {-1.0f, 101, 144},
                 {59.25f, 40, 147}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(JobSecurityFromScore(c.score), c.value) << c.score;
        EXPECT_EQ(JobSecurityTextId(JobSecurityFromScore(c.score)), c.text) << c.score;
    }
}

TEST_F(ScreenFieldsTest, TheNewManagersProfileAndJoiningAClubKeepApplicationsUntilHeSigns)
{
    // The profile's club and country are chosen by activation only.
    const RecordRef before = g_LogUser.GetClubRef();
    Call(4, 164, RecordRef(2, kKindClub));
    EXPECT_STREQ(request.text, Club(2).GetName());
    EXPECT_EQ(g_LogUser.GetClubRef(), before);
    Call(4, 164, RecordRef(2, kKindClub), true);
    EXPECT_EQ(g_LogUser.GetClubRef(), RecordRef(2, kKindClub));
    Call(11, 165, RecordRef(29, kKindCountry), true);
    EXPECT_EQ(g_LogUser.GetNationality(), RecordRef(29, kKindCountry));
    EXPECT_EQ(request.texturePage, cCountry::kFlagAtlas);

    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(Call(17, 735, RecordRef()).text, Club(1).GetName());
    // Accepts either a non-zero return or a filled list; the check on the list's length below is
    // the one the rest of the test relies on.
    ASSERT_EQ(user->ApplyForJob(RecordRef(4, kKindClub), 0) != 0 || user->GetApplications().GetLength() > 0, true);
    const int32_t applications = user->GetApplications().GetLength();
    ASSERT_GT(applications, 0);
    // A display call (a page refresh) keeps them.
    Call(17, 1053, RecordRef(4, kKindClub));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(user->GetApplications().GetLength(), applications);
    // Signing at the club withdraws them.
    Call(17, 1053, RecordRef(4, kKindClub), true);
    EXPECT_EQ(user->GetApplications().GetLength(), 0);
}

} // namespace
