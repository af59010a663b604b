// The view: pixels to page units, what the pointer hits, the key table (codes, messages, popups, the page that
// may take keys), the hold-off, and that a click on a button does what Enter on it does.
#include "app/view/view_3d.h"
#include "engine/render/picture_fixture.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/runtime/ui_page_fixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;
using Kind = platform::WindowEvent::Kind;

// Takes the codes it is told to and counts what reaches it.
class cRecordingElement : public cUI_Poly
{
public:
    int32_t OnDown(int32_t press, float) override { return Seen(kInputDown, press); }
    int32_t OnUp(int32_t press, float) override { return Seen(kInputUp, press); }
    int32_t OnAccept(int32_t press, const float* point) override
    {
        if (point != nullptr) lastPoint[0] = point[0], lastPoint[1] = point[1];
        return Seen(kInputAccept, press);
    }
    int32_t OnKeyZero(int32_t press, int32_t) override { return Seen(kInputZero, press); }
    int32_t OnKeyNine(int32_t press) override { return Seen(kInputNine, press); }
    int32_t RequestFocus(const float* point, int32_t leftDown) override
    {
        ++hovers;
        return cUI_Poly::RequestFocus(point, leftDown);
    }

    std::vector<std::pair<int32_t, int32_t>> seen; // code, press
    int32_t takes = 0;
    int32_t hovers = 0;
    float lastPoint[2] = {-1.0f, -1.0f};

private:
    int32_t Seen(int32_t code, int32_t press)
    {
        seen.emplace_back(code, press);
        return takes;
    }
};

// A 1280 x 1024 window (scale 2 each way) over a page that is the flow's top page.
class ViewTest : public PageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        PageTest::SetUp();
        auto menu = std::make_unique<cFR_Menu>();
        menu->SetActive(true);
        page.flowNode = menu.get();
        ui.flow.runner.active.push_back(std::move(menu));
        ResetInputState();
        g_LastReleasedInput = 0;
        g_InputHoldOff = 0;
    }
    void TearDown() override
    {
        ResetInputState();
        g_InputHoldOff = 0;
        page.flowNode = nullptr;
        ui.flow.runner.active.clear();
        PageTest::TearDown();
    }
    template <class T> T* Add(uint32_t id, float x, float y, int16_t w, int16_t h)
    {
        auto element = std::make_unique<T>();
        element->handle = ui_page::MakeHandle(T::kType, id);
        element->scene = &page;
        element->width = w;
        element->height = h;
        element->worldPosition[0] = x;
        element->worldPosition[1] = y;
        element->flags |= cUI_Base::kFocusable;
        T* raw = element.get();
        page.elements.push_back(std::move(element));
        page.TreeChanged();
        page.focusList.page = &page;
        page.focusList.Rebuild(0);
        return raw;
    }
    void Key(Kind kind, int32_t key)
    {
        platform::WindowEvent e;
        e.kind = kind;
        e.key = key;
        EXPECT_TRUE(view.HandleEvent(e));
    }
    // The ids of the page's pending messages with their scope words, oldest first.
    std::vector<std::pair<int32_t, uint32_t>> Posted() const
    {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (auto it = page.messages.GetPending().rbegin(); it != page.messages.GetPending().rend(); ++it)
            out.emplace_back(it->id, it->scope);
        return out;
    }

    render_test::PictureRenderer renderer{1280, 1024};
    c3D_View view;
};

struct cPolyElement : cRecordingElement
{
    static constexpr int32_t kType = ui_page::kTypePoly;
};

