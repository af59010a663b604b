#pragma once

#include <cstdint>

// A cell of one of the pitch's two grids: the formation grid of 11 x 17 cells (x 0..10 across, y 0..16
// along) or, with the fine flag, the fine grid of 33 x 51. (-1, -1) is no cell.
struct PitchCell
{
    static constexpr int16_t kColumns = 11, kRows = 17;
    static constexpr int16_t kFineColumns = 33, kFineRows = 51;

    int16_t column = -1;
    int16_t row = -1;
    uint8_t fine = 0;

    constexpr bool operator==(const PitchCell&) const = default;

    constexpr bool InGrid() const
    {
        return column >= 0 && row >= 0 && column < (fine ? kFineColumns : kColumns) &&
               row < (fine ? kFineRows : kRows);
    }
    // The same place seen from the other end; a cell outside its grid stays as it is.
    constexpr PitchCell Mirrored() const
    {
        if (!InGrid()) return *this;
        const int16_t lastColumn = fine ? kFineColumns - 1 : kColumns - 1;
        const int16_t lastRow = fine ? kFineRows - 1 : kRows - 1;
        return {static_cast<int16_t>(lastColumn - column), static_cast<int16_t>(lastRow - row), fine};
    }
};
