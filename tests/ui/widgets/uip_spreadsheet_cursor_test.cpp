// The spreadsheet's cursor: the move table, the smooth scroll that completes on the next refresh, marking and
// swapping rows in the data pass (with the list parameters while a row is marked), the mouse on the header, and
// the selection box and scroll bar linked to a sheet.
#include "tools/content/page_writer.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "uip_label_fixture.h"
#include "uip_sheet_source.h"

#include <algorithm>
#include <string>

namespace
{
using namespace ui_test;

constexpr uint32_t kListField = 20, kCellField = 21;
// The length of the list that Clubs makes, read anew at each fill.
int32_t g_items = 25;

// Item i of the list is club i + 1, the offset behind the record numbers expected below.
int32_t Clubs(cUI_FieldRequest& q)
{
    if (q.holder == nullptr || q.holder->MakeStore(1) == 0) return 0;
    RecordRefList& rows = *q.holder->GetRefList();
    // Asks for at least one place, even when the list is to be empty.
    rows.Allocate(std::max(g_items, 1));
    for (int32_t i = 1; i <= g_items; ++i)
        rows.Append(RecordRef(static_cast<uint16_t>(i), kKindClub));
    return 1;
}

// Hands the row's record back as the result, which is how the sheet can learn the record under its
// cursor.
int32_t Cell(cUI_FieldRequest& q)
{
    q.SetText("x");
    q.resultRef = q.inputRef;
    return 1;
}

// Text keys of the page source and their strings; the same map serves for both text arguments of
// BuildPageFile.
const std::map<std::string, std::string> kTexts = {{"P1", "Clubs"}, {"P2", "Grounds"}, {"H", "Name"}};

// Two pages on the ten-row sheet.
const std::string kSource = std::string(kTenRowSheetHead) + R"(  page P1
    column Name text 150 activate 2
      heading H
      cell-bind 3/21
      cell-flags selectable
      cell-height 20
  page P2
    column Name text 150
      cell-bind 3/21
      cell-flags selectable
      cell-height 20
element SelectionBox Pages
  position 320 40 0
  page-selector
  linked Sheet
element ScrollBar Bar
  position 540 256 0
  size 24 235
  linked Sheet
)";

// Compiles and loads the page for a chosen list length, then lets a test put the cursor where its
// move starts.
class SheetCursorTest : public LabelTest
{
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        ASSERT_EQ(Describe({{3, kListField, "List", cUI_CallbackRegistry::kListField}, {3, kCellField, "Cell", 0}}), 1);
        ui.registry.Register(3, kListField, Clubs);
        ui.registry.Register(3, kCellField, Cell);
    }
    // The page with a list of this many items, refreshed once.
    cUIP_SpreadSheet& Sheet(int32_t items)
    {
        // Has to be set before the refreshes, since they call Clubs to fill the list.
        g_items = items;
        const content::PageSource parsed = content::ParsePageText(kSource, "sheet.txt");
        uint32_t nextId = 1;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(Load(content::BuildPageFile(parsed, nextId, kTexts, kTexts, content::eCodepage::Cp1252)), 1);
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(Named("Sheet"));
        EXPECT_NE(sheet, nullptr);
        Refresh();
        Refresh(); // the page's first refreshes refill every list
        EXPECT_EQ(sheet->GetItemCount(), items);
        // The height of 235 less the header of 20 leaves 215, room for ten whole rows of 20.
        EXPECT_EQ(sheet->GetRowCount(), 10);
        return *sheet;
    }
    // The selection is the top visible item and the cursor row counts from it: top 0 with row 9 is
    // item 9, top 10 with row 9 is item 19.
    static void Place(cUIP_SpreadSheet& sheet, int32_t top, int32_t row)
    {
        sheet.SetSelection(top);
        sheet.SetCursorRow(static_cast<int16_t>(row));
    }
};

