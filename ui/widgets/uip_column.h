// A spreadsheet's pages of columns. A column is one vertical strip of the grid: a header cell, a template
// cell that says what its cells show, and one live cell per visible row made from it; scrolling rotates the
// live cells instead of rebuilding them. A page is an ordered set of columns with a title, and builds once
// for all its columns the header band: the backgrounds of the header and of every row in one sprite.
#pragma once

#include "ui/widgets/uip_field.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cUIP_SpreadSheet;

class cUIP_Column
{
public:
    enum : uint32_t
    {
        kWordBit0 = 1u << 0,
        kActivationShift = 1,
        kActivationMask = 0x7Fu << 1,
        kNumberShift = 8,
        kNumberMask = 0xFFu << 8,
        kPositionShift = 16,
        kPositionMask = 0xFFu << 16,
        kHeaderShown = 1u << 24,
        kCellsStale = 1u << 25,
    };
    static constexpr int32_t kType = ui_sheet::kColumnType;

    cUIP_Column();
    virtual ~cUIP_Column();
    cUIP_Column(const cUIP_Column&) = delete;
    cUIP_Column& operator=(const cUIP_Column&) = delete;

    virtual void CopyFrom(const cUIP_Column& source, cUIP_Column& destination) const;
    virtual std::unique_ptr<cUIP_Column> Clone() const;
    // Reset (keeping the owner), then CopyFrom other.
    cUIP_Column& Assign(const cUIP_Column& other);
    virtual void Reset();
    // Draws the header cell and the cells of the visible rows from (x, y), the column's left edge and the
    // sheet's top relative to its centre; the row counter counts the rows drawn. 1.
    virtual int32_t DrawCells(float x, float y, int32_t& rowCounter);
    // The header's and every row's backgrounds into the UI quad batch: 1, 0 without a template.
    virtual int32_t AddBackgroundQuads(float x, float y, int32_t marker);
    virtual int32_t AddDisplayString(std::vector<std::string>& list) const;

    // The column record, the header cell and the template from the source: 1; 2 when the template is under one
    // unit high (read, but refused); 0 when the source runs short.
    int32_t Load(ui_page::cCursor& source, const cUI_Scene* page, cUIP_SpreadSheet* sheet);
    // New live cells for the rows the sheet's height leaves room for. 1.
    int32_t BuildCells(int32_t cellKind);
    int32_t ChangeCellKind(int32_t cellKind);
    int32_t FreeCells();
    int32_t InvalidateCells();
    // The sheet scrolled by d items (positive: down): cells that stay in view keep their content.
    void RotateCells(int32_t d);
    int32_t IsCursorCell(int32_t row) const;
    void CopyMarkedColours(int32_t row, cUI_CornerColours& colours, cUI_CornerColours& content);
    uint32_t GetHandle() const { return handle; }

    int32_t GetNumber() const { return static_cast<int32_t>((columnWord & kNumberMask) >> kNumberShift); }
    void SetNumber(int32_t n) { columnWord = (columnWord & ~kNumberMask) | (uint32_t(n) & 0xFFu) << kNumberShift; }
    int32_t GetPosition() const { return static_cast<int32_t>((columnWord & kPositionMask) >> kPositionShift); }
    void SetPosition(int32_t p) { columnWord = (columnWord & ~kPositionMask) | (uint32_t(p) & 0xFFu) << kPositionShift; }
    int32_t GetActivation() const { return static_cast<int32_t>((columnWord & kActivationMask) >> kActivationShift); }
    int32_t IsHeaderShown() const { return (columnWord & kHeaderShown) != 0; }
    void SetHeaderShown(int32_t on) { SetBit(kHeaderShown, on); }
    int32_t AreCellsStale() const { return (columnWord & kCellsStale) != 0; }
    void SetCellsStale(int32_t on) { SetBit(kCellsStale, on); }
    int32_t GetCellCount() const { return static_cast<int32_t>(cells.size()); }
    cUIP_Field* GetCell(int32_t row) const
    {
        return row >= 0 && row < GetCellCount() ? cells[static_cast<size_t>(row)].get() : nullptr;
    }
    cUIP_Field* GetTemplate() const { return templateCell.get(); }
    // Gives the column, its header cell and its template to the sheet.
    void SetOwner(cUIP_SpreadSheet* sheet);

    uint32_t columnWord = 0;
    cUIP_SpreadSheet* owner = nullptr;
    cUIP_Field_Text header;
    int32_t gap = 5;
    int32_t width = 100;
    cUIP_Column* markedColumn = nullptr;
    float fadeValue = -1.0f;
    float alpha = 1.0f;
    uint32_t handle = 0;
    std::unique_ptr<cUIP_Field> templateCell;
    std::vector<std::unique_ptr<cUIP_Field>> cells;

private:
    void SetBit(uint32_t bit, int32_t on) { columnWord = on != 0 ? columnWord | bit : columnWord & ~bit; }
    void ApplyFade(cUIP_Field& cell, int32_t drawnRow);
    void DrawClipped(cUIP_Field& cell, int32_t row, float px, float py);
};

class cUIP_ColumnSet
{
public:
    static constexpr int32_t kType = ui_sheet::kPageType;
    static constexpr int32_t kMaxColumns = ui_sheet::kMaxColumns;
    using ColumnList = std::vector<std::unique_ptr<cUIP_Column>>;

    cUIP_ColumnSet();
    ~cUIP_ColumnSet();
    cUIP_ColumnSet(const cUIP_ColumnSet&) = delete;
    cUIP_ColumnSet& operator=(const cUIP_ColumnSet&) = delete;

    void Reset();
    // The page header and its columns from the source (at most 50 kept, the rest read past): 1; 2 when a
    // column was refused; 0 when the source runs short.
    int32_t Load(ui_page::cCursor& source, const cUI_Scene* page, cUIP_SpreadSheet* sheet);
    // A new text column at the end, the columns renumbered; null with 50 columns already.
    cUIP_Column* AddColumn();
    cUIP_ColumnSet& Assign(const cUIP_ColumnSet& other);
    void MarkDirty() { dirty = 1; }
    cUIP_Column* FindColumnByHandle(uint32_t columnHandle) const;
    int32_t GetRowCount() const { return columns.empty() ? 0 : columns.front()->GetCellCount(); }
    void RotateCells(int32_t d);
    int32_t BuildHeaderSprite();
    int32_t Draw(int32_t queue);
    void InvalidateSprite();
    int32_t Invalidate();
    int32_t AddDisplayStrings(std::vector<std::string>& list) const;
    void RemapIds();
    const cUI_Sprite& GetHeaderBand() const { return headerBand; }

    int32_t dirty = 0;
    cUIP_SpreadSheet* owner = nullptr;
    uint32_t handle = 0;
    std::string title;
    ColumnList columns;
    uint32_t markedColumn = 0;
    cUI_Sprite headerBand;
};
