#include "ui/screens/field_format.h"

#include <cstdio>

void FormatFieldValue(int32_t /*formatKind*/, int32_t value, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) return;
    std::snprintf(buffer, size, "%d", value);
}
