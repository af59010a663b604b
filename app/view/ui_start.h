#pragma once
// The UI's start-up as every program that shows pages makes it: the UI root for the 640 x 512 design with the
// clock's callbacks, the pages of the game language and the four fonts; then the clock's first set-up.

#include "ui/runtime/ui_clock.h"

#include <cstdint>

class cLocale;
class cUI_System;

// 0 when the root did not start (the fonts and page folder are set all the same).
int32_t StartUIRoot(cUI_System& ui, const cLocale& locale, UIClockCallback stop, UITimeSource time);
// The clock from time 0, running forward at normal speed.
void KickStartUIClock(cUI_System& ui);
