// Small helpers for building and reading test images.
#pragma once

#include "engine/image/q_image.h"

#include <cstdint>
#include <cstring>

namespace test
{

// Reads a 4-byte pixel as a little-endian word on any host: bytes 11 22 33 44 give 0x44332211. The
// coordinates are not checked.
inline uint32_t GetWord(const Quarry_lib::qImageLevelInfo& level, int32_t x, int32_t y)
{
    const uint8_t* p = level.pixels + static_cast<std::size_t>(y) * level.pitch + 4 * x;
    // The top byte is widened to unsigned first, since as an int its high bit would be shifted
    // into the sign.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void SetWord(const Quarry_lib::qImageLevelInfo& level, int32_t x, int32_t y, uint32_t word)
{
    uint8_t* p = level.pixels + static_cast<std::size_t>(y) * level.pitch + 4 * x;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(word >> (8 * i));
}

inline void Fill(const Quarry_lib::qImageLevelInfo& level, uint32_t word)
{
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x)
            SetWord(level, x, y, word);
}

// GetLevel's result is dropped, so callers should ask only for levels that exist.
inline Quarry_lib::qImageLevelInfo Level(const Quarry_lib::qImage& image, int32_t level)
{
    Quarry_lib::qImageLevelInfo info;
    image.GetLevel(level, info);
    return info;
}

} // namespace test
