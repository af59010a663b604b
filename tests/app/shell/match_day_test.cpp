// The match day's way from the hub: the quick play (hook 51 with the skip option on) plays the user's fixture
// once and takes its match-day message, so the hub offers the next day.
#include "app/common/save_slot_file.h"
#include "app/shell/flow_questions.h"
#include "dev_game.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"

#include <cstring>

namespace
{

class MatchDayHookTest : public DevGameTest
{
protected:
    void TearDown() override { g_OptionSkipUserMatches = savedSkip; }
    int32_t savedSkip = g_OptionSkipUserMatches;
};

TEST_F(MatchDayHookTest, AQuickMatchIsPlayedOnceAndTakesItsMatchDayMessage)
{
    const cPnPComp* league = Core().compDefinitions.Find(Core().users.GetCurrentClub()->GetLeagueRef());
    ASSERT_NE(league, nullptr);
    RecordRefList clubs;
    ASSERT_GE(league->GetAllClubs(clubs), 2);
    const RecordRef user = Core().users.GetCurrentClubRef();
    const RecordRef other = clubs.Get(0) == user ? clubs.Get(1) : clubs.Get(0);
    cFixture* fixture = Core().compSystem.GetFixSystem().AddFixture(
        0, Core().clock.GetDate().GetDateMinutes() + 15 * 60, league->GetStage(), user.index, other.index, 0);
    ASSERT_NE(fixture, nullptr);
    ASSERT_NE(Core().informer.PostMessage(kMsgMatchDay, fixture->GetRef(), fixture->GetRef()), nullptr);

    cFR_System flow;
    ASSERT_EQ(RegisterFlowQuestions(flow.hooks), 1);
    cFR_If question;
    question.dataHandle = fixture->GetRef();
    g_OptionSkipUserMatches = 0;
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 51, &question), 0) << "he watches it: the pre-match page's route";
    EXPECT_FALSE(fixture->IsPlayed());
    EXPECT_GT(Core().informer.FindMessageByKind(kKindFixture), 0);

    g_OptionSkipUserMatches = 1;
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 51, &question), 1);
    ASSERT_TRUE(fixture->IsPlayed());
    EXPECT_LE(Core().informer.FindMessageByKind(kKindFixture), 0) << "the hub would offer the same match again";
    const cMatchRecord played = fixture->GetMatchRecord();
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 51, &question), 1);
    EXPECT_EQ(std::memcmp(played.GetBytes(), fixture->GetMatchRecord().GetBytes(), cMatchRecord::kSize), 0)
        << "a played match is not played again";
}

} // namespace
