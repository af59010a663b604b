// The page's focus list: its order, the active menu, the first focus, moving to a given element and the
// directional search.
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_menu.h"
#include "ui_bound_fixture.h"
#include "ui_event_fixture.h"

#include <vector>

namespace
{
using namespace ui_test;

struct sBox
{
    float x, y, w, h;
};

class FocusListTest : public BoundTest
{
protected:
    // A focusable element centred at (x, y), w by h.
    cShowingElement* Box(uint32_t id, const sBox& box, cUI_Base* under = nullptr)
    {
        cShowingElement* e = Add(id, 0, 0, under);
        e->flags |= cUI_Base::kFocusable;
        e->position[0] = box.x;
        e->position[1] = box.y;
        e->width = static_cast<int16_t>(box.w);
        e->height = static_cast<int16_t>(box.h);
        return e;
    }
    cUI_Menu* Menu(uint32_t id, int16_t tabOrder)
    {
        auto menu = std::make_unique<cUI_Menu>();
        menu->handle = ui_page::MakeHandle(ui_page::kTypeMenu, id);
        menu->scene = &page;
        menu->tabOrder = tabOrder;
        cUI_Menu* raw = menu.get();
        page.elements.push_back(std::move(menu));
        page.TreeChanged();
        return raw;
    }
    std::vector<cUI_Base*> Listed() const
    {
        std::vector<cUI_Base*> listed;
        for (int32_t i = 0; i < page.focusList.GetCount(); ++i)
            listed.push_back(page.focusList.GetElement(i));
        return listed;
    }
    cUI_FocusList& list = page.focusList;
};

TEST_F(FocusListTest, DirectionalSearchPicksTheNearestElementBeyondTheFocus)
{
    struct Case
    {
        const char* what;
        std::vector<sBox> boxes; // the first has the focus
        int32_t direction;       // 1 left, 2 right, 3 up, 4 down
        int32_t expected;        // index into boxes, -1: the focus stays
    } cases[] = {
        // The near one ends at the same bottom (300): not beyond, however close.
        {"down needs a lower bottom", {{100, 290, 40, 20}, {100, 295, 40, 10}, {100, 400, 40, 20}}, 4, 2},
        // The lower one is nearer but its 15 units below count fifteen times over.
        {"right weighs height", {{100, 200, 20, 20}, {200, 215, 20, 20}, {300, 200, 20, 20}}, 2, 2},
        // The ray crosses the tall box's top edge 40 below (its centre is 90 away); the narrow box the ray
        // misses is measured to its centre, about 70 away.
        {"crossing against centre", {{100, 100, 20, 20}, {160, 135, 20, 10}, {100, 200, 200, 100}}, 4, 2},
        {"up", {{100, 300, 20, 20}, {100, 100, 20, 20}, {100, 200, 20, 20}}, 3, 2},
        {"left", {{300, 100, 20, 20}, {100, 100, 20, 20}, {200, 100, 20, 20}}, 1, 2},
        {"nothing beyond", {{100, 100, 20, 20}, {100, 50, 20, 20}}, 4, -1},
    };
    for (const Case& c : cases)
    {
        page.Reset();
        std::vector<cShowingElement*> made;
        for (size_t i = 0; i < c.boxes.size(); ++i)
            made.push_back(Box(static_cast<uint32_t>(i + 1), c.boxes[i]));
        page.Update();
        ASSERT_EQ(list.SetInitialFocus(made[0]), 1) << c.what;
        const int32_t moved = c.direction == 1   ? list.FocusLeft()
                              : c.direction == 2 ? list.FocusRight()
                              : c.direction == 3 ? list.FocusUp()
                                                 : list.FocusDown();
        EXPECT_EQ(moved, c.expected >= 0 ? 1 : 0) << c.what;
        EXPECT_EQ(list.GetCurrent(), made[static_cast<size_t>(std::max(c.expected, 0))]) << c.what;
        EXPECT_EQ(g_FocusedElement, list.GetCurrent()) << c.what;
    }
}

TEST_F(FocusListTest, SegmentsMeetWithinBothRangesOnly)
{
    struct Case
    {
        float p1[2], p2[2], q1[2], q2[2];
        int32_t meet;
        float x, y;
    } cases[] = {
        {{0, 0}, {0, 100}, {-10, 50}, {10, 50}, 1, 0, 50},    // vertical ray, horizontal edge
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, 5, 5},        // two slopes
        {{0, 0}, {0, 100}, {5, 0}, {5, 100}, 0, 0, 0},        // both vertical
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, 0, 0, 0},          // parallel
        {{0, 0}, {0, 40}, {-10, 50}, {10, 50}, 0, 0, 0},      // short of the edge
        {{0, 0}, {0, 50}, {-10, 50}, {10, 50}, 1, 0, 50},     // touching counts
        {{20, 0}, {20, 100}, {-10, 50}, {10, 50}, 0, 0, 0},   // beside the edge
    };
    for (const Case& c : cases)
    {
        float out[2] = {-1, -1};
        EXPECT_EQ(cUI_FocusList::IntersectSegments(c.p1, c.p2, c.q1, c.q2, out), c.meet);
        if (c.meet == 0) continue;
        EXPECT_FLOAT_EQ(out[0], c.x);
        EXPECT_FLOAT_EQ(out[1], c.y);
    }
}

