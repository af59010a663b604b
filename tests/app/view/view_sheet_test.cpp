// The view over a list of the human manager's players on a small real game: the pointer finds the list by its
// cells and its own scroll bar by the bar's track, a right click opens the popup of the row under the pointer,
// and on the tactics page a row dragged over the line-up list is dropped onto another row, exchanging the two,
// or let go away from it.
#include "app/view/view_3d.h"
#include "engine/render/picture_fixture.h"
#include "game/clubs/club.h"
#include "platform/path_resolver.h"
#include "support/test_game.h"
#include "tools/content/page_writer.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_label_fixture.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_squad_sheet.h"
#include "ui/widgets/uip_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{
using namespace ui_test;

// Ten rows of 20 under a header of 20 in a sheet of 400 x 235 at (320, 256): the sheet spans x 120-520 and y
// 138.5-373.5, its cells x 120-270 and y 138.5-358.5; its scroll bar's track x 526-550.
const char kSheetHead[] = R"(
element SpreadSheet PCSS_LINE-UP
  position 320 256 0
  size 400 235
  flags focusable
  bind 3/20
  sheet-flags row-mode marking swap
  header-height 20
  row-height 20
)";

constexpr int32_t kCellsTop = 139 + 20; // the first row's top, in whole pixels
int32_t RowY(int32_t row)
{
    return kCellsTop + row * 20 + 10;
}

class ViewSheetTest : public LabelTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        LabelTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        platform::SetPathRoot(root.Folder().string()); // the new game pointed it at its content
        ASSERT_EQ(Describe({{3, kSquadListField, "List", cUI_CallbackRegistry::kListField},
                              {3, kSquadCellField, "Cell", 0}}), 1);
        ui.registry.Register(3, kSquadListField, SquadList);
        ui.registry.Register(3, kSquadCellField, SquadCell);
        uint32_t nextId = 1;
        ASSERT_EQ(Load(content::BuildPageFile(content::ParsePageText(std::string(kSheetHead) + kSquadSheetPage, "tactics.txt"), nextId, kSquadSheetTexts, kSquadSheetTexts,
                                              content::eCodepage::Cp1252)),
                  1);
        // The page is the flow's top page, made from the tactics menu file.
        auto menu = std::make_unique<cFR_Menu>();
        menu->SetActive(true);
        menu->fileName = "TACTICS"; // as the flow compiler keeps page names
        page.flowNode = menu.get();
        ui.flow.runner.active.push_back(std::move(menu));
        page.focusList.page = &page;
        page.focusList.Rebuild(0);
        sheet = dynamic_cast<cUIP_SpreadSheet*>(Named("PCSS_LINE-UP"));
        ASSERT_NE(sheet, nullptr);
        Frame();
        Frame(); // the page's first refreshes refill every list
        ASSERT_GT(sheet->GetItemCount(), 12);
        ResetInputState();
    }
    void TearDown() override
    {
        if (sheet != nullptr) sheet->ClosePopup();
        ResetInputState();
        page.flowNode = nullptr;
        ui.flow.runner.active.clear();
        LabelTest::TearDown();
    }
    void Frame()
    {
        Refresh();
        page.Draw(); // the cells fetch their records and the scroll bar takes its place as they are drawn
        GetUIDrawQueue().Clear();
    }
    RecordRef Row(int32_t item) const { return sheet->GetValueHolder()->GetItemRef(item); }

    render_test::PictureRenderer renderer{640, 512}; // a pixel is a page unit
    TestGame game;
    c3D_View view;
    cUIP_SpreadSheet* sheet = nullptr;
};