// Each block places the cursor and checks the answer with the new top and row. An answer of 0
// means that the sheet had nowhere to go and left the key unused.
TEST_F(SheetCursorTest, TheMoveTable)
{
    {
        SCOPED_TRACE("Down on the last of three items");
        cUIP_SpreadSheet& sheet = Sheet(3);
        Place(sheet, 0, 2);
        EXPECT_EQ(sheet.OnDown(1, 1.0f), 0);
        EXPECT_EQ(sheet.GetCursorRow(), 2);
        EXPECT_EQ(sheet.GetSelectedItem(), 2);
    }
    cUIP_SpreadSheet& sheet = Sheet(25);
    {
        SCOPED_TRACE("Up on row 0");
        Place(sheet, 0, 0);
        EXPECT_EQ(sheet.OnUp(1, 1.0f), 0);
        EXPECT_EQ(sheet.GetFirstVisible(), 0);
        Place(sheet, 4, 0);
        // Remembered by address: after scrolling up by one, the same cell object must stand one
        // row lower, still with its item.
        const cUIP_Field* first = sheet.GetCellAt(0, 0);
        EXPECT_EQ(sheet.OnUp(1, 1.0f), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 3);
        EXPECT_EQ(sheet.GetCursorRow(), 0);
        EXPECT_EQ(sheet.GetCellAt(0, 1), first); // the cells rotated by -1
    }
    {
        SCOPED_TRACE("Page Down twice from top 10");
        // With 25 items and ten rows the last top is 15. The first press would reach 20 and is cut
        // to 15; the second can't scroll and puts the cursor on the last row. Page Up then goes
        // from 15 to 5.
        Place(sheet, 10, 0);
        EXPECT_EQ(sheet.OnPageDown(1), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 15);
        EXPECT_EQ(sheet.OnPageDown(1), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 15);
        EXPECT_EQ(sheet.GetCursorRow(), 9);
        EXPECT_EQ(sheet.OnPageDown(0), 1); // the release does nothing
        EXPECT_EQ(sheet.OnPageUp(1), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 5);
    }
    {
        SCOPED_TRACE("Home, and Down past the view's bottom");
        EXPECT_EQ(sheet.OnHome(1), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 0);
        EXPECT_EQ(sheet.GetCursorRow(), 0);
        // On the bottom row, Down scrolls by one and the cursor stays on row 9, so the selected
        // item becomes 1 + 9 = 10.
        Place(sheet, 0, 9);
        EXPECT_EQ(sheet.OnDown(1, 1.0f), 1);
        EXPECT_EQ(sheet.GetFirstVisible(), 1);
        EXPECT_EQ(sheet.GetCursorRow(), 9);
        EXPECT_EQ(sheet.GetSelectedItem(), 10);
    }
    {
        SCOPED_TRACE("End with five items");
        cUIP_SpreadSheet& short_ = Sheet(5);
        // Five items fit in the view, so End moves the cursor to row 4 and leaves the top at 0.
        EXPECT_EQ(short_.OnEnd(1), 1);
        EXPECT_EQ(short_.GetFirstVisible(), 0);
        EXPECT_EQ(short_.GetCursorRow(), 4);
        SCOPED_TRACE("A double click on the header band");
        Place(short_, 0, 2);
        // 148 falls in the header band, from 138.5 to 158.5, so the double click is refused and
        // the cursor stays.
        const float header[2] = {200.0f, 148.0f}; // the sheet's top is at 138.5
        EXPECT_EQ(short_.OnDoubleClick(header), 0);
        EXPECT_EQ(short_.GetCursorRow(), 2);
        // Gives 223.5, inside row 3, which reaches from 218.5 to 238.5.
        const float row3[2] = {200.0f, 138.5f + 20.0f + 3 * 20.0f + 5.0f};
        short_.OnMouseButton(1, 1.0f, row3);
        EXPECT_EQ(short_.GetCursorRow(), 3);
    }
}

TEST_F(SheetCursorTest, ASmoothScrollReachesItsTargetOnTheNextRefreshAndTheNextPageTurnMovesAgain)
{
    cUIP_SpreadSheet& sheet = Sheet(25);
    sheet.SetSmoothScroll(1);
    // The cursor is on the last visible item, 9. With smooth scrolling, Down moves a whole view
    // on, so item 10 becomes the top and the cursor goes to row 0.
    Place(sheet, 0, 9);
    EXPECT_EQ(sheet.OnDown(1, 1.0f), 1);
    EXPECT_EQ(sheet.scrollTarget, 10);
    EXPECT_EQ(sheet.OnDown(1, 1.0f), 1); // waits for the scroll
    EXPECT_EQ(sheet.GetFirstVisible(), 0);
    Refresh();
    // -1 means that no scroll is pending, so the next key may move the sheet again.
    EXPECT_EQ(sheet.scrollTarget, -1);
    EXPECT_EQ(sheet.GetFirstVisible(), 10);
    EXPECT_EQ(sheet.GetCursorRow(), 0);
    // From top 10 a full view would lead to 20, which is cut to the last top, 15.
    Place(sheet, 10, 9);
    EXPECT_EQ(sheet.OnDown(1, 1.0f), 1);
    Refresh();
    EXPECT_EQ(sheet.GetFirstVisible(), 15);
    // Going up, the view moves from 15 to 5 and the cursor lands on row 9, item 14, just above the
    // old top.
    Place(sheet, 15, 0);
    EXPECT_EQ(sheet.OnUp(1, 1.0f), 1);
    Refresh();
    EXPECT_EQ(sheet.GetFirstVisible(), 5);
    EXPECT_EQ(sheet.GetCursorRow(), 9);
}

