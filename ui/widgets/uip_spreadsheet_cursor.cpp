// The spreadsheet's cursor part: moving the cursor through the grid and paging through the list, the input
// codes, marking and swapping rows, the mouse and the drag sprite.
//
// Swaps, marks and activations change the game. The input handlers only note them; the sheet's refresh runs
// them inside the page's data pass, which holds the game's step lock, so no game step runs meanwhile.
#include "ui/widgets/uip_spreadsheet.h"

#include "engine/core/core_string.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_list_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void PlaySample(int32_t sample)
{
    // Without a UI root there is no sound system to play through, so the request is dropped
    // silently.
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(sample, false, 1.0f);
}
} // namespace

// --- Selecting ---------------------------------------------------------------------------------------------

int32_t cUIP_SpreadSheet::GetSelectedItem() const
{
    // Columns beyond the array repeat it for the rows that follow the first group. With 3 columns,
    // 10 rows and top 20, cursor column 4 and row 2 give group 1 and item 20 + 2 + 10 = 32.
    const int32_t groups = columnCount > 0 ? GetCursorColumn() / columnCount : 0;
    return selection + GetCursorRow() + groups * GetRowCount();
}

void cUIP_SpreadSheet::SetCursorColumn(int16_t column)
{
    // This must come before the base call, since the lookup uses the cursor column that the base
    // call replaces.
    if (cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow())) cell->SetDirty(1);
    cUIP_Widget::SetCursorColumn(column);
}

// Only the upper end of the row is limited here: with 30 items and top 25, row 8 becomes 4. A
// negative row is passed on as it is, and MoveUp relies on that to see that the cursor has run off
// the top; just the published item is held at 0 or above.
void cUIP_SpreadSheet::SetCursorRow(int16_t row)
{
    const int32_t n = GetItemCount();
    if (n <= 0) return;
    int32_t r = row;
    if (selection + r > n - 1) r = n - selection - 1;
    cUIP_Widget::SetCursorRow(static_cast<int16_t>(r));
    // The item under the cursor goes to parameter 0 while no row is marked and to parameter 1
    // while one is, the other slot being cleared. RunMark keeps the marked row itself in parameter
    // 2.
    const int32_t p = markedRow != -1 ? 1 : 0;
    valueHolder.ClearParam(1 - p);
    const int32_t s = std::max(std::min(selection + r, n - 1), 0);
    valueHolder.SetParam(p, s);
    valueHolder.ClearParam(1 - p);
    const RecordRef item = valueHolder.GetItemRef(s);
    if (g_CallbackRegistry != nullptr) g_CallbackRegistry->currentRecord = item;
    SetDataHandle(item);
    flags |= kDataChanged;
}

void cUIP_SpreadSheet::SetSelection(int32_t top)
{
    // An unchanged top is skipped only when the data handle already names a record. With an empty
    // handle the item is published again, so a sheet still at top 0 gets its first record.
    if (top == selection && dataHandle.kind != 0 && dataHandle.index != 0) return;
    selection = top;
    const int32_t n = GetItemCount();
    const int32_t s = std::min(selection + GetCursorRow(), n - 1);
    if (n >= 1) valueHolder.SetParam(markedRow != -1 ? 1 : 0, s);
    SetDataHandle(valueHolder.GetItemRef(s));
    if (g_CallbackRegistry != nullptr) g_CallbackRegistry->currentRecord = dataHandle;
    // The qualified call goes past the sheet's own OnAccept, which would note a swap or an
    // activation.
    if (dataLink.acceptSlot != -1) cUI_Base::OnAccept(0, nullptr); // the accept claim
    flags |= kDataChanged;
}

int32_t cUIP_SpreadSheet::SetSelectedItem(int32_t item)
{
    item = std::max(std::min(item, GetItemCount() - 1), 0);
    SetCursorColumn(0);
    SetCursorRow(static_cast<int16_t>(item));
    SetSelection(item);
    return 1;
}

void cUIP_SpreadSheet::MarkCursorCell()
{
    if (cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow())) cell->SetDirty(1);
}

// --- Moving ------------------------------------------------------------------------------------------------

