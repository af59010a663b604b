// The Spread Sheet (element type 85): the list widget of the game's screens. Its list is a value holder that
// the element's field callback fills with the item references of the rows; it shows them through pages of
// columns, one page current, every column drawing a cell per visible row that fetches its own content for
// the item top + row. The sheet keeps the first visible item, a cursor inside the visible grid and a marked
// row; moving the cursor, input, marking and swapping rows live beside this file (the sheet's cursor part).
#pragma once

#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_column.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_tree.h"
#include "ui/widgets/uip_widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cUIP_SpreadSheet : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 85;
    static constexpr int32_t kMaxColumns = ui_sheet::kMaxColumns;
    // The embedded scroll bar's handle word: type 94, id 999.
    static constexpr uint32_t kScrollBarHandle = 255838;

    // The sheet flags.
    enum : uint32_t
    {
        kSheetBit0 = 1u << 0,
        kMarking = 1u << 1,
        kSwapOnAccept = 1u << 2,
        kRowMode = 1u << 3,
        kCursorColourStale = 1u << 4,
        kPagesByLeftRight = 1u << 5,
        kNoRowBars = 1u << 6,
        kScrollBar = 1u << 7,
        kCopiedSheetFlags = kMarking | kSwapOnAccept | kRowMode | kPagesByLeftRight | kNoRowBars,
    };
    using PageList = std::vector<std::unique_ptr<cUIP_ColumnSet>>;

    cUIP_SpreadSheet();
    ~cUIP_SpreadSheet() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t Update() override;
    cUI_ListBinding* GetValueHolder() override { return &valueHolder; }
    int32_t WantsValue() const override { return 0; }
    int32_t CanTakeFocus() const override;
    int32_t InvalidateSprite() override;
    int32_t InvalidateGraphics() override;
    void GetWorldPosition(float out[3]) const override;

    // The widget part, the sheet's part, its pages from the source and the scroll bar's place: 1, or 0 when
    // the source runs short.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra,
                 ui_page::cCursor* source);
    // The sheet's part of an extra record of 44 bytes.
    static ui_sheet::sSheetRecord ReadSheetRecord(const uint8_t* extra);

    int32_t Invalidate() override;
    int32_t ClosePopup() override;
    cUIP_Tree* GetPopup() const override { return popup.Get(); }
    int32_t SelectPage(cUIP_ColumnSet* page);
    cUIP_ColumnSet* AddPage();
    cUIP_ColumnSet* GetPageAt(int32_t index) const;
    int32_t GetPageIndex(const cUIP_ColumnSet* page) const;
    int32_t UpdateGridSize();
    int32_t RefreshCursorCells();
    // Every cell of the cursor row fetched and drawn again, in either mode.
    void RefreshCursorRow();
    void RefetchAllCells();
    int32_t PublishSelection();
    // The base's, then every page's handle.
    void RemapIds(const cUidAllocator& ids) override;
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    // The cell of the column at that place of the column array in the view row; null when there is none.
    cUIP_Field* GetCellAt(int32_t column, int32_t row) const;
    // Every column of the current page rotates its cells by d items.
    void RotateCells(int32_t d);
    int32_t DrawMarkedRow();
    int32_t DrawCursorRow();

    // --- The cursor part (moving the cursor, input, marking and swapping rows; uip_spreadsheet_cursor.cpp).
    // The item under the cursor: top + cursor row + whole column groups passed x row count.
    int32_t GetSelectedItem() const override;
    // The old cursor cell is redrawn; the column is kept.
    void SetCursorColumn(int16_t column);
    // Kept inside the list; the item under it goes to the list parameters, the registry's current record and
    // the data handle. Nothing happens with an empty list.
    void SetCursorRow(int16_t row);
    // The first visible item; the item under the cursor is published as the cursor row does.
    void SetSelection(int32_t top) override;
    int32_t SetSelectedItem(int32_t item) override;
    int32_t FitColumns() override;
    // Moves answer 0 when they run off the list (the focus may leave), else 1.
    int32_t MoveDown(int32_t n, int32_t press) override;
    int32_t MoveUp(int32_t n, int32_t press) override;
    int32_t MoveRight(int32_t n, int32_t press) override;
    int32_t MoveLeft(int32_t n, int32_t press) override;
    int32_t PageUp(int32_t n, int32_t press) override;
    int32_t PageDown(int32_t n, int32_t press) override;
    int32_t MoveFirst(int32_t press) override;
    int32_t MoveLast(int32_t press) override;
    // A smooth scroll to the item: the next refresh completes it. 0 while one is pending or for an item off
    // the list.
    int32_t BeginScrollTo(int32_t item, int32_t first, int32_t second) override;
    // The first visible item moves to top (kept inside the list), the cells rotating: 1, or 0 when it stays.
    int32_t ScrollTo(int32_t top);
    // The next (previous) selectable column from the column (-1: the first selectable); -1 for none.
    int32_t FindNextColumn(int32_t from) const;
    int32_t FindPreviousColumn(int32_t from) const;
    // The team-selection list's exchange of two rows under the line-up rules (uip_list_rules.h).
    int32_t SwapSquadRows(int32_t a, int32_t b);
    // The line-up drag's picture of the selected player into the sprite, who becomes the marked row: 1, or 0
    // when the row is no player of a club.
    int32_t BuildDragSprite(cUI_Sprite& sprite);
    // Input codes, the mouse and the focus.
    int32_t OnHome(int32_t press) override;
    int32_t OnEnd(int32_t press) override;
    int32_t OnPageUp(int32_t press) override;
    int32_t OnPageDown(int32_t press) override;
    int32_t OnLeft(int32_t press, float speed) override;
    int32_t OnRight(int32_t press, float speed) override;
    int32_t OnUp(int32_t press, float speed) override;
    int32_t OnDown(int32_t press, float speed) override;
    int32_t OnInputFive(int32_t press, float speed) override;
    int32_t OnInputSix(int32_t press, float speed) override;
    int32_t OnAccept(int32_t press, const float* point) override;
    int32_t OnBack(int32_t press) override;
    int32_t OnKeyNine(int32_t press) override;
    int32_t OnKeyZero(int32_t press, int32_t second) override;
    // The right button's release at the point (page units): key zero's release, the cursor first moving to the
    // cell under the point so that the popup is that row's.
    int32_t OnContextRelease(const float* point);
    int32_t OnMouseButton(int32_t press, float speed, const float* point) override;
    int32_t OnDoubleClick(const float* point) override;
    int32_t RequestFocus(const float* point, int32_t leftDown) override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    // The cursor column's activation: its record becomes the data handle (an unplayed fixture stays) and the
    // page follows the column's flow output. 0.
    int32_t Activate();
    int32_t GetMarkedRow() const { return markedRow; }
    // The embedded scroll bar while the sheet shows it, else null.
    cUIP_Scrollbar* GetScrollBar() { return HasSheetFlag(kScrollBar) && IsShown() ? &scrollBar : nullptr; }
    // Where the pointer finds the sheet: the header and the cells of the current page's columns, no wider or
    // taller than the sheet (page units: left, top, right, bottom).
    void GetCellArea(float r[4]) const;
    // A line-up drag let go away from the sheet: the dragged row is no longer marked.
    void CancelDrop();

    int32_t GetFirstVisible() const { return selection; }
    int32_t GetItemCount() const { return valueHolder.GetCount(); }
    int32_t HasSheetFlag(uint32_t bit) const { return (sheetFlags & bit) != 0; }
    void SetSheetFlag(uint32_t bit, int32_t on) { sheetFlags = on != 0 ? sheetFlags | bit : sheetFlags & ~bit; }
    int32_t IsRowMode() const { return HasSheetFlag(kRowMode); }
    int32_t HasFocus() const { return (flags2 & kFocused) != 0; }
    int32_t GetColumnArrayCount() const { return columnCount; }
    cUIP_Column* GetColumn(int32_t i) const { return i >= 0 && i < columnCount ? columns[i] : nullptr; }
    cUIP_ColumnSet* GetCurrentPage() const { return currentPage; }
    const PageList& GetPages() const { return pages; }

    uint32_t sheetFlags = 0;
    cUIP_Column* columns[kMaxColumns] = {};
    int32_t columnCount = 0;
    int32_t markedColumn = -1;
    int32_t headerHeight = 35;
    cUI_Colour headerColour{255, 255, 255, 255};
    int32_t rowHeight = 24;
    cUI_Colour rowColour{255, 255, 255, 255};
    float fadeValue = -1.0f;
    float fadeThreshold = -1.0f;
    PageList pages;
    cUIP_ColumnSet* currentPage = nullptr;
    cUI_ListBinding valueHolder;
    int32_t markedRow = -1;
    cUI_Sprite markedRowBar;
    cUI_Sprite cursorRowBar;
    // The context popup of the cursor row's record while it is open.
    cUIP_PopupHolder popup;
    // The embedded scroll bar right of the cells: it shows the sheet's place and, pressed or dragged, moves it.
    cUIP_Scrollbar scrollBar;

