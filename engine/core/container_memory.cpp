/*
 * Gives containers their storage from the C allocator, ignoring the tag.
 */
#include "engine/core/container_memory.h"

#include <cstdlib>

namespace Quarry_lib
{

void* qContainer_MemAlloc(uint32_t, size_t size)
{
    return std::malloc(size);
}

void* qContainer_MemRealloc(uint32_t, void* block, size_t size)
{
    // What realloc does with size zero depends on the C library, so this case is settled here.
    if (size == 0)
    {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void qContainer_MemFree(void* block)
{
    std::free(block);
}

void qContainer_AssertFailed(const char*, const char*, int, const char*) {}

} // namespace Quarry_lib
