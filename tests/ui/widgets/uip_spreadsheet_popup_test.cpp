// The spreadsheet's context popup over a small real game with a human manager at club 1: key zero opens the
// popup of the cursor row's player, which then takes the keys until Back, a second key zero, an Accept or the
// hub popup shuts it; cancelling a pick from a popup unmarks the squad sheet's row; and an action taken in a
// cell-mode sheet's popup shows in the other columns of its row at once.
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "platform/path_resolver.h"
#include "support/test_game.h"
#include "tools/content/page_writer.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_popup_actions.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_tree.h"
#include "uip_label_fixture.h"
#include "uip_sheet_source.h"
#include "uip_squad_sheet.h"

#include <algorithm>
#include <string>

namespace
{
using namespace ui_test;

constexpr uint32_t kListField = kSquadListField, kCellField = kSquadCellField;
const auto& kTexts = kSquadSheetTexts;

const std::string kSource = std::string(kTenRowSheetHead) + kSquadSheetPage;

// A cell-mode sheet: the cursor stays on the name, the status column beside it shows the loan listing.
constexpr uint32_t kStatusField = 22;
const std::string kCellModeSource = R"(
element SpreadSheet Sheet
  position 320 256 0
  size 400 235
  flags focusable
  bind 3/20
  sheet-flags no-scroll-bar
  header-height 20
  row-height 20
  page P1
    column Name text 150
      heading H
      cell-bind 3/21
      cell-flags selectable
      cell-height 20
    column Status text 150
      heading H
      cell-bind 3/22
      cell-height 20
)";

int32_t LoanStatusCell(cUI_FieldRequest& q)
{
    const cPlayer* player = q.inputRef.GetPlayer();
    q.SetText(player != nullptr && player->IsLoanListed() ? "loan" : "squad");
    q.resultRef = q.inputRef;
    return 1;
}

class SheetPopupTest : public LabelTest
{
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        platform::SetPathRoot(root.Folder().string()); // the new game pointed it at its content
        ASSERT_EQ(Describe({{3, kListField, "List", cUI_CallbackRegistry::kListField},
                            {3, kCellField, "Cell", 0},
                            {3, kStatusField, "Status", 0}}),
                  1);
        ui.registry.Register(3, kListField, SquadList);
        ui.registry.Register(3, kCellField, SquadCell);
        ui.registry.Register(3, kStatusField, LoanStatusCell);
        const content::PageSource parsed = content::ParsePageText(Source(), "sheet.txt");
        uint32_t nextId = 1;
        ASSERT_EQ(Load(content::BuildPageFile(parsed, nextId, kTexts, kTexts, content::eCodepage::Cp1252)), 1);
        sheet = dynamic_cast<cUIP_SpreadSheet*>(Named("Sheet"));
        ASSERT_NE(sheet, nullptr);
        Refresh();
        Refresh(); // the page's first refreshes refill every list
        ASSERT_GT(sheet->GetItemCount(), 3);
        sheet->SetSelection(0);
        sheet->SetCursorRow(2);
        Refresh();
        page.Draw(); // the cells fetch their records as they are drawn
        ASSERT_EQ(sheet->GetCellAt(0, 2)->GetRecord(), Row(2));
    }
    void TearDown() override
    {
        if (sheet != nullptr) sheet->ClosePopup();
        CloseHubPopup(false);
        ResetInputState();
        LabelTest::TearDown();
    }
    virtual std::string Source() const { return kSource; }
    RecordRef Row(int32_t item) const { return sheet->GetValueHolder()->GetItemRef(item); }

    TestGame game;
    cUIP_SpreadSheet* sheet = nullptr;
};

TEST_F(SheetPopupTest, KeyZeroOpensTheCursorRowsPopupWhichTakesTheKeysUntilBackOrKeyZeroAgain)
{
    EXPECT_EQ(sheet->OnKeyZero(1, 0), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr); // it acts on the release
    EXPECT_EQ(sheet->OnKeyZero(0, 0), 1);
    cUIP_Tree* popup = sheet->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(g_OpenContextPopup, popup);
    ASSERT_GT(popup->GetEntryCount(), 1);
    EXPECT_EQ(popup->GetEntry(0)->record, Row(2)); // the cursor row's player, not the page's record
    EXPECT_NE(popup->flags2 & cUI_Base::kFocused, 0u);
    // Placed at the cursor cell: the sheet's left edge (400 wide at 320), below the header and two rows (235
    // high at 256, its cells from the whole unit 139).
    EXPECT_FLOAT_EQ(popup->GetX(), 120.0f);
    EXPECT_FLOAT_EQ(popup->GetY(), 139.0f + 20.0f + 2 * 20.0f);

    // Down and Page Up move the popup's row, not the sheet's cursor.
    EXPECT_EQ(sheet->OnDown(1, 1.0f), 1);
    EXPECT_EQ(popup->selectedRow, 1);
    EXPECT_EQ(sheet->OnPageUp(1), 1);
    EXPECT_EQ(sheet->OnInputSix(1, 1.0f), 1);
    EXPECT_EQ(popup->selectedRow, 2);
    EXPECT_EQ(sheet->GetCursorRow(), 2);
    EXPECT_EQ(sheet->GetSelectedItem(), 2);

    // Back closes it; a second Back is the page's.
    EXPECT_EQ(sheet->OnBack(1), 1);
    EXPECT_NE(sheet->GetPopup(), nullptr);
    EXPECT_EQ(sheet->OnBack(0), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);
    EXPECT_EQ(sheet->OnBack(0), 0);
    EXPECT_EQ(sheet->OnDown(1, 1.0f), 1);
    EXPECT_EQ(sheet->GetCursorRow(), 3); // the sheet's own again

    // Key zero toggles: the second closes, and the popup then follows the new cursor row.
    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    ASSERT_NE(sheet->GetPopup(), nullptr);
    EXPECT_EQ(sheet->GetPopup()->GetEntry(0)->record, Row(3));
    EXPECT_EQ(sheet->OnKeyZero(0, 0), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);
}

