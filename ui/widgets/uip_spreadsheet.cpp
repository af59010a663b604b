// The spreadsheet's structure: reset and copies, its page record, pages, the per-frame refresh of its list
// and the drawing of the header band, the row bars and the columns' cells.
#include "ui/widgets/uip_spreadsheet.h"

#include "engine/core/q_log.h"
#include "engine/core/uid_allocator.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cmath>

namespace
{
// Update returns 0 for a link whose field index equals this, before it fetches anything.
constexpr uint32_t kUnboundField = 69;
} // namespace

cUIP_SpreadSheet::cUIP_SpreadSheet()
{
    cUIP_SpreadSheet::Reset();
}

cUIP_SpreadSheet::~cUIP_SpreadSheet()
{
    cUIP_SpreadSheet::Reset();
}

std::unique_ptr<cUI_Base> cUIP_SpreadSheet::Clone() const
{
    auto clone = std::make_unique<cUIP_SpreadSheet>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUIP_SpreadSheet::Reset()
{
    cUIP_Widget::Reset();
    scrollBar.Reset();
    // The scroll bar is on by default, as the mask cleared further down does not name this flag;
    // Load then sets or clears it from the record.
    sheetFlags |= kScrollBar;
    scrollBar.handle = kScrollBarHandle;
    markedRowBar.Reset();
    cursorRowBar.Reset();
    ClosePopup();
    columnCount = 0;
    // These are borrowed pointers to columns the pages own, so they are emptied, like currentPage,
    // before pages.clear() frees the columns.
    std::fill(std::begin(columns), std::end(columns), nullptr);
    SetWidth(400.0f);
    SetHeight(300.0f);
    scrollBar.SetHeight(300.0f);
    sheetFlags &= ~(kMarking | kSwapOnAccept | kRowMode | kPagesByLeftRight | kNoRowBars);
    sheetFlags |= kCursorColourStale;
    markedColumn = -1;
    // A threshold of -1 turns fading off in ApplyColumnFade.
    fadeValue = fadeThreshold = -1.0f;
    flags |= kFocusable;
    // Alpha is the first component: the header band is white at 75 of 255, the rows fainter at 25.
    headerColour = {75, g_UIColourWhite.r, g_UIColourWhite.g, g_UIColourWhite.b};
    rowColour = {25, g_UIColourWhite.r, g_UIColourWhite.g, g_UIColourWhite.b};
    rowHeight = 24;
    headerHeight = 35;
    currentPage = nullptr;
    pages.clear();
    valueHolder.DeleteStore();
    markedRow = -1;
    return 0;
}

ui_sheet::sSheetRecord cUIP_SpreadSheet::ReadSheetRecord(const uint8_t* extra)
{
    ui_sheet::sSheetRecord sheet;
    ui_sheet::TransferSheetRecord(ui_page::cRecordReader(extra), sheet);
    return sheet;
}

// Reads the sheet's own record from extra and its pages from source, one after the other; without
// a source no pages are read. Returns 0 when a page fails or the record is refused, otherwise
// opens the first page and returns 1.
int32_t cUIP_SpreadSheet::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra,
                               ui_page::cCursor* source)
{
    using R = ui_sheet::sSheetRecord;
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const R sheet = ReadSheetRecord(extra);
    // This value lasts only if the record brings no pages, as SelectPage below replaces it with
    // the first page's marked column or -1.
    markedColumn = static_cast<int32_t>(sheet.sheetWord & R::kMarkedColumnMask);
    // Each call passes the masked bit itself, so the argument is 0 or the bit's own value, not 0
    // or 1.
    SetSheetFlag(kMarking, static_cast<int32_t>(sheet.sheetWord & R::kMarking));
    SetSheetFlag(kSwapOnAccept, static_cast<int32_t>(sheet.sheetWord & R::kSwapOnAccept));
    SetSheetFlag(kRowMode, static_cast<int32_t>(sheet.sheetWord & R::kRowMode));
    SetSheetFlag(kPagesByLeftRight, static_cast<int32_t>(sheet.sheetWord & R::kPagesByLeftRight));
    SetSheetFlag(kNoRowBars, static_cast<int32_t>(sheet.sheetWord & R::kNoRowBars));
    SetSheetFlag(kScrollBar, static_cast<int32_t>(sheet.sheetWord & R::kScrollBar));
    headerHeight = sheet.headerHeight;
    rowHeight = sheet.rowHeight;
    headerColour = {sheet.headerColour[0], sheet.headerColour[1], sheet.headerColour[2], sheet.headerColour[3]};
    rowColour = {sheet.rowColour[0], sheet.rowColour[1], sheet.rowColour[2], sheet.rowColour[3]};
    bool refused = false;
    for (int32_t i = 0; source != nullptr && i < sheet.pageCount; ++i)
    {
        auto read = std::make_unique<cUIP_ColumnSet>();
        read->owner = this;
        const int32_t loaded = read->Load(*source, page, this);
        if (loaded == 0) return 0;
        // A result of 2 refuses the whole record but lets the loop go on, so that the remaining
        // pages are still read from the source. A result of 0 ends the load at once.
        refused = refused || loaded == 2;
        pages.push_back(std::move(read));
    }
    if (refused)
    {
        // The record is refused, but the source stays in step for the elements after it.
        if (record.eventCount > 0)
        {
            // The events go into a local object that is dropped at the end of the block; only the
            // advance of the source counts.
            cUI_Event_Sys skipped;
            bool readable = true;
            skipped.LoadEvents(*source, record.eventCount, readable);
            // When the events cannot be read, the cursor is asked for one more than it has left, a
            // request it cannot meet.
            if (!readable) source->Take(source->GetRemaining() + 1);
        }
        Quarry_lib::qLog_Printf("Spread sheet %s is refused\n", name.c_str());
        return 0;
    }
    if (!pages.empty()) SelectPage(pages.front().get());
    scrollBar.scene = scene;
    scrollBar.SetHeight(GetWorldHeight());
    // The bar's centre lies 8 units beyond the sheet's right edge: a sheet 400 wide centred on x
    // 400 puts it at 608.
    scrollBar.worldPosition[0] = worldPosition[0] + GetWorldWidth() * 0.5f + 8.0f;
    scrollBar.worldPosition[1] = worldPosition[1];
    scrollBar.worldPosition[2] = worldPosition[2];
    return 1;
}

