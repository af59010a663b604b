// Every writer's file loads back to the pixels it was written from.
#include "engine/image/loader_test_util.h"
#include "tools/content/image_writers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// Both images as ARGB_8888 bytes, level by level (palettised images through their palettes).
Bytes Argb(const qImage& image, int32_t level = 0)
{
    // A failed conversion gives an empty array. The JPEG test relies on this: an empty result from
    // the loaded image fails its size check before any byte is indexed.
    const auto argb = image.Convert(qImageFormat::ARGB_8888);
    return argb ? test::LevelBytes(*argb, level) : Bytes{};
}

// One row of the round trip: make builds the source image, write turns it into a file's bytes, and
// those bytes go to Load under the given name. The functions are stored rather than their results,
// so an image exists only while its own row is being checked.
struct Case
{
    // Label streamed into the assertions, since the rows share one test body and a failure would
    // not otherwise tell which row it came from.
    const char* what;
    std::function<std::unique_ptr<qImage>()> make;
    std::function<Bytes(const qImage&)> write;
    // File name passed to Load with the bytes. BMP data appears under a.bmp, a.rle and a.dib, so
    // those endings are covered too.
    const char* name;
    qImageFormat loaded; // UNKNOWN: the written format
};

// Runs each row of the table through write and load, then compares format, size, level count and
// pixels. A new writer option needs only a new row; set its loaded format when the file cannot
// come back in the format it was written from.
TEST(ImageRoundTrip, EveryWriterLoadsBackTheSamePixels)
{
    using namespace content;
    // Returns a factory, not an image. The inner lambda copies f and opaque because it runs long
    // after this call has returned. At 7 by 5 the rows end off any round boundary: 7 pixels of 24
    // bits are 21 bytes, and 7 pixels of 1 bit do not fill a byte, so row padding is exercised.
    const auto picture = [](qImageFormat f, bool opaque = false)
    { return [f, opaque] { return test::Picture(7, 5, f, opaque); }; };
    // Block-compressed source, filled directly with block bytes. 8 by 4 pixels are two 4 by 4
    // blocks of 8 bytes, 16 bytes in all.
    const auto dxt1 = []
    {
        auto image = std::make_unique<qImage>(8, 4, 1, qImageFormat::COMP_DXT1);
        uint8_t* p = image->GetLevelPixels(0);
        // The values run 3, 32, 61 and so on, wrapping at 256: byte 15 is 438 - 256 = 182. As 29
        // is odd, the 16 bytes all differ, so a swapped or shifted byte shows up.
        for (uint64_t i = 0; i < image->GetLevelSize(0); ++i)
            p[i] = static_cast<uint8_t>(i * 29 + 3);
        return image;
    };
    // Four levels are the full chain for 8 by 8: 8, 4, 2 and 1 pixels wide. Convert may return
    // null, which the loop checks for each row.
    const auto chain = []
    {
        return test::Picture(8, 8)->Convert(8, 8, 4, qImageFormat::ARGB_8888, qImageFilter::Box,
                                            qImageWindow::None, qImageDither::None);
    };
    // Only the two true-colour PNG rows name another loaded format, as their red and blue come
    // back in swapped places; the remaining rows must return in the format they were written from.
    const Case cases[] = {
        {"qmg argb", picture(qImageFormat::ARGB_8888), [](const qImage& i) { return BuildQmgFile(i); },
         "a.qmg", qImageFormat::UNKNOWN},
        {"qmg 4-bit", picture(qImageFormat::PAL_4), [](const qImage& i) { return BuildQmgFile(i); }, "a.qmg",
         qImageFormat::UNKNOWN},
        {"qmg dxt1", dxt1, [](const qImage& i) { return BuildQmgFile(i); }, "a.qmg", qImageFormat::UNKNOWN},
        {"png argb", picture(qImageFormat::ARGB_8888), [](const qImage& i) { return BuildPngFile(i); },
         "a.png", qImageFormat::ABGR_8888},
        {"png rgb", picture(qImageFormat::RGB_888), [](const qImage& i) { return BuildPngFile(i); }, "a.png",
         qImageFormat::BGR_888},
        {"png palette", picture(qImageFormat::PAL_8), [](const qImage& i) { return BuildPngFile(i); },
         "a.png", qImageFormat::UNKNOWN},
        {"tga argb", picture(qImageFormat::ARGB_8888), [](const qImage& i) { return BuildTgaFile(i); },
         "a.tga", qImageFormat::UNKNOWN},
        {"tga rle bottom-up mirrored", picture(qImageFormat::ARGB_8888),
         [](const qImage& i) { return BuildTgaFile(i, {.runLength = true, .rightToLeft = true}); }, "a.tga",
         qImageFormat::UNKNOWN},
        {"tga rgb top-first rle", picture(qImageFormat::RGB_888),
         [](const qImage& i) { return BuildTgaFile(i, {.runLength = true, .topFirst = true}); }, "a.tga",
         qImageFormat::UNKNOWN},
        {"tga palette rle", picture(qImageFormat::PAL_8),
         [](const qImage& i) { return BuildTgaFile(i, {.runLength = true}); }, "a.tga",
         qImageFormat::UNKNOWN},
        {"tga 1555", picture(qImageFormat::ARGB_1555, true), [](const qImage& i) { return BuildTgaFile(i); },
         "a.tga", qImageFormat::UNKNOWN},
        {"bmp 1-bit", picture(qImageFormat::PAL_1, true), [](const qImage& i) { return BuildBmpFile(i); },
         "a.bmp", qImageFormat::UNKNOWN},
        {"bmp 4-bit rle", picture(qImageFormat::PAL_4, true),
         [](const qImage& i) { return BuildBmpFile(i, {.runLength = true}); }, "a.rle",
         qImageFormat::UNKNOWN},
        {"bmp 8-bit rle top-first", picture(qImageFormat::PAL_8, true),
         [](const qImage& i) { return BuildBmpFile(i, {.topFirst = true, .runLength = true}); }, "a.bmp",
         qImageFormat::UNKNOWN},
        {"bmp 8-bit core", picture(qImageFormat::PAL_8, true),
         [](const qImage& i) { return BuildBmpFile(i, {.coreHeader = true}); }, "a.dib",
         qImageFormat::UNKNOWN},
        {"bmp 24-bit", picture(qImageFormat::RGB_888), [](const qImage& i) { return BuildBmpFile(i); },
         "a.bmp", qImageFormat::UNKNOWN},
        {"bmp 565", picture(qImageFormat::RGB_565), [](const qImage& i) { return BuildBmpFile(i); }, "a.bmp",
         qImageFormat::UNKNOWN},
        {"bmp x1555", picture(qImageFormat::XRGB_1555), [](const qImage& i) { return BuildBmpFile(i); },
         "a.bmp", qImageFormat::UNKNOWN},
        {"bmp argb masks", picture(qImageFormat::ARGB_8888),
         [](const qImage& i) { return BuildBmpFile(i, {}, true); }, "a.bmp", qImageFormat::UNKNOWN},
        {"dds level chain", chain, [](const qImage& i) { return BuildDdsFile(i); }, "a.dds",
         qImageFormat::UNKNOWN},
        {"dds 565", picture(qImageFormat::RGB_565), [](const qImage& i) { return BuildDdsFile(i); }, "a.dds",
         qImageFormat::UNKNOWN},
        {"dds vu", picture(qImageFormat::VU_88), [](const qImage& i) { return BuildDdsFile(i); }, "a.dds",
         qImageFormat::UNKNOWN},
        {"dds dxt1", dxt1, [](const qImage& i) { return BuildDdsFile(i); }, "a.dds", qImageFormat::UNKNOWN},
    };
    for (const Case& c : cases)
    {
        const auto original = c.make();
        // ASSERT leaves the whole test, so a null image here also skips the rows after it. The
        // EXPECT checks below let the run go on.
        ASSERT_NE(original, nullptr) << c.what;
        const auto loaded = Load(c.write(*original), c.name);
        ASSERT_NE(loaded, nullptr) << c.what;
        const qImageFormat expected = c.loaded == qImageFormat::UNKNOWN ? original->GetFormat() : c.loaded;
        EXPECT_EQ(loaded->GetFormat(), expected) << c.what;
        EXPECT_EQ(loaded->GetWidth(), original->GetWidth()) << c.what;
        EXPECT_EQ(loaded->GetHeight(), original->GetHeight()) << c.what;
        // Must stop on a mismatch: the loop below uses the original's level count to index both
        // images.
        ASSERT_EQ(loaded->GetLevelCount(), original->GetLevelCount()) << c.what;
        // The same format must hold the same bytes; another one the same colours.
        const bool same = expected == original->GetFormat();
        if (same)
        {
            EXPECT_EQ(test::PaletteBytes(*loaded), test::PaletteBytes(*original)) << c.what;
        }
        // Byte equality is the stricter check and also works for compressed blocks. Where the
        // channel order changed, both sides go through Argb so that the same colour gives the same
        // bytes.
        for (int32_t level = 0; level < original->GetLevelCount(); ++level)
        {
            if (same)
                EXPECT_EQ(test::LevelBytes(*loaded, level), test::LevelBytes(*original, level)) << c.what;
            else
                EXPECT_EQ(Argb(*loaded, level), Argb(*original, level)) << c.what << " level " << level;
        }
    }
}

