// The search criteria over a small game: the bands at their edges, the players every search leaves out,
// the value band with players nobody knows, the staff filter, and the selectors' two forms.
#include "ui/screens/search_criteria.h"

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/scout_assignments.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"
#include "ui/widgets/uip_selection_box.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(SearchBands, AgeBandsMeetAtSixteenAndThirty)
{
    // Neighbouring bands don't all meet in the same way. Age 16 passes both 2 and 3, and 30 both 5
    // and 6, but 20 passes 3 and not 4, and 35 passes 6 and not 7. Code 1 and the unknown code 99
    // let any age through.
    struct Case
    {
        int32_t band, age;
        bool passes;
    } cases[] = {{2, 16, true},  {3, 16, true},  {2, 17, false}, {3, 15, false}, {3, 20, true},
                 {4, 20, false}, {5, 30, true},  {6, 30, true},  {5, 31, false}, {6, 29, false},
                 {6, 35, true},  {7, 35, false}, {7, 36, true},  {1, 70, true},  {99, 12, true}};
    for (const Case& c : cases)
        EXPECT_EQ(AgeInSearchBand(c.band, c.age), c.passes) << c.band << " at " << c.age;
}

TEST(SearchBands, ValueBandsTakeTheWholeRange)
{
    struct Case
    {
        int32_t band;
        uint32_t low, high;
        bool passes;
    } cases[] = {
        {24, 0, 99000000, true},        {25, 0, 500000, true},         {25, 100, 500001, false},
        {26, 500000, 1000000, true},    {26, 499999, 600000, false},   {27, 1000000, 2500000, true},
        {28, 2500000, 5000001, false},  {29, 5000000, 10000000, true}, {30, 10000000, 20000000, true},
        {30, 9999999, 12000000, false}, {31, 100, 20000000, true},     {31, 100, 19999999, false}};
    // A player's value is a range, and both ends have to lie within the band, limits included:
    // 500000 to 1000000 passes band 26, but 499999 to 600000 fails on its low end. Band 31 looks
    // at the high end alone, so 100 to 20000000 passes and 100 to 19999999 doesn't.
    for (const Case& c : cases)
        EXPECT_EQ(ValueInSearchBand(c.band, c.low, c.high), c.passes)
            << c.band << " " << c.low << "-" << c.high;
}

// Tests the filters directly with criteria of its own, and the selector fields through the
// registry, which store into the global criteria instead. Those globals are reset before and after
// each test so that no choice reaches another one.
class SearchCriteriaTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        ResetSearchCriteria();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        RegisterSearchCriteriaFields(registry);
    }
    void TearDown() override { ResetSearchCriteria(); }

    // A player of a computer club who passes a search with every criterion at "any".
    cPlayer& Searchable(int32_t skip = 0)
    {
        for (int32_t i = 1; i <= Core().players.GetHighestIndex(); ++i)
        {
            // An index may have no player. The club then stays null as well, and the test for a
            // null club comes first in the condition below, so the player is never read.
            cPlayer* player = Core().players.Get(i);
            const cClub* club = player != nullptr ? player->GetClubRef().GetClub() : nullptr;
            if (club == nullptr || club->IsHumanManaged() || player->IsBackground() || !player->IsActive())
                continue;
            if (skip-- > 0) continue;
            // Sets both flags itself, because a search leaves out a player who lacks either one.
            player->Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
            return *player;
        }
        // The function returns a reference and so can't stop with a fatal assertion; it records
        // the failure and still hands back a player to refer to.
        ADD_FAILURE() << "no player at a computer club";
        return *Core().players.Get(1);
    }
    // Uses the fixture's own criteria, not the global ones that the selectors write to.
    int32_t Passes(const cPlayer& player) { return PlayerSearchFilter(player, criteria); }

    cUI_FieldRequest& Call(int32_t container, int32_t field, cUI_Base* widget, cUI_ListBinding* holder,
                           int32_t option)
    {
        request = cUI_FieldRequest();
        request.widget = widget;
        request.holder = holder;
        request.optionIndex = option;
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }

    PlayerSearchCriteria criteria;
    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(SearchCriteriaTest, EverySearchLeavesOutUnseenBackgroundAndTheUsersOwnPlayers)
{
    cPlayer& player = Searchable();
    EXPECT_EQ(Passes(player), 1);

    player.Fields().flags &= ~cPlayer::kFlagSeen;
    EXPECT_EQ(Passes(player), 0) << "both the known and the seen flag are needed";
    // The seen flag is given back in the same step, so that being a background player is the only
    // reason left to refuse him.
    player.Fields().flags |= cPlayer::kFlagSeen | cPlayer::kFlagBackground;
    EXPECT_EQ(Passes(player), 0) << "a background player";
    player.Fields().flags &= ~cPlayer::kFlagBackground;

    const cClub* own = Core().users.GetCurrentClub();
    ASSERT_NE(own, nullptr);
    const cPlayer* mine = own->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(mine, nullptr);
    // The squad gives read-only access, so the const is cast away to set both flags. Without them
    // he would be refused for the flags and not for his club.
    const_cast<cPlayer*>(mine)->Fields().flags |= cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    EXPECT_EQ(Passes(*mine), 0) << "the human manager's own player";

    // Scout coverage without a scout at the user's club covers nobody.
    criteria.scoutCoverage = 1;
    EXPECT_EQ(Passes(player), 0);
}