// Makes a page current and fills columns with pointers to at most kMaxColumns of its columns; the
// page keeps ownership and must outlive its selection. Null leaves the sheet without columns and
// with no rows. Cells are built here only for columns whose cells are stale and that have a
// template to take the kind from.
int32_t cUIP_SpreadSheet::SelectPage(cUIP_ColumnSet* page)
{
    currentPage = page;
    columnCount = 0;
    std::fill(std::begin(columns), std::end(columns), nullptr);
    if (page != nullptr)
        for (const std::unique_ptr<cUIP_Column>& column : page->columns)
        {
            if (columnCount >= kMaxColumns) break;
            columns[columnCount++] = column.get();
            if (column->AreCellsStale() && column->GetTemplate() != nullptr)
                column->BuildCells(column->GetTemplate()->GetKind());
        }
    // The page stores its marked column as a handle, the sheet as a column number, so it is
    // translated here; no match gives -1.
    const cUIP_Column* marked = page != nullptr ? page->FindColumnByHandle(page->markedColumn) : nullptr;
    markedColumn = marked != nullptr ? marked->GetNumber() : -1;
    SetColumnCount(static_cast<int16_t>(columnCount));
    SetRowCount(static_cast<int16_t>(page != nullptr ? page->GetRowCount() : 0));
    // kRefresh makes the next Update fetch the list for this page, and kDataChanged tells elements
    // linked to the sheet to follow.
    flags |= kTransformDirty | kChanged | kRefresh | kDataChanged;
    return 1;
}

// The sheet owns the new page and the caller gets a borrowed pointer. It stays valid when the
// vector grows, because only the unique_ptr moves. Without an id allocator the handle is 0.
cUIP_ColumnSet* cUIP_SpreadSheet::AddPage()
{
    auto page = std::make_unique<cUIP_ColumnSet>();
    page->owner = this;
    cUidAllocator* ids = GetUIIdAllocator();
    page->handle = ids != nullptr ? ui_page::MakeHandle(cUIP_ColumnSet::kType, ids->Allocate()) : 0;
    pages.push_back(std::move(page));
    return pages.back().get();
}

cUIP_ColumnSet* cUIP_SpreadSheet::GetPageAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(pages.size()) ? pages[static_cast<size_t>(index)].get() : nullptr;
}