TEST_F(FocusListTest, OrderFirstFocusAndMovesToAGivenElement)
{
    cShowingElement* low = Box(1, {100, 300, 20, 20});
    cShowingElement* high = Box(2, {100, 100, 20, 20});
    cShowingElement* levelA = Box(3, {200, 200, 20, 20});
    cShowingElement* levelB = Box(4, {300, 200, 20, 20});
    Box(5, {300, 250, 20, 20})->SetShown(0); // hidden: never listed
    page.Update();
    // Top to bottom, equal heights in tree order; no tab order 999, so the first takes the focus.
    EXPECT_EQ(Listed(), (std::vector<cUI_Base*>{high, levelA, levelB, low}));
    EXPECT_EQ(list.GetCurrent(), high);
    EXPECT_EQ(g_FocusedElement, high);

    // Tab order 999 takes the first focus.
    levelB->tabOrder = cUI_Base::kDefaultFocusTabOrder;
    EXPECT_EQ(list.SetInitialFocus(nullptr), 1);
    EXPECT_EQ(list.GetCurrent(), levelB);

    // Moving to the element that has the focus answers 0 and runs no focus events.
    ui_test::AddEvent(*levelB, 301);
    ui_test::AddEvent(*levelB, 302);
    EXPECT_EQ(list.SetFocus(levelB), 0);
    EXPECT_FALSE(levelB->events->FindEvent(301)->running);
    EXPECT_FALSE(levelB->events->FindEvent(302)->running);
    EXPECT_EQ(list.SetFocus(low), 1);
    EXPECT_TRUE(levelB->events->FindEvent(302)->running);
    EXPECT_FALSE(levelB->flags2 & cUI_Base::kFocused);

    EXPECT_EQ(list.FocusFirst(), 1);
    EXPECT_EQ(list.GetCurrent(), high);
    EXPECT_EQ(list.FocusLast(), 1);
    EXPECT_EQ(list.GetCurrent(), low);

    // A rebuild gives the remembered element its focus back while it is still shown.
    list.RequestRebuild();
    page.Update();
    EXPECT_EQ(list.GetCurrent(), low);
    low->SetShown(0);
    list.RequestRebuild();
    page.Update();
    EXPECT_EQ(list.GetCurrent(), levelB);
}

TEST_F(FocusListTest, OnlyTheActiveMenusSubtreeIsListed)
{
    cUI_Menu* two = Menu(10, 2);
    cUI_Menu* five = Menu(11, 5);
    cUI_Menu* never = Menu(12, -1);
    cShowingElement* inTwo = Box(1, {100, 100, 20, 20}, two);
    cShowingElement* inFive = Box(2, {100, 200, 20, 20}, five);
    Box(3, {100, 300, 20, 20}, never);
    page.Update();
    EXPECT_EQ(list.GetActiveMenu(), five);
    EXPECT_EQ(Listed(), std::vector<cUI_Base*>{inFive});
    EXPECT_EQ(five->rememberedFocus, inFive);

    five->SetShown(0);
    page.Update(); // the hidden menu steps down; the other was already passed over on this pass
    EXPECT_EQ(list.GetActiveMenu(), nullptr);
    page.Update();
    EXPECT_EQ(list.GetActiveMenu(), two);
    EXPECT_EQ(Listed(), std::vector<cUI_Base*>{inTwo});
    EXPECT_EQ(list.GetCurrent(), inTwo);
}