TEST_F(ViewTest, PixelsMapToPageUnitsAndThePointerHitsWhatIsDrawn)
{
    float x = 640.0f, y = 512.0f;
    c3D_View::ScreenToUI(x, y);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 256.0f);
    c3D_View::UIToScreen(x, y);
    EXPECT_FLOAT_EQ(x, 640.0f);
    EXPECT_FLOAT_EQ(y, 512.0f);

    cPolyElement* poly = Add<cPolyElement>(1, 320.0f, 100.0f, 40, 20); // centred: 300..340 x 90..110
    cUIP_Button* button = Add<cUIP_Button>(2, 200.0f, 300.0f, 80, 26);  // anchored right: 120..200 x 287..313
    button->SetAnchor(cUIP_Button::kAnchorRight);
    const struct
    {
        float x, y;
        cUI_Base* hit;
    } cases[] = {
        {320.0f, 100.0f, poly}, {301.0f, 91.0f, poly},   {341.0f, 100.0f, nullptr}, {320.0f, 111.0f, nullptr},
        {121.0f, 300.0f, button}, {199.0f, 312.0f, button}, {201.0f, 300.0f, nullptr}, {119.0f, 300.0f, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.HitTest(static_cast<int32_t>(c.x * 2), static_cast<int32_t>(c.y * 2)), c.hit) << c.x << "," << c.y;
    button->SetAnchor(cUIP_Button::kAnchorLeft); // 200..280
    EXPECT_EQ(view.HitTest(2 * 260, 2 * 300), button);
    EXPECT_EQ(view.HitTest(2 * 150, 2 * 300), nullptr);
    // Whatever the window's size, the page is 640 x 512 units on screen.
    ui.SetScreenSize(320.0f, 256.0f);
    poly->worldPosition[0] = 600.0f;
    poly->worldPosition[1] = 500.0f;
    EXPECT_EQ(poly->IsOnScreen(), 1);
    poly->worldPosition[0] = 700.0f;
    EXPECT_EQ(poly->IsOnScreen(), 0);
    poly->worldPosition[0] = 320.0f;
    poly->worldPosition[1] = 100.0f;
    // Hidden elements and elements that take no clicks are passed over.
    poly->flags &= ~cUI_Base::kPointer;
    EXPECT_EQ(view.HitTest(640, 200), nullptr);
}

TEST_F(ViewTest, KeysGiveTheirCodesAndPostTheirMessagesWhenNobodyTakesThem)
{
    cPolyElement* e = Add<cPolyElement>(1, 320.0f, 100.0f, 40, 20);
    page.focusList.SetFocus(e);
    const struct
    {
        int32_t key;
        int32_t code;                                  // what reaches the element (0: nothing)
        std::vector<std::pair<int32_t, uint32_t>> posted; // down then up, nobody taking them
    } cases[] = {
        {platform::kKeyReturn, kInputAccept, {{509, 312}, {510, 312}}},
        {platform::kKeyUp, kInputUp, {}}, // a refused direction moves the focus: the key is used up
        {platform::kKeyPageUp, 0, {}}, // paging keys are used up by whatever has the focus
        {platform::kKeyDelete, 0, {{511, 312}, {512, 312}}},
        {'9', kInputNine, {{513, 312}, {514, 312}}},
        {platform::kKeySpace, 0, {}},
        {'q', 0, {}}, // letters are not the UI's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        e->seen.clear();
        page.messages.Clear();
        Key(Kind::KeyDown, c.key);
        Key(Kind::KeyUp, c.key);
        if (c.code != 0)
            EXPECT_EQ(e->seen, (std::vector<std::pair<int32_t, int32_t>>{{c.code, 1}, {c.code, 0}}));
        else
            EXPECT_TRUE(e->seen.empty());
        EXPECT_EQ(Posted(), c.posted);
    }

    // With nothing focused every key goes to the page; the paging keys' presses to word 313.
    page.focusList.Clear();
    ResetInputState();
    page.messages.Clear();
    Key(Kind::KeyDown, platform::kKeyPageUp);
    Key(Kind::KeyUp, platform::kKeyPageUp);
    EXPECT_EQ(Posted(), (std::vector<std::pair<int32_t, uint32_t>>{{531, 313}, {532, 312}}));
    page.focusList.Rebuild(0);
    page.focusList.SetFocus(e);

    // 0 stands for 9 too: once its own release is taken, 9 is released, and its message goes out when not.
    e->seen.clear();
    page.messages.Clear();
    e->takes = 1;
    Key(Kind::KeyDown, '0');
    e->takes = 1;
    Key(Kind::KeyUp, '0');
    EXPECT_EQ(e->seen, (std::vector<std::pair<int32_t, int32_t>>{{kInputZero, 1}, {kInputZero, 0}}));
}