int32_t cUIP_SpreadSheet::GetPageIndex(const cUIP_ColumnSet* page) const
{
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].get() == page) return static_cast<int32_t>(i);
    return -1;
}

// Update and Draw both call this ahead of FitColumns, so that the counts match the current page
// when the columns are fitted.
int32_t cUIP_SpreadSheet::UpdateGridSize()
{
    if (currentPage == nullptr) return 1;
    SetColumnCount(static_cast<int16_t>(currentPage->columns.size()));
    SetRowCount(static_cast<int16_t>(currentPage->GetRowCount()));
    SetLaidOut(1);
    return 1;
}

cUIP_Field* cUIP_SpreadSheet::GetCellAt(int32_t column, int32_t row) const
{
    const cUIP_Column* at = GetColumn(column);
    return at != nullptr ? at->GetCell(row) : nullptr;
}

namespace
{
// Accepts null because the cursor can stand where GetCellAt finds no cell.
void RefetchCell(cUIP_Field* cell)
{
    if (cell == nullptr) return;
    cell->SetDirty(1);
    cell->SetFetchNeeded(1);
}
} // namespace

// In row mode the cursor stands for its whole row, so the cell in each shown column is fetched
// again; otherwise only the one cell is.
int32_t cUIP_SpreadSheet::RefreshCursorCells()
{
    if (IsRowMode())
        RefreshCursorRow();
    else
        RefetchCell(GetCellAt(GetCursorColumn(), GetCursorRow()));
    return 1;
}

void cUIP_SpreadSheet::RefreshCursorRow()
{
    for (int32_t i = 0; i < columnCount; ++i)
        RefetchCell(columns[i]->GetCell(GetCursorRow()));
}

// Walks the page's own columns rather than the sheet's array, and so also reaches columns beyond
// kMaxColumns.
void cUIP_SpreadSheet::RefetchAllCells()
{
    if (currentPage == nullptr) return;
    for (const std::unique_ptr<cUIP_Column>& column : currentPage->columns)
        for (const std::unique_ptr<cUIP_Field>& cell : column->cells)
            cell->SetFetchNeeded(1);
}

void cUIP_SpreadSheet::RotateCells(int32_t d)
{
    if (currentPage != nullptr) currentPage->RotateCells(d);
}

// Pushes the sheet's record into the element its link targets. kRefresh makes that element reload,
// and kDataChanged passes the change on to elements linked to it in turn. Returns 0 if the handle
// is invalid, there is no scene or the scene has no such element.
int32_t cUIP_SpreadSheet::PublishSelection()
{
    if (!ui_page::IsValidHandle(dataLink.target) || scene == nullptr) return 0;
    cUI_Base* target = scene->FindObject(dataLink.target);
    if (target == nullptr) return 0;
    target->SetDataHandle(dataHandle);
    target->dataLink.inputRecord = dataHandle;
    target->flags |= kRefresh | kDataChanged;
    target->dataLink.lastRecord = dataHandle;
    return 1;
}

// selection is the list index shown in the top row, so the item under the cursor is selection plus
// the cursor row; all go back to the start.
void cUIP_SpreadSheet::ResetCursor()
{
    SetSelection(0);
    SetCursorColumn(0);
    SetCursorRow(0);
}

