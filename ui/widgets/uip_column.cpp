// Columns and pages of a spreadsheet: loading, copying, building and rotating the live cells, drawing them
// row by row, and the page's header band.
#include "ui/widgets/uip_column.h"

#include "engine/core/q_log.h"
#include "engine/core/uid_allocator.h"
#include "engine/render/q_render.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_whole.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <algorithm>
#include <cmath>

// --- Column ----------------------------------------------------------------------------------------------------

cUIP_Column::cUIP_Column()
{
    cUIP_Column::Reset();
}

cUIP_Column::~cUIP_Column()
{
    cUIP_Column::Reset();
}

// The header, the template and the live cells each keep their own pointer to the sheet, so a
// column has to change owner through here; setting owner alone would leave them on the former
// sheet.
void cUIP_Column::SetOwner(cUIP_SpreadSheet* sheet)
{
    owner = sheet;
    header.owner = sheet;
    if (templateCell) templateCell->owner = sheet;
    for (const std::unique_ptr<cUIP_Field>& cell : cells)
        cell->owner = sheet;
}

// Also detaches the column from its sheet, which is why Assign saves the owner beforehand. The
// stale mark set at the end makes the next DrawCells build the cells once there is a template.
void cUIP_Column::Reset()
{
    owner = nullptr;
    header.Reset();
    header.owner = nullptr;
    header.width = 100.0f;
    header.height = 21.0f;
    header.flags |= cUIP_Field::kHeaderCell;
    header.SetColour({20, g_UIColourWhite.r, g_UIColourWhite.g, g_UIColourWhite.b});
    header.textColour = {255, 32, 32, 32};
    header.shadowColour = {255, 230, 230, 230};
    header.textWord |= cUIP_Field_Text::kShadowBit;
    columnWord |= kWordBit0;
    gap = 5;
    templateCell.reset();
    SetNumber(0);
    SetPosition(0);
    fadeValue = -1.0f;
    alpha = 1.0f;
    markedColumn = nullptr;
    width = 100;
    handle = 0;
    columnWord |= kHeaderShown;
    FreeCells();
    columnWord = (columnWord & ~kActivationMask) | kCellsStale;
}

// Works from source to destination and takes nothing from this column. The destination keeps its
// owner and gets a template of its own; live cells are not copied but dropped and marked stale, to
// be rebuilt when drawn. markedColumn is cleared, so it has to be set again after a copy.
void cUIP_Column::CopyFrom(const cUIP_Column& source, cUIP_Column& destination) const
{
    if (&source == &destination) return;
    destination.width = source.width;
    constexpr uint32_t kCopied = kWordBit0 | kNumberMask | kPositionMask | kHeaderShown | kActivationMask;
    destination.columnWord = (destination.columnWord & ~kCopied) | (source.columnWord & kCopied) | kCellsStale;
    destination.header.AssignFrom(source.header);
    destination.header.owner = destination.owner;
    destination.gap = source.gap;
    destination.handle = source.handle;
    destination.fadeValue = -1.0f;
    destination.alpha = 1.0f;
    destination.markedColumn = nullptr;
    destination.FreeCells();
    destination.templateCell = source.templateCell ? source.templateCell->Clone() : nullptr;
    if (destination.templateCell) destination.templateCell->owner = destination.owner;
}

std::unique_ptr<cUIP_Column> cUIP_Column::Clone() const
{
    auto clone = std::make_unique<cUIP_Column>();
    clone->SetOwner(owner);
    CopyFrom(*this, *clone);
    return clone;
}

cUIP_Column& cUIP_Column::Assign(const cUIP_Column& other)
{
    if (&other == this) return *this;
    cUIP_SpreadSheet* former = owner;
    Reset();
    SetOwner(former);
    CopyFrom(other, *this);
    return *this;
}

int32_t cUIP_Column::AddDisplayString(std::vector<std::string>& list) const
{
    return AddUniqueString(header.text, list);
}