TEST_F(SearchCriteriaTest, CountryPositionAndValueCriteria)
{
    cPlayer& player = Searchable();
    const RecordRef nation = player.GetCountryRef();
    // This is the country of his club, which may differ from his nationality; the two criteria are
    // tested one at a time.
    const RecordRef league = *player.GetClubRef().GetClub()->GetCountryRef();
    const RecordRef elsewhere =
        nation == RecordRef(34, kKindCountry) ? RecordRef(36, kKindCountry) : RecordRef(34, kKindCountry);
    criteria.nationality = nation;
    criteria.leagueCountry = league;
    EXPECT_EQ(Passes(player), 1);
    criteria.nationality = elsewhere;
    EXPECT_EQ(Passes(player), 0);
    criteria.nationality = RecordRef();
    criteria.leagueCountry = elsewhere;
    EXPECT_EQ(Passes(player), 0);
    criteria.leagueCountry = RecordRef();

    // His own category passes and another does not; a goalkeeper is neither left nor right.
    const int32_t category = GetPositionCategory(player.GetPosition());
    // The category codes start at 9 for goalkeepers, and the others are 9 plus the category, so
    // category 2 is code 11.
    const int32_t own = category == kPositionCategoryGK ? 9 : 9 + category;
    criteria.positionCategory = own;
    EXPECT_EQ(Passes(player), 1);
    criteria.positionCategory = own == 9 ? 10 : 9;
    EXPECT_EQ(Passes(player), 0);
    // Code 8 lifts the category criterion again, so that only the side decides in the checks that
    // follow.
    criteria.positionCategory = 8;
    player.SetPosition(5);
    criteria.positionSide = 15;
    EXPECT_EQ(Passes(player), 0);
    criteria.positionSide = 14;
    EXPECT_EQ(Passes(player), 1);
    player.SetPosition(1);
    criteria.positionSide = 15;
    EXPECT_EQ(Passes(player), 1) << "a deep left defender is on the left";
    criteria.positionSide = 13;

    // A value band needs something known of him: unknown players fail every band, known ones by their range.
    player.Fields().knowledge = 0.0f;
    player.Fields().scoutedLow = 600000;
    player.Fields().scoutedHigh = 900000;
    // Band 26 runs from 500000 to 1000000 and holds the whole range of 600000 to 900000. The first
    // refusal therefore comes from the missing knowledge, and band 27, which starts at 1000000,
    // refuses him even when he is known.
    criteria.valueBand = 26;
    EXPECT_EQ(Passes(player), 0);
    player.Fields().knowledge = 1.0f;
    EXPECT_EQ(Passes(player), 1);
    criteria.valueBand = 27;
    EXPECT_EQ(Passes(player), 0);
}