// Runs waiting input and scrolling first, then collects the reasons for a refresh: the scene,
// another element's claim, the link's period or a change in the linked element. Without kRefresh
// it ends there with 1. Otherwise the base fetches the record, the cursor is put back or reset,
// and the page's cells are marked for a new fetch.
int32_t cUIP_SpreadSheet::Update()
{
    RunPendingInput();
    CompleteScroll();
    FollowScrollBar();
    // The place is saved after input and scrolling have acted, so the restore further down keeps
    // what the user just did.
    const int16_t r0 = GetCursorRow(), c0 = GetCursorColumn();
    int32_t t0 = selection;
    if (columnCount == 0) return 0;
    int32_t count0 = valueHolder.GetCount();
    if (scene != nullptr && scene->refreshAll != 0) flags |= kRefresh;
    // Only selector 1 passes both bounds; other values are never used as an index here.
    if (dataLink.tableSelector > 0 && dataLink.tableSelector < 2 && g_UIRefreshTable[dataLink.tableSelector].raise)
    {
        ResetCursor();
        flags |= kDataChanged;
    }
    if (scene != nullptr && dataLink.acceptSlot >= 0 && dataLink.acceptSlot < cUI_Scene::kAcceptClaims)
    {
        const cUI_Scene::AcceptClaim& claim = scene->acceptClaims[dataLink.acceptSlot];
        // The sheet's own claim is skipped, so accepting in this sheet does not reset its cursor.
        if (claim.claimed != 0 && claim.element != this)
        {
            flags |= kRefresh | kDataChanged;
            ResetCursor();
        }
    }
    bool periodic = false;
    if (dataLink.TickPeriod() != 0)
    {
        flags |= kRefresh | kDataChanged;
        periodic = true;
        count0 = valueHolder.GetCount();
    }
    if (const cUI_Base* linked = dataLink.GetLinkedElement(); linked != nullptr && (linked->flags & kDataChanged))
    {
        flags |= kRefresh;
        ResetCursor();
        scrollBar.flags |= kRefresh;
        scrollBar.SetSelection(0);
        // The saved top row is cleared too, or the restore after the fetch would bring back the
        // old scroll position.
        t0 = 0;
    }
    if (!(flags & kRefresh)) return 1;
    if (dataLink.GetContainer() == 0 || dataLink.GetFieldIndex() == kUnboundField) return 0;
    if (cUI_Base::Update() == 0) return 1;
    // A periodic refresh shows the same record again and keeps the parameters and the marked row.
    // With any other, the fetched record's index becomes parameter 0 and the two other parameters
    // are cleared.
    if (!periodic)
    {
        ResetCursor();
        markedRow = -1;
        valueHolder.SetParam(0, static_cast<int32_t>(dataHandle.index));
        valueHolder.ClearParam(1);
        valueHolder.ClearParam(2);
    }
    if (flags & kDataChanged) SetSelection(selection);
    // A list that became shorter may no longer reach the saved place, so the cursor goes to the
    // start: from 10 items to 9 resets it, 10 or 12 keeps it.
    if (valueHolder.GetCount() < count0)
        ResetCursor();
    else
    {
        SetCursorColumn(c0);
        SetCursorRow(r0);
        SetSelection(t0);
    }
    if (currentPage != nullptr)
    {
        UpdateGridSize();
        FitColumns();
        RefetchAllCells();
        const cUIP_Field* cursorCell = GetCellAt(GetCursorColumn(), GetCursorRow());
        if (cursorCell != nullptr && !cursorCell->IsSelectable())
        {
            // Starting from -1 searches from the first column on. If no column can be selected,
            // Update returns 0 and the header and row settings below are not applied.
            const int32_t first = FindNextColumn(-1);
            if (first < 0) return 0;
            SetCursorColumn(static_cast<int16_t>(first));
        }
    }
    // Heights and colours belong to the sheet and are handed to headers and cell templates here,
    // so a change to them reaches the columns at the next refresh.
    for (int32_t i = 0; i < columnCount; ++i)
    {
        cUIP_Column& column = *columns[i];
        column.header.height = static_cast<float>(headerHeight);
        column.header.SetColour(headerColour);
        if (cUIP_Field* cell = column.GetTemplate())
        {
            cell->SetColour(rowColour);
            cell->height = static_cast<float>(rowHeight);
        }
    }
    return 1;
}

// kFocusWhenEmpty decides before visibility and item count are looked at; without it, an empty
// list cannot take the focus.
int32_t cUIP_SpreadSheet::CanTakeFocus() const
{
    if (!IsFocusable()) return 0;
    if (flags & kFocusWhenEmpty) return 1;
    return IsShown() && IsVisible() && valueHolder.GetCount() > 0 ? 1 : 0;
}

// While the sheet has the focus, the cell under the cursor stands in for the sheet, with depth 0.
void cUIP_SpreadSheet::GetWorldPosition(float out[3]) const
{
    if (HasFocus())
    {
        if (const cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow()))
        {
            out[0] = cell->x;
            out[1] = cell->y;
            out[2] = 0.0f;
        }
        return;
    }
    cUI_Base::GetWorldPosition(out);
}

