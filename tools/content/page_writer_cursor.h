// The page sources of the Selection Box (86) and the Scroll Bar (94), and the two element links a chooser
// needs (the linked element it reads and the target it hands its choice to). Their lines:
//
//   element SelectionBox Countries   (or 86; ScrollBar or 94)
//     font 1   align left|centre|right   frame framed|arrows|arrows-shadow-when-focused
//     page-selector   counter   no-upper-case   options 3/12 (option container / field)
//     text-colour 255 255 255 255   shadow-colour 255 0 0 0                (Selection Box)
//     linked NAME   linked-item N   target NAME
//                  (any element: the data link's linked element, the parameter of the linked list whose row
//                  it reads, and its target element, by name)
// The widget part of both (grid, widget-flags) is the widget lines' (page_writer_widget.h).
#pragma once

#include "ui/runtime/ui_page_file.h"
#include "ui/widgets/uip_cursor_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct PageElementSource;

struct CursorElementSource
{
    ui_page::sSelectionBoxRecord selectionBox;
    std::string linked, target; // element names
    int32_t linkedItem = -1;     // the link's item parameter
};

// The type of the words "SelectionBox" and "ScrollBar"; 0 for any other word.
int32_t CursorTypeOf(const std::string& word);
// A line of these types (or a link line of any element): true when read; throws on a bad value.
bool ReadCursorElementLine(const std::vector<std::string>& w, PageElementSource& e);
// The links by handle into the common record, and the extra record of these types after the widget part
// (empty for others).
// Throws when a named element is not on the page.
std::vector<uint8_t> PackCursorElement(const PageElementSource& e, const std::map<std::string, uint32_t>& handles,
                                       ui_page::sElementRecord& record);
} // namespace content