int32_t cUIP_SpreadSheet::MoveDown(int32_t n, int32_t /*press*/)
{
    // While a smooth scroll is pending the move is swallowed; the answer 1 keeps the focus on the
    // sheet.
    if (scrollTarget != -1) return 1;
    RefreshCursorCells();
    const int32_t rows = GetRowCount(), items = GetItemCount(), top = selection;
    const int32_t want = GetCursorRow() + n;
    SetCursorRow(static_cast<int16_t>(want));
    PublishSelection();
    // SetCursorRow has already held the row inside the list, so a row below the row count needs no
    // scrolling.
    if (GetCursorRow() < rows)
    {
        MarkCursorCell();
        // The wanted row is compared, not the limited one, to tell a real move from one past the
        // end. With 5 items, top 0 and the cursor on row 4, a step of 1 wants row 5, which is more
        // than 4, so the answer is 0.
        return want <= std::abs(items - top - 1) ? 1 : 0;
    }
    SetCursorRow(static_cast<int16_t>(std::min(rows - 1, items - top)));
    PublishSelection();
    MarkCursorCell();
    if (IsSmoothScroll())
    {
        // A smooth scroll goes on by a whole page but not past the last full one, with the cursor
        // asked for on row 0. From top 0 with 30 items and 10 rows it goes to 10, so the cursor
        // moves from item 9 to item 10.
        const int32_t to = std::min(top + rows, items - rows);
        if (to != top) BeginScrollTo(to, -1, 0);
        return 1;
    }
    int32_t d = n;
    // The step is cut so that the grid stays full: with 30 items, 10 rows and top 18, a step of 5
    // would pass top 20 and d becomes 2. The cells rotate by the same d, which keeps them in line
    // with the top.
    if (top + n > items - rows) d = std::max(items - rows - top, 0);
    SetSelection(top + d);
    if (d > 0) RotateCells(d);
    return 1;
}

int32_t cUIP_SpreadSheet::MoveUp(int32_t n, int32_t /*press*/)
{
    if (scrollTarget != -1) return 1;
    RefreshCursorCells();
    const int32_t rows = GetRowCount(), top = selection;
    SetCursorRow(static_cast<int16_t>(GetCursorRow() - n));
    PublishSelection();
    // A row of 0 or more means that the cursor is still inside the grid; a negative one means that
    // the list itself has to move.
    if (GetCursorRow() >= 0)
    {
        MarkCursorCell();
        return 1;
    }
    SetCursorRow(0);
    PublishSelection();
    MarkCursorCell();
    if (IsSmoothScroll())
    {
        // The scroll goes back a page and asks for the last row, so that the cursor continues
        // upwards: from top 20 with 10 rows it goes to top 10 and row 9, item 19, directly above
        // item 20.
        const int32_t to = std::max(top - rows, 0);
        if (to != top) BeginScrollTo(to, -1, rows - 1);
        return 1;
    }
    if (top <= 0) return 0;
    SetSelection(top - n);
    if (selection < 0)
    {
        // The overshoot is taken off the step so that the cells rotate by the distance really
        // moved. From top 2 with n 5 the top becomes -3, n becomes 2, the top is set to 0 and the
        // cells rotate by -2.
        n += selection;
        SetSelection(0);
    }
    RotateCells(-n);
    return 1;
}

int32_t cUIP_SpreadSheet::PageDown(int32_t /*n*/, int32_t /*press*/)
{
    MarkCursorCell();
    RefreshCursorCells();
    const int32_t rows = GetRowCount(), top = selection, last = GetItemCount() - rows;
    // On the last page there is nothing left to scroll, so the cursor goes to the last row
    // instead. With 5 items and 10 rows, min(9, 5) gives 5, and SetCursorRow lowers that to 4, the
    // last item.
    if (top >= last)
    {
        SetCursorRow(static_cast<int16_t>(std::min(rows - 1, GetItemCount() - top)));
        return 1;
    }
    // The last step may be shorter than a page: with 25 items, 10 rows and top 10, the last top is
    // 15 and d is 5. The cursor row is kept, so the selected item moves on by d as well.
    const int32_t d = std::min(last - top, rows);
    RotateCells(d);
    SetSelection(top + d);
    return 1;
}

int32_t cUIP_SpreadSheet::PageUp(int32_t /*n*/, int32_t /*press*/)
{
    MarkCursorCell();
    RefreshCursorCells();
    const int32_t top = selection;
    // As in PageDown, the cursor row stays while the list still moves and goes to the end of the
    // grid, here row 0, once the list is at its start.
    if (top <= 0)
    {
        SetCursorRow(0);
        return 1;
    }
    const int32_t d = std::min(top, static_cast<int32_t>(GetRowCount()));
    RotateCells(-d);
    SetSelection(top - d);
    return 1;
}

