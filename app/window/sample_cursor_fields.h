// The sample list page's demonstration field for its chooser of countries: a query field over the sample
// countries that have clubs, which keeps the country chosen and names it. The screens' own fields replace it.
#pragma once

#include <cstdint>

namespace sample_cursor
{
// Container and field the sample list page binds (data/ui/fields.txt, "sample cursor" block).
inline constexpr int32_t kCountry = 11;
inline constexpr int32_t kCountryChoice = 910;
} // namespace sample_cursor

// Registers the field in the UI root's registry: 1, 0 without one.
int32_t RegisterSampleCursorFields();
