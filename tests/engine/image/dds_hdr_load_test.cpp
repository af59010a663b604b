// DirectDraw Surface files (mask matching, levels, refusals) and Radiance pictures (flat and run-length
// scanlines, old-style repeats).
#include "engine/image/loader_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// The header fields a case can vary. The defaults describe a 2 x 2 uncompressed picture of 32 bits
// with no channel masks, so each test changes only the fields it is about.
struct DdsSpec
{
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000;
    uint32_t width = 2;
    uint32_t height = 2;
    uint32_t mips = 0;
    uint32_t pixelFlags = 0x40;
    // Dds() copies exactly four bytes from here and looks for no terminator, so the literal must
    // hold at least four.
    const char* fourCC = "\0\0\0\0";
    uint32_t bits = 32;
    uint32_t masks[4] = {};
    uint32_t caps = 0x1000;
};

// Builds a 128-byte header, the magic and then a 124-byte structure, with little-endian fields at
// fixed offsets and zeros wherever nothing is set. Nothing checks dataBytes against the picture
// described, which lets a test supply too much.
Bytes Dds(const DdsSpec& s, size_t dataBytes)
{
    Bytes out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    test::Set32(out, 4, 124);
    test::Set32(out, 8, s.flags);
    // Height comes before width in this header.
    test::Set32(out, 12, s.height);
    test::Set32(out, 16, s.width);
    test::Set32(out, 28, s.mips);
    test::Set32(out, 76, 32);
    test::Set32(out, 80, s.pixelFlags);
    std::memcpy(out.data() + 84, s.fourCC, 4);
    test::Set32(out, 88, s.bits);
    for (int i = 0; i < 4; ++i)
        test::Set32(out, 92 + 4 * i, s.masks[i]);
    test::Set32(out, 108, s.caps);
    // Each payload byte is its own offset modulo 256, so a value read back from the image tells
    // where in the file it came from.
    for (size_t i = 0; i < dataBytes; ++i)
        out.push_back(static_cast<uint8_t>(i));
    return out;
}

TEST(DdsLoad, ChannelMasksMatchTheirFormatExactly)
{
    struct Case
    {
        uint32_t pixelFlags, bits, r, g, b, a;
        qImageFormat format;
    };
    // The two 16-bit colour cases share flags and depth and differ only in their masks, so depth
    // alone cannot pick the format.
    const Case cases[] = {
        {0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0, qImageFormat::XRGB_8888},
        {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, qImageFormat::ARGB_8888},
        {0x40, 16, 0xF800, 0x07E0, 0x001F, 0, qImageFormat::RGB_565},
        {0x40, 16, 0x7C00, 0x03E0, 0x001F, 0, qImageFormat::XRGB_1555},
        {0x80000, 16, 0x00FF, 0xFF00, 0, 0, qImageFormat::VU_88},
    };
    for (const Case& c : cases)
    {
        DdsSpec s;
        s.pixelFlags = c.pixelFlags;
        s.bits = c.bits;
        s.masks[0] = c.r;
        s.masks[1] = c.g;
        s.masks[2] = c.b;
        s.masks[3] = c.a;
        // Four pixels at c.bits each: 16 bytes for the 32-bit formats, 8 for the 16-bit ones.
        const auto image = Load(Dds(s, 4 * c.bits / 8), "m.dds");
        ASSERT_NE(image, nullptr) << qImageFormat_Name(c.format);
        EXPECT_EQ(image->GetFormat(), c.format);
        // The last byte must be 15 or 7, the last payload offset, which shows that the level ends
        // where the data ends.
        EXPECT_EQ(test::LevelBytes(*image).back(), 4 * c.bits / 8 - 1);
    }
}