int32_t cUIP_SpreadSheet::MoveFirst(int32_t /*press*/)
{
    MarkCursorCell();
    RefreshCursorCells();
    SetCursorRow(0);
    if (selection > 0)
    {
        // The cells must rotate before the top is set, because the distance is read from the old
        // top and would be 0 afterwards.
        RotateCells(-selection);
        SetSelection(0);
    }
    return 1;
}

int32_t cUIP_SpreadSheet::MoveLast(int32_t /*press*/)
{
    MarkCursorCell();
    RefreshCursorCells();
    // For a list shorter than the grid this is negative: no scrolling takes place, and
    // SetCursorRow alone brings the cursor to the last item.
    const int32_t last = GetItemCount() - GetRowCount();
    SetCursorRow(static_cast<int16_t>(GetRowCount() - 1));
    if (selection < last)
    {
        RotateCells(last - selection);
        SetSelection(last);
    }
    return 1;
}

int32_t cUIP_SpreadSheet::TurnPage(int32_t direction)
{
    // A marked row ties the sheet to its page until the mark is gone. The answer is 1 here and
    // also past the first or last page, so a page turn does not let the focus leave.
    if (markedRow != -1) return 1;
    const int32_t at = GetPageIndex(currentPage) + direction;
    if (cUIP_ColumnSet* page = GetPageAt(at))
    {
        page->MarkDirty();
        SelectPage(page);
    }
    return 1;
}

int32_t cUIP_SpreadSheet::MoveRight(int32_t /*n*/, int32_t /*press*/)
{
    if (scrollTarget != -1) return 1;
    // In this mode Right turns the page and leaves the cursor column alone; a sheet with a single
    // page falls through to the column move.
    if (IsRowMode() && HasSheetFlag(kPagesByLeftRight) && pages.size() > 1) return TurnPage(+1);
    const int32_t c = FindNextColumn(GetCursorColumn());
    MarkCursorCell();
    RefreshCursorCells();
    if (c == -1) return 0;
    SetCursorColumn(static_cast<int16_t>(c));
    // A step into the next column group adds a whole row count to the selected item, which can put
    // it past the end: with 15 items, 10 rows, top 0 and cursor row 7 it would be item 17.
    if (GetSelectedItem() >= GetItemCount()) SetSelectedItem(GetItemCount());
    return 1;
}

int32_t cUIP_SpreadSheet::MoveLeft(int32_t /*n*/, int32_t /*press*/)
{
    if (scrollTarget != -1) return 1;
    if (IsRowMode() && HasSheetFlag(kPagesByLeftRight) && pages.size() > 1) return TurnPage(-1);
    const int32_t c = FindPreviousColumn(GetCursorColumn());
    MarkCursorCell();
    RefreshCursorCells();
    if (c == -1) return 0;
    SetCursorColumn(static_cast<int16_t>(c));
    return 1;
}

// --- Columns -------------------------------------------------------------------------------------------------

bool cUIP_SpreadSheet::IsSelectableColumn(int32_t at) const
{
    const cUIP_Column* column = GetColumn(at);
    return column != nullptr && column->GetTemplate() != nullptr && column->GetTemplate()->IsSelectable();
}

// The scan runs over the column array, while from and the answer count visible columns, groups
// included. With 3 columns and 6 visible, from 2 starts at array place 0 and answers 3 if that
// column is selectable. Columns that are not selectable are stepped over: from 0 with place 1 not
// selectable, place 2 is reached after two steps and the answer is 2.
int32_t cUIP_SpreadSheet::FindNextColumn(int32_t from) const
{
    if (columnCount <= 0) return -1;
    if (from < 0)
    {
        for (int32_t i = 0; i < columnCount; ++i)
            if (IsSelectableColumn(i)) return i;
        return -1;
    }
    int32_t scanned = 0;
    for (int32_t at = (from + 1) % columnCount; at < columnCount; ++at)
    {
        ++scanned;
        if (IsSelectableColumn(at)) return from + scanned <= GetVisibleColumns() - 1 ? from + scanned : -1;
    }
    return -1;
}

int32_t cUIP_SpreadSheet::FindPreviousColumn(int32_t from) const
{
    if (columnCount <= 0) return -1;
    if (from < 0)
    {
        for (int32_t i = 0; i < columnCount; ++i)
            if (IsSelectableColumn(i)) return i;
        return -1;
    }
    // From a later group this wraps to the end of the array: with 3 columns, from 3 starts at
    // place 2 and can answer 2. From 0 the remainder is -1, so there is no column to the left.
    const int32_t start = (from - 1) % columnCount;
    if (start < 0) return -1;
    int32_t scanned = 0;
    for (int32_t at = start; at >= 0; --at)
    {
        ++scanned;
        if (IsSelectableColumn(at)) return from - scanned >= 0 ? from - scanned : -1;
    }
    return -1;
}

