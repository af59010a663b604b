// The view's own surface through size changes, the paint's guards, and the timer that repeats a held press.
#include "app/view/view_3d.h"
#include "engine/core/system.h"
#include "engine/render/picture_fixture.h"
#include "engine/render/q_render.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_page_fixture.h"
#include "ui/runtime/ui_sample_flow_fixture.h"
#include "game/people/user_manager.h"
#include "support/test_game.h"
#include "support/kept_roots.h"

#include <gtest/gtest.h>

namespace
{

// A selection box as the view sees one: the type in its handle; it counts the presses it gets.
struct cHeldElement : cUI_Poly
{
    static constexpr int32_t kSelectionBox = 86;
    int32_t OnMouseButton(int32_t press, float, const float*) override
    {
        presses += press;
        return 0;
    }
    int32_t presses = 0;
};

class ViewSurfaceTest : public ui_test::PageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        GetSystem().Init();
        PageTest::SetUp();
        g_InputHoldOff = 0;
        g_QuitRequested = 0;
    }
    void TearDown() override
    {
        g_QuitRequested = 0;
        PageTest::TearDown();
    }
    cHeldElement* AddHeld(int32_t type, float x, float y)
    {
        auto element = std::make_unique<cHeldElement>();
        element->handle = ui_page::MakeHandle(type, static_cast<uint32_t>(page.elements.size() + 1));
        element->scene = &page;
        element->width = 40;
        element->height = 20;
        element->worldPosition[0] = x;
        element->worldPosition[1] = y;
        element->flags |= cUI_Base::kFocusable;
        cHeldElement* raw = element.get();
        page.elements.push_back(std::move(element));
        page.TreeChanged();
        page.focusList.page = &page;
        page.focusList.Rebuild(0);
        return raw;
    }

    render_test::PictureRenderer renderer{64, 64};
    c3D_View view;
};

TEST_F(ViewSurfaceTest, AnEmptyClientDestroysTheSurfaceAndARestoredOneMakesItAgain)
{
    view.OnSize(1280, 1024);
    ASSERT_NE(view.m_pSurface, nullptr);
    EXPECT_EQ(ui.GetScreenWidth(), 1280.0f);
    EXPECT_EQ(ui.GetScaleY(), 2.0f);
    EXPECT_EQ(ui.resized, 1);
    Quarry_lib::qRender::SurfaceSelect(view.m_pSurface);
    float x = 640.0f, y = 512.0f;
    c3D_View::ScreenToUI(x, y);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 256.0f);

    view.OnSize(0, 0); // minimised
    EXPECT_EQ(view.m_pSurface, nullptr);
    const int32_t painted = view.GetPaintCount();
    view.OnPaint();
    EXPECT_EQ(view.GetPaintCount(), painted);

    view.OnSize(800, 640);
    ASSERT_NE(view.m_pSurface, nullptr);
    EXPECT_EQ(view.m_pSurface->desc.width, 800);
    EXPECT_EQ(view.GetPaintCount(), painted + 1); // the size change redraws at once
}

TEST_F(ViewSurfaceTest, APaintWithoutSurfaceUIOrWhileQuittingDrawsNothing)
{
    view.OnPaint(); // no surface yet
    EXPECT_EQ(view.GetPaintCount(), 0);
    view.OnSize(640, 512);
    const int32_t ready = view.GetPaintCount();
    ASSERT_GT(ready, 0);

    g_QuitRequested = 1;
    view.OnPaint();
    EXPECT_EQ(view.GetPaintCount(), ready);
    g_QuitRequested = 0;

    view.m_painting = 1; // a paint already running
    view.OnPaint();
    EXPECT_EQ(view.GetPaintCount(), ready);
    view.m_painting = 0;

    ui.SetCurrentScene(nullptr); // the UI has no page
    view.OnPaint();
    EXPECT_EQ(view.GetPaintCount(), ready);
    ui.SetCurrentScene(&page);
    view.OnPaint();
    EXPECT_EQ(view.GetPaintCount(), ready + 1);
}

