// Storage and assertion entry points of the engine strings, arrays and class registry.
// They stand in for the counted engine allocator and the engine assertion handler until those are in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quarry_lib
{

void* qContainer_MemAlloc(uint32_t tag, size_t size);
void* qContainer_MemRealloc(uint32_t tag, void* block, size_t size);
void qContainer_MemFree(void* block);
void qContainer_AssertFailed(const char* function, const char* file, int line, const char* expression);

} // namespace Quarry_lib