TEST_F(SheetPopupTest, AcceptAPressTheHubPopupOrARefusedLeftCloseIt)
{
    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    ASSERT_NE(sheet->GetPopup(), nullptr);
    EXPECT_EQ(sheet->OnAccept(1, nullptr), 0); // the press is not the sheet's
    sheet->OnAccept(0, nullptr);
    EXPECT_EQ(sheet->GetPopup(), nullptr);

    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    EXPECT_EQ(sheet->OnMouseButton(0, 1.0f, nullptr), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr);

    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    EXPECT_EQ(sheet->OnLeft(1, 1.0f), 1); // a top-level popup refuses Left
    EXPECT_EQ(sheet->GetPopup(), nullptr);

    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    g_HubPopup = OpenPopupMenu(1, nullptr, nullptr);
    ASSERT_NE(g_HubPopup, nullptr);
    sheet->Draw(5);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    EXPECT_EQ(g_OpenContextPopup, nullptr);
}

TEST_F(SheetPopupTest, WithoutAClubOrWithTheTypeBitKeyZeroOpensNothing)
{
    sheet->flags2 |= cUI_Base::kTypeBit;
    EXPECT_EQ(sheet->OnKeyZero(0, 0), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    sheet->flags2 &= ~cUI_Base::kTypeBit;
    game.Core().users.GetCurrentUser()->Resign();
    EXPECT_EQ(sheet->OnKeyZero(0, 0), 1);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
}

TEST_F(SheetPopupTest, CancellingAPickUnmarksTheSquadSheetsRow)
{
    sheet->handle = 22101;
    page.TreeChanged();
    ASSERT_EQ(sheet->OnKeyNine(0), 1);
    Refresh();
    ASSERT_EQ(sheet->GetMarkedRow(), 2);
    cUI_ListBinding& list = *sheet->GetValueHolder();
    sheet->MoveDown(1, 1);
    ASSERT_EQ(list.GetParam(1), 3);
    cUIP_TreeCell entry;
    entry.kind = cUIP_TreeCell::kAction;
    entry.action = 29;
    entry.record = Row(2);
    EXPECT_EQ(RunPopupAction(nullptr, &entry), 1);
    EXPECT_EQ(sheet->GetMarkedRow(), -1);
    EXPECT_EQ(list.GetParam(0), 3);
    EXPECT_EQ(list.GetParam(1), -1);
    EXPECT_EQ(list.GetParam(2), -1);
}

class CellModeSheetPopupTest : public SheetPopupTest
{
protected:
    std::string Source() const override { return kCellModeSource; }
    std::string Status(int32_t row) const
    {
        const auto* cell = dynamic_cast<const cUIP_Field_Text*>(sheet->GetCellAt(1, row));
        return cell != nullptr ? cell->GetText() : "";
    }
};

TEST_F(CellModeSheetPopupTest, AnActionTakenInTheRowsPopupShowsInTheRestOfTheRow)
{
    ASSERT_EQ(sheet->IsRowMode(), 0);
    ASSERT_EQ(Status(2), "squad");
    ASSERT_EQ(sheet->OnKeyZero(0, 0), 1);
    cUIP_Tree* popup = sheet->GetPopup();
    ASSERT_NE(popup, nullptr);
    int32_t loan = 0;
    while (loan < popup->GetEntryCount() && popup->GetEntry(loan)->action != 7)
        ++loan;
    ASSERT_LT(loan, popup->GetEntryCount());
    ASSERT_NE(popup->GetEntry(loan)->enabled, 0);
    popup->selectedRow = loan;
    sheet->OnAccept(0, nullptr);
    ASSERT_EQ(sheet->GetPopup(), nullptr);
    ASSERT_TRUE(Row(2).GetPlayer()->IsLoanListed());
    Refresh();
    page.Draw();
    EXPECT_EQ(Status(2), "loan");
}
} // namespace
