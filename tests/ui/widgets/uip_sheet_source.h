// The head of a test page's spreadsheet "Sheet": ten rows of 20 under a header of 20, its list bound to 3/20,
// marking and swapping on; its pages follow it.
#pragma once

inline constexpr char kTenRowSheetHead[] = R"(
element SpreadSheet Sheet
  position 320 256 0
  size 400 235
  flags focusable
  bind 3/20
  sheet-flags row-mode marking swap no-scroll-bar
  header-height 20
  row-height 20
)";
