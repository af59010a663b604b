// The page compiler's widget part, shared by every widget type (spreadsheet, selection box, tab list, scaler,
// tick box, button, box, scroll bar, line graph, bonus, spinner, level), and the Button's own fields. A widget
// type's source lines are read here first; its record starts with the widget part and goes on with its own.
//
//     grid 4 10   visible-columns 3   widget-flags 0x2          (any widget: columns and rows, state bits)
//     caption KEY   anchor left|right|centre   style wide|popup|narrow|icon
//     caption-align left|centre|right   min-width 120           (Button)
#pragma once

#include "tools/content/page_writer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content
{

// Whether the type's record begins with the widget part.
bool IsWidgetType(int32_t type);
// A widget-part line of a widget type: false for a key that is not one.
bool ReadWidgetLine(const std::vector<std::string>& words, PageElementSource& e);
// The widget part written into the first bytes of a widget's extra record (sized for its type).
std::vector<uint8_t> PackWidgetPart(int32_t type, const ui_page::sWidgetRecord& widget);

// A Button line: false for a key that is none of the Button's.
bool ReadButtonLine(const std::vector<std::string>& words, PageElementSource& e);
// The Button's extra record; the caption's key is turned into a string id by addText.
std::vector<uint8_t> PackButton(const PageElementSource& e, const std::function<uint16_t(const std::string&)>& addText);

} // namespace content