int32_t cUIP_SpreadSheet::FitColumns()
{
    if (columnCount <= 0) return 0;
    auto w = static_cast<int32_t>(std::trunc(GetWorldWidth()));
    int32_t fitting = 0;
    for (int32_t i = 0; i < columnCount; ++i)
    {
        // The gap is taken off only after the column itself has fitted, so the last column's gap
        // may hang over the edge. At width 100, columns of 60 and 35 with gaps of 5 both fit: 100
        // - 60 - 5 - 35 leaves 0.
        w -= columns[i]->width;
        if (w < 0) break;
        w -= columns[i]->gap;
        ++fitting;
    }
    const int32_t rows = GetRowCount();
    // The groups needed to show the whole list, rounded up: 25 items in 10 rows need 3. An empty
    // list or a grid without rows needs none, and then no column counts as visible.
    const int32_t groups = rows > 0 ? (GetItemCount() + rows - 1) / rows : 0;
    if (groups > fitting / columnCount)
        SetVisibleColumns(static_cast<int16_t>(fitting - fitting % columnCount));
    else
        SetVisibleColumns(static_cast<int16_t>(columnCount * groups));
    return fitting;
}

// --- Smooth scroll -------------------------------------------------------------------------------------------

int32_t cUIP_SpreadSheet::BeginScrollTo(int32_t item, int32_t first, int32_t second)
{
    // Only the request is stored here; the top and the cells stay as they are until
    // CompleteScroll. A second request is refused meanwhile, so the first target cannot be
    // overwritten.
    if (scrollTarget != -1 || item < 0 || item > GetItemCount()) return 0;
    scrollTarget = item;
    scrollFirst = first;
    scrollSecond = second;
    fadeThreshold = 0.0f;
    fadeValue = 255.0f;
    return 1;
}

int32_t cUIP_SpreadSheet::CompleteScroll()
{
    if (scrollTarget == -1) return 0;
    const int32_t target = scrollTarget;
    // The target is cleared first, which ends the state in which the move methods swallow their
    // input.
    scrollTarget = -1;
    const int32_t d = target - selection;
    if (d != 0) RotateCells(d);
    SetSelection(target);
    // The row has to follow the new top, because SetCursorRow limits it and works out the
    // published item from the current top.
    SetCursorRow(static_cast<int16_t>(scrollSecond));
    PublishSelection();
    MarkCursorCell();
    // Both fade values go back to -1, the value they have when no scroll is running.
    fadeThreshold = -1.0f;
    fadeValue = -1.0f;
    return 1;
}

int32_t cUIP_SpreadSheet::ScrollTo(int32_t top)
{
    // The outer limit of 0 wins for a short list: 5 items in 10 rows give min(top, -5), which
    // becomes 0. The cursor keeps its view row, so the selected item shifts with the list.
    top = std::max(std::min(top, GetItemCount() - GetRowCount()), 0);
    if (top == selection || scrollTarget != -1) return 0;
    RefreshCursorCells();
    const int32_t d = top - selection;
    RotateCells(d);
    SetSelection(top);
    PublishSelection();
    MarkCursorCell();
    return 1;
}

// --- Input codes ---------------------------------------------------------------------------------------------

int32_t cUIP_SpreadSheet::OnHome(int32_t press)
{
    // Releases (press 0) are answered as taken and do nothing; the move happens on the press.
    return press == 0 ? 1 : MoveFirst(press);
}

int32_t cUIP_SpreadSheet::OnEnd(int32_t press)
{
    return press == 0 ? 1 : MoveLast(press);
}

int32_t cUIP_SpreadSheet::OnPageUp(int32_t press)
{
    return press == 0 || popup ? 1 : PageUp(1, press);
}

int32_t cUIP_SpreadSheet::OnPageDown(int32_t press)
{
    return press == 0 ? 1 : PageDown(1, press);
}

