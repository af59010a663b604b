/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to hardware_concurrency,
 * whose 0 for unknown is raised to 1.
 */
#include "platform/cores.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace platform
{

uint32_t UsableCoreCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        if (const int count = CPU_COUNT(&allowed); count > 0) return static_cast<uint32_t>(count);
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace platform