// JPEG loses detail, so this test bounds the mean difference per byte instead of asking for
// equality.
TEST(ImageRoundTrip, JpegStaysCloseToTheOriginal)
{
    // A smooth picture: photographic compression keeps it within a few levels.
    auto original = std::make_unique<qImage>(16, 16, 1, qImageFormat::BGR_888);
    uint8_t* p = original->GetLevelPixels(0);
    // Columns ramp the first byte and rows the second, each up to 15 * 12 = 180. Pixel 35 is
    // column 3, row 2, and gets 36, 24, 128. The index runs straight through the rows, which at 48
    // bytes each are already a multiple of four.
    for (int32_t i = 0; i < 256; ++i)
    {
        p[3 * i] = static_cast<uint8_t>(i % 16 * 12);
        p[3 * i + 1] = static_cast<uint8_t>(i / 16 * 12);
        p[3 * i + 2] = 128;
    }
    const auto loaded = Load(content::BuildJpegFile(*original, {.quality = 100}), "a.jpg");
    ASSERT_NE(loaded, nullptr);
    const Bytes a = Argb(*original), b = Argb(*loaded);
    ASSERT_EQ(a.size(), b.size());
    double error = 0;
    for (size_t i = 0; i < a.size(); ++i)
        error += std::abs(a[i] - b[i]);
    // The mean is taken over 16 * 16 * 4 = 1024 bytes, alpha included, so the summed difference
    // must stay below 3072.
    EXPECT_LT(error / static_cast<double>(a.size()), 3.0);
}

} // namespace
