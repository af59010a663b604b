// The memory and message hooks the PNG reader and writer hand to libpng: the engine's allocator, errors to
// the log and back by longjmp, warnings silenced.
#pragma once

#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image_loaders.h"

#include <png.h>

namespace Quarry_lib::png_hooks
{

inline png_voidp Alloc(png_structp, png_alloc_size_t size)
{
    return qPlatform_MemAlloc(kqImageAllocTag, size);
}

inline void Free(png_structp, png_voidp block)
{
    qPlatform_MemFree(block);
}

inline void Error(png_structp png, png_const_charp message)
{
    qLog_Printf("libpng error: %s\n", message);
    png_longjmp(png, 1);
}

inline void Warning(png_structp, png_const_charp) {}

} // namespace Quarry_lib::png_hooks