// Drops the current page's sprite and marks its columns' cells stale, so that they are built
// again; InvalidateGraphics drops the cells' pictures without marking them stale.
int32_t cUIP_SpreadSheet::Invalidate()
{
    if (currentPage != nullptr) currentPage->InvalidateSprite();
    for (int32_t i = 0; i < columnCount; ++i)
    {
        columns[i]->InvalidateCells();
        columns[i]->SetCellsStale(1);
    }
    if (HasSheetFlag(kScrollBar))
    {
        scrollBar.InvalidateGraphics();
        scrollBar.flags |= kTransformDirty;
    }
    return 1;
}

// Goes further than the other two: it covers all pages, not just the current one, and also drops
// both row bars and the popup.
int32_t cUIP_SpreadSheet::InvalidateSprite()
{
    // The embedded bar is no element of the page: its sprite leaves the draw queue with the sheet's (mends a
    // queue entry left pointing at a freed sprite).
    scrollBar.InvalidateSprite();
    markedRowBar.Reset();
    cursorRowBar.Reset();
    ClosePopup();
    for (const std::unique_ptr<cUIP_ColumnSet>& page : pages)
        page->Invalidate();
    return 1;
}

int32_t cUIP_SpreadSheet::InvalidateGraphics()
{
    if (currentPage == nullptr) return 0;
    for (int32_t i = 0; i < columnCount; ++i)
        columns[i]->InvalidateCells();
    if (HasSheetFlag(kScrollBar)) scrollBar.InvalidateGraphics();
    return 1;
}

int32_t cUIP_SpreadSheet::ClosePopup()
{
    popup.Close();
    return 1;
}

void cUIP_SpreadSheet::RemapIds(const cUidAllocator& ids)
{
    cUI_Base::RemapIds(ids);
    for (const std::unique_ptr<cUIP_ColumnSet>& page : pages)
        page->RemapIds();
}

int32_t cUIP_SpreadSheet::AddDisplayString(std::vector<std::string>* list) const
{
    if (list == nullptr) return 0;
    int32_t added = 0;
    for (const std::unique_ptr<cUIP_ColumnSet>& page : pages)
        added += page->AddDisplayStrings(*list);
    return added;
}

void cUIP_SpreadSheet::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_SpreadSheet*>(&source);
    auto* to = dynamic_cast<cUIP_SpreadSheet*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->rowHeight = from->rowHeight;
    to->headerHeight = from->headerHeight;
    to->markedColumn = from->markedColumn;
    // kSheetBit0 and the copied bits are cleared in the destination, then only the
    // kCopiedSheetFlags bits are taken from the source; the destination's other bits stay.
    to->sheetFlags = (to->sheetFlags & ~(kSheetBit0 | kCopiedSheetFlags)) | (from->sheetFlags & kCopiedSheetFlags);
    to->headerColour = from->headerColour;
    to->rowColour = from->rowColour;
    // The copy opens on the first copied page, whichever page the source is showing. AddPage
    // appends to the pages the destination already holds; Clone passes a fresh sheet.
    cUIP_ColumnSet* first = nullptr;
    for (const std::unique_ptr<cUIP_ColumnSet>& page : from->pages)
    {
        cUIP_ColumnSet* added = to->AddPage();
        added->Assign(*page);
        if (first == nullptr) first = added;
    }
    if (first != nullptr) to->SelectPage(first);
}

// Above the threshold the column fades as a whole through alpha; up to it, alpha stays 1 and the
// column gets the raw value. With a threshold of 100, a fade of 153 gives alpha 0.6 and column
// value -1, while 80 gives alpha 1 and column value 80.
void cUIP_SpreadSheet::ApplyColumnFade(cUIP_Column& column) const
{
    if (fadeThreshold == -1.0f)
    {
        column.fadeValue = -1.0f;
        column.alpha = 1.0f;
    }
    else if (fadeValue > fadeThreshold)
    {
        column.alpha = fadeValue / 255.0f;
        column.fadeValue = -1.0f;
    }
    else
    {
        column.alpha = 1.0f;
        column.fadeValue = fadeValue;
    }
}

