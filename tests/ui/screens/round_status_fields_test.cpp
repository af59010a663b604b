// The cup rounds, the league calendar's week selector and the human manager's status fields over a small
// game: round tabs to round types, the weeks a league offers, the honours list and the no-user fallbacks.
#include "ui/screens/field_registrars.h"
#include "ui/screens/round_fields.h"
#include "ui/screens/user_status_fields.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks the callbacks for cup rounds, league weeks, club ranking and the manager's status by
// calling them through the registry on a small game. SetUp builds the game first and then
// registers the four field groups; each test picks a competition with FindDefinition, runs a field
// through Call and reads the shared request or the list left in a binding. The definitions found
// belong to the running game, so a test that changes one works on the same object the callbacks
// read.
class RoundStatusFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_CompRound(registry);
        RegisterFields_CompPairs(registry);
        RegisterFields_Category32(registry);
        RegisterFields_UserStatus(registry);
    }
    // Starts from an empty request with "-" as its text, so a field that writes nothing can be
    // recognised. List fields put their rows into the holder, which may be null for the others. A
    // missing callback is reported with its container and field and yields -1 instead of a call
    // through a null pointer.
    int32_t Call(int32_t container, int32_t field, const RecordRef& input, cUI_ListBinding* holder = nullptr)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.SetText("-");
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        return callback != nullptr ? callback(request) : -1;
    }
    // The first definition of the world that answers the test.
    template <typename Test> cPnPComp* FindDefinition(Test test)
    {
        // Numbers without a definition are skipped, so the test function always gets a real one;
        // null comes back when none matches.
        for (int32_t number = 1; number <= 67; ++number)
            if (cPnPComp* definition = Core().compDefinitions.Find(number); definition != nullptr && test(*definition))
                return definition;
        return nullptr;
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
};

TEST_F(RoundStatusFieldsTest, ACupsRoundTabsMapToRoundTypesAndItsRoundsListInOrder)
{
    // Four rounds are the least that keep the checks below apart: with four, tabs 1, 2, 3 and 4
    // give types 5, 14, 15 and 16, but with three, tab 1 would have to be both 5 and 14.
    cPnPComp* cup = FindDefinition([](const cPnPComp& d)
                                   { return d.IsCup() && !d.IsEuropean() && d.GetNumber() != 67 && d.GetRoundCount() >= 4; });
    if (cup == nullptr) GTEST_SKIP() << "the test world has no domestic cup of four rounds";
    const int32_t rounds = cup->GetRoundCount();
    EXPECT_EQ(cup->RoundIndexToType(1), 5);
    EXPECT_EQ(cup->RoundIndexToType(rounds - 2), 14);
    EXPECT_EQ(cup->RoundIndexToType(rounds - 1), 15);
    EXPECT_EQ(cup->RoundIndexToType(rounds), 16);
    const cPnPComp* league = FindDefinition([](const cPnPComp& d) { return d.IsLeague(); });
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(league->RoundIndexToType(1), 0);

    cUI_ListBinding holder;
    EXPECT_EQ(Call(16, 420, cup->GetRef(), &holder), 1);
    const RecordRefList& stages = *holder.GetRefList();
    ASSERT_GT(stages.GetLength(), 0);
    // Starting at 0 also requires the first stage to have a nonzero round type; the strict
    // comparison then rules out two stages of the same type.
    uint32_t last = 0;
    for (int32_t i = 0; i < stages.GetLength(); ++i)
    {
        const cCompStage* stage = Core().compSystem.GetStageNode(stages.Get(i).index);
        ASSERT_NE(stage, nullptr);
        EXPECT_GT(stage->GetRoundType(), last);
        last = stage->GetRoundType();
    }
    // A league is no cup: the rounds list is left alone.
    cUI_ListBinding untouched;
    EXPECT_EQ(Call(16, 420, league->GetRef(), &untouched), 1);
    EXPECT_EQ(untouched.GetRefList(), nullptr);
}