// Answers 0 when a read fails, 1 on success and 2 when all was read but the row height is refused.
// Record, header and template cell follow each other in the source, so the order of reading is
// fixed. With a kind that Make does not know the column has no template and draws no cells.
int32_t cUIP_Column::Load(ui_page::cCursor& source, const cUI_Scene* page, cUIP_SpreadSheet* sheet)
{
    ui_sheet::sColumnRecord r;
    if (!source.Record<ui_sheet::sColumnRecord, ui_sheet::TransferColumnRecord>(ui_sheet::kColumnRecordSize, r))
        return 0;
    SetOwner(sheet);
    // Bit 0 of the record goes to bit 0 of the word and the rest moves into the activation field:
    // a value of 3 sets the bit and gives an activation of 1.
    columnWord = (columnWord & ~(kWordBit0 | kActivationMask)) | (r.bits & 1u) |
                 (static_cast<uint32_t>(r.bits >> 1) << kActivationShift & kActivationMask);
    SetNumber(r.number);
    SetPosition(r.position);
    gap = r.gap;
    width = r.width;
    handle = r.handle;
    // Reserves the stored id, so that a column added later by AddColumn does not get the same one.
    if (owner != nullptr) owner->childIds.MarkUsed(ui_page::HandleId(handle));
    if (header.Load(source, page) == 0) return 0;
    header.flags |= cUIP_Field::kHeaderCell;
    templateCell = cUIP_Field::Make(r.kind);
    if (!templateCell) return 1;
    templateCell->owner = owner;
    if (templateCell->Load(source, page) == 0) return 0;
    // A template under one unit high would leave room for rows without end.
    if (!(templateCell->height >= 1.0f))
    {
        // The negated comparison also catches a height that is not a number.
        Quarry_lib::qLog_Printf("Spread sheet column %u: a row height of %g is refused\n",
                                ui_page::HandleId(handle), static_cast<double>(templateCell->height));
        return 2;
    }
    return 1;
}

int32_t cUIP_Column::FreeCells()
{
    if (cells.empty()) return 0;
    cells.clear();
    return 1;
}

// Makes as many cells as whole rows fit under the header: a height of 200, a header of 21 and rows
// of 24 give 179 / 24 = 7. The old cells go first even when nothing can be built, as they point at
// a template that ChangeCellKind may just have replaced. The early returns leave the stale mark
// alone, so a stale column is tried again at the next draw.
int32_t cUIP_Column::BuildCells(int32_t cellKind)
{
    FreeCells();
    if (owner == nullptr || !templateCell) return 1;
    auto room = ui_page::ToWhole(static_cast<float>(owner->height));
    if (IsHeaderShown()) room = ui_page::ToWhole(static_cast<float>(room) - header.GetRoot().height);
    const int32_t rowHeight = ui_page::ToWhole(templateCell->height);
    // A template under one unit high would leave room for rows without end: such a column has no cells.
    if (room <= 0 || rowHeight < 1) return 1;
    const int32_t n = room / rowHeight;
    if (n <= 0) return 1;
    cells.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
    {
        std::unique_ptr<cUIP_Field> cell = cUIP_Field::Make(cellKind);
        if (!cell) return 1;
        cell->Assign(*templateCell);
        cell->templateCell = templateCell.get();
        cells.push_back(std::move(cell));
    }
    SetCellsStale(0);
    return 1;
}

// Swaps the template for one of another kind and rebuilds the cells from it. The same kind, or one
// that Make does not know, changes nothing. The old template is assigned after the text defaults,
// so what it brings along wins over them.
int32_t cUIP_Column::ChangeCellKind(int32_t cellKind)
{
    if (templateCell && templateCell->GetRoot().GetKind() == cellKind) return 1;
    std::unique_ptr<cUIP_Field> made = cUIP_Field::Make(cellKind);
    if (!made) return 1;
    if (auto* text = dynamic_cast<cUIP_Field_Text*>(made.get()))
    {
        text->textColour = g_UIColourWhite;
        text->shadowColour = g_UIColourBlack2;
        text->textWord |= cUIP_Field_Text::kShadowBit;
    }
    if (templateCell)
        made->Assign(*templateCell);
    else
    {
        made->width = 100.0f;
        made->height = 24.0f;
    }
    templateCell = std::move(made);
    templateCell->owner = owner;
    return BuildCells(cellKind);
}