TEST_F(SearchCriteriaTest, AvailabilityNeedsTheContractEndDisclosed)
{
    cPlayer& player = Searchable();
    criteria.availability = 36;
    player.Fields().knowledge = 1.0f;
    // The expected result follows the player's own state, so the check holds whether or not the
    // one found is a free agent.
    EXPECT_EQ(Passes(player), player.IsFreeAgent() != 0 ? 1 : 0);
    // Listed players show only once the user may see the contract end; here he knows little of him.
    criteria.availability = 34;
    player.Fields().knowledge = 0.0f;
    EXPECT_EQ(Passes(player), 0);
}

TEST_F(SearchCriteriaTest, StaffFilterLeavesOutTheUsersClubAndKeepsTheAgeBands)
{
    StaffSearchCriteria staff;
    const cPlayer& outsider = Searchable();
    EXPECT_EQ(StaffSearchFilter(outsider, staff), 1);
    const cPlayer* mine = Core().users.GetCurrentClub()->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(StaffSearchFilter(*mine, staff), 0);

    const int32_t age = outsider.GetAge();
    // Works out the band from his age, as the game decides which player is found: 34 gives 45, and
    // 51 or more gives 47.
    const int32_t band = age <= 30 ? 44 : (age <= 40 ? 45 : (age <= 50 ? 46 : 47));
    staff.ageBand = band;
    EXPECT_EQ(StaffSearchFilter(outsider, staff), 1) << age;
    staff.ageBand = band == 44 ? 45 : 44;
    EXPECT_EQ(StaffSearchFilter(outsider, staff), 0) << age;
    // Code 43 takes any age, which leaves the rating as the only reason to refuse. The band asked
    // for is the next one up, or 1 when his is 6, so it always differs from his.
    staff.ageBand = 43;
    staff.ratingBand = outsider.GetRatingBand() == 6 ? 1 : outsider.GetRatingBand() + 1;
    EXPECT_EQ(StaffSearchFilter(outsider, staff), 0);
}

TEST_F(SearchCriteriaTest, SelectorsAnswerTheirCountThenShowAndStoreTheirOption)
{
    struct Case
    {
        // Each case gives the field, its number of options, the option to show, and the text and
        // code expected for it. The last member points to the global criterion that has to receive
        // the code. Field 5 shows why index and code are kept apart: its option 1 is code 3.
        int32_t container, field, count, option, text, code;
        const int32_t* criterion;
    } cases[] = {
        {12, 3, 5, 2, 151, 10, &g_PlayerSearchCriteria.positionCategory},
        {12, 4, 4, 2, 305, 15, &g_PlayerSearchCriteria.positionSide},
        {12, 5, 6, 1, 299, 3, &g_PlayerSearchCriteria.ageBand},
        {12, 8, 8, 7, 313, 31, &g_PlayerSearchCriteria.valueBand},
        {12, 9, 7, 6, 239, 37, &g_PlayerSearchCriteria.availability},
        {12, 1143, 2, 1, 556, 1, &g_PlayerSearchCriteria.scoutCoverage},
        {13, 11, 8, 1, 232, 61, &g_StaffSearchCriteria.staffKind},
        {13, 12, 7, 1, 143, 1, &g_StaffSearchCriteria.ratingBand},
        {13, 13, 5, 4, 319, 47, &g_StaffSearchCriteria.ageBand},
    };
    cUI_ListBinding holder;
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call(c.container, c.field, nullptr, nullptr, 0).optionIndex, 0);
        EXPECT_EQ(answer, c.count) << c.field;
        // The holder only marks this as a display request; it has no list, as these selectors know
        // their options themselves.
        Call(c.container, c.field, nullptr, &holder, c.option);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(request.value, c.code) << c.field;
        EXPECT_STREQ(request.text, GetInterfaceText(c.text)) << c.field;
        EXPECT_EQ(*c.criterion, c.code) << c.field;
        // The query form now opens on the option last shown.
        EXPECT_EQ(Call(c.container, c.field, nullptr, nullptr, 0).optionIndex, c.option) << c.field;
        // The first option, "any", has a text of its own.
        Call(c.container, c.field, nullptr, &holder, 0);
        EXPECT_STRNE(request.text, "") << c.field;
    }
}

