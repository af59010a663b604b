#pragma once
// How many processors this process may run on.

#include <cstdint>

namespace platform
{

// The processors the process's affinity allows (a run pinned to two cores answers 2), at least 1. Work
// shared out over more threads than this only waits its turn, each thread set up for nothing.
uint32_t UsableCoreCount();

} // namespace platform
