#pragma once

#include <cstdint>

// Not built yet: the real-time match engine. It has no formation tables.
class cMatchEngine
{
public:
    void Reset() {}
    int32_t LoadFormations() { return 0; }
};
