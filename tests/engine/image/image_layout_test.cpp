/*
 * Checks how an image describes its pixel format, lays out its levels in one memory block, takes
 * over or gives up that block, and flips its rows and columns. Most tests build an image from
 * sides, level count and format, then compare the sizes and pointers it reports with values worked
 * out by hand. Level details are read through test::Level, which wraps GetLevel. Two tests also
 * depend on state outside the image: the platform's count of live allocations, which must be read
 * before the images are made, and the text of the last failed assertion.
 */
#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"
#include "engine/image/q_image.h"
#include "image_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Quarry_lib;

namespace
{

using F = qImageFormat;
using C = qImageChannel;

TEST(ImageFormat, QueriesAreSafeForAnyNumber)
{
    EXPECT_STREQ(qImageFormat_Name(F::ARGB_8888), "ARGB_8888");
    EXPECT_STREQ(qImageFormat_Name(F::Z_24_S_8), "Z_24_S_8");
    // Numbers outside the format table must give the neutral answers, a fixed name and zeros, on
    // both the negative and the high side.
    for (int32_t outside : {44, -1, 255})
    {
        const auto f = static_cast<F>(outside);
        EXPECT_STREQ(qImageFormat_Name(f), "UNKNOWN");
        EXPECT_EQ(qImageFormat_BitsPerPixel(f), 0);
        EXPECT_EQ(qImageFormat_ChannelBits(f, C::R), 0);
        EXPECT_EQ(qImageFormat_IsCompressed(f), 0);
    }
    // The channel is checked as well as the format: a valid format with a channel number out of
    // range also gives 0.
    EXPECT_EQ(qImageFormat_ChannelBits(F::ARGB_8888, static_cast<C>(14)), 0);
    EXPECT_EQ(qImageFormat_ChannelShift(F::ARGB_8888, static_cast<C>(-1)), 0);

    struct Case
    {
        F format;
        C channel;
        int32_t bits, shift;
    };
    // A shift is the number of bits below the channel: in RGB_565 blue takes bits 0 to 4, green
    // starts at 5 and red at 5 + 6 = 11. A channel the format lacks, such as alpha there, reports
    // 0 for both values.
    for (const Case& c :
         {Case{F::RGB_565, C::R, 5, 11}, Case{F::RGB_565, C::G, 6, 5}, Case{F::RGB_565, C::B, 5, 0},
          Case{F::RGB_565, C::A, 0, 0}, Case{F::ARGB_1555, C::A, 1, 15}, Case{F::BGR_888, C::R, 8, 0},
          Case{F::Z_24_S_8, C::STENCIL, 8, 0}, Case{F::Z_24_S_8, C::Z, 24, 8},
          Case{F::COMP_DXT5, C::A, 8, 0}})
    {
        EXPECT_EQ(qImageFormat_ChannelBits(c.format, c.channel), c.bits) << qImageFormat_Name(c.format);
        EXPECT_EQ(qImageFormat_ChannelShift(c.format, c.channel), c.shift) << qImageFormat_Name(c.format);
    }
    EXPECT_EQ(qImageFormat_IsCompressed(F::COMP_DXT1), 1);
    // A DXT1 block is 8 bytes for 4 x 4 pixels: 64 bits / 16 = 4 bits per pixel.
    EXPECT_EQ(qImageFormat_BitsPerPixel(F::COMP_DXT1), 4);
    EXPECT_EQ(qImageFormat_BitsPerPixel(F::RGB_888), 24);
    // The hook the start-up order runs builds the same table the queries read.
    EXPECT_EQ(kqImageFormatStaticInit.entry, STATIC_INIT_PIXEL_FORMATS);
    // Runs the hook directly; the format table must hold the right entries afterwards.
    kqImageFormatStaticInit.build();
    EXPECT_EQ(qImageFormat_Desc(F::XRGB_1555).fieldOrder[0], C::X);
}

TEST(ImageLayout, OnePixelLevelsKeepTheirFormatsMinimum)
{
    struct Case
    {
        F format;
        uint64_t levelSize;
    };
    // A 1 x 1 level cannot shrink further, so all ten levels have the same size. The compressed
    // formats still store a whole block for each: ten DXT1 levels take 80 bytes and ten DXT5
    // levels 160.
    for (const Case& c : {Case{F::ARGB_8888, 4}, Case{F::COMP_DXT1, 8}, Case{F::COMP_DXT5, 16}})
    {
        qImage image(1, 1, 10, c.format);
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.GetLevelCount(), 10);
        EXPECT_EQ(image.GetImageSize(), 10 * c.levelSize);
        for (int32_t level = 0; level < 10; ++level)
        {
            const qImageLevelInfo info = test::Level(image, level);
            EXPECT_EQ(info.width, 1);
            EXPECT_EQ(info.height, 1);
            EXPECT_EQ(info.size, c.levelSize);
        }
    }
}