int32_t cUIP_Column::InvalidateCells()
{
    header.Invalidate();
    if (templateCell) templateCell->Invalidate();
    for (const std::unique_ptr<cUIP_Field>& cell : cells)
        cell->Invalidate();
    return 1;
}

// Scrolls by reusing cells: those that stay in view keep their data and only move, so just the
// rows that come into view are fetched again. Positive d moves the rows up, negative d down. A
// jump by the whole cell count or more moves nothing and refetches every cell.
void cUIP_Column::RotateCells(int32_t d)
{
    const auto count = static_cast<int32_t>(cells.size());
    if (d == 0 || count == 0) return;
    const auto refetch = [](cUIP_Field& cell)
    {
        cell.SetDirty(1);
        cell.SetFetchNeeded(1);
    };
    if (std::abs(d) >= count)
    {
        for (const std::unique_ptr<cUIP_Field>& cell : cells)
            refetch(*cell);
        return;
    }
    for (const std::unique_ptr<cUIP_Field>& cell : cells)
    {
        cell->SetFramePlacement(1);
        cell->SetPlacementPending(1);
    }
    // With cells A B C D E, d = 2 gives C D E B A and refetches B and A; d = -2 gives E D A B C
    // and refetches E and D.
    const auto m = static_cast<size_t>(std::abs(d));
    if (d > 0)
    {
        // The cells leaving at the top come in at the bottom, the first of them last.
        std::reverse(cells.begin(), cells.begin() + static_cast<long>(m));
        std::rotate(cells.begin(), cells.begin() + static_cast<long>(m), cells.end());
        for (size_t i = cells.size() - m; i < cells.size(); ++i)
            refetch(*cells[i]);
    }
    else
    {
        // The cells leaving at the bottom come in at the top, the former last cell first.
        std::reverse(cells.end() - static_cast<long>(m), cells.end());
        std::rotate(cells.begin(), cells.end() - static_cast<long>(m), cells.end());
        for (size_t i = 0; i < m; ++i)
            refetch(*cells[i]);
    }
}

// Adds the first visible item to the row: with 10 first and 12 selected, row 2 answers 1. In row
// mode every column with a template marks that row; otherwise just the cursor column does, and
// only if its cells are selectable.
int32_t cUIP_Column::IsCursorCell(int32_t row) const
{
    if (!templateCell || owner == nullptr) return 0;
    if (!owner->IsRowMode() && (!templateCell->IsSelectable() || GetPosition() != owner->GetCursorColumn())) return 0;
    return row + owner->GetFirstVisible() == owner->GetSelectedItem() ? 1 : 0;
}

// Replaces the colours by those of the marked column's cell in the same row, if the template takes
// them; in any other case both arguments stay as the caller filled them. The marked cell is
// fetched first, so the result does not depend on which column is drawn earlier.
void cUIP_Column::CopyMarkedColours(int32_t row, cUI_CornerColours& colours, cUI_CornerColours& content)
{
    if (!templateCell || !templateCell->TakesMarkedColour() || markedColumn == nullptr || owner == nullptr) return;
    cUIP_Field* cell = markedColumn->GetCell(row);
    if (cell == nullptr) return;
    if (markedColumn->templateCell)
    {
        cell->Fetch(row, markedColumn->GetNumber());
        cell->GetColours(colours, content);
        cell->SetContentColourSource(content);
    }
}

void cUIP_Column::ApplyFade(cUIP_Field& cell, int32_t drawnRow)
{
    if (fadeValue == -1.0f)
    {
        cell.alpha = alpha;
        cell.flags |= cUIP_Field::kAlphaChanged;
        fadeValue = -2.0f;
    }
    else if (fadeValue > 0.0f)
    {
        // The fade runs down the rows, each taking off 255: with fadeValue 300, row 0 gets alpha
        // 1, row 1 gets 45 / 255 and row 2 gets 0.
        cell.alpha = std::clamp(fadeValue - static_cast<float>(drawnRow) * 255.0f, 0.0f, 255.0f) / 255.0f;
        cell.flags |= cUIP_Field::kAlphaChanged;
    }
}