TEST(DdsLoad, MipCountNeedsPitchFlagAndCapability)
{
    DdsSpec s;
    s.flags |= 0x8 | 0x20000;
    s.caps |= 0x400000;
    s.pixelFlags = 0x4;
    s.fourCC = "DXT5";
    s.width = s.height = 256;
    s.mips = 9;
    // Halving 256 down to 1 gives nine levels. At 16 bytes per 4 x 4 block they take 65536 + 16384
    // + 4096 + 1024 + 256 + 64 + 16 + 16 + 16 = 87408 bytes.
    size_t all = 0;
    for (int level = 0; level < 9; ++level)
        all += qImage_LevelSize(qImageFormat::COMP_DXT5, 256, 256, level);
    const auto image = Load(Dds(s, all), "d.dds");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::COMP_DXT5);
    EXPECT_EQ(image->GetLevelCount(), 9);
    // Level 8 is a single pixel but still fills a whole 16-byte block.
    EXPECT_EQ(test::LevelBytes(*image, 8).size(), 16u);

    // Only this bit goes; the count of 9 and the data for it stay. The loader must then ignore the
    // count and accept the bytes left over.
    s.flags &= ~0x8u;
    const auto one = Load(Dds(s, all), "d.dds");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetLevelCount(), 1);

    // More levels than halving allows: the rest are one block each, read as stored.
    s.flags |= 0x8u;
    // 4 x 4 halves to 2 and 1, so three levels are natural and the last two are extra.
    s.width = s.height = 4;
    s.mips = 5;
    const auto deep = Load(Dds(s, 5 * 16), "d.dds");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetLevelCount(), 5);
    // Level 4 follows four blocks of 16 bytes, so its first byte is payload offset 64.
    EXPECT_EQ(test::LevelBytes(*deep, 4).front(), 4 * 16);
}

TEST(DdsLoad, RefusalsLogTheirLine)
{
    DdsSpec ati2;
    ati2.pixelFlags = 0x4;
    ati2.fourCC = "ATI2";
    // Three 10-bit channels cut to 8 lose 6 bits in all, and the 2-bit alpha widened to 8 gains 6.
    // That gives the numbers in the expected line, and despite its wording the load returns null.
    DdsSpec tenBit;
    tenBit.pixelFlags = 0x41;
    tenBit.masks[0] = 0x3FF00000;
    tenBit.masks[1] = 0x000FFC00;
    tenBit.masks[2] = 0x000003FF;
    tenBit.masks[3] = 0xC0000000;
    DdsSpec luminance;
    luminance.pixelFlags = 0x20000;
    // Width and height still hold 2 in the header; only the flag bits that announce them are
    // missing.
    DdsSpec noSize;
    noSize.flags = 0x1000;
    // The masks are those of the XRGB_8888 case above, so the level count is the only thing left
    // to refuse. This refusal logs nothing.
    DdsSpec tooManyLevels;
    tooManyLevels.flags |= 0x8 | 0x20000;
    tooManyLevels.caps |= 0x400000;
    tooManyLevels.mips = 64; // the image keeps 6 bits of its level count
    tooManyLevels.masks[0] = 0xFF0000;
    tooManyLevels.masks[1] = 0xFF00;
    tooManyLevels.masks[2] = 0xFF;
    struct Case
    {
        const DdsSpec* spec;
        std::string line;
    };
    // The code is logged from its highest byte down, so ATI2, read as a little-endian word, prints
    // as 2ITA.
    const Case cases[] = {
        {&ati2, "qImage_DDSLoad: Unknown FOURCC code 2ITA\n"},
        {&tenBit, "qImage_DDSLoad: Loading as RGBA_8888, lost 0 channels, lost 6 bpp, gained 6 bpp\n"},
        {&luminance, "qImage_DDSLoad: Unknown pixel format, flags = 20000\n"},
        {&noSize, "qImage_DDSLoad: No width or height field\n"},
        {&tooManyLevels, ""},
    };
    for (const Case& c : cases)
    {
        test::LogCapture log;
        // 4096 bytes are more than any of these pictures needs, so a lack of data cannot be the
        // cause of the null.
        EXPECT_EQ(Load(Dds(*c.spec, 4096), "r.dds"), nullptr) << c.line;
        EXPECT_EQ(log.Text(), c.line);
    }
    test::LogCapture log;
    Bytes notDds = Dds(DdsSpec{}, 16);
    notDds[0] = 'X';
    EXPECT_EQ(Load(notDds, "r.dds"), nullptr);
    EXPECT_EQ(log.Text(), "qImage_DDSLoad: Not a DDS file\n");
}