int32_t cUIP_SpreadSheet::PlaceBar(cUI_Sprite& bar, int32_t r, const cUI_Colour& colour)
{
    // Width, row height and colour are fixed when the mesh is built. Later calls only move the
    // bar, so a new size needs the sprite reset first and a new colour needs SetColour, as in
    // DrawCursorRow.
    if (bar.GetMesh() == nullptr)
    {
        cUI_Quad quad;
        quad.width = GetWorldWidth();
        quad.height = static_cast<float>(rowHeight);
        for (cUI_Colour& c : quad.colours)
            c = colour;
        cUI_QuadBatch& batch = GetUIQuadBatch();
        batch.Reset();
        batch.Add(quad);
        batch.Flush(bar);
    }
    bar.matrix = matrix;
    bar.matrix(3, 0) = worldPosition[0];
    // Counts from the sheet's top edge past the header to the middle of row r. With centre y 400,
    // height 300, header 35 and rows of 24, row 2 lies at 400 - 150 + 35 + 48 + 12 = 345.
    bar.matrix(3, 1) = worldPosition[1] - GetWorldHeight() * 0.5f + static_cast<float>(headerHeight) +
                       static_cast<float>(r * rowHeight) + static_cast<float>(rowHeight) * 0.5f;
    bar.matrix(3, 2) = worldPosition[2];
    PrepareSpriteShader(&bar.matrix);
    bar.Queue();
    return 1;
}

int32_t cUIP_SpreadSheet::DrawMarkedRow()
{
    if (markedRow < 0 || markedRow >= GetItemCount() || columnCount == 0 || HasSheetFlag(kNoRowBars)) return 0;
    // markedRow is a list index and r a row on screen: item 12 with item 10 on top gives row 2.
    // Once scrolled out of view, the mark is kept but not drawn.
    const int32_t r = markedRow - selection;
    if (r < 0 || r >= GetRowCount()) return 1;
    return PlaceBar(markedRowBar, r, {255, 255, 0, 0});
}

int32_t cUIP_SpreadSheet::DrawCursorRow()
{
    if (HasSheetFlag(kNoRowBars) || !IsRowMode() || columnCount == 0) return 0;
    const int32_t r = GetCursorRow();
    if (r < 0 || r >= GetRowCount()) return 1;
    cUI_Colour colour = g_UIColourYellow;
    if (!HasFocus()) colour.a = 50;
    // A built bar changes colour only under this flag, so whatever alters the colour, such as the
    // focus, must set it. Without a mesh the flag stays set and PlaceBar builds the bar in the new
    // colour.
    if (HasSheetFlag(kCursorColourStale) && cursorRowBar.GetMesh() != nullptr)
    {
        SetSheetFlag(kCursorColourStale, 0);
        cursorRowBar.SetColour(-1, colour);
    }
    return PlaceBar(cursorRowBar, r, colour);
}

int32_t cUIP_SpreadSheet::Draw(int32_t pass)
{
    if (pass == -1 || !IsShown() || !IsVisible()) return 1;
    for (const std::unique_ptr<cUIP_ColumnSet>& page : pages)
    {
        // Dirty pages are invalidated before anything is laid out or drawn. Only the current
        // page's columns are in the array, so only they are marked stale here.
        if (page->dirty == 0) continue;
        if (page.get() == currentPage)
            for (int32_t i = 0; i < columnCount; ++i)
            {
                columns[i]->InvalidateCells();
                columns[i]->SetCellsStale(1);
            }
        page->Invalidate();
    }
    DrawDebugOutline(pass);
    if (currentPage == nullptr) return 1;
    UpdateGridSize();
    FitColumns();
    if (cUIP_Widget::Draw(pass) == 0) return 0;
    // Cells are laid out from the sheet's top-left corner relative to its centre, cut to whole
    // units: a width of 401 gives -200.
    float x = std::trunc(GetWorldWidth() / -2.0f);
    const float y = std::trunc(GetWorldHeight() / -2.0f);
    cUIP_Column* marked = markedColumn >= 0 ? GetColumn(markedColumn) : nullptr;
    BeforeDrawCells();
    // Each page gets one Draw(0) at the sheet's first draw, even those not shown; after that only
    // the current page is drawn.
    if (flags & kFirstDraw)
    {
        for (const std::unique_ptr<cUIP_ColumnSet>& page : pages)
            page->Draw(0);
        flags &= ~kFirstDraw;
    }
    currentPage->Draw(1);
    // The bars are queued ahead of the cells, which are to lie over them.
    if (!HasSheetFlag(kNoRowBars))
    {
        DrawMarkedRow();
        DrawCursorRow();
    }
    for (int32_t i = 0; i < columnCount; ++i)
    {
        cUIP_Column& column = *columns[i];
        column.markedColumn = marked;
        ApplyColumnFade(column);
        column.SetPosition(i);
        column.SetHeaderShown(1);
        int32_t rowCounter = 0;
        column.DrawCells(x, y, rowCounter);
        x += std::trunc(static_cast<float>(column.gap + column.width));
    }
    // Indicator 5 stands for items above the view and 6 for items below it: with item 10 on top, 8
    // rows and 25 items, 18 < 25, so both are set.
    stateBits &= ~(kIndicator3 | kIndicator4 | kIndicator5 | kIndicator6);
    if (selection + GetRowCount() < GetItemCount()) stateBits |= kIndicator6;
    if (selection > 0) stateBits |= kIndicator5;
    if (g_HubPopup != nullptr) popup.Close();
    if (HasSheetFlag(kScrollBar)) DrawScrollBar(pass);
    // The flags are cleared last because DrawScrollBar still reads kTransformDirty to pass it on
    // to the bar.
    flags &= ~(kTransformDirty | kColourDirty | kChanged | kFirstDraw);
    return 1;
}

