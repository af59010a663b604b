// Colour word conversions shared by the renderer, the UI and the image loaders.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

// b0 | b1 << 8 | b2 << 16 | b3 << 24, each argument taken as one byte: blue, green, red, alpha give an ARGB
// word.
constexpr uint32_t qrPackARGB(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3)
{
    return (b0 & 0xFFu) | (b1 & 0xFFu) << 8 | (b2 & 0xFFu) << 16 | (b3 & 0xFFu) << 24;
}

} // namespace Quarry_lib