private:
    // Swaps, marks and activations change the game: the input handlers note them and the sheet's refresh runs
    // them in the page's data pass, under the game's step lock.
    enum ePending : int32_t
    {
        kPendingNone,
        kPendingSwap,
        kPendingMark,
        kPendingActivate,
    };
    struct sPendingInput
    {
        int32_t kind = kPendingNone;
        int32_t a = -1, b = -1;
        bool withPoint = false;
    };
    sPendingInput pending;
    int32_t RunPendingInput();
    int32_t RunSwap(int32_t s, int32_t m);
    int32_t RunMark(int32_t s);
    int32_t RunAccept(int32_t column, int32_t row, bool withPoint);
    // The pending smooth scroll ends: top = its target, the cursor on the row it asked for.
    int32_t CompleteScroll();
    bool IsSelectableColumn(int32_t at) const;
    void MarkCursorCell();
    int32_t TurnPage(int32_t direction);
    // The cells of the item's view row are redrawn and fetched again.
    void RefreshRowCells(int32_t item);
    // The column and view row under the point (page units); false off the cells or on the header.
    bool FindCellAt(const float* point, bool firstSelectable, int32_t& column, int32_t& row) const;
    void TakeFocus();
    // The cursor cell's top-left corner in page units.
    void CursorCellCorner(float& x, float& y) const;
    // After the open popup has taken an Accept or a press and closed: the cursor row is fetched again (the
    // entry acted on its record, which every column of the row shows) and an answer of 999 (the entry changed
    // what the page shows) asks for a refresh. The answer.
    int32_t AfterPopupTook(int32_t answer);
    // Key zero's release: the context popup of the cursor row (of the row under the point, when given) opens,
    // or the open one closes.
    int32_t ToggleContextPopup(const float* point);
    // Resets the cursor and the first visible item to 0.
    void ResetCursor();
    // Places and queues a bar at view row r.
    int32_t PlaceBar(cUI_Sprite& bar, int32_t r, const cUI_Colour& colour);
    // A place the player gave the embedded scroll bar moves the sheet.
    void FollowScrollBar();
    // The embedded scroll bar takes the sheet's list, its place right of the cells, and draws.
    void DrawScrollBar(int32_t pass);
    void ApplyColumnFade(cUIP_Column& column) const;
};
