// The pre-match page ("PreMatch"): both line-ups of the fixture about to be played, each laid out by its
// side's formation on a half-pitch panel, with names and shirt numbers, faded in side by side on request of
// the page's own events.
#pragma once

#include <cstdint>

class cUI_Base;

int32_t MenuCB_PreMatch(cUI_Base* element, int32_t mode);
