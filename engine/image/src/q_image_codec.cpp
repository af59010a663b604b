/*
 * Turns packed pixels into floats and back, and unpacks DXT blocks into ARGB_8888. Both packed
 * directions first list the format's non-empty fields, then walk the rows pixel by pixel, moving
 * bits between the packed word and floats reached through four cursors, one for each position in
 * the descriptor's field order. The caller's cursors are copied on entry and written back
 * advanced, so reusing them carries on after the last pixel. The DXT half shares nothing with that
 * path: it builds sixteen colour words for each block, merges in separate alpha where the format
 * has it, and crops the block to the image.
 */
#include "engine/image/src/q_image_codec.h"

#include <algorithm>
#include <cmath>

namespace Quarry_lib
{

namespace
{

// One field of a pixel, as a codec walks it: the cursor position it goes through and where it sits.
struct sField
{
    int32_t position;
    int32_t bits;
    uint32_t shift;
    uint32_t mask;
    float max;
    bool depth32; // Z_32 stands for n / 2^32, not n / (2^32 - 1)
};

// Lists the positions that have bits and returns how many there are. Empty positions are left out,
// so position, not the index in fields, says which cursor a field uses.
int32_t Fields(const qImageFormatDesc& desc, sField (&fields)[4])
{
    int32_t count = 0;
    for (int32_t k = 0; k < 4 && k < desc.fieldOrderCount; ++k)
    {
        const int32_t bits = desc.Bits(desc.fieldOrder[k]);
        if (bits <= 0) continue;
        sField& f = fields[count++];
        f.position = k;
        f.bits = bits;
        f.shift = static_cast<uint32_t>(desc.Shift(desc.fieldOrder[k]));
        // Shifting a 32-bit value by 32 is undefined, so a full-width field gets its mask written
        // out. Narrower ones are computed: 5 bits give (1 << 5) - 1 = 31.
        f.mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        f.max = static_cast<float>(f.mask);
        f.depth32 = bits >= 32;
    }
    return count;
}

// n / (2^b - 1) for every field value of up to 8 bits; the same division a wider field makes per value.
struct sSmallFieldValues
{
    // Indexed by field width, then by value. Row 0 is not filled, because Fields drops empty
    // fields; a 5-bit 31 and an 8-bit 255 both read 1.0.
    float values[9][256];

