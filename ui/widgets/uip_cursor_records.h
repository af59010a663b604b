// The page-file records of the Selection Box (type 86) and the Scroll Bar (type 94), described once for the
// page and the page compiler. Header-only: the page compiler links no UI.
#pragma once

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

// The 40-byte extra record: the widget part's flag word (the rest of that part stays 0 for a box), then the
// box's own fields.
struct sSelectionBoxRecord
{
    uint32_t widgetFlags = 0;
    uint32_t box = sSelectionBoxWord::kDefault;
    int32_t optionField = 69;
    int32_t optionContainer = 0;
    uint8_t textColour[4] = {255, 255, 255, 255};   // alpha, red, green, blue
    uint8_t shadowColour[4] = {255, 0, 0, 0};
};
template <class IO, class R> void TransferSelectionBoxRecord(const IO& io, R& r)
{
    io.U32(0, r.widgetFlags);
    io.U32(20, r.box);
    io.I32(24, r.optionField);
    io.I32(28, r.optionContainer);
    for (int i = 0; i < 4; ++i)
    {
        io.U8(32 + i, r.textColour[i]);
        io.U8(36 + i, r.shadowColour[i]);
    }
}

// The 20-byte extra record of a scroll bar is the widget part alone; only its flag word means anything here.
struct sScrollBarRecord
{
    uint32_t widgetFlags = 0;
};
template <class IO, class R> void TransferScrollBarRecord(const IO& io, R& r)
{
    io.U32(0, r.widgetFlags);
}
} // namespace ui_page