TEST(ImageLayout, PaletteThenLevelsOneAfterAnother)
{
    qImage image(256, 64, 3, F::PAL_8);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetPaletteSize(), 1024u);
    // The palette, 256 entries of 4 bytes, sits directly in front of level 0 in the same block.
    EXPECT_EQ(image.GetPalette(), image.GetLevelPixels(0) - 1024);
    const uint64_t sizes[3] = {16384, 4096, 1024};
    for (int32_t level = 0; level < 3; ++level)
        EXPECT_EQ(image.GetLevelSize(level), sizes[level]);
    // Level 1 starts after the palette and the 256 * 64 = 16384 bytes of level 0.
    EXPECT_EQ(image.GetLevelPixels(1), image.GetPalette() + 1024 + 16384);
    const qImageLevelInfo info = test::Level(image, 1);
    // Level 1 is 128 pixels wide at one byte each. It reports the same palette size as the image,
    // since the levels share one palette.
    EXPECT_EQ(info.pitch, 128);
    EXPECT_EQ(info.paletteSize, 1024u);

    qImageLevelInfo past;
    // Filled with garbage first, so the zeros checked below can only have been written by the
    // failing GetLevel.
    std::memset(&past, 0xAB, sizeof past);
    EXPECT_FALSE(image.GetLevel(3, past));
    EXPECT_EQ(past.pixels, nullptr);
    EXPECT_EQ(past.size, 0u);
    EXPECT_EQ(past.width, 0);
    EXPECT_EQ(image.GetLevelPixels(3), nullptr);
}

// Rows of PAL_1 and PAL_4 that end inside a byte: a level holds every row at its pitch.
TEST(ImageLayout, SubBytePaletteLevelsHoldWholeRows)
{
    struct Case
    {
        F format;
        int32_t width, height;
        uint64_t size;
    };
    // Each row is rounded up to whole bytes before multiplying by the height. PAL_4 at 3 x 3 has
    // rows of 12 bits, so 2 bytes * 3 = 6; rounding the total of 36 bits instead would give 5 and
    // cut the last row short.
    for (const Case& c : {Case{F::PAL_1, 2, 2, 2}, Case{F::PAL_1, 4, 4, 4}, Case{F::PAL_1, 8, 2, 2},
                          Case{F::PAL_4, 3, 3, 6}, Case{F::PAL_4, 4, 4, 8}, Case{F::COMP_DXT1, 2, 2, 8}})
    {
        qImage image(c.width, c.height, 1, c.format);
        EXPECT_EQ(image.GetLevelSize(0), c.size) << qImageFormat_Name(c.format) << " " << c.width;
        const qImageLevelInfo info = test::Level(image, 0);
        // The row check only makes sense for a format that reports a pitch.
        if (info.pitch > 0)
        {
            EXPECT_LE(static_cast<uint64_t>(info.pitch) * info.height, info.size);
        }
    }
}

TEST(ImageLayout, OversizedImagesStayEmpty)
{
    // Taken before any image exists, for comparison once the refused ones have been tried.
    const int32_t live = qPlatform_MemGetCounters().live;
    struct Case
    {
        int32_t width, height;
        F format;
    };
    // 32768 x 32768 x 4 bytes is 4 GiB: it wraps to 0 in 32 bits.
    for (const Case& c : {Case{32769, 1, F::A_8}, Case{1, -1, F::A_8}, Case{32768, 32768, F::ARGB_8888},
                          Case{16384, 16385, F::ARGB_8888}, Case{4, 4, F::UNKNOWN}})
    {
        // The cases fail for different reasons: a side above 32768, a negative side, a total that
        // is too large, or an unknown format. 16384 x 16385 x 4 is one row of 65536 bytes more
        // than 1 GiB.
        qImage image(c.width, c.height, 1, c.format);
        EXPECT_TRUE(image.IsEmpty()) << c.width << "x" << c.height;
        EXPECT_EQ(image.GetLevelPixels(0), nullptr);
        qImageLevelInfo info;
        EXPECT_FALSE(image.GetLevel(0, info));
    }
    // Sides the image can hold stay in its fields when the block is not had.
    const qImage huge(32768, 32768, 1, F::ARGB_8888);
    EXPECT_EQ(huge.GetWidth(), 32768);
    EXPECT_EQ(huge.GetLevelCount(), 1);
    // A side above the limit is not kept at all, unlike the sides of huge, which are valid on
    // their own and fail only as a product.
    EXPECT_EQ(qImage(32769, 1, 1, F::A_8).GetWidth(), 0);
    // The count is back where it started although huge is still in scope, so an image without
    // pixels holds no allocation.
    EXPECT_EQ(qPlatform_MemGetCounters().live, live);
    // 32768 is 2 to the 15th, so halving to 1 gives 16 levels, while the height stays at 1.
    // Together they have 65535 pixels, or 262140 bytes.
    qImage largest(32768, 1, 16, F::ARGB_8888);
    EXPECT_FALSE(largest.IsEmpty());
    EXPECT_EQ(largest.GetImageSize(), 4u * (32768 + 16384 + 8192 + 4096 + 2048 + 1024 + 512 + 256 + 128 + 64 +
                                            32 + 16 + 8 + 4 + 2 + 1));
}