// With the context popup open the directions go to it; a Left it refuses closes it.
int32_t cUIP_SpreadSheet::OnLeft(int32_t press, float speed)
{
    if (press == 0) return 1;
    return popup ? popup.PassDirection(kInputLeft, press, speed) : MoveLeft(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnRight(int32_t press, float speed)
{
    if (press == 0) return 1;
    return popup ? popup.PassDirection(kInputRight, press, speed) : MoveRight(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnUp(int32_t press, float speed)
{
    if (press == 0) return 1;
    // The speed cut to a whole number is the count of rows to move: 3.0 moves three rows and 0.5
    // none.
    return popup ? popup.PassDirection(kInputUp, press, speed) : MoveUp(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnDown(int32_t press, float speed)
{
    if (press == 0) return 1;
    return popup ? popup.PassDirection(kInputDown, press, speed) : MoveDown(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnInputFive(int32_t press, float speed)
{
    // This code and the next are filtered by their speed rather than by press, so a zero speed is
    // what makes them idle.
    if (speed == 0.0f) return 1;
    return popup ? popup.PassDirection(kInputUp, press, speed) : MoveUp(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnInputSix(int32_t press, float speed)
{
    if (speed == 0.0f) return 1;
    return popup ? popup.PassDirection(kInputDown, press, speed) : MoveDown(static_cast<int32_t>(speed), press);
}

int32_t cUIP_SpreadSheet::OnBack(int32_t press)
{
    return popup.OwnerBack(press);
}

int32_t cUIP_SpreadSheet::OnAccept(int32_t press, const float* point)
{
    // Accept acts on the release. An open popup takes it first, then a marked row in a sheet that
    // can swap, and only then the cell's activation.
    if (press != 0) return 0;
    if (popup) return AfterPopupTook(popup.PassAccept(0, point));
    if (HasSheetFlag(kSwapOnAccept) && valueHolder.GetStore() != nullptr && valueHolder.GetStore()->CanSwap() &&
        markedRow != -1)
    {
        const int32_t s = GetSelectedItem();
        // Accepting the marked row itself takes the mark away instead of swapping the row with
        // itself.
        if (s == markedRow)
        {
            markedRow = -1;
            return 1;
        }
        // There is one slot for noted input, so a later note replaces one that has not run yet.
        pending = {kPendingSwap, s, markedRow, false};
        return 1;
    }
    pending = {kPendingActivate, GetCursorColumn(), GetCursorRow(), point != nullptr};
    // The run's answer, known now: 1 when a key's accept will move the focus to the link's focus element, else
    // the activation's 0, so that the page has the Accept as well.
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    const bool movesFocus = point == nullptr && GetCellAt(GetCursorColumn(), GetCursorRow()) != nullptr &&
                            page != nullptr && page->FindObject(dataLink.focus) != nullptr;
    return movesFocus ? 1 : 0;
}

int32_t cUIP_SpreadSheet::OnKeyNine(int32_t press)
{
    if (press != 0 || !HasSheetFlag(kMarking)) return 1;
    pending = {kPendingMark, GetSelectedItem(), -1, false};
    return 1;
}

int32_t cUIP_SpreadSheet::OnKeyZero(int32_t press, int32_t /*second*/)
{
    if (press != 0) return 1;
    return ToggleContextPopup(nullptr);
}

int32_t cUIP_SpreadSheet::OnContextRelease(const float* point)
{
    return ToggleContextPopup(point);
}

int32_t cUIP_SpreadSheet::ToggleContextPopup(const float* point)
{
    // A row dragged on the page keeps the popup shut.
    const cUI_Scene* page = scene != nullptr ? scene : (g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr);
    if (page != nullptr && page->dragSprite != nullptr) return 1;
    const bool wasOpen = static_cast<bool>(popup);
    // The press handler moves the cursor to the point before the cell is read below. It is used
    // only while the popup is closed, because with an open one it would pass the press to the
    // popup instead.
    if (point != nullptr && !wasOpen && cUIP_PopupHolder::MayToggle(*this)) OnMouseButton(0, 1.0f, point);
    const cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow());
    // Placing and showing is left for a popup that this very call has opened. Without a cursor
    // cell the toggle gets an empty record.
    if (popup.Toggle(*this, cell != nullptr ? cell->GetRecord() : RecordRef()) == 0 || wasOpen || !popup) return 1;
    float x = 0.0f, y = 0.0f;
    CursorCellCorner(x, y);
    popup.Show(x, y);
    return 1;
}

int32_t cUIP_SpreadSheet::AfterPopupTook(int32_t answer)
{
    // Mends a stale row: not only the cursor cell, since an action (listing a player for loan) changes his
    // status column in the same row as well.
    RefreshCursorRow();
    if (answer == 999) flags |= kRefresh;
    return answer;
}

// --- The noted operations, run in the data pass ------------------------------------------------------------

int32_t cUIP_SpreadSheet::RunPendingInput()
{
    // The note is copied and cleared before it runs, so it runs once and a new note made meanwhile
    // is kept.
    const sPendingInput run = pending;
    pending = {};
    switch (run.kind)
    {
    case kPendingSwap: return RunSwap(run.a, run.b);
    case kPendingMark: return RunMark(run.a);
    case kPendingActivate: return RunAccept(run.a, run.b, run.withPoint);
    default: return 0;
    }
}

void cUIP_SpreadSheet::RefreshRowCells(int32_t item)
{
    // The item becomes a view row: with top 20, item 23 is row 3. Items scrolled out of the grid
    // have no cells to refresh and are passed over.
    const int32_t r = item - selection;
    if (r < 0 || r >= GetRowCount()) return;
    for (int32_t i = 0; i < columnCount; ++i)
        if (cUIP_Field* cell = columns[i]->GetCell(r))
        {
            cell->SetDirty(1);
            cell->SetFetchNeeded(1);
        }
}

int32_t cUIP_SpreadSheet::RunSwap(int32_t s, int32_t m)
{
    // The squad list swaps under the line-up rules; other lists exchange the two items directly in
    // the value holder.
    if (dataLink.GetFieldIndex() == list_rules::kSquadListField)
        SwapSquadRows(s, m);
    else
        valueHolder.SwapItems(m, s);
    RefreshRowCells(s);
    RefreshRowCells(m);
    markedRow = -1;
    // With the mark gone the parameters return to their unmarked form, the item in slot 0 alone.
    // Slot 2 must be read before it is cleared.
    valueHolder.SetParam(0, valueHolder.GetParam(2));
    valueHolder.ClearParam(1);
    valueHolder.ClearParam(2);
    flags |= kDataChanged;
    // Once substitutions have been used, five rows from the first bench row on are fetched again
    // too, whichever rows were swapped.
    if (list_rules::SquadSubstitutionsUsed())
        for (int32_t item = list_rules::kFirstBenchRow; item < list_rules::kFirstBenchRow + 5; ++item)
            RefreshRowCells(item);
    return 1;
}

int32_t cUIP_SpreadSheet::SwapSquadRows(int32_t a, int32_t b)
{
    return list_rules::SwapSquadRows(valueHolder, a, b);
}

int32_t cUIP_SpreadSheet::RunMark(int32_t s)
{
    // A squad row that may not be marked leaves the present mark and the parameters untouched.
    if (dataLink.GetFieldIndex() == list_rules::kSquadListField && !list_rules::CanMarkSquadRow(valueHolder, s))
        return 1;
    // Marking the marked row again removes the mark, and the item in parameter 1 goes back to 0.
    // Marking a different row just moves the mark there; it swaps nothing.
    if (s == markedRow)
    {
        markedRow = -1;
        valueHolder.SetParam(0, valueHolder.GetParam(1));
        valueHolder.ClearParam(1);
        valueHolder.ClearParam(2);
    }
    else
    {
        markedRow = s;
        valueHolder.ClearParam(0);
        valueHolder.SetParam(1, s);
        valueHolder.SetParam(2, s);
    }
    flags |= kDataChanged;
    return 1;
}

int32_t cUIP_SpreadSheet::RunAccept(int32_t column, int32_t row, bool withPoint)
{
    cUIP_Field* cell = GetCellAt(column, row);
    if (cell == nullptr) return 0;
    cell->flags |= cUIP_Field::kActivated;
    // The cell is fetched at once, so that the record read for the data handle belongs to its
    // present content.
    cell->SetFetchNeeded(1);
    cell->Fetch(row, column);
    SetDataHandle(cell->GetRecord());
    // A key's accept with a focus target ends here with the sound and does not navigate; one made
    // with the pointer goes on to the column's activation.
    if (!withPoint && dataLink.FocusTarget() != 0)
    {
        PlaySample(0);
        return 1;
    }
    return Activate();
}

int32_t cUIP_SpreadSheet::Activate()
{
    const cUIP_Column* column = GetColumn(GetCursorColumn());
    if (column == nullptr || column->GetActivation() == 0 || !IsSelectableColumn(GetCursorColumn())) return 0;
    const cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow());
    if (cell == nullptr) return 0;
    const RecordRef record = cell->GetRecord();
    // An empty record stops the activation before the sound and the page change. The answer is 0
    // either way, so the caller cannot tell from it whether a page was asked for.
    if (record.kind == 0 || record.index == 0) return 0;
    if (list_rules::PassesRecordOn(record))
    {
        SetDataHandle(record);
        markedRow = -1;
        valueHolder.ClearParam(1);
        valueHolder.ClearParam(2);
    }
    PlaySample(0);
    Navigate(column->GetActivation());
    return 0;
}

// --- Mouse and focus -----------------------------------------------------------------------------------------

bool cUIP_SpreadSheet::FindCellAt(const float* point, bool firstSelectable, int32_t& column, int32_t& row) const
{
    if (point == nullptr || columnCount <= 0) return false;
    // The world position is the sheet's centre, so half the size gives its top-left: centre 400
    // and width 300 put the left edge at 250, and a point at 270 is 20 inside.
    const float lx = point[0] - (worldPosition[0] - GetWorldWidth() / 2.0f);
    const float ly = point[1] - (worldPosition[1] - GetWorldHeight() / 2.0f);
    column = -1;
    // In this mode the horizontal place is ignored: a point anywhere along a row counts as its
    // first selectable column.
    if (firstSelectable)
    {
        column = 0;
        for (int32_t i = 0; i < columnCount; ++i)
            if (IsSelectableColumn(i))
            {
                column = i;
                break;
            }
    }
    else
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < columnCount && column < 0; ++i)
        {
            // A column takes in its gap, and its right edge belongs to the next one. With a first
            // column of 100 and a gap of 4, a point at 104 is already in the second.
            sum += static_cast<float>(columns[i]->gap + columns[i]->width);
            if (sum > lx) column = i;
        }
        if (column < 0) return false;
    }
    const float header = columns[column]->header.height;
    if (header > ly) return false;
    float sum = header;
    row = -1;
    // The rows are found by adding up each cell's own height below the header: with a header of 30
    // and cells of 24, a point at 80 passes 54 and 78 and stops at 102, row 2.
    for (int32_t r = 0; r < columns[column]->GetCellCount() && row < 0; ++r)
    {
        sum += columns[column]->GetCell(r)->height;
        if (sum > ly) row = r;
    }
    return row >= 0;
}

void cUIP_SpreadSheet::CursorCellCorner(float& x, float& y) const
{
    // As the sheet draws its cells: from its whole-unit top-left.
    x = worldPosition[0] + std::trunc(GetWorldWidth() / -2.0f);
    y = worldPosition[1] + std::trunc(GetWorldHeight() / -2.0f);
    const int32_t column = GetCursorColumn();
    // A cursor column outside the array leaves the corner of the sheet itself as the answer.
    if (column < 0 || column >= columnCount) return;
    for (int32_t i = 0; i < column; ++i)
        x += static_cast<float>(columns[i]->gap + columns[i]->width);
    y += columns[column]->header.height;
    for (int32_t r = 0; r < GetCursorRow() && r < columns[column]->GetCellCount(); ++r)
        y += columns[column]->GetCell(r)->height;
}

void cUIP_SpreadSheet::TakeFocus()
{
    cUI_Scene* page = scene != nullptr ? scene : (g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr);
    if (page != nullptr && page->focusList.GetCurrent() != this) page->focusList.SetFocus(this);
}

int32_t cUIP_SpreadSheet::OnMouseButton(int32_t press, float speed, const float* point)
{
    if (popup)
    {
        AfterPopupTook(popup.PassPress(press, speed, point));
        return 1;
    }
    // The focus is taken before the cell is looked up, so a click on the header or beside the
    // cells still focuses the sheet.
    TakeFocus();
    int32_t column = -1, row = -1;
    if (!FindCellAt(point, false, column, row)) return 1;
    if (GetCellAt(column, row) == nullptr) return 1;
    RefreshCursorCells();
    SetCursorColumn(static_cast<int16_t>(column));
    SetCursorRow(static_cast<int16_t>(row));
    PublishSelection();
    return 1;
}

int32_t cUIP_SpreadSheet::OnDoubleClick(const float* point)
{
    TakeFocus();
    int32_t column = -1, row = -1;
    if (!FindCellAt(point, IsRowMode() != 0, column, row)) return 0;
    const cUIP_Field* cell = GetCellAt(column, row);
    if (cell == nullptr || !cell->IsSelectable()) return 0;
    RefreshCursorCells();
    SetCursorColumn(static_cast<int16_t>(column));
    SetCursorRow(static_cast<int16_t>(row));
    // The double click goes on as an Accept release with a point. It therefore swaps when a row is
    // marked for swapping, and otherwise activates the column instead of moving the focus.
    OnAccept(0, point);
    return 1;
}

int32_t cUIP_SpreadSheet::RequestFocus(const float* /*point*/, int32_t /*leftDown*/)
{
    TakeFocus();
    return 1;
}

int32_t cUIP_SpreadSheet::OnFocusGained()
{
    SetSheetFlag(kCursorColourStale, 1);
    cUIP_Widget::OnFocusGained();
    const cUIP_Field* cell = GetCellAt(GetCursorColumn(), GetCursorRow());
    // A cursor resting on a cell that cannot be selected moves to the first selectable column. If
    // there is none, the answer is 0 and nothing is published.
    if (cell != nullptr && !cell->IsSelectable())
    {
        const int32_t c = FindNextColumn(-1);
        if (c < 0) return 0;
        SetCursorColumn(static_cast<int16_t>(c));
    }
    if (GetCellAt(GetCursorColumn(), GetCursorRow()) != nullptr)
    {
        MarkCursorCell();
        RefreshCursorCells();
    }
    PublishSelection();
    return 1;
}

int32_t cUIP_SpreadSheet::OnFocusLost()
{
    SetSheetFlag(kCursorColourStale, 1);
    cUIP_Widget::OnFocusLost();
    MarkCursorCell();
    return 1;
}

// --- The line-up drag sprite ---------------------------------------------------------------------------------

int32_t cUIP_SpreadSheet::BuildDragSprite(cUI_Sprite& sprite)
{
    const int32_t s = GetSelectedItem();
    // No picture is made while a row is marked, so a second drag cannot take over the mark of the
    // first.
    if (s >= GetItemCount() || markedRow != -1 || valueHolder.GetStore() == nullptr) return 0;
    const RecordRef item = valueHolder.GetItemRef(s);
    const cPlayer* player = item.kind == kKindPlayer ? item.GetPlayer() : nullptr;
    if (player == nullptr || player->GetClubRef().GetClub() == nullptr) return 0;
    // A player on loan carries a separate squad number for that time.
    const int32_t number = player->IsOnLoan() ? player->Fields().loanSquadNumber : player->Fields().squadNumber;
    cUI_NG_Res* pageRecord = g_UIRoot != nullptr ? g_UIRoot->resources.GetTexturePage(2) : nullptr;
    const Quarry_lib::qrTextureRef skin = pageRecord != nullptr ? pageRecord->GetTexture() : Quarry_lib::qrTextureRef();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    constexpr float kTexels = 256.0f;
    // Both quads map one texel to one unit: 223 to 254 is 31 wide and 177 to 207 is 30 high.
    // Dividing by 256 turns texels into texture coordinates.
    batch.Add(AnchoredQuad(2.0f, 2.0f, 31.0f, 30.0f, 223 / kTexels, 177 / kTexels, 254 / kTexels, 207 / kTexels, skin));
    cUI_Quad shirt = AnchoredQuad(2.0f, 3.0f, 31.0f, 30.0f, 223 / kTexels, 210 / kTexels, 254 / kTexels, 240 / kTexels, skin);
    // White is the starting colour. The alpha received is not used; the corners are always opaque.
    int32_t a = 255, r = 255, g = 255, b = 255;
    GetPositionColour(static_cast<int32_t>(player->GetPosition()), &a, &r, &g, &b);
    for (cUI_Colour& corner : shirt.colours)
        corner = {255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    batch.Add(shirt);
    if (cFont_Font* font = GetUIFont(1))
    {
        char numberText[16];
        std::snprintf(numberText, sizeof numberText, "%d", number);
        std::string text = std::string(numberText) + "   " + player->FormatShortName();
        MakeTextUpper(text.data(), true);
        // The shift is half the width of the number alone, so the number is centred and the name
        // runs on to its right: a number 14 wide gives -7.
        font->drawOffsetX = -std::round(font->GetTextWidth(numberText) / 2.0f);
        font->drawOffsetY = 12.0f;
        int32_t advance = 0;
        font->DrawText(advance, nullptr, text.c_str(), g_UIColourBlack, 4u, nullptr, nullptr, nullptr, false);
    }
    batch.Flush(sprite);
    // The mark is set only after the picture is complete, so the refusals above leave it alone.
    // From here on SetCursorRow publishes the cursor's item in parameter 1.
    markedRow = s;
    return 1;
}