Bytes Hdr(const std::string& header, const Bytes& pixels)
{
    Bytes out(header.begin(), header.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// The blank line ends the header, and the size line gives height before width: 2 rows of 3 pixels.
const char kHeader[] = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.5\n\n-Y 2 +X 3\n";

TEST(HdrLoad, FlatScanlinesKeepTheFileBytes)
{
    // 2 x 3 pixels of 4 bytes. Counting from 10 keeps a pixel from reading as a 1, 1, 1 repeat and
    // a row from starting with the 2, 2 of a run-length scanline.
    Bytes pixels;
    for (int i = 0; i < 24; ++i)
        pixels.push_back(static_cast<uint8_t>(i + 10));
    const auto image = Load(Hdr(kHeader, pixels), "f.hdr");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::ARGB_8888);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(test::LevelBytes(*image), pixels);
    EXPECT_EQ(Load(Hdr("#?RADIANCE\n-Y 2 +X 3\n", pixels), "f.hdr"), nullptr); // no blank line
}

TEST(HdrLoad, RunLengthScanlines)
{
    // Width 3: component 0 a run of 130 - 128 = 2 then one literal; the rest literal packets of 3.
    const Bytes line = {2, 2, 0, 3, 130, 7, 1, 8, 3, 1, 2, 3, 3, 4, 5, 6, 3, 9, 9, 9};
    const auto image = Load(Hdr("#?RADIANCE\n\n-Y 1 +X 3\n", line), "r.hdr");
    ASSERT_NE(image, nullptr);
    // The file stores one component after another, while the image interleaves them. The planes 7
    // 7 8, 1 2 3, 4 5 6 and 9 9 9 become the pixels 7 1 4 9, 7 2 5 9 and 8 3 6 9.
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{7, 1, 4, 9, 7, 2, 5, 9, 8, 3, 6, 9}));

    Bytes wrongLength = line;
    // Bytes 2 and 3 repeat the scanline's width, high byte first. A 4 here contradicts the 3 of
    // the size line.
    wrongLength[3] = 4;
    EXPECT_EQ(Load(Hdr("#?RADIANCE\n\n-Y 1 +X 3\n", wrongLength), "r.hdr"), nullptr);
}

TEST(HdrLoad, OldStyleRepeatsGrowByBytes)
{
    // A pixel 1, 1, 1, n repeats the one before it n times, and a second repeat in a row counts in
    // units of 256. One pixel + 2 + 1 * 256 makes the width of 259.
    Bytes pixels = {5, 6, 7, 8, 1, 1, 1, 2, 1, 1, 1, 1};
    const auto image = Load(Hdr("#?RADIANCE\n\n-Y 1 +X 259\n", pixels), "o.hdr");
    ASSERT_NE(image, nullptr);
    const Bytes level = test::LevelBytes(*image);
    for (size_t i = 0; i < level.size(); i += 4)
        ASSERT_EQ(Bytes(level.begin() + i, level.begin() + i + 4), (Bytes{5, 6, 7, 8})) << i / 4;

    // One pixel short of the repeats: they would pass the scanline's end.
    EXPECT_EQ(Load(Hdr("#?RADIANCE\n\n-Y 1 +X 258\n", pixels), "o.hdr"), nullptr);
    // Nothing to repeat at the picture's first pixel.
    EXPECT_EQ(Load(Hdr("#?RADIANCE\n\n-Y 1 +X 2\n", {1, 1, 1, 2}), "o.hdr"), nullptr);
}

} // namespace
