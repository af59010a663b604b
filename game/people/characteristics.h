#pragma once

#include <cstdint>

// The characteristics, blenders and character types. Nothing is loaded yet (they come with the people).
class cCharacteristicsTable
{
public:
    void Clear() {}
    int32_t Load() { return 0; }
};