    sSmallFieldValues()
    {
        for (int b = 1; b <= 8; ++b)
        {
            const float max = static_cast<float>((1u << b) - 1u);
            for (uint32_t n = 0; n < (1u << b); ++n)
                values[b][n] = static_cast<float>(n) / max;
        }
    }
};

const sSmallFieldValues& SmallFieldValues()
{
    // Built on the first call and read-only afterwards. The language makes the initialisation of a
    // local static thread-safe.
    static const sSmallFieldValues table;
    return table;
}

// Puts the pixel together byte by byte, lowest byte first, so the result does not depend on the
// machine's byte order or on the row being aligned. An unlisted size reads as 0.
uint32_t ReadPixel(const uint8_t* row, int32_t x, int32_t bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 8:
        return row[x];
    case 16:
        return static_cast<uint32_t>(row[2 * x]) | (static_cast<uint32_t>(row[2 * x + 1]) << 8);
    case 24:
    {
        const uint8_t* p = row + 3 * x;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16);
    }
    case 32:
    {
        const uint8_t* p = row + 4 * x;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    case 1:
    case 2:
    case 4:
    {
        // The first pixel of a byte is its most significant part.
        const int32_t bit = x * bitsPerPixel;
        // At 1 bit per pixel, x = 5 gives a shift of 8 - 1 - 5 = 2. At 4 bits, pixel 0 shifts by 4
        // and pixel 1 by 0.
        const int32_t down = 8 - bitsPerPixel - (bit & 7);
        return (row[bit >> 3] >> down) & ((1u << bitsPerPixel) - 1u);
    }
    default:
        return 0;
    }
}

void WritePixel(uint8_t* row, int32_t x, int32_t bitsPerPixel, uint32_t value)
{
    switch (bitsPerPixel)
    {
    case 8:
        row[x] = static_cast<uint8_t>(value);
        break;
    case 16:
        row[2 * x] = static_cast<uint8_t>(value);
        row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
        break;
    case 24:
    case 32:
    {
        uint8_t* p = row + (bitsPerPixel / 8) * x;
        for (int32_t i = 0; i < bitsPerPixel / 8; ++i)
            p[i] = static_cast<uint8_t>(value >> (8 * i));
        break;
    }
    case 1:
    case 2:
    case 4:
    {
        const int32_t bit = x * bitsPerPixel;
        const int32_t down = 8 - bitsPerPixel - (bit & 7);
        // Pixels narrower than a byte share it with their neighbours, so just this pixel's bits
        // are replaced and the others are put back as they were.
        const uint32_t mask = ((1u << bitsPerPixel) - 1u) << down;
        uint8_t& byte = row[bit >> 3];
        byte = static_cast<uint8_t>((byte & ~mask) | ((value << down) & mask));
        break;
    }
    default:
        break;
    }
}

// floor(v x max) as an integer, whose low bits the field keeps. Only a value beyond what 64 bits hold is held
// there: converting it would be undefined.
uint32_t Quantise(float v, const sField& field)
{
    // Apart from 32-bit depth, which stops at all ones, values above 1 wrap instead of clamping:
    // 1.5 in an 8-bit field gives 382, which is 0x17E, and the caller's mask leaves 126.
    const double x = field.depth32 ? std::floor(static_cast<double>(v) * 4294967296.0)
                                   : static_cast<double>(std::floor(v * field.max));
    if (field.depth32 && x >= 4294967295.0) return 0xFFFFFFFFu; // 1.0 does not fit the 32-bit depth
    if (!(x > -9.0e18)) return 0;                                // below the range, or not a number
    if (x >= 9.0e18) return 0xFFFFFFFFu;
    // The step through a signed integer keeps negative values defined: -0.5 in an 8-bit field
    // floors to -128, whose low eight bits are 0x80.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

} // namespace

// Rows lie pitch bytes apart, so padding at the end of a row is skipped. The caller must pass four
// cursors even for a format with fewer fields. A cursor of stride 0 stays on one float, which lets
// a caller throw a field away.
void qImage_DecodePacked(const qImageFormatDesc& desc, const uint8_t* pixels, qImageCursor* cursors,
                         int32_t width, int32_t rows, int32_t pitch)
{
    sField fields[4];
    const int32_t count = Fields(desc, fields);
    const sSmallFieldValues& small = SmallFieldValues();
    qImageCursor local[4] = {cursors[0], cursors[1], cursors[2], cursors[3]};
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = ReadPixel(row, x, desc.bitsPerPixel);
            for (int32_t i = 0; i < count; ++i)
            {
                const sField& f = fields[i];
                const uint32_t n = (pixel >> f.shift) & f.mask;
                qImageCursor& cursor = local[f.position];
                // Narrow fields use the table. A 32-bit value is divided in double, because a
                // float cannot hold each such integer exactly: 0x80000000 gives 0.5. Widths in
                // between divide by max, so a 16-bit 65535 gives 1.0.
                if (f.bits <= 8)
                    *cursor.values = small.values[f.bits][n];
                else if (f.depth32)
                    *cursor.values = static_cast<float>(static_cast<double>(n) / 4294967296.0);
                else
                    *cursor.values = static_cast<float>(n) / f.max;
                cursor.values += cursor.stride;
            }
        }
    }
    for (int32_t k = 0; k < 4; ++k)
        cursors[k] = local[k];
}

// The floats are read and not changed, so a cursor of stride 0 supplies a constant to each pixel.
// Bits that belong to no field are written as 0.
void qImage_EncodePacked(const qImageFormatDesc& desc, qImageCursor* cursors, uint8_t* pixels, int32_t width,
                         int32_t rows, int32_t pitch)
{
    sField fields[4];
    const int32_t count = Fields(desc, fields);
    qImageCursor local[4] = {cursors[0], cursors[1], cursors[2], cursors[3]};
    for (int32_t y = 0; y < rows; ++y)
    {
        uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t pixel = 0;
            for (int32_t i = 0; i < count; ++i)
            {
                const sField& f = fields[i];
                qImageCursor& cursor = local[f.position];
                // The mask has to come before the shift: Quantise can return more bits than the
                // field holds, and they would spill into the next field.
                pixel |= (Quantise(*cursor.values, f) & f.mask) << f.shift;
                cursor.values += cursor.stride;
            }
            WritePixel(row, x, desc.bitsPerPixel, pixel);
        }
    }
    for (int32_t k = 0; k < 4; ++k)
        cursors[k] = local[k];
}

// Leaves pixels and cursors untouched. The two overloads have the parameter lists of decode and
// encode, so the type of the function pointer being set picks the right one.
void qImage_CodecNothing(const qImageFormatDesc&, const uint8_t*, qImageCursor*, int32_t, int32_t, int32_t) {}

void qImage_CodecNothing(const qImageFormatDesc&, qImageCursor*, uint8_t*, int32_t, int32_t, int32_t) {}

