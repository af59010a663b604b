// Palettes for PAL_1, PAL_4 and PAL_8 levels: an octree quantiser and nearest-colour matching, both over
// ARGB_8888 source pixels, writing packed indices (first pixel in the most significant bits of a byte).
#pragma once

#include <cstdint>

namespace Quarry_lib
{

// Builds 2^bits entries (bits 1, 4 or 8) into palette (paletteSize bytes) and writes the indices.
void qImage_QuantiseToPalette(int32_t bits, uint8_t* dst, int32_t dstPitch, uint8_t* palette,
                              uint32_t paletteSize, const uint8_t* src, int32_t srcPitch, int32_t width,
                              int32_t height);

// Writes every source pixel's nearest among the first entryCount entries of the palette.
void qImage_MapToPalette(const uint8_t* src, int32_t height, int32_t bits, uint8_t* dst, int32_t dstPitch,
                         const uint8_t* palette, int32_t entryCount, int32_t srcPitch, int32_t width);

// The first entry at the smallest sum of squared byte differences; 0 for an empty palette.
int32_t qImage_FindNearestColour(const uint8_t* palette, int32_t entryCount, uint32_t alpha, uint32_t red,
                                 uint32_t green, uint32_t blue);

} // namespace Quarry_lib