TEST_F(ViewSurfaceTest, AHeldLeftButtonRepeatsOnASelectionBoxEveryTwoHundredMilliseconds)
{
    view.OnSize(640, 512);
    Quarry_lib::qRender::SurfaceSelect(view.m_pSurface);
    cHeldElement* box = AddHeld(cHeldElement::kSelectionBox, 100.0f, 100.0f);
    cHeldElement* poly = AddHeld(ui_page::kTypePoly, 300.0f, 100.0f);

    view.OnMouseMove(100, 100);
    view.OnLButtonDown(100, 100);
    EXPECT_EQ(box->presses, 1);
    view.RunTimers(1000); // the timer's period starts with the loop's clock
    view.RunTimers(1199);
    EXPECT_EQ(box->presses, 1);
    view.RunTimers(1200);
    EXPECT_EQ(box->presses, 2);
    view.RunTimers(1399);
    view.RunTimers(1400);
    EXPECT_EQ(box->presses, 3);
    view.OnLButtonUp(100, 100);
    EXPECT_FALSE(view.HasTimer(kTimerHeldPress));
    view.RunTimers(2000);
    EXPECT_EQ(box->presses, 3);

    // Any other element takes only the press itself.
    view.OnMouseMove(300, 100);
    view.OnLButtonDown(300, 100);
    view.RunTimers(3000);
    view.RunTimers(3200);
    view.RunTimers(3400);
    EXPECT_EQ(poly->presses, 1);
}


// The paint over the sample flow: a page that stops the runner while it shows ("dis-non-sys", as the busy page
// while the game steps) must still be taken down by the paints that follow, or the flow never runs again.
class ViewFlowTest : public ui_test::SampleFlowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        GetSystem().Init();
        OpenSampleFlow();
        g_QuitRequested = 0;
        view.OnSize(640, 512);
        ASSERT_NE(view.m_pSurface, nullptr);
    }
    void TearDown() override
    {
        // The paints queued sprites of this test's pages; the queue outlives them.
        GetUIDrawQueue().Clear();
        SampleFlowTest::TearDown();
    }

    render_test::PictureRenderer renderer{64, 64};
    c3D_View view;
};

TEST_F(ViewFlowTest, APageThatStopsTheRunnerLeavesWhenItsFlagFalls)
{
    cFR_Menu* main = Active("Main");
    ASSERT_NE(main, nullptr);
    int32_t state = 0, shown = 0;
    ASSERT_EQ(flow.runner.BindException("CoreBusy", &state, &shown, 1, 1, 1), 1);
    const cFR_Menu& busy = *flow.runner.FindException("CoreBusy")->page;
    ASSERT_TRUE(busy.Has(cFR_Node::kDisNonSys));

    state = 1; // a step runs
    view.OnPaint();
    EXPECT_EQ(flow.runner.running, 0);
    EXPECT_EQ(ui.GetCurrentScene(), busy.GetPage());

    state = 0; // the step ended
    view.OnPaint();
    EXPECT_EQ(flow.runner.running, 1) << "the flow stays stopped";
    EXPECT_TRUE(busy.IsHidden());
    EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
}

// The bookmarks are the human manager's: a small game with him, made before the flow opens.
class ViewBookmarkTest : public ViewFlowTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ViewFlowTest::SetUp();
    }
    KeptRoots roots;
    TestGame game;
};

TEST_F(ViewBookmarkTest, TheBookmarkKeyOnAFullListShowsTheFullNotice)
{
    const cFR_Menu* main = Active("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->menuBits & cFR_Menu::kBookmark, 0u);
    const auto pressF = [this] {
        g_InputHoldOff = 0;
        platform::WindowEvent up;
        up.kind = platform::WindowEvent::Kind::KeyUp;
        up.key = 'f';
        view.HandleEvent(up);
    };
    const uint32_t fullNotice = MakeFlowNodeId(1, 26921);
    for (uint32_t n = 1; n < cUserManager::kBookmarkCount; ++n)
        ASSERT_GE(flow.bookmarks.Add(MakeFlowNodeId(1, 5000 + n), RecordRef(static_cast<uint16_t>(n), kKindClub)), 0);
    pressF(); // the fifteenth: taken, no notice of its own in the sample
    EXPECT_EQ(flow.bookmarks.GetCount(), cUserManager::kBookmarkCount);
    EXPECT_EQ(flow.runner.FindActive(fullNotice), nullptr);
    flow.bookmarks.Remove(main->GetId(), main->dataHandle);
    flow.bookmarks.Add(MakeFlowNodeId(1, 6000), RecordRef());
    pressF(); // refused: the list is full, and the player is told
    EXPECT_EQ(flow.bookmarks.Find(main->GetId(), main->dataHandle), -1);
    EXPECT_NE(flow.runner.FindActive(fullNotice), nullptr);
}

} // namespace
