// A page's floats as whole numbers.
#pragma once

#include <cstdint>

namespace ui_page
{
// A float from a page (a size, a place, a time) as a whole number, truncated: a page file may hold any bit
// pattern there, so what has no whole number (not a number) is 0 and what lies past the int range stops at
// its edge.
inline int32_t ToWhole(float value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}
} // namespace ui_page