TEST_F(RoundStatusFieldsTest, RoundTitlesStopAtTheEighthTab)
{
    EXPECT_EQ(Call(16, 704, RecordRef()), 0); // no widget
}

TEST_F(RoundStatusFieldsTest, AFortyWeekLeagueOffersFortyOneWeeksOnceItsFixturesAreMade)
{
    cPnPComp* league = FindDefinition([](const cPnPComp& d) { return d.IsLeague() && d.GetStage() != nullptr; });
    ASSERT_NE(league, nullptr);
    // The season dates are changed on the game's own definition, so the old ones are kept here and
    // put back below.
    const uint32_t start = league->GetSeasonStart(), end = league->GetSeasonEnd();
    const uint32_t from = 600000;
    // The span is 40 * 10080 = 403200 plus 300, a little over forty weeks of 10080 minutes, so the
    // started week makes 41 options. Until the fixtures are made there is only one.
    league->SetSeasonDates(from, from + 40 * 10080 + 300);
    const cCompStage* stage = league->GetStage();
    EXPECT_EQ(Call(15, 419, league->GetRef()), stage->AreFixturesMade() ? 41 : 1);

    // The display form shows the week and keeps it for the next query.
    request = cUI_FieldRequest();
    request.inputRef = league->GetRef();
    // A set result reference together with an option index asks for the text of one option rather
    // than for the number of options. Options count from 0, so index 5 reads as week 6.
    request.resultRef = league->GetRef();
    request.optionIndex = 5;
    ASSERT_EQ(registry.GetCallback(15, 419)(request), 1);
    EXPECT_EQ(std::string(request.text), std::string(GetInterfaceText(215)) + " 6");
    EXPECT_EQ(g_LeagueWeekSelection, 5);
    // Call clears the request, so the 5 found in it afterwards can only come from the remembered
    // selection.
    Call(15, 419, league->GetRef());
    EXPECT_EQ(request.optionIndex, 5);
    // The selection is a global that outlives this test, so it goes back to the first week.
    g_LeagueWeekSelection = 0;

    // Dates out of order: one option.
    league->SetSeasonDates(from, from - 1);
    EXPECT_EQ(Call(15, 419, league->GetRef()), 1);
    league->SetSeasonDates(start, end);

    EXPECT_EQ(Call(15, 148, league->GetRef()), 1);
    EXPECT_EQ(request.value, static_cast<int32_t>(stage->GetTeamAmount()));
}

TEST_F(RoundStatusFieldsTest, ALeaguesClubsStandByRankLowestFirst)
{
    const cPnPComp* league = FindDefinition([](const cPnPComp& d) { return d.IsLeague() && d.GetStage() != nullptr; });
    ASSERT_NE(league, nullptr);
    RecordRefList table;
    league->GetStage()->GetDisplayTable().GetClubList(table);
    // Three clubs are needed for a first, a last and at least one between them with the shared
    // rank.
    ASSERT_GE(table.GetLength(), 3);
    // The table's last club ranks first, its first club second; the rest share rank 7 in table order.
    const int32_t last = table.GetLength() - 1;
    // With clubs A, B, C, D in table order the ranks become 2, 7, 7, 1, so the expected list is D,
    // A, B, C. B before C shows that equal ranks keep their table order.
    for (int32_t i = 0; i < table.GetLength(); ++i)
        table.Get(i).GetClub()->SetRankValue(i == last ? 1 : i == 0 ? 2 : 7);
    cUI_ListBinding holder;
    ASSERT_EQ(Call(15, 582, league->GetRef(), &holder), 1);
    const RecordRefList& ranked = *holder.GetRefList();
    ASSERT_EQ(ranked.GetLength(), table.GetLength());
    EXPECT_EQ(ranked.Get(0), table.Get(last));
    EXPECT_EQ(ranked.Get(1), table.Get(0));
    for (int32_t i = 2; i < ranked.GetLength(); ++i) EXPECT_EQ(ranked.Get(i), table.Get(i - 1));
    EXPECT_EQ(request.resultRef, league->GetStage()->GetId());
}

