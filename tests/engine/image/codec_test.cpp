/*
 * Checks the routines that turn pixels into floats and back, and the decoding of 4 x 4 compressed
 * blocks. DecodeOne and EncodeOne run a format's descriptor on a single little-endian pixel
 * through four cursors, one per field position, starting from the most significant field. The
 * first tests compare them with worked values, and a later one chains them for a round trip. Block
 * formats go through DecodeBlock instead, which converts a one-level image to ARGB_8888 and lists
 * its words row by row.
 */
#include "engine/image/q_image.h"
#include "image_test_util.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace Quarry_lib;

namespace
{

using F = qImageFormat;
// Decoded fields lie between 0 and 1, so -7 tells a position that was never written from one
// decoded as 0.
constexpr float kUntouched = -7.0f;

// Decodes one pixel; positions the routine does not use keep kUntouched.
std::array<float, 4> DecodeOne(F format, uint32_t pixel)
{
    const qImageFormatDesc& desc = qImageFormat_Desc(format);
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(pixel >> (8 * i));
    std::array<float, 4> values;
    values.fill(kUntouched);
    qImageCursor cursors[4];
    for (int k = 0; k < 4; ++k)
        cursors[k] = {&values[k], 1};
    desc.decode(desc, bytes, cursors, 1, 1, 4);
    return values;
}

uint32_t EncodeOne(F format, std::array<float, 4> values)
{
    const qImageFormatDesc& desc = qImageFormat_Desc(format);
    // Cleared so that bytes a narrow format does not write count as 0: a 16-bit pixel comes back
    // with its upper half empty.
    uint8_t bytes[4] = {};
    qImageCursor cursors[4];
    // A step of 0 keeps the cursor on its one value, which lives in this function's own copy of
    // the array.
    for (int k = 0; k < 4; ++k)
        cursors[k] = {&values[k], 0};
    desc.encode(desc, cursors, bytes, 1, 1, 4);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

TEST(PixelCodec, DecodeNormalisesEveryFieldInFieldOrder)
{
    struct Case
    {
        F format;
        uint32_t pixel;
        std::array<float, 4> expected;
    };
    const float u = kUntouched;
    // Each field is divided by its largest value. 0x8000 | (31 << 5) in ARGB_1555 splits into 1,
    // 0, 31, 0 and gives 1.0, 0.0, 31/31 = 1.0, 0.0. In RGB_565 position 0 stays reserved for the
    // empty X, so red is found at position 1.
    for (const Case& c : {
             Case{F::RGB_565, 0xF800, {u, 1.0f, 0.0f, 0.0f}}, // the leading X has no bits: untouched
             Case{F::ARGB_8888, 0x40302010, {64 / 255.0f, 48 / 255.0f, 32 / 255.0f, 16 / 255.0f}},
             Case{F::ARGB_1555, 0x8000 | (31 << 5), {1.0f, 0.0f, 1.0f, 0.0f}},
             Case{F::Z_24_S_8, 0xFFFFFF00, {1.0f, 0.0f, u, u}},
             Case{F::Z_16, 0xFFFF, {1.0f, u, u, u}},
             Case{F::Z_32, 0x80000000, {0.5f, u, u, u}},
             Case{F::A_8, 0x33, {0.2f, u, u, u}},
             Case{F::VU_88, 0xFF00, {1.0f, 0.0f, u, u}},
         })
    {
        const std::array<float, 4> got = DecodeOne(c.format, c.pixel);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[k], c.expected[k]) << qImageFormat_Name(c.format) << " position " << k;
    }
}

TEST(PixelCodec, EncodeRoundsDownAndWritesZerosForUnusedBits)
{
    struct Case
    {
        F format;
        std::array<float, 4> values;
        uint32_t expected;
    };
    // The result is floor(value x largest), cut to the field's width. In the last row 1.5 x 15 =
    // 22.5 gives 22, whose low four bits are 6, and -0.5 x 15 = -7.5 gives -8, whose low four bits
    // are 8. Cutting toward zero would give -7 and a 9 instead.
    for (const Case& c : {
             Case{F::ARGB_4444, {0.5f, 1.0f, 0.0f, 0.0f}, 0x7F00},     // 0.5 -> 7, 1.0 -> 15
             Case{F::XRGB_1555, {0.0f, 0.999f, 0.0f, 1.0f}, 0x781F},   // 0.999 -> 30 in five bits
             Case{F::RGBX_8888, {1.0f, 0.0f, 1.0f, 0.0f}, 0xFF00FF00}, // X from 0.0: bits 0-7 clear
             Case{F::RGB_565, {0.7f, 1.0f, 0.0f, 1.0f}, 0xF81F},       // position 0 has no bits
             Case{F::Z_24_S_8, {1.0f, 1.0f / 255.0f, 0.0f, 0.0f}, 0xFFFFFF01},
             Case{F::Z_32, {1.0f, 0.0f, 0.0f, 0.0f}, 0xFFFFFFFF}, // 2^32 held to the field
             Case{F::ARGB_4444, {1.5f, -0.5f, 0.0f, 0.0f}, 0x6800}, // not clamped: low bits of 22 and of -8
         })
        EXPECT_EQ(EncodeOne(c.format, c.values), c.expected) << qImageFormat_Name(c.format);
}

// Three XRGB_1555 pixels: every cursor advances per pixel, cursor 0 included (it receives the X bit).
TEST(PixelCodec, RowRoundTripClearsTheXBit)
{
    const qImageFormatDesc& desc = qImageFormat_Desc(F::XRGB_1555);
    const uint16_t pixels[3] = {0x8000 | (1 << 10) | (2 << 5) | 3, (31 << 10), 0x8000 | 31};
    uint8_t bytes[6];
    for (int i = 0; i < 3; ++i)
    {
        bytes[2 * i] = static_cast<uint8_t>(pixels[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    float planes[4][3];
    qImageCursor cursors[4];
    for (int k = 0; k < 4; ++k)
        cursors[k] = {planes[k], 1};
    desc.decode(desc, bytes, cursors, 3, 1, 6);
    // The routine moves the caller's cursors, so after three pixels they point past their planes
    // and must be set up again before the encode.
    EXPECT_EQ(cursors[0].values, planes[0] + 3);
    EXPECT_EQ(planes[0][0], 1.0f);
    EXPECT_EQ(planes[0][1], 0.0f);
    EXPECT_FLOAT_EQ(planes[2][0], 2 / 31.0f);

    float zero = 0.0f;
    // One zero with a step of 0 feeds the X position of all three pixels. Passing planes[0] would
    // put bit 15 back into the first and third.
    cursors[0] = {&zero, 0};
    for (int k = 1; k < 4; ++k)
        cursors[k] = {planes[k], 1};
    uint8_t out[6] = {};
    desc.encode(desc, cursors, out, 3, 1, 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[2 * i] | (out[2 * i + 1] << 8), pixels[i] & 0x7FFF) << i;
}

// Fields survive a decode and an encode (all but Z_32, whose 32 bits do not fit a float).
TEST(PixelCodec, EveryFormatRoundTripsItsFields)
{
    for (int32_t f = 4; f < kqImageFormatCount; ++f)
    {
        const F format = static_cast<F>(f);
        if (qImageFormat_IsCompressed(format) || format == F::Z_32) continue;
        const int32_t bytes = qImageFormat_BitsPerPixel(format) / 8;
        for (uint32_t seed : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x9ABCDEF0u, 0x0F1E2D3Cu})
        {
            // A 32-bit pixel takes the seed whole, because the mask would need a shift by 32,
            // which is undefined. For two bytes the mask is 0xFFFF, so 0x12345678 becomes 0x5678.
            const uint32_t pixel = bytes == 4 ? seed : seed & ((1u << (8 * bytes)) - 1u);
            std::array<float, 4> values = DecodeOne(format, pixel);
            for (float& v : values)
                if (v == kUntouched) v = 0.0f;
            // Encoding rounds down, so a decoded field that scaled back to just under its integer
            // would return one too low and fail here.
            EXPECT_EQ(EncodeOne(format, values), pixel)
                << qImageFormat_Name(format) << " " << std::hex << pixel;
        }
    }
}

std::vector<uint32_t> DecodeBlock(F format, std::vector<uint8_t> block, int32_t side = 4)
{
    qImage image(side, side, 1, format);
    std::memcpy(image.GetLevelPixels(0), block.data(), block.size());
    std::unique_ptr<qImage> argb = image.Convert(F::ARGB_8888);
    std::vector<uint32_t> words;
    // A failed conversion yields an empty list, which the size check in the first block test turns
    // into a clean stop.
    if (!argb) return words;
    const qImageLevelInfo level = test::Level(*argb, 0);
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x)
            words.push_back(test::GetWord(level, x, y));
    return words;
}

TEST(DxtBlocks, ColourModesOfDxt1)
{
    // Red over blue: four colours, pixels 0-3 take indices 0-3.
    std::vector<uint32_t> four = DecodeBlock(F::COMP_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0});
    // The end colours are 0xF800 and 0x001F. The index byte 0xE4 is 11 10 01 00 in binary and is
    // read from the low bits, so pixels 0 to 3 take indices 0, 1, 2, 3. Index 2 is two parts red
    // to one part blue: 170 and 85, or AA and 55.
    ASSERT_EQ(four.size(), 16u);
    EXPECT_EQ(four[0], 0xFFFF0000u);
    EXPECT_EQ(four[1], 0xFF0000FFu);
    EXPECT_EQ(four[2], 0xFFAA0055u);
    EXPECT_EQ(four[3], 0xFF5500AAu);
    EXPECT_EQ(four[15], 0xFFFF0000u);

    // Blue over red: three colours and transparent black.
    std::vector<uint32_t> three = DecodeBlock(F::COMP_DXT1, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0});
    // With the first end colour not above the second, index 2 is their midpoint, 255 / 2 cut to
    // 127.
    EXPECT_EQ(three[2], 0xFF7F007Fu);
    EXPECT_EQ(three[3], 0x00000000u);