namespace
{

// Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so full intensity is reached:
// red 31 becomes 248 | 7 = 255, where a plain shift would stop at 248.
uint32_t Expand565(uint16_t c, uint8_t (&rgb)[3])
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    return c;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The colour half of a block: two 565 end points and 2-bit indices, pixel 0 in the lowest bits. Only DXT1
// knows the three-colour mode with transparent black, chosen when the first end point is not above the
// second.
void DecodeColourBlock(const uint8_t* block, bool dxt1, uint32_t (&out)[16])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    const uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint8_t e0[3], e1[3];
    Expand565(c0, e0);
    Expand565(c1, e1);
    uint32_t palette[4];
    palette[0] = Argb(255, e0[0], e0[1], e0[2]);
    palette[1] = Argb(255, e1[0], e1[1], e1[2]);
    // Component values 255 and 0 at the end points give 170 and 85 in the four-colour mode, and
    // 127 in the three-colour one.
    if (!dxt1 || c0 > c1)
    {
        uint32_t p2[3], p3[3];
        for (int i = 0; i < 3; ++i)
        {
            p2[i] = (2u * e0[i] + e1[i]) / 3u;
            p3[i] = (e0[i] + 2u * e1[i]) / 3u;
        }
        palette[2] = Argb(255, p2[0], p2[1], p2[2]);
        palette[3] = Argb(255, p3[0], p3[1], p3[2]);
    }
    else
    {
        uint32_t p2[3];
        for (int i = 0; i < 3; ++i)
            p2[i] = (static_cast<uint32_t>(e0[i]) + e1[i]) / 2u;
        palette[2] = Argb(255, p2[0], p2[1], p2[2]);
        palette[3] = 0;
    }
    const uint32_t indices = static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                             (static_cast<uint32_t>(block[6]) << 16) |
                             (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

// Explicit alpha (DXT2, DXT3): 4 bits per pixel, pixel 0 in the low nibble of byte 0.
void DecodeExplicitAlpha(const uint8_t* block, uint8_t (&alpha)[16])
{
    for (int i = 0; i < 16; ++i)
    {
        // Even pixels take the low nibble of their byte and odd pixels the high one. Multiplying
        // by 17 repeats the nibble, so 0xA becomes 0xAA and 15 reaches 255.
        const uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        alpha[i] = static_cast<uint8_t>(nibble * 17);
    }
}

// Interpolated alpha (DXT4, DXT5): two end points and 3-bit indices over 48 bits, pixel 0 lowest.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t (&alpha)[16])
{
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t table[8] = {a0, a1};
    // The order of the end points picks the table. 255 and 0 give six steps from 218 down to 36;
    // when the first is not larger, there are four steps, and the last two entries are fixed at 0
    // and 255.
    if (a0 > a1)
    {
        for (uint32_t i = 1; i <= 6; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (uint32_t i = 1; i <= 4; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
}

} // namespace

void qImage_DecodeDxt(qImageFormat format, const uint8_t* blocks, uint64_t blockBytes, int32_t width,
                      int32_t height, uint8_t* argb)
{
    const bool dxt1 = format == qImageFormat::COMP_DXT1;
    const bool explicitAlpha = format == qImageFormat::COMP_DXT2 || format == qImageFormat::COMP_DXT3;
    const uint64_t blockSize = dxt1 ? 8 : 16;
    // Rounded up, so a partly used block at the right or bottom edge counts: width 5 needs 2
    // blocks.
    const int32_t across = (width + 3) / 4;
    const int32_t down = (height + 3) / 4;
    for (int32_t by = 0; by < down; ++by)
    {
        for (int32_t bx = 0; bx < across; ++bx)
        {
            const uint64_t offset = (static_cast<uint64_t>(by) * across + bx) * blockSize;
            uint32_t colours[16] = {};
            if (offset + blockSize <= blockBytes)
            {
                const uint8_t* block = blocks + offset;
                // The 16-byte formats keep alpha in the first 8 bytes and colour in the last 8; a
                // DXT1 block is the colour half alone.
                DecodeColourBlock(block + (dxt1 ? 0 : 8), dxt1, colours);
                if (!dxt1)
                {
                    uint8_t alpha[16];
                    if (explicitAlpha)
                        DecodeExplicitAlpha(block, alpha);
                    else
                        DecodeInterpolatedAlpha(block, alpha);
                    for (int i = 0; i < 16; ++i)
                        colours[i] = (colours[i] & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha[i]) << 24);
                }
            }
            for (int32_t py = 0; py < 4; ++py)
            {
                const int32_t y = by * 4 + py;
                // Crops edge blocks: at height 5, the second row of blocks writes image row 4 and
                // drops its other three.
                if (y >= height) break;
                for (int32_t px = 0; px < 4; ++px)
                {
                    const int32_t x = bx * 4 + px;
                    if (x >= width) break;
                    uint8_t* to = argb + (static_cast<std::size_t>(y) * width + x) * 4;
                    const uint32_t c = colours[py * 4 + px];
                    // Stores the word lowest byte first, so memory holds blue, green, red, alpha
                    // on any machine.
                    for (int i = 0; i < 4; ++i)
                        to[i] = static_cast<uint8_t>(c >> (8 * i));
                }
            }
        }
    }
}

} // namespace Quarry_lib
