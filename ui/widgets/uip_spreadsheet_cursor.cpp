// The spreadsheet's cursor part: moving the cursor through the grid, the input codes, marking and swapping
// rows, the mouse and the drag sprite.
#include "ui/widgets/uip_spreadsheet.h"

int32_t cUIP_SpreadSheet::FindNextColumn(int32_t from)
{
    // Not built yet: the cursor's own search (wrapping, the cells' redraw); the first selectable column after
    // from takes the cursor.
    for (int32_t i = from + 1; i < columnCount; ++i)
        if (columns[i]->GetTemplate() != nullptr && columns[i]->GetTemplate()->IsSelectable())
        {
            SetCursorColumn(static_cast<int16_t>(i));
            return i;
        }
    return -1;
}
