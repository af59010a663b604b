// The page-file records of the widgets: the widget part that begins every widget type's extra record, and the
// Button's record after it, each described once by a transfer function over a reader or a writer
// (ui_page_file.h), so the page compiler writes what the page reads. Header-only: the page compiler links no UI.
#pragma once

#include "ui/runtime/ui_page_file.h"

#include <cstddef>
#include <cstdint>

namespace ui_page
{

// The widget part: the first 20 bytes of every widget type's extra record (bytes 4-11 and 18-19 are unused).
inline constexpr size_t kWidgetRecordSize = 20;
struct sWidgetRecord
{
    uint32_t flags = 0;
    int16_t columns = 0, rows = 0, visibleColumns = 0;
};
template <class IO, class R> void TransferWidgetRecord(const IO& io, R& r)
{
    io.U32(0, r.flags);
    io.I16(12, r.columns);
    io.I16(14, r.rows);
    io.I16(16, r.visibleColumns);
}

// The Button's 8 bytes after the widget part.
struct sButtonRecord
{
    static constexpr int32_t kNoMinimum = -1;
    uint32_t bits = 0; // caption string id 0-15, anchor 16-17, style 18-19, alignment 20-21
    int32_t minimumWidth = kNoMinimum;
};
template <class IO, class R> void TransferButtonRecord(const IO& io, R& r)
{
    io.U32(kWidgetRecordSize, r.bits);
    io.I32(kWidgetRecordSize + 4, r.minimumWidth);
}

} // namespace ui_page
