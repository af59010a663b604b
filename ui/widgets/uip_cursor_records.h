// The page-file record of the Selection Box (type 86) after its widget part, described once for the page and
// the page compiler (the Scroll Bar's record is the widget part alone). Header-only: the page compiler links
// no UI.
#pragma once

#include "ui/widgets/uip_widget_records.h"

#include <cstdint>

namespace ui_page
{
// The box word of a selection box record.
struct sSelectionBoxWord
{
    enum : uint32_t
    {
        kAlignMask = 7u,
        kPageSelector = 1u << 3,
        kFrameShift = 4,
        kFrameMask = 3u << 4,
        kUpperCase = 1u << 6,
        kCounterText = 1u << 7,
        kFontShift = 8,
        kFontMask = 0xFFu << 8,
        // Centred, upper-cased, font 1.
        kDefault = 1u | kUpperCase | 1u << kFontShift,
    };
};

// The box's 20 bytes after the widget part.
struct sSelectionBoxRecord
{
    uint32_t box = sSelectionBoxWord::kDefault;
    int32_t optionField = 69;
    int32_t optionContainer = 0;
    uint8_t textColour[4] = {255, 255, 255, 255};   // alpha, red, green, blue
    uint8_t shadowColour[4] = {255, 0, 0, 0};
};
template <class IO, class R> void TransferSelectionBoxRecord(const IO& io, R& r)
{
    io.U32(kWidgetRecordSize, r.box);
    io.I32(24, r.optionField);
    io.I32(28, r.optionContainer);
    for (int i = 0; i < 4; ++i)
    {
        io.U8(32 + i, r.textColour[i]);
        io.U8(36 + i, r.shadowColour[i]);
    }
}

} // namespace ui_page