// The cell's draw under a scissor of its column's width, less 3 units each side, on the screen; a cell wholly
// off the screen is not drawn.
void cUIP_Column::DrawClipped(cUIP_Field& cell, int32_t row, float px, float py)
{
    const float* sheet = owner->worldPosition; // the sheet's own place, not its focus place
    const float left = std::max(sheet[0] + px + 3.0f, 0.0f);
    const float top = std::max(sheet[1] + py, 0.0f);
    const float right = std::min(sheet[0] + px + 3.0f + (cell.width - 6.0f), 640.0f);
    const float bottom = std::min(sheet[1] + py + cell.height, 512.0f);
    if (right <= left || bottom <= top) return;
    Quarry_lib::qRender::SetScissor(true, left / 640.0f, top / 512.0f, (right - left) / 640.0f,
                                    (bottom - top) / 512.0f);
    cell.Draw(row, px, py);
    // Switched off rather than restored, so a scissor set by a caller does not survive this call.
    Quarry_lib::qRender::SetScissor(false, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Counts rowCounter up by one per drawn cell, so the caller sees where the column ended. px and py
// are offsets from the sheet's place, which DrawClipped adds itself.
int32_t cUIP_Column::DrawCells(float px, float py, int32_t& rowCounter)
{
    if (owner == nullptr) return 0;
    if (AreCellsStale() && templateCell) BuildCells(templateCell->GetKind());
    const float bottom = py + owner->GetWorldHeight();
    header.width = static_cast<float>(width);
    if (templateCell) templateCell->width = static_cast<float>(width);
    if (IsHeaderShown())
    {
        cUI_CornerColours background, content;
        header.GetColours(background, content);
        header.SetColourSource(background);
        header.SetContentColourSource(content);
        header.Draw(-1, px, py);
    }
    py += header.height;
    if (!templateCell) return 1;
    const int32_t items = owner->GetItemCount();
    const float rowHeight = templateCell->height;
    int32_t drawnRow = 0;
    for (const std::unique_ptr<cUIP_Field>& owned : cells)
    {
        cUIP_Field& cell = *owned;
        if (rowCounter >= items) continue;
        if (cell.GetKind() == ui_sheet::kCellText) cell.SetHighlighted(IsCursorCell(rowCounter));
        // Fetch runs for each drawn row, but colours, fade and banding are set just for cells that
        // are marked as dirty or in need of a fetch.
        if (cell.Fetch(rowCounter, GetNumber()) == 1 && (cell.IsFetchNeeded() || cell.IsDirty()))
        {
            cUI_CornerColours background, content;
            cell.GetColours(background, content);
            CopyMarkedColours(rowCounter, background, content);
            ApplyFade(cell, drawnRow);
            cell.flags = (drawnRow & 1) ? cell.flags | cUIP_Field::kAlternateRow : cell.flags & ~cUIP_Field::kAlternateRow;
            cell.SetColourSource(background);
            cell.SetContentColourSource(content);
        }
        if (g_UIRoot != nullptr && g_UIRoot->clipping != 0)
            DrawClipped(cell, rowCounter, px, py);
        else
            cell.Draw(rowCounter, px, py);
        ++rowCounter;
        py += rowHeight;
        // The next row is drawn only if it ends above the sheet's bottom: from py 0, with a height
        // of 200, a header of 21 and rows of 24, the seventh row ends at 189 and an eighth would
        // reach 213.
        if (py + rowHeight >= bottom) break;
        ++drawnRow;
    }
    return 1;
}

// Besides adding quads, this sets the heights of the header and the template from the sheet, and
// DrawCells later steps by them. Rows follow the live cells, so a column whose cells are not built
// yet adds its header alone.
int32_t cUIP_Column::AddBackgroundQuads(float px, float py, int32_t marker)
{
    if (!templateCell || owner == nullptr) return 0;
    header.width = static_cast<float>(width);
    templateCell->width = static_cast<float>(width);
    header.height = static_cast<float>(owner->headerHeight);
    header.AddBackgroundQuads(px, py, marker, 0);
    const float top = py;
    py += header.height;
    templateCell->height = static_cast<float>(owner->rowHeight);
    const float rowHeight = templateCell->height;
    int32_t k = 0;
    for (const std::unique_ptr<cUIP_Field>& cell : cells)
    {
        cell->AddBackgroundQuads(px, py, 1, k % 2 == 0 ? 1 : 0);
        ++k;
        py += rowHeight;
        if (py + rowHeight >= top + owner->GetWorldHeight()) break;
    }
    return 1;
}

// --- Page ------------------------------------------------------------------------------------------------------

cUIP_ColumnSet::cUIP_ColumnSet()
{
    Reset();
}

cUIP_ColumnSet::~cUIP_ColumnSet()
{
    Reset();
}

// Gives the page's id back to the UI allocator and zeroes the handle, so that a second Reset, such
// as the destructor's, does not release it twice. The owner stays.
void cUIP_ColumnSet::Reset()
{
    title.clear();
    markedColumn = 0;
    columns.clear();
    if (ui_page::IsValidHandle(handle) && ui_page::HandleId(handle) >= 1)
        if (cUidAllocator* ids = GetUIIdAllocator()) ids->Release(ui_page::HandleId(handle));
    handle = 0;
    headerBand.Reset();
    dirty = 0;
}

// Adds to the columns already there, so it expects a page that has been reset. A failed column
// ends the load with 0 and keeps those read before it; a refused row height turns the answer to 2,
// but reading goes on.
int32_t cUIP_ColumnSet::Load(ui_page::cCursor& source, const cUI_Scene* page, cUIP_SpreadSheet* sheet)
{
    ui_sheet::sSheetPageRecord r;
    if (!source.Record<ui_sheet::sSheetPageRecord, ui_sheet::TransferSheetPageRecord>(ui_sheet::kPageRecordSize, r))
        return 0;
    owner = sheet;
    const char* text = page != nullptr ? page->GetString(r.titleId) : nullptr;
    title = text != nullptr ? text : "";
    markedColumn = r.markedColumn;
    handle = r.handle;
    int32_t answer = 1;
    for (uint16_t i = 0; i < r.columnCount; ++i)
    {
        auto column = std::make_unique<cUIP_Column>();
        column->SetOwner(owner);
        const int32_t loaded = column->Load(source, page, owner);
        if (loaded == 0) return 0;
        if (loaded == 2) answer = 2;
        // The sheet shows at most 50 columns of a page: the further ones are read past and dropped.
        if (static_cast<int32_t>(columns.size()) < kMaxColumns) columns.push_back(std::move(column));
    }
    if (r.columnCount > kMaxColumns)
        Quarry_lib::qLog_Printf("Spread sheet page %s: %u columns, the %u after the first %d are dropped\n",
                                title.c_str(), unsigned{r.columnCount}, unsigned{r.columnCount} - kMaxColumns,
                                kMaxColumns);
    return answer;
}

cUIP_Column* cUIP_ColumnSet::AddColumn()
{
    if (static_cast<int32_t>(columns.size()) >= kMaxColumns) return nullptr;
    auto column = std::make_unique<cUIP_Column>();
    column->handle = owner != nullptr ? ui_page::MakeHandle(cUIP_Column::kType, owner->childIds.Allocate()) : 0;
    // The owner has to be set before the cell kind, because ChangeCellKind builds the cells at
    // once from the sheet's height.
    column->SetOwner(owner);
    column->ChangeCellKind(ui_sheet::kCellText);
    columns.push_back(std::move(column));
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i]->SetNumber(static_cast<int32_t>(i));
    return columns.back().get();
}

cUIP_ColumnSet& cUIP_ColumnSet::Assign(const cUIP_ColumnSet& other)
{
    if (&other == this) return *this;
    cUIP_SpreadSheet* sheet = owner;
    Reset();
    owner = sheet;
    title = other.title;
    cUidAllocator* ids = GetUIIdAllocator();
    // The page takes an id of its own instead of the other's, because Reset releases the id and a
    // shared one would be released twice.
    handle = ids != nullptr ? ui_page::MakeHandle(kType, ids->Allocate()) : 0;
    markedColumn = other.markedColumn;
    for (const std::unique_ptr<cUIP_Column>& from : other.columns)
        if (cUIP_Column* added = AddColumn()) added->Assign(*from);
    return *this;
}

cUIP_Column* cUIP_ColumnSet::FindColumnByHandle(uint32_t columnHandle) const
{
    for (const std::unique_ptr<cUIP_Column>& column : columns)
        if (ui_page::HandleId(column->handle) == ui_page::HandleId(columnHandle) &&
            ui_page::HandleType(column->handle) == ui_page::HandleType(columnHandle))
            return column.get();
    return nullptr;
}

// All columns turn by the same d, or the cells of one row would no longer belong to one item.
void cUIP_ColumnSet::RotateCells(int32_t d)
{
    for (const std::unique_ptr<cUIP_Column>& column : columns)
        column->RotateCells(d);
}

// Builds the band around the sheet's centre as origin and answers 1 only when it made a new mesh;
// an existing one is kept until it is reset or the sheet has its first draw.
int32_t cUIP_ColumnSet::BuildHeaderSprite()
{
    if (owner == nullptr) return 0;
    if (owner->flags & cUI_Base::kFirstDraw) headerBand.Reset();
    if (headerBand.GetMesh() != nullptr) return 0;
    float px = std::trunc(owner->GetWorldWidth() / -2.0f);
    const float py = std::trunc(owner->GetWorldHeight() / -2.0f);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    for (int32_t i = 0; i < owner->GetColumnArrayCount(); ++i)
    {
        cUIP_Column* column = owner->GetColumn(i);
        column->AddBackgroundQuads(px, py, i == 0 ? 0 : 1);
        // AddBackgroundQuads sets header.width from the column's width, so the step comes after
        // it: a gap of 5 and a width of 100 move px by 105.
        px += std::trunc(static_cast<float>(column->gap) + column->header.width);
    }
    batch.Flush(headerBand);
    return 1;
}

int32_t cUIP_ColumnSet::Draw(int32_t queue)
{
    if (owner == nullptr) return 0;
    const int32_t built = BuildHeaderSprite();
    if (headerBand.GetMesh() == nullptr) return 0;
    // A new mesh has no placement yet, so it is placed even when the sheet has not moved.
    if ((owner->flags & cUI_Base::kTransformDirty) || built != 0)
    {
        headerBand.matrix = owner->matrix;
        headerBand.matrix(3, 0) = owner->worldPosition[0];
        headerBand.matrix(3, 1) = owner->worldPosition[1];
        headerBand.matrix(3, 2) = 1.0f;
    }
    if (queue != 0)
    {
        // Without the depth bits: on the software device a depth-tested band at depth 1.0 is not drawn at all
        // (mends the lists' missing header and row backgrounds).
        uint32_t state = cUI_Shader::kDefaultState & ~cUI_Shader::kConstantColour;
        state |= cUI_Shader::kAlphaTest | cUI_Shader::kAlphaBlend;
        g_UIShaderSprite.SetFromSprite(state, headerBand.matrix);
        g_UIShaderCurrent.Assign(g_UIShaderSprite);
        headerBand.Queue();
    }
    return 1;
}

void cUIP_ColumnSet::InvalidateSprite()
{
    headerBand.Reset();
    if (owner != nullptr) owner->flags |= cUI_Base::kChanged;
}

int32_t cUIP_ColumnSet::Invalidate()
{
    for (const std::unique_ptr<cUIP_Column>& column : columns)
        column->InvalidateCells();
    InvalidateSprite();
    dirty = 0;
    return 1;
}

int32_t cUIP_ColumnSet::AddDisplayStrings(std::vector<std::string>& list) const
{
    int32_t added = AddUniqueString(title, list);
    for (const std::unique_ptr<cUIP_Column>& column : columns)
        added += column->AddDisplayString(list);
    return added;
}

void cUIP_ColumnSet::RemapIds()
{
    if (!ui_page::IsValidHandle(handle) || ui_page::HandleId(handle) < 1) return;
    // The allocator's value for the old id becomes the new id, while the type part is kept. A page
    // without a valid id is left alone.
    if (const cUidAllocator* ids = GetUIIdAllocator())
        handle = ui_page::MakeHandle(ui_page::HandleType(handle), ids->GetValue(ui_page::HandleId(handle)));
}
