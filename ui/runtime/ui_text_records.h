// The page-file records of the Text, Texture and Background elements and of the text label, each described once
// by a transfer function over a reader or a writer (ui_page_file.h), so the page compiler writes what the page
// reads. Header-only: the page compiler links no UI.
#pragma once

#include "ui/runtime/ui_page_file.h"

#include <cstdint>

namespace ui_page
{

// 28 bytes: the caption a Text element or a widget carries.
struct sLabelRecord
{
    uint8_t colour[4] = {255, 255, 255, 255}; // alpha, red, green, blue
    float offsetX = 0.0f, offsetY = 0.0f;
    float shadowX = 1.0f, shadowY = 1.0f;
    uint8_t shadowColour[4] = {255, 0, 0, 0};
    uint16_t stringId = 0;
    uint16_t options = 0; // bits 0-1 alignment, bit 2 drop shadow
};
template <class IO, class R> void TransferLabelRecord(const IO& io, R& r, size_t at = 0)
{
    for (size_t i = 0; i < 4; ++i)
        io.U8(at + i, r.colour[i]);
    io.F32(at + 4, r.offsetX);
    io.F32(at + 8, r.offsetY);
    io.F32(at + 12, r.shadowX);
    io.F32(at + 16, r.shadowY);
    for (size_t i = 0; i < 4; ++i)
        io.U8(at + 20 + i, r.shadowColour[i]);
    io.U16(at + 24, r.stringId);
    io.U16(at + 26, r.options);
}

// 60 bytes.
struct sTextRecord
{
    sLabelRecord label;
    float tickerSpeed = 0.2f;
    float shadowX = 1.0f, shadowY = 1.0f;
    uint8_t shadowColour[4] = {255, 0, 0, 0};
    uint32_t linked = 0; // file handle word
    uint16_t stringId = 0;
    uint16_t maxLength = 255; // bits 0-9
    uint8_t font = 1;
    uint8_t textFlags = 3u << 2; // bits 0-1 alignment, 2-4 mode, 5 drop shadow, 6 underline, 7 text-flag bit 5
    uint32_t options = 1u << 1;  // bit 0 upper case, bit 1 highlight when focused
};
template <class IO, class R> void TransferTextRecord(const IO& io, R& r)
{
    TransferLabelRecord(io, r.label, 0);
    io.F32(28, r.tickerSpeed);
    io.F32(32, r.shadowX);
    io.F32(36, r.shadowY);
    for (size_t i = 0; i < 4; ++i)
        io.U8(40 + i, r.shadowColour[i]);
    io.U32(44, r.linked);
    io.U16(48, r.stringId);
    io.U16(50, r.maxLength);
    io.U8(54, r.font);
    io.U8(55, r.textFlags);
    io.U32(56, r.options);
}

// 20 bytes.
struct sTextureRecord
{
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    uint32_t options = 0; // bits 0-1
};
template <class IO, class R> void TransferTextureRecord(const IO& io, R& r)
{
    io.F32(0, r.u0);
    io.F32(4, r.v0);
    io.F32(8, r.u1);
    io.F32(12, r.v1);
    io.U32(16, r.options);
}

// 8 bytes.
struct sBackgroundRecord
{
    uint16_t prefixId = 0;
    uint16_t baseNameId = 0;
    uint8_t variants = 1;
    uint8_t options = 1u << 2; // bit 0 random variant, bit 1 white set, bit 2 club background
};
template <class IO, class R> void TransferBackgroundRecord(const IO& io, R& r)
{
    io.U16(0, r.prefixId);
    io.U16(2, r.baseNameId);
    io.U8(4, r.variants);
    io.U8(5, r.options);
}

} // namespace ui_page
