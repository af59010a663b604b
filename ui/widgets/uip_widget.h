// The base of the data-bound widgets a page file holds (spreadsheet, selection box, tab list, scaler, tick box,
// button, box, scroll bar, line graph, spinner, level): widget state bits, child ids, a grid with a cursor
// inside the visible page, the focus pulse and a pending animated scroll.
#pragma once

#include "engine/core/uid_allocator.h"
#include "ui/runtime/ui_base.h"
#include "ui/widgets/uip_widget_records.h"

#include <cstddef>
#include <cstdint>

class cUIP_Widget : public cUI_Base
{
public:
    // The widget state bits.
    enum : uint32_t
    {
        kLaidOut = 1u << 0,
        kSmoothScroll = 1u << 1,
        kRecordBit1 = 1u << 2,
        kIndicator3 = 1u << 3,
        kIndicator4 = 1u << 4,
        kIndicator5 = 1u << 5,
        kIndicator6 = 1u << 6,
        kResetStateBits = 0xFFu,
        kCopiedStateBits = kLaidOut | kSmoothScroll | kRecordBit1,
    };
    static constexpr int32_t kChildIds = 100;
    // The widget part that begins every widget type's extra record.
    static constexpr size_t kWidgetRecordSize = ui_page::kWidgetRecordSize;
    using sWidgetRecord = ui_page::sWidgetRecord;
    // The widget part of an extra record of at least kWidgetRecordSize bytes.
    static sWidgetRecord ReadWidgetRecord(const uint8_t* extra);

    cUIP_Widget();
    ~cUIP_Widget() override;

    int32_t Reset() override;
    // The shared start of every widget's draw: 0 for pass -1 (draw nothing), else the pulse moves and 1.
    int32_t Draw(int32_t pass) override;
    int32_t GetCurrentItem() const override { return GetSelectedItem(); }
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    cUIP_Widget& Assign(const cUIP_Widget& other);
    // The element record, then the widget part. 1.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const sWidgetRecord& widget);

    virtual int32_t InvalidateGraphics() { return 1; }
    float GetAuxValue1() const { return auxValue1; }
    void SetAuxValue1(float v) { auxValue1 = v; }
    float GetAuxValue2() const { return auxValue2; }
    void SetAuxValue2(float v) { auxValue2 = v; }
    float GetPulseAlpha() const { return pulseAlpha; }
    void SetPulseAlpha(float v) { pulseAlpha = v; }
    float GetPulseTarget() const { return pulseTarget; }
    void SetPulseTarget(float v) { pulseTarget = v; }
    int32_t IsSmoothScroll() const { return (stateBits & kSmoothScroll) != 0; }
    void SetSmoothScroll(int32_t on) { SetStateBit(kSmoothScroll, on); }
    int32_t IsLaidOut() const { return (stateBits & kLaidOut) != 0; }
    void SetLaidOut(int32_t on) { SetStateBit(kLaidOut, on); }
    int16_t GetColumnCount() const { return columnCount; }
    void SetColumnCount(int16_t n) { columnCount = n; }
    int16_t GetRowCount() const { return rowCount; }
    void SetRowCount(int16_t n) { rowCount = n; }
    int32_t GetCellCount() const { return columnCount * rowCount; }
    void SetCursorColumn(int16_t c) { cursorColumn = c; }
    int16_t GetCursorColumn() const { return cursorColumn; }
    void SetCursorRow(int16_t r) { cursorRow = r; }
    int16_t GetCursorRow() const { return cursorRow; }
    void SetVisibleColumns(int16_t n) { visibleColumns = n; }
    int16_t GetVisibleColumns() const { return visibleColumns; }
    virtual int32_t FitColumns() { return 0; }
    // The first visible item (the selection value) plus the cursor row.
    virtual int32_t GetSelectedItem() const { return selection + cursorRow; }
    // Cursor moves of list-like widgets: count steps, press the key's press state.
    virtual int32_t MoveDown(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t MoveUp(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t MoveRight(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t MoveLeft(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t PageUp(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t PageDown(int32_t /*count*/, int32_t /*press*/) { return 1; }
    virtual int32_t MoveFirst(int32_t /*press*/) { return 1; }
    virtual int32_t MoveLast(int32_t /*press*/) { return 1; }
    virtual int32_t SetSelectedItem(int32_t /*item*/) { return 1; }
    virtual cUI_Base* GetCell(int32_t /*column*/, int32_t /*row*/) { return nullptr; }
    int32_t GetStateBit3() const { return (stateBits & kIndicator3) != 0; }
    int32_t GetStateBit4() const { return (stateBits & kIndicator4) != 0; }
    int32_t GetStateBit5() const { return (stateBits & kIndicator5) != 0; }
    int32_t GetStateBit6() const { return (stateBits & kIndicator6) != 0; }
    virtual int32_t BeforeDrawCells() { return 1; }
    virtual int32_t BeginScrollTo(int32_t /*item*/, int32_t /*first*/, int32_t /*second*/) { return 1; }

    uint32_t stateBits = 0;
    cUidAllocator childIds;
    int32_t spare = 0;
    int16_t columnCount = 0;
    int16_t rowCount = 0;
    int16_t cursorColumn = 0;
    int16_t cursorRow = 0;
    int16_t visibleColumns = 0;
    float auxValue1 = 0.0f;
    float auxValue2 = 255.0f;
    float pulseAlpha = 0.0f;
    float pulseTarget = 255.0f;
    int32_t scrollTarget = -1;
    int32_t scrollFirst = 0;
    int32_t scrollSecond = 0;

private:
    void SetStateBit(uint32_t bit, int32_t on) { stateBits = on != 0 ? stateBits | bit : stateBits & ~bit; }
};