TEST_F(ViewSheetTest, ThePointerFindsTheCellsAndTheScrollBarTrackWhichMovesTheList)
{
    EXPECT_EQ(view.HitTest(200, RowY(3)), sheet);
    EXPECT_EQ(view.HitTest(200, 145), sheet); // the header
    EXPECT_EQ(view.HitTest(400, RowY(3)), nullptr); // right of the cells, inside the sheet
    EXPECT_EQ(view.HitTest(200, 366), nullptr);     // below them
    cUIP_Scrollbar* bar = sheet->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view.HitTest(538, 300), bar);
    EXPECT_EQ(bar->total, sheet->GetItemCount());
    EXPECT_EQ(bar->page, 10);

    // A press low on the track shows the last rows; the bar follows a key's move back.
    view.OnLButtonDown(538, 370);
    const int32_t place = bar->GetPosition();
    EXPECT_GT(place, (sheet->GetItemCount() - 10) / 2);
    view.OnLButtonUp(538, 370);
    Frame();
    EXPECT_EQ(sheet->GetFirstVisible(), place);
    sheet->MoveFirst(1);
    Frame();
    EXPECT_EQ(bar->GetPosition(), 0);

    // A sheet without the bar answers for its cells alone.
    sheet->SetSheetFlag(cUIP_SpreadSheet::kScrollBar, 0);
    EXPECT_EQ(sheet->GetScrollBar(), nullptr);
    EXPECT_EQ(view.HitTest(538, 300), nullptr);
}

TEST_F(ViewSheetTest, ARightClickOpensThePopupOfTheRowUnderThePointer)
{
    view.OnRButtonUp(200, RowY(5));
    EXPECT_EQ(sheet->GetCursorRow(), 5);
    ASSERT_NE(sheet->GetPopup(), nullptr);
    EXPECT_EQ(sheet->GetPopup()->GetEntry(0)->record, Row(5));
    // A second right click closes it wherever it is.
    view.OnRButtonUp(200, RowY(2));
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    EXPECT_EQ(sheet->GetCursorRow(), 5);
}

TEST_F(ViewSheetTest, ARowDraggedOverTheLineUpIsDroppedOntoAnotherOrLetGo)
{
    const RecordRef first = Row(1), fourth = Row(4);
    view.OnLButtonDown(200, RowY(1));
    view.OnMouseMove(200, RowY(1) + 2);
    ASSERT_EQ(g_LineUpDrag, sheet);
    EXPECT_NE(page.dragSprite, nullptr);
    EXPECT_EQ(sheet->GetMarkedRow(), 1);
    Frame(); // the sprite is drawn over the page
    view.OnRButtonUp(200, RowY(1));
    EXPECT_EQ(sheet->GetPopup(), nullptr); // no popup while a row is dragged

    // Below the list it scrolls a row a move; back over it, the drop lands on the row under the pointer.
    view.OnMouseMove(200, 380);
    EXPECT_EQ(sheet->GetFirstVisible(), 1);
    view.OnMouseMove(200, RowY(3));
    view.OnLButtonUp(200, RowY(3)); // item 1 + 3
    EXPECT_EQ(g_LineUpDrag, nullptr);
    EXPECT_EQ(page.dragSprite, nullptr);
    Frame(); // the exchange runs in the page's refresh
    EXPECT_EQ(Row(1), fourth);
    EXPECT_EQ(Row(4), first);
    EXPECT_EQ(sheet->GetMarkedRow(), -1);

    // Let go away from the list: nothing moves and the row is no longer marked.
    view.OnLButtonDown(200, RowY(2));
    view.OnMouseMove(200, RowY(2) + 2);
    ASSERT_EQ(g_LineUpDrag, sheet);
    view.OnLButtonUp(600, 450);
    Frame();
    EXPECT_EQ(g_LineUpDrag, nullptr);
    EXPECT_EQ(sheet->GetMarkedRow(), -1);
    EXPECT_EQ(Row(1), fourth);

    // Another page's list of the same name does not drag.
    page.flowNode->fileName = "squad";
    view.OnLButtonDown(200, RowY(2));
    view.OnMouseMove(200, RowY(2) + 2);
    EXPECT_EQ(g_LineUpDrag, nullptr);
    view.OnLButtonUp(200, RowY(2));
}

} // namespace
