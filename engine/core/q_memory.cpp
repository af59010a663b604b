#include "engine/core/q_memory.h"

#include <atomic>
#include <cstdlib>

namespace Quarry_lib
{

namespace
{

std::atomic<std::int32_t> g_allocations{0};
std::atomic<std::int32_t> g_reallocations{0};
std::atomic<std::int32_t> g_frees{0};
std::atomic<std::int32_t> g_live{0};
std::atomic<std::int32_t> g_peak{0};

void AddLive()
{
    std::int32_t live = g_live.fetch_add(1, std::memory_order_relaxed) + 1;
    std::int32_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
}

} // namespace

// Only blocks that really changed hands are counted, so the live count stays true when the system runs out of
// memory or a null block is freed.
void* qPlatform_MemAlloc(int, std::size_t size)
{
    void* block = std::malloc(size);
    if (block)
    {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        AddLive();
    }
    return block;
}

void* qPlatform_MemRealloc(int, void* block, std::size_t size)
{
    if (size == 0)
    {
        if (block)
        {
            std::free(block);
            g_reallocations.fetch_add(1, std::memory_order_relaxed);
            g_live.fetch_sub(1, std::memory_order_relaxed);
        }
        return nullptr;
    }
    void* resized = std::realloc(block, size);
    if (!resized) return nullptr;
    g_reallocations.fetch_add(1, std::memory_order_relaxed);
    if (!block) AddLive();
    return resized;
}

void qPlatform_MemFree(void* block)
{
    if (!block) return;
    std::free(block);
    g_frees.fetch_add(1, std::memory_order_relaxed);
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

qMemCounters qPlatform_MemGetCounters()
{
    return {g_allocations.load(), g_reallocations.load(), g_frees.load(), g_live.load(), g_peak.load()};
}

} // namespace Quarry_lib
