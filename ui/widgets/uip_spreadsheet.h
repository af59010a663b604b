// The Spread Sheet (element type 85): the list widget of the game's screens. Its list is a value holder that
// the element's field callback fills with the item references of the rows; it shows them through pages of
// columns, one page current, every column drawing a cell per visible row that fetches its own content for
// the item top + row. The sheet keeps the first visible item, a cursor inside the visible grid and a marked
// row; moving the cursor, input, marking and swapping rows live beside this file (the sheet's cursor part).
#pragma once

#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_column.h"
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

    int32_t Invalidate();
    int32_t ClosePopup();
    int32_t SelectPage(cUIP_ColumnSet* page);
    cUIP_ColumnSet* AddPage();
    cUIP_ColumnSet* GetPageAt(int32_t index) const;
    int32_t GetPageIndex(const cUIP_ColumnSet* page) const;
    int32_t UpdateGridSize();
    int32_t RefreshCursorCells();
    void RefetchAllCells();
    int32_t PublishSelection();
    void RemapPageIds();
    int32_t AddDisplayStrings(std::vector<std::string>* list) const;
    // The cell of the column at that place of the column array in the view row; null when there is none.
    cUIP_Field* GetCellAt(int32_t column, int32_t row) const;
    // Every column of the current page rotates its cells by d items.
    void RotateCells(int32_t d);
    int32_t DrawMarkedRow();
    int32_t DrawCursorRow();

    // --- The cursor part (moving the cursor, input, marking and swapping rows; uip_spreadsheet_cursor.cpp).
    // The next selectable column after the column from (-1: the first), which the cursor takes; -1 for none.
    int32_t FindNextColumn(int32_t from);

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
    // Not built yet: the context popup opened from the sheet (popup menus) and the embedded scroll bar (its
    // widget); the sheet keeps their places (no popup is ever open, the scroll bar flag is only kept).

private:
    // Resets the cursor and the first visible item to 0.
    void ResetCursor();
    // Places and queues a bar at view row r.
    int32_t PlaceBar(cUI_Sprite& bar, int32_t r, const cUI_Colour& colour);
    void ApplyColumnFade(cUIP_Column& column) const;
};