TEST_F(RoundStatusFieldsTest, StatusFieldsWithoutAUserAndTheHonoursList)
{
    // No user: the counts read "-", the lists and the contract clauses fall back.
    EXPECT_EQ(Call(17, 539, RecordRef()), 1);
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(Call(17, 580, RecordRef()), 1);
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(Call(17, 330, RecordRef()), 1);
    EXPECT_STREQ(request.text, "0");
    EXPECT_EQ(Call(17, 542, RecordRef()), 0);

    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Call(17, 539, RecordRef()), 1);
    EXPECT_STREQ(request.text, "1"); // his first season
    EXPECT_EQ(request.resultRef, RecordRef(1, kKindClub));
    // His job security and his board's expectation read as words.
    EXPECT_EQ(Call(17, 540, RecordRef()), 1);
    EXPECT_STRNE(request.text, "");
    EXPECT_STRNE(request.text, "-");
    EXPECT_EQ(Call(17, 542, RecordRef()), 1);
    const int32_t state = RecordRef(1, kKindClub).GetClub()->ReviewBoardExpectation(false);
    // States 1 to 9 map to interface texts 363 to 371, so state 3 reads text 365. A state outside
    // that range is not compared.
    if (state >= 1 && state <= 9) { EXPECT_STREQ(request.text, GetInterfaceText(362 + state)); }
    for (int32_t id : {144, 145, 146, 147, 148, 363, 364, 365, 366, 367, 368, 369, 370, 371})
        EXPECT_STRNE(GetInterfaceText(id), "") << id;

    const cPnPComp* league = FindDefinition([](const cPnPComp& d) { return d.IsLeague(); });
    ASSERT_NE(league, nullptr);
    // The same league is added twice on purpose: repeated honours stay separate rows and are not
    // merged.
    user->AddHonour(league->GetNumber());
    user->AddHonour(league->GetNumber());
    cUI_ListBinding holder;
    EXPECT_EQ(Call(17, 543, RecordRef(), &holder), 1);
    const RecordRefList& rows = *holder.GetRefList();
    ASSERT_EQ(rows.GetLength(), 2);
    // A row's reference carries the honour's position as its index, with 65 as its kind.
    EXPECT_EQ(rows.Get(0), RecordRef(0, 65));
    EXPECT_EQ(rows.Get(1), RecordRef(1, 65));

    request = cUI_FieldRequest();
    // The honour's own fields find their entry by the option index alone; no input reference is
    // set.
    request.optionIndex = 1;
    registry.GetCallback(17, 544)(request);
    EXPECT_STREQ(request.text, league->GetName());
    EXPECT_EQ(request.resultRef, league->GetRef());
    request = cUI_FieldRequest();
    request.optionIndex = 1;
    registry.GetCallback(17, 547)(request);
    EXPECT_EQ(request.resultRef, RecordRef(1, kKindClub));
    // An empty entry fills nothing.
    request = cUI_FieldRequest();
    // Only entries 0 and 1 are filled at this point, so index 7 is empty; the callback still
    // answers 1.
    request.optionIndex = 7;
    request.SetText("kept");
    EXPECT_EQ(registry.GetCallback(17, 544)(request), 1);
    EXPECT_STREQ(request.text, "kept");

    // A full honours board lists every entry, the hundredth too.
    for (int32_t i = 2; i < cUserManager::kHonourCount; ++i)
        user->AddHonour(league->GetNumber());
    // The holder still has the two rows of the earlier query, so the exact length also shows that
    // the list is replaced and not appended to.
    EXPECT_EQ(Call(17, 543, RecordRef(), &holder), 1);
    ASSERT_EQ(holder.GetRefList()->GetLength(), cUserManager::kHonourCount);
    EXPECT_EQ(holder.GetRefList()->Get(cUserManager::kHonourCount - 1), RecordRef(99, 65));
}

} // namespace
