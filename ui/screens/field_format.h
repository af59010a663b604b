// The value-to-text forms of bound numbers.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the value's text for the format kind into the buffer (always terminated when size > 0). Called only
// for a kind other than 0 and a value other than 31268.
// Not built yet: the money, percent, date and duration forms of kinds 1..18; every kind writes a plain
// decimal.
void FormatFieldValue(int32_t formatKind, int32_t value, char* buffer, size_t size);
