// Bound elements over a small real game: the current user as the last input record, and the page's data pass
// never running while a game step runs on another thread.
#include "support/test_game.h"
#include "ui_bound_fixture.h"

#include <atomic>
#include <thread>

namespace
{
using namespace ui_test;

class UIGameTest : public PageTest
{
protected:
    TestGame game;
};

TEST_F(UIGameTest, WithoutAnyOtherRecordTheCallbackIsAskedAboutTheCurrentUser)
{
    cNDS_ID link;
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const RecordRef user = game.Core().users.GetCurrentUserRef();
    ASSERT_TRUE(user.IsSet());
    EXPECT_EQ(link.GetInputRecord(), user);
    // Kind 65 without an index takes the page's empty record, and so the user as well.
    link.inputRecord = RecordRef(0, 65);
    EXPECT_EQ(link.GetInputRecord(), user);
}

// Every callback of one data pass must see the game at one time: a step in between would move the clock.
int32_t g_reads = 0;
int32_t g_movedReads = 0;
int64_t g_passTime = -1;

int32_t ReadsTheGame(cUI_FieldRequest& q)
{
    ++g_reads;
    const int64_t now = g_GameCore->clock.GetTime();
    if (g_passTime < 0) g_passTime = now;
    if (now != g_passTime) ++g_movedReads;
    q.value = static_cast<int32_t>(now % 1440);
    return 1;
}

TEST_F(UIGameTest, APageUpdateNeverOverlapsAGameStepOnAnotherThread)
{
    ui.registry.Register(3, 10, ReadsTheGame);
    for (uint32_t id = 1; id <= 20; ++id)
    {
        auto e = std::make_unique<cUI_Poly>();
        e->handle = ui_page::MakeHandle(ui_page::kTypePoly, id);
        e->dataLink.binding |= 3 | 10u << cNDS_ID::kFieldShift;
        page.elements.push_back(std::move(e));
    }
    page.TreeChanged();
    std::atomic<bool> done{false};
    std::thread steps([&] {
        game.AdvanceDays(2);
        done = true;
    });
    while (!done)
    {
        g_passTime = -1;
        page.refreshAll = 1;
        ui.registry.ResetBudget();
        page.Update();
        std::this_thread::yield();
    }
    steps.join();
    g_passTime = -1; // a pass of its own: the steps may have moved the clock since the loop's last pass
    page.refreshAll = 1;
    page.Update();
    EXPECT_GT(g_reads, 0);
    EXPECT_EQ(g_movedReads, 0);
}

} // namespace
