// The type parts of the tick box, scaler, tab list, box, level, frequency bonus and line graph records, after
// the widget part (offsets from the extra record's start, so 20 is page-record offset 164), each described
// once for the page and the page compiler. The skill spinner's record is the widget part alone. Header-only:
// the page compiler links no UI.
#pragma once

#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_text_records.h"

#include <cstddef>
#include <cstdint>

namespace ui_widgets
{
inline constexpr int32_t kTypeTabList = 87;
inline constexpr int32_t kTypeScaler = 88;
inline constexpr int32_t kTypeTickBox = 91;
inline constexpr int32_t kTypeBox = 93;
inline constexpr int32_t kTypeLineGraph = 95;
inline constexpr int32_t kTypeFreqBonus = 98;
inline constexpr int32_t kTypeSpinner = 99;
inline constexpr int32_t kTypeLevel = 102;

inline constexpr size_t kNameBytes = 64;
inline constexpr size_t kTabRecordSize = 68;
inline constexpr int32_t kMaxTabs = 20;

template <class IO> void TransferColour(const IO& io, size_t at, uint8_t (&c)[4])
{
    for (size_t i = 0; i < 4; ++i)
        io.U8(at + i, c[i]);
}
template <class IO> void TransferName(const IO& io, size_t at, char (&name)[kNameBytes])
{
    for (size_t i = 0; i < kNameBytes; ++i)
    {
        auto byte = static_cast<uint8_t>(name[i]);
        io.U8(at + i, byte);
        name[i] = static_cast<char>(byte);
    }
}

// TickBox (100 bytes). The caption need not be terminated within its 64 bytes.
struct sTickBoxRecord
{
    int32_t captionPosition = 1;
    char caption[kNameBytes] = {};
    uint8_t textColour[4] = {255, 0, 0, 0}; // alpha, red, green, blue
    uint8_t shadowColour[4] = {255, 255, 255, 255};
    int32_t fontIndex = 1;
};
template <class IO> void TransferTickBoxRecord(const IO& io, sTickBoxRecord& r)
{
    io.I32(20, r.captionPosition);
    TransferName(io, 24, r.caption);
    TransferColour(io, 88, r.textColour);
    TransferColour(io, 92, r.shadowColour);
    io.I32(96, r.fontIndex);
}

// Scaler (56 bytes): style bits 0-6, the maximum and a text label read when its string id is not 0.
struct sScalerRecord
{
    uint32_t style = 1u << 3 | 1u << 4;
    int32_t maximum = 100;
    ui_page::sLabelRecord label;
};
template <class IO> void TransferScalerRecord(const IO& io, sScalerRecord& r)
{
    io.U32(20, r.style);
    io.I32(24, r.maximum);
    ui_page::TransferLabelRecord(io, r.label, 28);
}

// Tab List (24 bytes), then tab-count tab records of 68 bytes: the name, then the shown element's handle
// packed as in memory (type in the low byte, id above).
struct sTabListRecord
{
    int32_t tabCount = 0;
};
template <class IO> void TransferTabListRecord(const IO& io, sTabListRecord& r)
{
    io.I32(20, r.tabCount);
}
struct sTabRecord
{
    char name[kNameBytes] = {};
    uint32_t element = 0;
};
template <class IO> void TransferTabRecord(const IO& io, sTabRecord& r)
{
    TransferName(io, 0, r.name);
    io.U32(64, r.element);
}

// Box (28 bytes).
struct sBoxRecord
{
    int32_t recordValue = 20;
    int32_t skinStyle = 1;
};
template <class IO> void TransferBoxRecord(const IO& io, sBoxRecord& r)
{
    io.I32(20, r.recordValue);
    io.I32(24, r.skinStyle);
}

// Level (52 bytes): bit 0 the background bar, then a text label.
struct sLevelRecord
{
    uint32_t levelFlags = 1;
    ui_page::sLabelRecord label;
};
template <class IO> void TransferLevelRecord(const IO& io, sLevelRecord& r)
{
    io.U32(20, r.levelFlags);
    ui_page::TransferLabelRecord(io, r.label, 24);
}

// Frequency Bonus (32 bytes, no widget part): the alignment, then a text label.
struct sFreqBonusRecord
{
    int32_t alignment = 0;
    ui_page::sLabelRecord label;
};
template <class IO> void TransferFreqBonusRecord(const IO& io, sFreqBonusRecord& r)
{
    io.I32(0, r.alignment);
    ui_page::TransferLabelRecord(io, r.label, 4);
}

// Line Graph (48 bytes).
struct sLineGraphRecord
{
    uint32_t options = 1u << 0 | 1u << 2;
    int32_t style = 2;
    int32_t lineWidth = 2;
    int32_t markerSize = 1;
    uint8_t lineColour[4] = {255, 255, 255, 255};
    int32_t gridLines = 20;
    int32_t markerStyle = 0;
};
template <class IO> void TransferLineGraphRecord(const IO& io, sLineGraphRecord& r)
{
    io.U32(20, r.options);
    io.I32(24, r.style);
    io.I32(28, r.lineWidth);
    io.I32(32, r.markerSize);
    TransferColour(io, 36, r.lineColour);
    io.I32(40, r.gridLines);
    io.I32(44, r.markerStyle);
}

// Reads a record of the type out of an extra record the caller has bounded.
template <class R, void (*Transfer)(const ui_page::cRecordReader&, R&)> R ReadRecord(const uint8_t* extra)
{
    R record;
    Transfer(ui_page::cRecordReader(extra), record);
    return record;
}
} // namespace ui_widgets
