#pragma once
// Counted allocation for the engine's containers and image code. The tag names the caller's allocator and is
// not used; the counters are process-wide and atomic because the main and worker threads both allocate.

#include <cstddef>
#include <cstdint>

namespace Quarry_lib
{

void* qPlatform_MemAlloc(int tag, std::size_t size);
// A null block allocates; size 0 frees the block and gives null. A failed resize leaves the block as it was.
void* qPlatform_MemRealloc(int tag, void* block, std::size_t size);
void qPlatform_MemFree(void* block);

struct qMemCounters
{
    std::int32_t allocations;
    std::int32_t reallocations;
    std::int32_t frees;
    std::int32_t live;
    std::int32_t peak;
};

qMemCounters qPlatform_MemGetCounters();

} // namespace Quarry_lib