    // A 2 x 2 level shows the top-left of its one block.
    std::vector<uint32_t> small = DecodeBlock(F::COMP_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0x04, 0x04, 0, 0}, 2);
    EXPECT_EQ(small, (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}));
}

TEST(DxtBlocks, AlphaOfDxt3AndDxt5)
{
    const std::vector<uint8_t> green = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    // Three-bit indices are packed from the low bits up. 0x88, 0x0E form 0x0E88, whose groups are
    // 0, 1, 2 and 7. With the first end value the larger one, index 2 is 6/7 x 255, cut to 218 =
    // 0xDA.
    std::vector<uint8_t> dxt5 = {255, 0, 0x88, 0x0E, 0, 0, 0, 0}; // indices 0, 1, 2, 7, then 0
    dxt5.insert(dxt5.end(), green.begin(), green.end());
    std::vector<uint32_t> five = DecodeBlock(F::COMP_DXT5, dxt5);
    EXPECT_EQ(five[0], 0xFF00FF00u);
    EXPECT_EQ(five[1], 0x0000FF00u);
    EXPECT_EQ(five[2], 0xDA00FF00u); // 6/7 of 255
    EXPECT_EQ(five[3], 0x2400FF00u); // 1/7 of 255

    std::vector<uint8_t> sixStep = {0, 255, 0x88, 0x0E, 0, 0, 0, 0}; // a0 <= a1: 0 and 255 at indices 6, 7
    sixStep.insert(sixStep.end(), green.begin(), green.end());
    std::vector<uint32_t> six = DecodeBlock(F::COMP_DXT5, sixStep);
    // In this mode index 2 lies one fifth of the way from 0 to 255.
    EXPECT_EQ(six[2] >> 24, 51u);
    EXPECT_EQ(six[3] >> 24, 255u);

    std::vector<uint8_t> dxt3 = {0xF0, 0x05, 0, 0, 0, 0, 0, 0}; // pixel 0: 0, pixel 1: 15, pixel 2: 5
    dxt3.insert(dxt3.end(), green.begin(), green.end());
    std::vector<uint32_t> explicitAlpha = DecodeBlock(F::COMP_DXT3, dxt3);
    EXPECT_EQ(explicitAlpha[0] >> 24, 0u);
    EXPECT_EQ(explicitAlpha[1] >> 24, 255u);
    // Four-bit alpha widens by a factor of 17: 5 x 17 = 85.
    EXPECT_EQ(explicitAlpha[2] >> 24, 85u);
}

TEST(DxtBlocks, NothingConvertsIntoABlockFormat)
{
    // The side is a multiple of the block size, so the refusal is due to the target format and not
    // to the dimensions.
    qImage argb(4, 4, 1, F::ARGB_8888);
    for (F target : {F::COMP_DXT1, F::COMP_DXT3, F::COMP_DXT5})
    {
        EXPECT_EQ(argb.Convert(target), nullptr);
        EXPECT_EQ(
            argb.Convert(4, 4, 1, target, qImageFilter::Triangle, qImageWindow::None, qImageDither::None),
            nullptr);
    }
}

} // namespace
