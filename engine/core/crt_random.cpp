/*
 * Keeps the process-wide generator state in an atomic, so concurrent draws each advance it.
 */
#include "engine/core/crt_random.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_state{1};
}

void CrtSrand(uint32_t seed)
{
    s_state.store(seed, std::memory_order_relaxed);
}

int32_t CrtRand()
{
    uint32_t x = s_state.load(std::memory_order_relaxed);
    uint32_t next;
    // A failed exchange reloads x, so the step is taken again from the current state.
    do
        next = CrtRandStep(x);
    while (!s_state.compare_exchange_weak(x, next, std::memory_order_relaxed));
    return CrtRandValue(next);
}

uint32_t CrtRandState()
{
    return s_state.load(std::memory_order_relaxed);
}