TEST_F(FocusListTest, AFocusMoveIntoAMenuSearchesOnFromTheMenusOwnEntry)
{
    // The first element stands before the menu; the menu's area holds nothing focusable, so the search goes on
    // past the menu to the element after it.
    Box(1, {100, 10, 20, 20});
    cUI_Menu* menu = Menu(2, 1);
    cShowingElement* inside = Add(3, 0, 0, menu);
    cShowingElement* after = Box(4, {100, 300, 20, 20});
    cShowingElement* linker = Add(5);
    list.Rebuild(0);
    linker->dataLink.focus = inside->handle;
    EXPECT_EQ(linker->dataLink.FocusTarget(), 1);
    EXPECT_EQ(list.GetCurrent(), after);
    EXPECT_EQ(g_FocusedElement, after);
}

TEST_F(FocusListTest, AtMost199ElementsAreListed)
{
    std::vector<cShowingElement*> made;
    for (uint32_t i = 1; i <= 250; ++i)
        made.push_back(Box(i, {100, static_cast<float>(500 - i), 2, 1}));
    page.Update();
    ASSERT_EQ(list.GetCount(), cUI_FocusList::kMaxListed);
    // The first 199 in tree order, sorted: the 199th made is the highest.
    EXPECT_EQ(list.GetElement(0), made[198]);
    EXPECT_EQ(list.GetElement(198), made[0]);
}

TEST_F(FocusListTest, APageThatIsNotOnTopMovesNoFocus)
{
    cShowingElement* a = Box(1, {100, 100, 20, 20});
    cShowingElement* b = Box(2, {100, 200, 20, 20});
    page.Update();
    ASSERT_EQ(list.GetCurrent(), a);
    cFR_Menu node; // a node the flow never started
    page.flowNode = &node;
    EXPECT_EQ(list.SetFocus(b), 0);
    EXPECT_EQ(list.FocusDown(), 0);
    EXPECT_EQ(list.Refocus(), 0);
    EXPECT_EQ(list.GetCurrent(), a);
    page.flowNode = nullptr;
}

// A list reset while the page is covered (a dialog over it) moves its place but gives no focus; once the page is
// on top again, a click on that very element gives it the focus.
TEST_F(FocusListTest, TheCurrentElementThatNeverGotTheFocusTakesItLater)
{
    cShowingElement* a = Box(1, {100, 100, 20, 20});
    cShowingElement* b = Box(2, {100, 200, 20, 20});
    page.Update();
    ASSERT_EQ(g_FocusedElement, a);
    cFR_Menu node; // a node the flow never started
    page.flowNode = &node;
    list.ResetFocus(b);
    EXPECT_EQ(list.GetCurrent(), b);
    EXPECT_NE(g_FocusedElement, b);
    page.flowNode = nullptr;
    EXPECT_EQ(list.SetFocus(b), 1);
    EXPECT_EQ(g_FocusedElement, b);
    EXPECT_EQ(list.SetFocus(b), 0) << "a second click on the focused element changes nothing";
}

// A deleted element leaves the list at once, so nothing reaches it through the list.
TEST_F(FocusListTest, AnElementThatGoesLeavesTheList)
{
    cShowingElement* a = Box(1, {100, 100, 20, 20});
    cShowingElement* b = Box(2, {100, 200, 20, 20});
    page.Update();
    ASSERT_EQ(list.SetFocus(b), 1);
    const uint32_t handle = b->handle;
    page.elements.erase(page.elements.begin() + 1);
    page.TreeChanged();
    EXPECT_EQ(Listed(), std::vector<cUI_Base*>{a});
    EXPECT_EQ(list.GetCurrent(), a);
    EXPECT_EQ(list.FocusDown(), 0);
    EXPECT_EQ(page.FindObject(handle), nullptr);
}

} // namespace
