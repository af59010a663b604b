// The image library's 44 pixel formats and the descriptor table that tells how each lays out a pixel.
#pragma once

#include "engine/core/static_init.h"

#include <cstdint>

namespace Quarry_lib
{

// A name lists the fields from the most significant bit down: ARGB_8888 keeps blue in bits 0-7.
enum class qImageFormat : int32_t
{
    UNKNOWN,
    PAL_1,
    PAL_4,
    PAL_8,
    RGB_565,
    BGR_565,
    RGBX_4444,
    BGRX_4444,
    RGBA_4444,
    BGRA_4444,
    XRGB_4444,
    XBGR_4444,
    ARGB_4444,
    ABGR_4444,
    RGBX_5551,
    BGRX_5551,
    RGBA_5551,
    BGRA_5551,
    XRGB_1555,
    XBGR_1555,
    ARGB_1555,
    ABGR_1555,
    RGB_888,
    BGR_888,
    RGBX_8888,
    BGRX_8888,
    RGBA_8888,
    BGRA_8888,
    XRGB_8888,
    XBGR_8888,
    ARGB_8888,
    ABGR_8888,
    A_8,
    Z_16,
    Z_32,
    COMP_DXT1,
    COMP_DXT2,
    COMP_DXT3,
    COMP_DXT4,
    COMP_DXT5,
    UV_88,
    VU_88,
    Z_24_S_8,
    RGBE_8888,
};
inline constexpr int32_t kqImageFormatCount = 44;

enum class qImageChannel : int32_t
{
    UNKNOWN,
    X, // unused bits
    PAL,
    R,
    G,
    B,
    A,
    U,
    V,
    W,
    Z,
    STENCIL,
    LUMINANCE,
    EXPONENT,
};
inline constexpr int32_t kqImageChannelCount = 14;

enum class qImageDataType : int32_t
{
    UNKNOWN,
    UINT,
    SINT,
    FLOAT,
};

// Where a codec reads or writes one field position's values: a float and a stride in floats (0 to keep
// reading one constant).
struct qImageCursor
{
    float* values;
    int32_t stride;
};

struct qImageFormatDesc;

// Decode: rows of packed pixels to normalised floats through one cursor per field position.
using qImageDecodeFn = void (*)(const qImageFormatDesc& desc, const uint8_t* pixels, qImageCursor* cursors,
                                int32_t width, int32_t rows, int32_t pitch);
// Encode: the reverse.
using qImageEncodeFn = void (*)(const qImageFormatDesc& desc, qImageCursor* cursors, uint8_t* pixels,
                                int32_t width, int32_t rows, int32_t pitch);

struct qImageFormatDesc
{
    int32_t fieldOrderCount;     // 4 in every row
    qImageChannel fieldOrder[4]; // from the most significant field; UNKNOWN ends a shorter list
    int32_t bitsPerPixel;        // the 4x4 block average for the compressed formats
    int32_t channelBits[kqImageChannelCount];
    int32_t channelShift[kqImageChannelCount];
    qImageDataType channelType[kqImageChannelCount];
    int32_t compressed;
    qImageDecodeFn decode;
    qImageEncodeFn encode;

    int32_t Bits(qImageChannel c) const { return channelBits[static_cast<int32_t>(c)]; }
    int32_t Shift(qImageChannel c) const { return channelShift[static_cast<int32_t>(c)]; }
};

// The descriptor row of a format in 0 to 43; UNKNOWN's row for any other number.
const qImageFormatDesc& qImageFormat_Desc(qImageFormat format);
bool qImageFormat_IsValid(qImageFormat format);

// Safe for any number: outside 0 to 43 (or a channel outside 0 to 13) they answer "UNKNOWN" or 0.
const char* qImageFormat_Name(qImageFormat format);
int32_t qImageFormat_BitsPerPixel(qImageFormat format);
int32_t qImageFormat_ChannelBits(qImageFormat format, qImageChannel channel);
int32_t qImageFormat_ChannelShift(qImageFormat format, qImageChannel channel);
int32_t qImageFormat_IsCompressed(qImageFormat format);
const char* qImageChannel_Name(qImageChannel channel);

// Builds the descriptor table; the start-up order runs it through the hook below, and it is safe to call
// again.
void qImageFormat_BuildTable();
inline constexpr StaticInitHook kqImageFormatStaticInit{STATIC_INIT_PIXEL_FORMATS, qImageFormat_BuildTable};

} // namespace Quarry_lib