// --- The embedded scroll bar and the pointer's area -----------------------------------------------------------

void cUIP_SpreadSheet::FollowScrollBar()
{
    if (!HasSheetFlag(kScrollBar) || !scrollBar.moved) return;
    // The mark is cleared before the scroll, so one move of the bar is followed once.
    scrollBar.moved = false;
    ScrollTo(scrollBar.GetPosition());
}

void cUIP_SpreadSheet::DrawScrollBar(int32_t pass)
{
    const float h = columnCount > 0 ? columns[columnCount - 1]->header.height : 1.0f;
    scrollBar.scene = scene;
    scrollBar.SetHeight(GetWorldHeight() - h);
    scrollBar.worldPosition[0] = worldPosition[0] + GetWorldWidth() * 0.5f + 8.0f;
    // The bar leaves out the header band: a sheet 300 high with a header of 35 gets a bar of 265,
    // centred 17.5 lower, so both end at the same bottom edge.
    scrollBar.worldPosition[1] = worldPosition[1] + h * 0.5f;
    scrollBar.worldPosition[2] = worldPosition[2];
    scrollBar.matrix = matrix;
    // The bar shows where the sheet stands; a change rebuilds its picture.
    const int32_t rows = GetRowCount();
    // The range is the highest possible top row: 25 items in 8 rows give 17, and 5 items give 0
    // rather than -3, which std::clamp could not take as its upper bound.
    const int32_t range = std::max(GetItemCount() - rows, 0);
    const int32_t place = std::clamp(selection, 0, range);
    if (scrollBar.total != GetItemCount() || scrollBar.page != rows || scrollBar.GetPosition() != place)
    {
        scrollBar.total = GetItemCount();
        scrollBar.page = rows;
        scrollBar.SetSelection(place);
        scrollBar.flags |= kChanged;
    }
    if (flags & kTransformDirty) scrollBar.flags |= kTransformDirty;
    scrollBar.Draw(pass);
}

// Gives left, top, right and bottom of the part covered by cells, at most the sheet itself:
// columns 300 wide in a sheet of 400 end at 300, columns of 450 at 400. The first column's header
// and cells stand for the height of all; without columns the area is empty.
void cUIP_SpreadSheet::GetCellArea(float r[4]) const
{
    const float w = GetWorldWidth(), h = GetWorldHeight();
    r[0] = worldPosition[0] - w / 2.0f;
    r[1] = worldPosition[1] - h / 2.0f;
    float across = 0.0f, down = 0.0f;
    for (int32_t i = 0; i < columnCount; ++i)
        across += static_cast<float>(columns[i]->gap + columns[i]->width);
    if (columnCount > 0)
    {
        const cUIP_Column& first = *columns[0];
        down = first.header.height;
        for (int32_t row = 0; row < first.GetCellCount(); ++row)
            down += first.GetCell(row)->height;
    }
    r[2] = r[0] + std::min(across, w);
    r[3] = r[1] + std::min(down, h);
}

// Without a marked row DrawMarkedRow draws nothing, and kDataChanged makes elements linked to the
// sheet refresh.
void cUIP_SpreadSheet::CancelDrop()
{
    markedRow = -1;
    flags |= kDataChanged;
}