TEST(ImageAdopt, TakesTheBlockAndKeepsSixBitsOfLevels)
{
    qImage image;
    // One 4 x 4 level at 4 bytes a pixel, 64 bytes.
    const uint64_t size = 4 * 4 * 4;
    image.Adopt(4, 4, 64, F::ARGB_8888, qPlatform_MemAlloc(6, size), size);
    EXPECT_EQ(image.GetLevelCount(), 0); // 64 does not fit six bits
    EXPECT_EQ(image.GetFormat(), F::ARGB_8888);
    EXPECT_FALSE(image.IsEmpty());

    // Adopting again replaces what the image described before; it need not be cleared first.
    image.Adopt(4, 4, 1, F::ARGB_8888, qPlatform_MemAlloc(6, size), size);
    EXPECT_EQ(image.GetLevelCount(), 1);
    EXPECT_EQ(test::Level(image, 0).size, size);

    // A block smaller than the image it is said to hold: asserted, freed, the image left empty.
    image.Adopt(4, 4, 2, F::ARGB_8888, qPlatform_MemAlloc(6, size), size);
    // Two levels need 64 + 16 = 80 bytes and the block has 64. The failed assertion is recorded
    // and the test runs on, so its text can be searched for the method's name.
    EXPECT_NE(std::string(qAssertLastFailure()).find("qImage::Adopt"), std::string::npos);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetLevelCount(), 0);

    // A null block of size 0 is accepted: the image takes the sides and level count but has no
    // pixels.
    image.Adopt(8, 8, 3, F::RGB_565, nullptr, 0);
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(image.GetLevelCount(), 3);
    EXPECT_EQ(image.GetLevelPixels(0), nullptr);

    qImage kept(2, 2, 1, F::A_8);
    // The pointer has to be saved before Clear, which drops the image's only reference to the
    // block. From then on the caller must free it.
    uint8_t* block = kept.GetLevelPixels(0);
    kept.Clear(); // forgets the block without freeing it
    EXPECT_TRUE(kept.IsEmpty());
    qPlatform_MemFree(block);
}

TEST(ImageFlip, RowsColumnsAndBoth)
{
    qImage rgb(2, 3, 1, F::RGB_888);
    // Rows are 2 pixels * 3 bytes = 6 bytes with no padding, so the 18 bytes can be compared as
    // one run.
    uint8_t* pixels = rgb.GetLevelPixels(0);
    for (int i = 0; i < 18; ++i)
        pixels[i] = static_cast<uint8_t>(i);
    // Mode 1 reverses the order of the rows; with three rows the middle one stays in place.
    rgb.Flip(1);
    const uint8_t flipped[18] = {12, 13, 14, 15, 16, 17, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(pixels, flipped, 18), 0);
    // A second flip in the same mode undoes the first, so mode 2 starts from 0 to 17 again.
    rgb.Flip(1);
    rgb.Flip(2);
    // Mode 2 swaps the pixels within each row. The three bytes of a pixel move together and keep
    // their order: 0 1 2, 3 4 5 becomes 3 4 5, 0 1 2.
    const uint8_t mirrored[18] = {3, 4, 5, 0, 1, 2, 9, 10, 11, 6, 7, 8, 15, 16, 17, 12, 13, 14};
    EXPECT_EQ(std::memcmp(pixels, mirrored, 18), 0);
    rgb.Flip(2);
    rgb.Flip(3);
    // Mode 3 does both, so the pixels come out in reverse order, last one first.
    const uint8_t both[18] = {15, 16, 17, 12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2};
    EXPECT_EQ(std::memcmp(pixels, both, 18), 0);
    rgb.Flip(4); // unknown modes leave the image as it was
    EXPECT_EQ(std::memcmp(pixels, both, 18), 0);

    // Below 8 bits a pixel has no whole bytes to move.
    qImage pal(4, 2, 2, F::PAL_4);
    // Four 4-bit pixels make a row of two bytes. Mirroring them would give 0x43, 0x21, so
    // unchanged bytes show that the flip was declined.
    uint8_t* indices = pal.GetLevelPixels(0);
    indices[0] = 0x12;
    indices[1] = 0x34;
    pal.Flip(2);
    EXPECT_EQ(indices[0], 0x12);
    EXPECT_EQ(indices[1], 0x34);
}

} // namespace