TEST_F(SearchCriteriaTest, CountrySelectorOffersAnyThenTheCountries)
{
    cUIP_SelectionBox box;
    // This holder stays empty and just asks for the display form. The countries themselves are
    // read from the box's own holder, which the query fills, so the query has to come first.
    cUI_ListBinding asking;
    EXPECT_EQ(Call(12, 6, nullptr, nullptr, 0).optionIndex, 0);
    EXPECT_EQ(answer, 0) << "no element, no value holder";
    // The call runs in the condition, before the answer is read. If the box doesn't open on option
    // 0, the count becomes -1 and the comparison below fails.
    const int32_t count = Call(12, 6, &box, nullptr, 0).optionIndex == 0 ? answer : -1;
    RecordRefList all;
    ASSERT_GT(Core().countries.ListByLanguage(&all), 0);
    EXPECT_EQ(count, all.GetLength() + 1);
    EXPECT_EQ(box.holder.GetRefItem(0), RecordRef());
    EXPECT_EQ(box.holder.GetRefItem(1), all.Get(0));

    Call(12, 6, &box, &asking, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(request.resultRef, all.Get(0));
    EXPECT_EQ(g_PlayerSearchCriteria.nationality, all.Get(0));
    EXPECT_STREQ(request.text, all.Get(0).GetCountry()->GetName());

    Call(12, 6, &box, &asking, 0);
    EXPECT_EQ(g_PlayerSearchCriteria.nationality, RecordRef());
    EXPECT_STREQ(request.text, GetInterfaceText(297));
    // The any entry has a picture in place of a country's, so its texture page and corners are
    // checked along with its text.
    EXPECT_EQ(request.texturePage, 2);
    EXPECT_FLOAT_EQ(request.uv[0], 0.96875f);
    EXPECT_FLOAT_EQ(request.uv[3], 0.99609375f);

    // The league-country selector offers the played countries (the user's club's own first when it is one).
    cUIP_SelectionBox leagues;
    Call(12, 7, &leagues, nullptr, 0);
    RecordRefList played;
    Core().countries.ListFlaggedUserFirst(&played);
    EXPECT_EQ(answer, played.GetLength() + 1);
    EXPECT_EQ(leagues.holder.GetRefItem(1), played.Get(0));
}

TEST_F(SearchCriteriaTest, TheSearchNameIsCutTo63Characters)
{
    Call(12, 2, nullptr, nullptr, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(461));
    cUI_Text typed;
    typed.handle = 12; // a text element
    typed.SetText(std::string(80, 'x').c_str());
    // Built by hand because Call can't set the activated flag, which is what makes the field take
    // over the typed text.
    request = cUI_FieldRequest();
    request.widget = &typed;
    request.flags = cUI_FieldRequest::kActivated;
    registry.GetCallback(12, 2)(request);
    EXPECT_EQ(std::string(g_SearchNameText), std::string(63, 'x'));
    EXPECT_EQ(std::string(request.text), std::string(63, 'x'));
    typed.SetText("");
    // The request is used again as it stands, with the same widget and flag; only the text of the
    // element has changed.
    registry.GetCallback(12, 2)(request);
    EXPECT_STREQ(g_SearchNameText, "") << "a text element without text empties the name";
}

} // namespace