TEST_F(ViewTest, OnlyTheFlowsTopPageTakesKeysAndTheHoldOffDropsClicksButNotPresses)
{
    cPolyElement* e = Add<cPolyElement>(1, 320.0f, 100.0f, 40, 20);
    page.focusList.SetFocus(e);
    page.flowNode = nullptr; // the page is not the top page
    Key(Kind::KeyDown, platform::kKeyDown);
    EXPECT_TRUE(e->seen.empty());
    page.flowNode = static_cast<cFR_Menu*>(ui.flow.runner.active.back().get());

    g_InputHoldOff = 50;
    view.OnLButtonDown(640, 200);
    view.OnLButtonUp(640, 200);
    view.OnRButtonUp(10, 10);
    EXPECT_TRUE(e->seen.empty());
    EXPECT_TRUE(page.messages.GetPending().empty());
    e->takes = 1;
    Key(Kind::KeyDown, platform::kKeyDown);
    Key(Kind::KeyUp, platform::kKeyDown); // the release waits for the hold-off to end
    EXPECT_EQ(e->seen, (std::vector<std::pair<int32_t, int32_t>>{{kInputDown, 1}}));
    g_InputHoldOff = 0;

    // Over nothing the right button is Back to the page.
    view.OnRButtonUp(10, 10);
    EXPECT_EQ(Posted(), (std::vector<std::pair<int32_t, uint32_t>>{{516, 312}}));
    EXPECT_EQ(g_LastReleasedInput, kInputBack);
}

TEST_F(ViewTest, AKeyAfterThePageDeletedItsFocusedElementReachesNothing)
{
    cPolyElement* e = Add<cPolyElement>(1, 320.0f, 100.0f, 40, 20);
    page.focusList.SetFocus(e);
    ASSERT_EQ(g_FocusedElement, e);
    page.Reset(); // as the UI's shut-down resets the current page, deleting its elements
    EXPECT_EQ(g_FocusedElement, nullptr);
    EXPECT_EQ(DispatchInput(kInputAccept, 1, 0, 0, 1.0f), 0); // nothing to hand it to: the view posts it
}

TEST_F(ViewTest, TheMouseHoversPressesAndReleasesTheElementUnderIt)
{
    cPolyElement* a = Add<cPolyElement>(1, 320.0f, 100.0f, 40, 20);
    cPolyElement* b = Add<cPolyElement>(2, 320.0f, 200.0f, 40, 20);
    page.focusList.SetFocus(a);
    view.OnMouseMove(640, 400);
    EXPECT_EQ(b->hovers, 1);
    EXPECT_EQ(page.focusList.GetCurrent(), b);
    view.OnMouseMove(640, 400); // no move, no hover
    EXPECT_EQ(b->hovers, 1);

    // Nobody takes the click: the press and release go to the element as messages 509 and 510.
    view.OnLButtonDown(642, 404);
    view.OnLButtonUp(642, 404);
    EXPECT_EQ(b->seen, (std::vector<std::pair<int32_t, int32_t>>{{kInputAccept, 1}, {kInputAccept, 0}}));
    EXPECT_FLOAT_EQ(b->lastPoint[0], 321.0f);
    EXPECT_FLOAT_EQ(b->lastPoint[1], 202.0f);
    EXPECT_EQ(Posted(), (std::vector<std::pair<int32_t, uint32_t>>{{509, b->handle}, {510, b->handle}}));
    EXPECT_EQ(g_LastReleasedInput, kInputAccept);

    // The wheel turns the focused element; what it does not take goes to the page as Up or Down.
    page.messages.Clear();
    view.OnMouseWheel(1, 0, 0);
    view.OnMouseWheel(-1, 0, 0);
    EXPECT_EQ(Posted(), (std::vector<std::pair<int32_t, uint32_t>>{{506, 312}, {508, 312}}));
}