TEST_F(SheetCursorTest, AMarkedRowAndTheCursorRowSwapOnAcceptInTheDataPass)
{
    cUIP_SpreadSheet& sheet = Sheet(25);
    cUI_ListBinding& list = *sheet.GetValueHolder();
    Place(sheet, 0, 2);
    // Key nine acts on its release, and only leaves a request for the data pass in the next
    // refresh.
    EXPECT_EQ(sheet.OnKeyNine(0), 1);
    EXPECT_EQ(sheet.GetMarkedRow(), -1); // noted, not done
    Refresh();
    ASSERT_EQ(sheet.GetMarkedRow(), 2);
    // While a row is marked, parameter 1 holds the selected item and parameter 2 the marked row.
    sheet.MoveDown(3, 1);
    // The cursor went from row 2 down by three, so the selected item is 5 while the mark stays at
    // 2.
    EXPECT_EQ(list.GetParam(1), 5);
    EXPECT_EQ(list.GetParam(2), 2);
    EXPECT_EQ(sheet.OnAccept(1, nullptr), 0); // the press is not the sheet's
    EXPECT_EQ(sheet.OnAccept(0, nullptr), 1);
    // Accept has only asked for the swap; item 2 is still club 3 until the refresh exchanges it
    // with club 6 at item 5.
    EXPECT_EQ(list.GetItemRef(2), RecordRef(3, kKindClub));
    Refresh();
    EXPECT_EQ(list.GetItemRef(2), RecordRef(6, kKindClub));
    EXPECT_EQ(list.GetItemRef(5), RecordRef(3, kKindClub));
    EXPECT_EQ(sheet.GetMarkedRow(), -1);
    EXPECT_EQ(list.GetParam(0), 2);
    EXPECT_EQ(list.GetParam(1), -1); // cleared
    EXPECT_EQ(list.GetParam(2), -1);
    // Accept on the marked row itself only unmarks it.
    sheet.OnKeyNine(0);
    // The cursor stayed on row 5 after the swap, so that is the row marked now.
    Refresh();
    ASSERT_EQ(sheet.GetMarkedRow(), 5);
    // No refresh is needed here: unmarking happens in the Accept itself, unlike the swap.
    EXPECT_EQ(sheet.OnAccept(0, nullptr), 1);
    EXPECT_EQ(sheet.GetMarkedRow(), -1);
}

TEST_F(SheetCursorTest, APlainAcceptLeavesTheKeyToThePageUnlessItMovesTheFocus)
{
    cUIP_SpreadSheet& sheet = Sheet(25);
    Place(sheet, 0, 1);
    EXPECT_EQ(sheet.OnAccept(0, nullptr), 0); // the activation's answer: the page has the Accept too
    Refresh();
    EXPECT_EQ(sheet.dataHandle, RecordRef(2, kKindClub)); // the cursor cell's record, fetched in the data pass
    // With a focus link set, the same Accept is used up by the sheet and answers 1.
    sheet.dataLink.focus = Named("Bar")->handle;
    EXPECT_EQ(sheet.OnAccept(0, nullptr), 1);
    const float point[2] = {320.0f, 256.0f};
    EXPECT_EQ(sheet.OnAccept(0, point), 0); // a click's accept never moves the focus there
    Refresh();
}

TEST_F(SheetCursorTest, APageSelectorTurnsTheLinkedSheetsPagesAndAScrollBarMovesAndFollowsIt)
{
    cUIP_SpreadSheet& sheet = Sheet(25);
    auto* pages = dynamic_cast<cUIP_SelectionBox*>(Named("Pages"));
    auto* bar = dynamic_cast<cUIP_Scrollbar*>(Named("Bar"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(bar, nullptr);
    // For a page selector the options are the linked sheet's pages, and its label is the page
    // title in capitals.
    EXPECT_EQ(pages->value, 2);
    EXPECT_EQ(pages->text, "CLUBS");
    // The press alone isn't checked: the sheet's page is compared after the refresh. The second
    // press wraps from page 1 to page 0.
    pages->OnRight(1, 1.0f);
    Refresh();
    EXPECT_EQ(sheet.GetCurrentPage(), sheet.GetPages()[1].get());
    EXPECT_EQ(pages->text, "GROUNDS");
    pages->OnRight(1, 1.0f);
    Refresh();
    EXPECT_EQ(sheet.GetCurrentPage(), sheet.GetPages()[0].get());

    // The bar takes its range from the sheet: 25 items in all, ten of them in view.
    EXPECT_EQ(bar->total, 25);
    EXPECT_EQ(bar->page, 10);
    // The amount of 4 moves the bar by four items, and the sheet's top follows in the refresh.
    bar->OnDown(1, 4.0f);
    Refresh();
    EXPECT_EQ(sheet.GetFirstVisible(), 4);
    // The other direction: the sheet pages from 4 to 14, still below the last top of 15, and the
    // bar has to follow.
    sheet.OnPageDown(1);
    Refresh();
    EXPECT_EQ(bar->GetPosition(), 14);
}
} // namespace
