// The match day's way from the hub: the quick play (hook 51 with the skip option on) plays the user's fixture
// once and takes its match-day message, so the hub offers the next day; the match's clean-up (hook 49) raises
// the flow's match-finished word, which the hub takes, letting go of the fixture it handed on.
#include "app/common/save_slot_file.h"
#include "app/shell/flow_questions.h"
#include "dev_game.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/menu_questions.h"

#include <cstring>
#include <memory>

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

TEST_F(MatchDayHookTest, TheCleanUpRaisesTheMatchFinishedWordWhichTheHubTakes)
{
    const cFixture* fixture = AdvanceToFixtures();
    ASSERT_NE(fixture, nullptr);
    cFR_System flow;
    ASSERT_EQ(RegisterFlowQuestions(flow.hooks), 1);
    cFR_If question;
    question.dataHandle = fixture->GetRef();
    g_PreMatchFixture = fixture->GetRef();
    EXPECT_EQ(AskFlowQuestion(flow.hooks, 49, &question), 0);
    EXPECT_FALSE(question.dataHandle.IsSet());
    EXPECT_FALSE(g_PreMatchFixture.IsSet());
    EXPECT_EQ(flow.matchFinished, 1);

    // The hub's page and its flow node let go of the fixture; the word is taken once.
    auto page = std::make_unique<cUI_Scene>();
    auto element = std::make_unique<cUI_Text>();
    element->scene = page.get();
    page->dataHandle = fixture->GetRef();
    cFR_Menu hub;
    hub.dataHandle = fixture->GetRef();
    page->flowNode = &hub;
    MenuCB_Home(element.get(), 2);
    EXPECT_EQ(flow.matchFinished, 0);
    EXPECT_FALSE(hub.dataHandle.IsSet());
    EXPECT_FALSE(page->dataHandle.IsSet());
    hub.dataHandle = fixture->GetRef();
    MenuCB_Home(element.get(), 2);
    EXPECT_EQ(hub.dataHandle, fixture->GetRef()) << "no match ended since";
    page->flowNode = nullptr;
}

} // namespace
