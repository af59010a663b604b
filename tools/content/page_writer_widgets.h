// The page compiler's part for the tick box, scaler, tab list, skill spinner, box, level, frequency bonus and
// line graph. Their source lines:
//
//   caption KEY   caption-position below|right|above|left   text-colour A R G B   shadow-colour A R G B
//   font N                                                                      (TickBox)
//   number none|before|after|centre   maximum N   scaler-flags [no-]level-colours [no-]smooth vertical
//   reversed
//                                                                               (Scaler)
//   page-tab KEY ELEMENT      one line per tab: its name's text key and the element it shows (Tab List)
//   skin N   box-value N                                                        (Box)
//   bar on|off                                                                  (Level)
//   bonus-align left|right|start                                                (Frequency Bonus)
//   graph line|bars   graph-options grid auto-maximum shadow zones   line-width N   grid-lines N
//   marker none|square|filled|cross|badge   marker-size N   line-colour A R G B (Line Graph)
//   label KEY   label-offset X Y   label-colour A R G B   label-align left|centre|right
//                                                                               (Scaler, Level, Frequency
//                                                                               Bonus)
//
// The CV Spinner has no fields of its own. Element types with a space in their name are given by number
// ("element 87 Tabs") or by the words joined with a hyphen ("element Tab-List Tabs").
#pragma once

#include "tools/content/codepage.h"
#include "ui/widgets/uip_type_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct PageElementSource;

struct PageTabSource
{
    std::string key, element;
};

// What the sources of these types give beyond the common record.
struct PageWidgetsSource
{
    std::string captionKey, labelKey;
    std::vector<PageTabSource> tabs;
    ui_widgets::sTickBoxRecord tickBox;
    ui_widgets::sScalerRecord scaler;
    ui_widgets::sBoxRecord box;
    ui_widgets::sLevelRecord level;
    ui_widgets::sFreqBonusRecord bonus;
    ui_widgets::sLineGraphRecord graph;
};

// True for a type whose records this part writes.
bool IsWidgetsType(int32_t type);
// Reads a line of such a type's fields; false for a key that is none of its own.
bool ReadWidgetsLine(const std::vector<std::string>& words, PageElementSource& e);

using PageLocaliser = std::function<std::string(const std::string& key)>;
using PageStringAdder = std::function<uint16_t(const std::string& text)>;
// The extra record and what follows it before the events (the tab records). Throws std::runtime_error
// "<page>:<line>: message".
void PackWidgetsRecord(const std::string& pageName, const PageElementSource& e, const std::map<std::string, uint32_t>& handles,
                       const PageLocaliser& localise, const PageStringAdder& addString,
                       std::vector<uint8_t>& extra, std::vector<uint8_t>& after);
} // namespace content
