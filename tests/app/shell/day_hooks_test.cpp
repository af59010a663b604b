#include <gtest/gtest.h>

#include "app/shell/flow_hooks.h"
#include "app/shell/flow_questions.h"
#include "dev_game.h"
#include "game/clubs/tactics.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"

namespace
{
// The hooks about the manager's day, on fixtures the test places on today's date.
class DayHooksTest : public DevGameTest
{
protected:
    void SetUp() override
    {
        DevGameTest::SetUp();
        today = Core().clock.GetDate();
        kickOff = today.GetDateMinutes() + 15 * 60;
        league = Core().compDefinitions.Find(Core().users.GetCurrentClub()->GetLeagueRef());
        ASSERT_NE(league, nullptr);
        RecordRefList clubs;
        ASSERT_GE(league->GetAllClubs(clubs), 6);
        for (int32_t i = 0; i < clubs.GetLength(); ++i)
            (clubs.Get(i) == Core().users.GetCurrentClubRef() ? userClub : others).push_back(clubs.Get(i).index);
    }

    cFixture* Place(cCompStage* stage, uint16_t home, uint16_t away)
    {
        return Core().compSystem.GetFixSystem().AddFixture(0, kickOff, stage, home, away, 0);
    }
    int32_t Find() { return FindDayResultComps(Core(), today, comps); }

    cDateTime today;
    uint32_t kickOff = 0;
    const cPnPComp* league = nullptr;
    std::vector<uint16_t> userClub, others;
    RecordRef comps[kDayResultCompCount];
};
} // namespace

// Today's results page: the competitions with fixtures today between clubs other than his.
TEST_F(DayHooksTest, TheDaysCompetitionsTakeTheirSlotsUnlessTheUsersClubPlays)
{
    ASSERT_EQ(userClub.size(), 1u);
    comps[kDayResultEuropeanA] = RecordRef(1, kKindLeague);
    EXPECT_EQ(Find(), 0) << "no fixtures today";
    EXPECT_FALSE(comps[kDayResultEuropeanA].IsSet()) << "every slot is emptied first";

    ASSERT_NE(Place(league->GetStage(), others[0], others[1]), nullptr);
    EXPECT_EQ(Find(), 1);
    EXPECT_EQ(comps[kDayResultLeague], league->GetRef());
    for (const int32_t slot : {kDayResultSecondCup, kDayResultEuropeanA, kDayResultFirstCup, kDayResultEuropeanB})
        EXPECT_FALSE(comps[slot].IsSet()) << slot;

    // Harland's second cup, definition 30 (its first, 29, has no stage in this world), and the first European
    // competition.
    ASSERT_EQ(Core().users.GetCurrentClub()->GetCountryRef()->index, 29);
    for (const uint32_t number : {30u, 31u})
    {
        cCompStage* stage = *Core().compSystem.GetStagesOfDefinition(number).begin();
        ASSERT_NE(stage, nullptr) << number;
        ASSERT_NE(Place(stage, others[2], others[3]), nullptr);
    }
    EXPECT_EQ(Find(), 1);
    EXPECT_EQ(comps[kDayResultSecondCup], Core().compDefinitions.Find(30)->GetRef());
    EXPECT_EQ(comps[kDayResultEuropeanA], Core().compDefinitions.Find(31)->GetRef());
    EXPECT_EQ(comps[kDayResultLeague], league->GetRef());
    EXPECT_FALSE(comps[kDayResultFirstCup].IsSet());
    EXPECT_FALSE(comps[kDayResultEuropeanB].IsSet());

    // The user's club plays today: his own results page shows, not this one.
    ASSERT_NE(Place(league->GetStage(), userClub[0], others[4]), nullptr);
    EXPECT_EQ(Find(), 0);
    for (const RecordRef& comp : comps)
        EXPECT_FALSE(comp.IsSet());
}

// The line-up question validates the manager's current tactic for the fixture's competition.
TEST_F(DayHooksTest, LineUpValidityFollowsTheCurrentTactic)
{
    cFR_System flow;
    ASSERT_EQ(RegisterFlowQuestions(flow.hooks), 1);
    const cFixture* fixture = Place(league->GetStage(), userClub[0], others[0]);
    ASSERT_NE(fixture, nullptr);
    cUserManager* user = Core().users.GetCurrentUser();
    cTactic* tactic = user->GetTacticSlot(user->GetTacticRef().index);
    ASSERT_NE(tactic, nullptr);
    // His tactic holds the club's selection for the match, as the team selection leaves it.
    ASSERT_NE(Core().users.GetCurrentClub()->GetSelection(league->GetRef()), nullptr);
    ASSERT_TRUE(tactic->CopyFromLineup(Core().users.GetCurrentClubRef()));
    cFR_If question;
    question.dataHandle = fixture->GetRef();
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 43, &question), 1);
    question.dataHandle = Core().users.GetCurrentClubRef();
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 43, &question), 0) << "not a fixture";

    // Ten players on the pitch: refused until he names an eleventh.
    question.dataHandle = fixture->GetRef();
    const RecordRef third = tactic->GetPlayer(2);
    tactic->SetPlayer(2, RecordRef());
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 43, &question), 0) << "ten players";
    tactic->SetPlayer(2, third);
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 43, &question), 1);

    // One of his players injured: the tactic no longer passes.
    RecordRefList players;
    ASSERT_GT(tactic->CountPlayers(&players), 0);
    RecordRef(players.Get(0).index, kKindPlayer).GetPlayer()->InjureAtOnce(1, Core().clock.GetTime());
    question.dataHandle = fixture->GetRef();
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 43, &question), 0);
}
