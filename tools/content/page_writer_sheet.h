// The Spread Sheet's part of a page source and of its page file. After `element SpreadSheet NAME`:
//
//   sheet-flags marking swap row-mode left-right-pages no-row-bars no-scroll-bar
//   header-height 21   row-height 24   header-colour 75 255 255 255   row-colour 25 255 255 255
//   page TITLE_KEY                  (a page of columns; the lines below go to its last column)
//     marked-column NAME
//     column NAME text|progress|icon|bonus|level WIDTH [gap G] [activate N]
//       heading KEY   heading-font 2   heading-align left|centre|right
//       cell-bind 3/12   cell-flags selectable graded alternate take-marked colour-from-callback
//       cell-font 1   cell-align left|centre|right   cell-upper-case   cell-no-shadow   cell-format 2
//       cell-text-colour 255 255 255 255   cell-shadow 1 1 255 0 0 0   cell-height 24
//       cell-no-outline (progress)   cell-bonus-align left|centre|right (frequency bonus)
//
// Column handles take ids 1, 2, ... of the sheet; page handles take the page set's next ids.
#pragma once

#include "tools/content/page_writer.h"
#include "ui/widgets/uip_spreadsheet_records.h"

#include <functional>
#include <string>
#include <vector>

namespace content
{
struct PageSheetColumnSource
{
    std::string name;
    ui_sheet::sColumnRecord column;
    ui_sheet::sCellRecord header;
    ui_sheet::sCellRecord cell;
    std::string headingKey;
};

struct PageSheetPageSource
{
    std::string titleKey;
    std::string markedColumn;
    std::vector<PageSheetColumnSource> columns;
};

struct PageSheetSource
{
    ui_sheet::sSheetRecord sheet;
    std::vector<PageSheetPageSource> pages;
};

// A sheet line into the element; false for a key that is none of the sheet's.
bool ReadSheetLine(const std::vector<std::string>& words, PageElementSource& e);

// The 44-byte extra record (the widget part left at its defaults).
std::vector<uint8_t> PackSheetRecord(const PageElementSource& e);

// The pages with their columns and cells, as they follow the extra record; texts come from the localiser,
// page ids from nextId on.
std::vector<uint8_t> PackSheetPages(const PageElementSource& e, PageFileWriter& writer,
                                    const std::function<std::string(const std::string&)>& localise,
                                    uint32_t& nextId);
} // namespace content
