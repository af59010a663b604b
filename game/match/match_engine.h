#pragma once

#include <cstdint>

// The real-time match engine. It has no formation tables yet (they come with the match simulation).
class cMatchEngine
{
public:
    void Reset() {}
    int32_t LoadFormations() { return 0; }
};
