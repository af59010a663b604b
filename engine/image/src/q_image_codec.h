// The packed-pixel codec every row of the descriptor table carries, and the DXT block decoder.
#pragma once

#include "engine/image/q_image_format.h"

#include <cstdint>

namespace Quarry_lib
{

void qImage_DecodePacked(const qImageFormatDesc& desc, const uint8_t* pixels, qImageCursor* cursors,
                         int32_t width, int32_t rows, int32_t pitch);
void qImage_EncodePacked(const qImageFormatDesc& desc, qImageCursor* cursors, uint8_t* pixels, int32_t width,
                         int32_t rows, int32_t pitch);
void qImage_CodecNothing(const qImageFormatDesc& desc, const uint8_t* pixels, qImageCursor* cursors,
                         int32_t width, int32_t rows, int32_t pitch);
void qImage_CodecNothing(const qImageFormatDesc& desc, qImageCursor* cursors, uint8_t* pixels, int32_t width,
                         int32_t rows, int32_t pitch);

// Decodes a COMP_DXT1 to COMP_DXT5 level of width x height pixels (blocks of 4 x 4, row by row) into an
// ARGB_8888 level of pitch 4 x width. DXT2 and DXT4 colours stay premultiplied as stored. blockBytes is the
// level's size: blocks beyond it decode as transparent black.
void qImage_DecodeDxt(qImageFormat format, const uint8_t* blocks, uint64_t blockBytes, int32_t width,
                      int32_t height, uint8_t* argb);

} // namespace Quarry_lib
