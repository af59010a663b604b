/*
 * Checks conversion of whole images and levels: format changes, rounding, dithering, palettes,
 * resampling, level chains and channel routing. A test fills a source with known words, then calls
 * Convert, which returns a new image or null, qImage_ConvertPixels, which writes into a level the
 * caller describes, or FilterLevels, which rewrites lower levels in place. Results are mostly
 * compared as exact words of the form 0xAARRGGBB, whose bytes lie in memory as blue, green, red,
 * alpha.
 */
#include "engine/image/q_image.h"
#include "image_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace Quarry_lib;

namespace
{

using F = qImageFormat;
constexpr auto kPoint = qImageFilter::Point;
constexpr auto kTriangle = qImageFilter::Triangle;
constexpr auto kNoWindow = qImageWindow::None;
constexpr auto kNoDither = qImageDither::None;
constexpr auto kFloyd = qImageDither::FloydSteinberg;

// Reads the 16-bit pixel low byte first and returns its top five bits, so the result runs from 0
// to 31.
uint32_t Red565(const qImageLevelInfo& level, int32_t x, int32_t y)
{
    const uint8_t* p = level.pixels + y * level.pitch + 2 * x;
    return ((p[0] | (p[1] << 8)) >> 11) & 31;
}

TEST(ImageConvert, MissingAlphaBecomesOpaqueAndColoursCopyExactly)
{
    qImage rgb(3, 1, 1, F::RGB_888);
    // RGB_888 stores blue first, so the bytes 01 02 03 read back as the word 0xFF030201 once alpha
    // is filled in.
    const uint8_t bytes[9] = {0x01, 0x02, 0x03, 0xFF, 0x80, 0x00, 0x7F, 0xFE, 0x10};
    std::memcpy(rgb.GetLevelPixels(0), bytes, 9);
    std::unique_ptr<qImage> argb = rgb.Convert(F::ARGB_8888);
    ASSERT_NE(argb, nullptr);
    const qImageLevelInfo level = test::Level(*argb, 0);
    EXPECT_EQ(test::GetWord(level, 0, 0), 0xFF030201u);
    EXPECT_EQ(test::GetWord(level, 1, 0), 0xFF0080FFu);
    EXPECT_EQ(test::GetWord(level, 2, 0), 0xFF10FE7Fu);

    // The X bits of a source are never read.
    qImage xrgb(1, 1, 1, F::XRGB_8888);
    test::SetWord(test::Level(xrgb, 0), 0, 0, 0x12345678u);
    // The converted image is a temporary that lives until the end of the full expression, long
    // enough for its pixel to be read.
    EXPECT_EQ(test::GetWord(test::Level(*xrgb.Convert(F::ARGB_8888), 0), 0, 0), 0xFF345678u);

    // A_8 keeps alpha alone.
    qImage alpha(1, 1, 1, F::ARGB_8888);
    test::SetWord(test::Level(alpha, 0), 0, 0, 0x9AFFFFFFu);
    EXPECT_EQ(*alpha.Convert(F::A_8)->GetLevelPixels(0), 0x9A);
}

TEST(ImageConvert, FewerBitsRoundDownWithoutDither)
{
    qImage argb(2, 1, 1, F::ARGB_8888);
    test::SetWord(test::Level(argb, 0), 0, 0, 0xFFFF0000u);
    test::SetWord(test::Level(argb, 0), 1, 0, 0xFFFE0000u);
    std::unique_ptr<qImage> rgb = argb.Convert(F::RGB_565);
    const qImageLevelInfo level = test::Level(*rgb, 0);
    EXPECT_EQ(Red565(level, 0, 0), 31u);
    EXPECT_EQ(Red565(level, 1, 0), 30u); // floor(254/255 x 31)
}

TEST(ImageConvert, FloydSteinbergSpreadsTheError)
{
    qImage grey(64, 64, 1, F::ARGB_8888);
    // 0x80 falls between two levels of a five-bit red: 128 / 255 x 31 is about 15.56. Without
    // dither each pixel rounds down to 15.
    test::Fill(test::Level(grey, 0), 0xFF808080u);
    for (qImageDither dither : {kNoDither, kFloyd})
    {
        std::unique_ptr<qImage> rgb = grey.Convert(64, 64, 1, F::RGB_565, kTriangle, kNoWindow, dither);
        const qImageLevelInfo level = test::Level(*rgb, 0);
        std::set<uint32_t> values;
        double sum = 0.0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
            {
                values.insert(Red565(level, x, y));
                sum += Red565(level, x, y);
            }
        if (dither == kNoDither)
        {
            EXPECT_EQ(values, std::set<uint32_t>{15});
        }
        else
        {
            // Dithering may use just the two neighbouring levels, and their mean must keep the
            // original 15.56. A tolerance of 0.02 over 4096 pixels lets the sum be off by about
            // 82.
            EXPECT_EQ(values, (std::set<uint32_t>{15, 16}));
            EXPECT_NEAR(sum / (64 * 64), 128.0 / 255.0 * 31.0, 0.02);
        }
    }
}

TEST(ImageConvert, PaletteIndicesPastTheEndShowTheLastEntry)
{
    // A PAL_4 level of 16 pixels, indices 0 to 15, with a palette of two entries.
    uint8_t indices[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    uint8_t palette[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    // Sixteen 4-bit pixels fill a pitch of 8 bytes, high nibble first, and the 8 palette bytes
    // make two entries. Indices 2 to 15 therefore point past the palette and must be held to entry
    // 1.
    const qImageLevelInfo src{indices, 8, palette, 8, F::PAL_4, 16, 1, 8};
    uint32_t out[16] = {};
    const qImageLevelInfo dst{
        reinterpret_cast<uint8_t*>(out), sizeof out, nullptr, 0, F::ARGB_8888, 16, 1, 64};
    qImage_ConvertPixels(dst, src, kPoint, kNoWindow, kNoDither, false, nullptr);
    EXPECT_EQ(test::GetWord(dst, 0, 0), 0x40302010u);
    for (int32_t x = 1; x < 16; ++x)
        EXPECT_EQ(test::GetWord(dst, x, 0), 0x80706050u) << x;

    // An empty palette shows black.
    const qImageLevelInfo bare{indices, 8, nullptr, 0, F::PAL_4, 16, 1, 8};
    qImage_ConvertPixels(dst, bare, kPoint, kNoWindow, kNoDither, false, nullptr);
    // Pixel 5 still held 0x80706050 from the first call, so 0 shows that it was written, with
    // alpha cleared as well.
    EXPECT_EQ(test::GetWord(dst, 5, 0), 0u);
}

TEST(ImageConvert, FormatsOutsideTheTableConvertNothing)
{
    uint32_t src[4] = {0xFF112233u, 0xFF112233u, 0xFF112233u, 0xFF112233u};
    uint32_t dst[4] = {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF};
    auto* s = reinterpret_cast<uint8_t*>(src);
    auto* d = reinterpret_cast<uint8_t*>(dst);
    // Each bad format is tried once as the source and once as the destination. The destination
    // words must keep their marker after both calls.
    for (int32_t bad : {44, -1, 200})
    {
        const F format = static_cast<F>(bad);
        qImage_ConvertPixels({d, 16, nullptr, 0, F::ARGB_8888, 2, 2, 8}, {s, 16, nullptr, 0, format, 2, 2, 8},
                             kPoint, kNoWindow, kNoDither, false, nullptr);
        qImage_ConvertPixels({d, 16, nullptr, 0, format, 2, 2, 8}, {s, 16, nullptr, 0, F::ARGB_8888, 2, 2, 8},
                             kPoint, kNoWindow, kNoDither, false, nullptr);
        for (uint32_t word : dst)
            EXPECT_EQ(word, 0xDEADBEEFu);
    }

    qImage image(2, 2, 1, F::ARGB_8888);
    EXPECT_EQ(image.Convert(static_cast<F>(44)), nullptr);
    qImage unknown;
    // The adopted image has no pixel memory, so the refusal has to rest on the format before a
    // pixel is read.
    unknown.Adopt(2, 2, 1, static_cast<F>(60), nullptr, 0);
    EXPECT_EQ(unknown.Convert(F::ARGB_8888), nullptr);
}

TEST(ImageConvert, ResamplesOnlyWhenTheSizeChanges)
{
    qImage image(4, 4, 1, F::ARGB_8888);
    const qImageLevelInfo src = test::Level(image, 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            test::SetWord(src, x, y, x < 2 ? 0xFF000000u : 0xFFFFFFFFu);
    std::unique_ptr<qImage> same = image.Convert(4, 4, 1, F::ARGB_8888, kTriangle, kNoWindow, kNoDither);
    // A triangle filter was asked for, yet the 4 x 4 x 4 = 64 bytes must match exactly. Running it
    // over the black and white edge could soften the columns beside it.
    EXPECT_EQ(std::memcmp(same->GetLevelPixels(0), src.pixels, 64), 0);

    // Triangle 4 -> 2: weights 1/8, 3/8, 3/8, 1/8 over black, black, white, white (mirrored at the edges).
    std::unique_ptr<qImage> half = image.Convert(2, 2, 1, F::ARGB_8888, kTriangle, kNoWindow, kNoDither);
    const qImageLevelInfo level = test::Level(*half, 0);
    // The left result is centred between columns 0 and 1, so just its outermost weight of 1/8
    // reaches a white column. The right one mirrors this with 7/8 white. The rows are identical,
    // so the vertical pass changes nothing.
    EXPECT_EQ(test::GetWord(level, 0, 0), 0xFF1F1F1Fu); // floor(0.125 x 255) = 31
    EXPECT_EQ(test::GetWord(level, 1, 1), 0xFFDFDFDFu); // floor(0.875 x 255) = 223
}

TEST(ImageConvert, FilterLevelsRebuildsTheLevelsBelowN)
{
    qImage two(4, 4, 2, F::ARGB_8888);
    // The argument is a level to keep, and the levels after it are rebuilt. An argument equal to
    // the level count is accepted and leaves nothing to do, as the call with 2 shows; one more is
    // refused.
    EXPECT_FALSE(two.FilterLevels(3, kTriangle, kNoWindow, kNoDither));
    test::Fill(test::Level(two, 1), 0x12345678u);
    EXPECT_TRUE(two.FilterLevels(2, kTriangle, kNoWindow, kNoDither));
    EXPECT_EQ(test::GetWord(test::Level(two, 1), 0, 0), 0x12345678u);

    qImage five(16, 16, 5, F::ARGB_8888);
    const uint32_t fill[5] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x11111111u, 0x22222222u};
    for (int32_t level = 0; level < 5; ++level)
        test::Fill(test::Level(five, level), fill[level]);
    // Levels 0 to 2 keep their fills. Levels 3 and 4 lose theirs and take the red of level 2, the
    // last one kept.
    EXPECT_TRUE(five.FilterLevels(2, kTriangle, kNoWindow, kNoDither));
    for (int32_t level = 0; level < 5; ++level)
        EXPECT_EQ(test::GetWord(test::Level(five, level), 0, 0), level < 3 ? fill[level] : 0xFFFF0000u)
            << level;
}

TEST(ImageConvert, ResizingConvertFillsTheWholeChain)
{
    qImage image(8, 8, 1, F::RGB_888);
    std::memset(image.GetLevelPixels(0), 0x40, 8 * 8 * 3);
    std::unique_ptr<qImage> chain = image.Convert(8, 8, 4, F::ARGB_8888, kTriangle, kNoWindow, kFloyd);
    ASSERT_NE(chain, nullptr);
    for (int32_t level = 0; level < 4; ++level)
    {
        const qImageLevelInfo info = test::Level(*chain, level);
        EXPECT_EQ(info.width, 8 >> level);
        // The last pixel of each level is read, so a level filled in part would be noticed. 0x40
        // fits eight bits exactly, which leaves the dither no error to spread.
        EXPECT_EQ(test::GetWord(info, info.width - 1, info.height - 1), 0xFF404040u) << level;
    }
}

TEST(ImageConvert, PalettisedChainSharesLevelZerosPalette)
{
    qImage image(8, 8, 5, F::ARGB_8888);
    const qImageLevelInfo top = test::Level(image, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            test::SetWord(top, x, y, y < 4 ? 0xFFFF0000u : 0xFF0000FFu);
    // The lower levels hold a near red at odd numbers and a near blue at even ones, neither of
    // which occurs in level 0. The palette is expected to contain level 0's two colours alone, so
    // these shades must map to the nearest of them.
    for (int32_t level = 1; level < 5; ++level)
        test::Fill(test::Level(image, level), level % 2 ? 0xFFF01010u : 0xFF1010F0u);

    std::unique_ptr<qImage> pal = image.Convert(F::PAL_8);
    ASSERT_NE(pal, nullptr);
    const qImageLevelInfo level0 = test::Level(*pal, 0);
    const uint8_t* palette = pal->GetPalette();
    auto entry = [&](int i)
    {
        return static_cast<uint32_t>(palette[4 * i] | (palette[4 * i + 1] << 8) | (palette[4 * i + 2] << 16) |
                                     (static_cast<uint32_t>(palette[4 * i + 3]) << 24));
    };
    EXPECT_EQ(entry(0), 0xFF0000FFu); // blue sorts before red in the tree
    EXPECT_EQ(entry(1), 0xFFFF0000u);
    EXPECT_EQ(entry(2), 0xFF000000u);
    EXPECT_EQ(entry(255), 0xFF000000u);
    EXPECT_EQ(level0.pixels[0], 1);
    EXPECT_EQ(level0.pixels[7 * 8], 0);
    // Entry 1 is red and entry 0 is blue, so the indices alternate with the level number.
    for (int32_t level = 1; level < 5; ++level)
        EXPECT_EQ(test::Level(*pal, level).pixels[0], level % 2 ? 1 : 0) << level;

    // And back: the palette expands to the colours it holds.
    std::unique_ptr<qImage> back = pal->Convert(F::ARGB_8888);
    EXPECT_EQ(test::GetWord(test::Level(*back, 0), 3, 3), 0xFFFF0000u);
    // Level 2 went in as 0xFF1010F0 and comes back as pure blue: the shade was lost when it was
    // matched to the shared palette.
    EXPECT_EQ(test::GetWord(test::Level(*back, 2), 0, 0), 0xFF0000FFu);
}

// Rows of a PAL_1 level that end inside a byte are written within the level.
TEST(ImageConvert, SubBytePaletteRowsStayInsideTheirLevel)
{
    qImage image(3, 3, 2, F::ARGB_8888);
    for (int32_t level = 0; level < 2; ++level)
    {
        const qImageLevelInfo info = test::Level(image, level);
        for (int32_t y = 0; y < info.height; ++y)
            for (int32_t x = 0; x < info.width; ++x)
                test::SetWord(info, x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    }
    for (F format : {F::PAL_1, F::PAL_4})
    {
        std::unique_ptr<qImage> pal = image.Convert(format);
        ASSERT_NE(pal, nullptr);
        const qImageLevelInfo info = test::Level(*pal, 0);
        // Three pixels take 3 bits or 12 bits, so a row ends inside a byte in both formats. The
        // level is still exactly three pitches long, which leaves no room after the last row.
        EXPECT_EQ(info.size, static_cast<uint64_t>(info.pitch) * 3);
        if (format == F::PAL_1)
        {
            EXPECT_EQ(info.pixels[0], 0x40); // black, white, black; black is entry 0
            // The second row is white, black, white: bits 101, with the five unused bits zero. It
            // starts at byte 1 because the pitch is a single byte.
            EXPECT_EQ(info.pixels[1], 0xA0);
        }
    }
}

} // namespace

namespace
{

TEST(ImageConvert, ChannelMapRoutesChannelsAndFillsTheMissing)
{
    qImage image(1, 1, 1, F::ARGB_8888);
    test::SetWord(test::Level(image, 0), 0, 0, 0x11223344u);
    qImageChannelMap swap = qImage_DefaultChannelMap();
    swap.source[static_cast<int>(qImageChannel::R)] = qImageChannel::B;
    swap.source[static_cast<int>(qImageChannel::B)] = qImageChannel::R;
    // source is indexed by the destination channel, and constant by the source channel that is
    // absent. Alpha asks for Z, so it takes constant[Z] = 0.5, and 0.5 x 255 = 127.5 rounds down
    // to 0x7F. Red and blue trade 0x22 and 0x44.
    swap.source[static_cast<int>(qImageChannel::A)] = qImageChannel::Z; // the source has no depth
    swap.constant[static_cast<int>(qImageChannel::Z)] = 0.5f;
    std::unique_ptr<qImage> swapped = image.Convert(F::ARGB_8888, &swap);
    EXPECT_EQ(test::GetWord(test::Level(*swapped, 0), 0, 0), 0x7F443322u);

    // Two destination channels fed by one source channel share its plane.
    qImageChannelMap grey = qImage_DefaultChannelMap();
    for (qImageChannel c : {qImageChannel::R, qImageChannel::G, qImageChannel::B})
        grey.source[static_cast<int>(c)] = qImageChannel::G;
    std::unique_ptr<qImage> greyed = image.Convert(F::XRGB_8888, &grey);
    // Green, 0x33, appears in the three colour channels, and the X byte is written as 0.
    EXPECT_EQ(test::GetWord(test::Level(*greyed, 0), 0, 0), 0x00333333u);
}

} // namespace
