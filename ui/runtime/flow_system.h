// The flow system: runs the flow graph of pages.
#pragma once

#include <atomic>
#include <cstdint>

// Not built yet: the flow graph, its runner and hooks; only the busy word that guards the page drawing.
class cFR_System
{
public:
    void Clear() {}
    // Non-zero while the runner draws a page; read afresh on every pass of a wait.
    std::atomic<int32_t> busy{0};
};
