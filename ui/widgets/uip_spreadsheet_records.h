// The stored form of a spreadsheet in page files: the sheet's own part of its extra record, then per page a
// page header, and per column a column record, the header cell's text-cell record and the template's record
// of its cell kind. Header-only: the page compiler links no UI.
#pragma once

#include "ui/runtime/ui_page_file.h"

#include <cstddef>
#include <cstdint>

namespace ui_sheet
{
inline constexpr size_t kSheetPartOffset = 20; // after the widget part
inline constexpr size_t kPageRecordSize = 12;
inline constexpr size_t kColumnRecordSize = 16;
inline constexpr size_t kCellCommonSize = 48;
inline constexpr int32_t kMaxColumns = 50;
inline constexpr uint32_t kColumnType = 82; // the type byte of a column's handle
inline constexpr uint32_t kPageType = 84;   // and of a page's ("PC Page")

enum : int32_t
{
    kCellText = 1,
    kCellProgress = 2,
    kCellIcon = 3,
    kCellFreqBonus = 4,
    kCellLevel = 5,
};

// The record length of a cell kind; 0 for a kind that has no template (and so no record).
inline constexpr size_t CellRecordSize(int32_t kind)
{
    switch (kind)
    {
    case kCellText: return 72;
    case kCellProgress: return 52;
    case kCellIcon: return 48;
    case kCellFreqBonus: return 52;
    case kCellLevel: return 48;
    default: return 0;
    }
}

// The sheet's part of the extra record (extra-record offsets 20-43).
struct sSheetRecord
{
    enum : uint32_t
    {
        kMarkedColumnMask = 0xFFu,
        kMarking = 1u << 8,
        kSwapOnAccept = 1u << 9,
        kRowMode = 1u << 10,
        kPagesByLeftRight = 1u << 11,
        kNoRowBars = 1u << 12,
        kScrollBar = 1u << 13,
    };
    uint32_t sheetWord = kScrollBar | kMarkedColumnMask;
    int32_t pageCount = 0;
    int32_t headerHeight = 35;
    int32_t rowHeight = 24;
    uint8_t headerColour[4] = {75, 255, 255, 255};
    uint8_t rowColour[4] = {25, 255, 255, 255};
};
template <class IO, class R> void TransferSheetRecord(const IO& io, R& r)
{
    io.U32(20, r.sheetWord);
    io.I32(24, r.pageCount);
    io.I32(28, r.headerHeight);
    io.I32(32, r.rowHeight);
    for (size_t i = 0; i < 4; ++i)
    {
        io.U8(36 + i, r.headerColour[i]);
        io.U8(40 + i, r.rowColour[i]);
    }
}

struct sSheetPageRecord
{
    uint16_t columnCount = 0;
    uint16_t titleId = 0;      // the page's string pool
    uint32_t markedColumn = 0; // a column handle (type byte low, id above)
    uint32_t handle = 0;       // the page's handle, the same form
};
template <class IO, class R> void TransferSheetPageRecord(const IO& io, R& r)
{
    io.U16(0, r.columnCount);
    io.U16(2, r.titleId);
    io.U32(4, r.markedColumn);
    io.U32(8, r.handle);
}

struct sColumnRecord
{
    uint8_t bits = 1; // bit 0 kept; bits 1-7 the activation number
    uint8_t number = 0;
    uint8_t position = 0;
    uint8_t gap = 5;
    uint16_t width = 100;
    int32_t kind = kCellText;
    uint32_t handle = 0;
};
template <class IO, class R> void TransferColumnRecord(const IO& io, R& r)
{
    io.U8(0, r.bits);
    io.U8(1, r.number);
    io.U8(2, r.position);
    io.U8(3, r.gap);
    io.U16(4, r.width);
    io.I32(8, r.kind);
    io.U32(12, r.handle);
}

// Every cell record: the common part, then the kind's fields (text: offsets 48-71; progress and frequency
// bonus: the word at 48; icon and level: nothing).
struct sCellRecord
{
    enum : uint32_t
    {
        kSelectable = 1u << 0,
        kGraded = 1u << 1,
        kAlternateRow = 1u << 2,
        kKindShift = 3,
        kKindMask = 31u << 3,
        kTakeMarkedColour = 1u << 8,
        kColourFromCallback = 1u << 9,
    };
    // Bits of the text word.
    enum : uint32_t
    {
        kStringIdMask = 0xFFFFu,
        kShadow = 1u << 16,
        kAlignShift = 17,
        kUpperCase = 1u << 19,
        kFontShift = 20,
    };
    uint32_t word = 0;
    float x = 0.0f, y = 0.0f, width = 100.0f, height = 24.0f;
    int32_t spare = 0;
    int32_t field = 69;
    int32_t container = 0;
    uint8_t colours[16] = {60, 255, 255, 255, 60, 255, 255, 255, 60, 255, 255, 255, 60, 255, 255, 255};
    uint32_t textWord = 1u << kAlignShift | 1u << kFontShift;
    uint8_t shadowColour[4] = {255, 0, 0, 0};
    uint8_t textColour[4] = {255, 255, 255, 255};
    float shadowX = 1.0f, shadowY = 1.0f;
    int32_t formatKind = 0;
    uint32_t kindWord = 1; // progress: bit 0 the outline; frequency bonus: bits 0-1 the alignment
};
// The common part and the fields of the kind; the caller bounds the record at CellRecordSize (kind).
template <class IO, class R> void TransferCellRecord(const IO& io, R& r, int32_t kind)
{
    io.U32(0, r.word);
    io.F32(4, r.x);
    io.F32(8, r.y);
    io.F32(12, r.width);
    io.F32(16, r.height);
    io.I32(20, r.spare);
    io.I32(24, r.field);
    io.I32(28, r.container);
    for (size_t i = 0; i < 16; ++i)
        io.U8(32 + i, r.colours[i]);
    if (kind == kCellText)
    {
        io.U32(48, r.textWord);
        for (size_t i = 0; i < 4; ++i)
        {
            io.U8(52 + i, r.shadowColour[i]);
            io.U8(56 + i, r.textColour[i]);
        }
        io.F32(60, r.shadowX);
        io.F32(64, r.shadowY);
        io.I32(68, r.formatKind);
    }
    if (kind == kCellProgress || kind == kCellFreqBonus) io.U32(48, r.kindWord);
}
} // namespace ui_sheet