TEST_F(ViewTest, AClickOnAButtonActivatesItAsEnterDoes)
{
    cUIP_Button* button = Add<cUIP_Button>(1, 200.0f, 300.0f, 80, 26);
    button->SetAnchor(cUIP_Button::kAnchorLeft);
    cPolyElement* other = Add<cPolyElement>(2, 500.0f, 100.0f, 40, 20);
    page.focusList.SetFocus(other);

    view.OnLButtonDown(2 * 240, 2 * 300);
    view.OnLButtonUp(2 * 240, 2 * 300);
    EXPECT_EQ(page.focusList.GetCurrent(), button);
    EXPECT_EQ(button->IsActivated(), 1);
    const bool byClick = button->IsActivated() != 0;
    button->EndUpdate();

    Key(Kind::KeyDown, platform::kKeyReturn);
    Key(Kind::KeyUp, platform::kKeyReturn);
    EXPECT_EQ(button->IsActivated() != 0, byClick);
}

} // namespace

namespace
{
TEST_F(ViewTest, AHeldSelectionBoxStepsAgainEvery200MsAndADraggedScrollBarFollowsThePointer)
{
    cUIP_SelectionBox* box = Add<cUIP_SelectionBox>(1, 320.0f, 100.0f, 170, 34); // 235..405 x 83..117
    box->value = 5;
    view.OnLButtonDown(490, 200); // page (245, 100): the left end
    EXPECT_EQ(box->selection, 4);
    for (uint32_t ms = 1000; ms <= 1500; ms += 20) // the loop's first pass starts the period
        view.RunTimers(ms);
    EXPECT_EQ(box->selection, 2); // at 1200 and 1400
    view.OnLButtonUp(490, 200);
    for (uint32_t ms = 1500; ms <= 2000; ms += 20)
        view.RunTimers(ms);
    EXPECT_EQ(box->selection, 2);
    // The wheel steps the focused box; with a list it marks the box's entry changed for those following it.
    page.focusList.SetFocus(box);
    ASSERT_EQ(box->holder.MakeStore(1), 1);
    box->holder.GetRefList()->Allocate(2);
    box->holder.GetRefList()->Append(RecordRef(1, 15));
    box->holder.GetRefList()->Append(RecordRef(2, 15));
    box->flags &= ~cUI_Base::kDataChanged;
    view.OnMouseWheel(1, 0, 0);
    EXPECT_EQ(box->selection, 3);
    EXPECT_NE(box->flags & cUI_Base::kDataChanged, 0u);
    view.OnMouseWheel(-1, 0, 0);
    EXPECT_EQ(box->selection, 2);

    cUIP_Scrollbar* bar = Add<cUIP_Scrollbar>(2, 100.0f, 250.0f, 24, 200); // its track: page y 150..350
    bar->total = 1000;
    view.OnLButtonDown(220, 320); // page (110, 160): the top of the track
    EXPECT_EQ(bar->GetPosition(), 0);
    view.OnMouseMove(220, 330);
    ASSERT_EQ(g_ScrollDrag, bar);
    int32_t before = bar->GetPosition();
    for (int32_t y = 400; y <= 680; y += 40)
    {
        view.OnMouseMove(220, y);
        EXPECT_GT(bar->GetPosition(), before) << y;
        before = bar->GetPosition();
    }
    view.OnLButtonUp(220, 680);
    EXPECT_EQ(g_ScrollDrag, nullptr);
}
} // namespace
