// The Scroll Bar: its thumb for short and long lists, the keys, a press on the track and a drag, and the total
// its bound list gives it.
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_scrollbar.h"
#include "../runtime/ui_bound_fixture.h"

namespace
{
using namespace ui_test;

constexpr uint32_t kRowsField = 20;
int32_t g_rows = 0;

int32_t Rows(cUI_FieldRequest& q)
{
    if (q.holder == nullptr || q.holder->MakeStore(1) == 0 || q.holder->GetRefList() == nullptr) return 0;
    RecordRefList& list = *q.holder->GetRefList();
    list.Allocate(g_rows + 1);
    for (int32_t i = 1; i <= g_rows; ++i)
        list.Append(RecordRef(static_cast<uint16_t>(i), kKindClub));
    return 1;
}

class ScrollbarTest : public BoundTest
{
protected:
    // A bar centred at (100, 250), 200 high: its track runs from y 150 to 350.
    cUIP_Scrollbar* Bar(uint32_t id = 1)
    {
        auto bar = std::make_unique<cUIP_Scrollbar>();
        bar->handle = ui_page::MakeHandle(cUIP_Scrollbar::kType, id);
        bar->scene = &page;
        bar->position[0] = 100.0f;
        bar->position[1] = 250.0f;
        cUIP_Scrollbar* raw = bar.get();
        page.elements.push_back(std::move(bar));
        page.TreeChanged();
        page.Update();
        return raw;
    }
};

TEST_F(ScrollbarTest, TheThumbShowsTheShareOfTheListInView)
{
    cUIP_Scrollbar bar;
    ASSERT_EQ(bar.height, 200);
    struct Case
    {
        int32_t total, position;
        bool shown;
        float top, length;
    } cases[] = {
        {0, 0, false, 0, 0},         // nothing to scroll
        {1, 0, false, 0, 0},         // shorter than a page
        {10, 0, true, -92.0f, 200},  // exactly a page: the whole track
        {1000, 0, true, -92.0f, 23}, // a hundred pages: the shortest thumb, at the top
        {1000, 495, true, -13.0f, 23},
        {1000, 990, true, 66.0f, 23}, // at the end it reaches the bottom cap
    };
    for (const Case& c : cases)
    {
        bar.total = c.total;
        bar.SetSelection(c.position);
        float top = 0.0f, length = 0.0f;
        EXPECT_EQ(bar.GetThumb(top, length), c.shown) << c.total;
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(top, c.top) << c.total << " at " << c.position;
        EXPECT_FLOAT_EQ(length, c.length) << c.total;
    }
}

TEST_F(ScrollbarTest, UpAndDownStopAtBothEndsAndActOnThePress)
{
    cUIP_Scrollbar bar;
    bar.SetSelection(989);
    EXPECT_EQ(bar.OnDown(1, 1.0f), 1);
    EXPECT_EQ(bar.GetPosition(), 990);
    bar.OnDown(1, 1.0f);
    EXPECT_EQ(bar.GetPosition(), 990);
    bar.OnDown(0, 1.0f);
    bar.OnUp(0, 1.0f);
    EXPECT_EQ(bar.GetPosition(), 990);
    bar.OnUp(1, 3.0f);
    EXPECT_EQ(bar.GetPosition(), 987);
    bar.SetSelection(0);
    bar.OnUp(1, 1.0f);
    EXPECT_EQ(bar.GetPosition(), 0);
    bar.total = 5;
    bar.OnDown(1, 1.0f);
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_TRUE(bar.flags & cUI_Base::kDataChanged);
}

TEST_F(ScrollbarTest, APressPointsThePlaceAndADragFollowsThePointer)
{
    cUIP_Scrollbar* bar = Bar();
    bar->total = 1000; // unbound, its refresh leaves it none
    bar->SetSelection(990);
    const float x = 110.0f; // on the track as drawn, right of the centre
    const auto press = [&](float px, float py) {
        const float point[2] = {px, py};
        return bar->OnMouseButton(1, 1.0f, point);
    };
    // A press above the thumb moves the list up to the place pointed at.
    EXPECT_EQ(press(x, 200.0f), 1);
    EXPECT_LT(bar->GetPosition(), 990);
    EXPECT_GT(bar->GetPosition(), 0);
    EXPECT_EQ(page.focusList.GetCurrent(), bar);
    EXPECT_EQ(press(x, 160.0f), 1); // above the track's top
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(press(x, 355.0f), 1); // below its bottom
    EXPECT_EQ(bar->GetPosition(), 990);
    EXPECT_EQ(press(x, 260.0f), 1); // the middle of the track
    EXPECT_EQ(bar->GetPosition(), 497);
    // Off the track, past the bar's ends, and without a point nothing moves.
    EXPECT_EQ(press(140.0f, 260.0f), 0);
    EXPECT_EQ(press(x, 400.0f), 0);
    EXPECT_EQ(bar->OnMouseButton(1, 1.0f, nullptr), 0);
    EXPECT_EQ(bar->GetPosition(), 497);
    EXPECT_EQ(bar->OnMouseButton(0, 1.0f, nullptr), 1); // the release is the bar's too

    float point[2] = {x, 160.0f};
    EXPECT_EQ(bar->RequestFocus(point, 1), 1);
    EXPECT_EQ(bar->GetPosition(), 0);
    for (float y = 170.0f; y <= 340.0f; y += 30.0f)
    {
        point[1] = y;
        const int32_t before = bar->GetPosition();
        EXPECT_EQ(bar->RequestFocus(point, 1), 1);
        EXPECT_GT(bar->GetPosition(), before) << y;
    }
    point[1] = 160.0f;
    EXPECT_EQ(bar->RequestFocus(point, 0), 0); // the button was let go
    EXPECT_GT(bar->GetPosition(), 800);
}

TEST_F(ScrollbarTest, TheBoundListGivesTheTotalAndAClaimOfItsSlotTakesItBackToTheTop)
{
    ASSERT_EQ(Describe({{3, kRowsField, "Rows", cUI_CallbackRegistry::kListField}}), 1);
    ui.registry.Register(3, kRowsField, Rows);
    g_rows = 25;
    auto made = std::make_unique<cUIP_Scrollbar>();
    made->dataLink.binding |= 3u | kRowsField << cNDS_ID::kFieldShift;
    made->dataLink.acceptSlot = 4;
    cUIP_Scrollbar* bar = made.get();
    bar->handle = ui_page::MakeHandle(cUIP_Scrollbar::kType, 1);
    bar->scene = &page;
    page.elements.push_back(std::move(made));
    page.TreeChanged();
    page.Update();
    EXPECT_EQ(bar->total, 25);
    bar->OnDown(1, 20.0f);
    EXPECT_EQ(bar->GetPosition(), 15);

    cShowingElement* other = Add(2);
    page.acceptClaims[4] = {other, 1};
    ui.registry.ResetBudget();
    page.Update();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(bar->total, 25);

    // An empty list: the total is 0 and no thumb shows.
    g_rows = -1;
    bar->flags |= cUI_Base::kRefresh;
    ui.registry.ResetBudget();
    page.Update();
    float top = 0.0f, length = 0.0f;
    EXPECT_FALSE(bar->GetThumb(top, length));
}
} // namespace
