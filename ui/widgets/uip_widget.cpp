/*
 * Keeps the state shared by page widgets: flag bits, grid size and cursor, focus pulse and pending
 * scroll. Construction, destruction and assignment go through Reset. Load then fills the grid size
 * and two flags from a page record, and Draw advances the pulse.
 */
#include "ui/widgets/uip_widget.h"

#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_scene.h"

cUIP_Widget::sWidgetRecord cUIP_Widget::ReadWidgetRecord(const uint8_t* extra)
{
    sWidgetRecord widget;
    ui_page::TransferWidgetRecord(ui_page::cRecordReader(extra), widget);
    return widget;
}

cUIP_Widget::cUIP_Widget()
{
    childIds.Init(kChildIds);
    cUIP_Widget::Reset();
}

cUIP_Widget::~cUIP_Widget()
{
    cUIP_Widget::Reset();
}

int32_t cUIP_Widget::Reset()
{
    cUI_Base::Reset();
    // Clears only bits 0-7; higher bits survive a reset, as do the child ids.
    stateBits &= ~kResetStateBits;
    spare = 0;
    columnCount = rowCount = cursorColumn = cursorRow = visibleColumns = 0;
    auxValue1 = 0.0f;
    auxValue2 = 255.0f;
    pulseAlpha = 0.0f;
    pulseTarget = 255.0f;
    scrollTarget = -1;
    scrollFirst = scrollSecond = 0;
    return 0;
}

int32_t cUIP_Widget::Draw(int32_t pass)
{
    // Returning here also keeps the pulse from advancing on this pass.
    if (pass == -1) return 0;
    DrawDebugOutline(pass);
    StepFocusPulse(pulseAlpha, pulseTarget);
    return 1;
}

void cUIP_Widget::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUI_Base::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Widget*>(&source);
    auto* to = dynamic_cast<cUIP_Widget*>(&destination);
    // If either side is no widget, only the base part has been copied.
    if (from == nullptr || to == nullptr) return;
    // Bits 0-2 come from the source, the rest stay: source 0x0F onto 0x30 gives 0x37.
    to->stateBits = (to->stateBits & ~kCopiedStateBits) | (from->stateBits & kCopiedStateBits);
    to->columnCount = from->columnCount;
    to->rowCount = from->rowCount;
    to->cursorColumn = from->cursorColumn;
    to->cursorRow = from->cursorRow;
    to->visibleColumns = from->visibleColumns;
    to->spare = 0;
}

cUIP_Widget& cUIP_Widget::Assign(const cUIP_Widget& other)
{
    // Without this check, Reset would wipe the source of a self-assignment.
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

int32_t cUIP_Widget::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const sWidgetRecord& widget)
{
    LoadRecord(page, record);
    // Only the two lowest record flags mean anything.
    SetSmoothScroll(static_cast<int32_t>(widget.flags & 1u));
    // The masked value is 0 or 2; SetStateBit tests only for non-zero.
    SetStateBit(kRecordBit1, static_cast<int32_t>(widget.flags & 2u));
    columnCount = widget.columns;
    rowCount = widget.rows;
    visibleColumns = widget.visibleColumns;
    return 1;
}
