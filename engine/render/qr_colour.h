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

// out = red, green, blue, alpha, each byte / 255.
inline void qrColour_FromARGB(float (&out)[4], uint32_t colour)
{
    constexpr float kScale = 1.0f / 255.0f;
    out[0] = static_cast<float>((colour >> 16) & 0xFFu) * kScale;
    out[1] = static_cast<float>((colour >> 8) & 0xFFu) * kScale;
    out[2] = static_cast<float>(colour & 0xFFu) * kScale;
    out[3] = static_cast<float>(colour >> 24) * kScale;
}

// The reverse of qrColour_FromARGB for components in 0..1: each × 255 truncated toward zero, not clamped
// (a component outside 0..1 is the caller's fault: its truncated product is taken modulo 256, and one too
// large for an integer, or not a number, gives 0 rather than undefined behaviour).
inline uint32_t qrColour_ToARGB(const float (&colour)[4])
{
    auto byte = [](float c)
    {
        const float product = c * 255.0f;
        if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0u;
        return static_cast<uint32_t>(static_cast<int32_t>(product)) & 0xFFu;
    };
    return byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
}

} // namespace Quarry_lib
