// Windows bitmaps: row order and padding, palettes, bit fields and the run-length decoders.
#include "engine/image/loader_test_util.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// Describes a bitmap for Bmp to serialise. Nothing checks that the fields agree, so a test can
// state a header that contradicts its data. A negative height means the rows are stored top first.
struct BmpSpec
{
    uint32_t infoSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bits = 8;
    uint32_t compression = 0;
    // 0 stands for the full palette of the depth, 256 entries at 8 bits.
    uint32_t colours = 0;
    Bytes masks; // after the first 40 bytes of the info header
    Bytes palette;
    Bytes data;
};

Bytes Bmp(const BmpSpec& s)
{
    Bytes info;
    test::Put32(info, s.infoSize);
    // The 12-byte header has 16-bit sides and no room for compression, colour count or masks, so
    // those fields of the spec are ignored here.
    if (s.infoSize == 12)
    {
        test::Put16(info, static_cast<uint32_t>(s.width));
        test::Put16(info, static_cast<uint32_t>(s.height));
        test::Put16(info, 1);
        test::Put16(info, s.bits);
    }
    else
    {
        test::Put32(info, static_cast<uint32_t>(s.width));
        test::Put32(info, static_cast<uint32_t>(s.height));
        test::Put16(info, 1);
        test::Put16(info, s.bits);
        test::Put32(info, s.compression);
        test::Put32(info, 0);
        test::Put32(info, 0);
        test::Put32(info, 0);
        test::Put32(info, s.colours);
        test::Put32(info, 0);
        // With a 40-byte header the masks land just after it; with 108 they fall inside it and the
        // resize pads 40 + 16 = 56 bytes up to 108. A size of 30 cuts nothing: the header then
        // claims 30 while 40 bytes are written.
        info.insert(info.end(), s.masks.begin(), s.masks.end());
        if (info.size() < s.infoSize) info.resize(s.infoSize, 0);
    }
    // Counted from the bytes really written, masks included, and not from infoSize. A 40-byte
    // header with two palette entries gives 14 + 40 + 8 = 62.
    const uint32_t offset = static_cast<uint32_t>(14 + info.size() + s.palette.size());
    Bytes out = {'B', 'M'};
    test::Put32(out, offset + static_cast<uint32_t>(s.data.size()));
    test::Put32(out, 0);
    test::Put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), s.palette.begin(), s.palette.end());
    out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
}

// Returns the whole pitch, y counted from the top of the image. Comparing a row with its exact
// pixel bytes therefore also proves that the stored rows carry no padding.
Bytes Row(const qImage& image, int32_t y)
{
    qImageLevelInfo level;
    image.GetLevel(0, level);
    const uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch;
    return Bytes(p, p + level.pitch);
}

TEST(BmpLoad, EightBitBottomFirstRowsSkipTheirPadding)
{
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    s.colours = 2;
    s.palette = {10, 20, 30, 0, 40, 50, 60, 0};
    // Each row of three pixels is padded to four bytes in the file; 0xEE marks the padding so that
    // it shows if it is copied. The first file row becomes image row 1, the bottom one.
    s.data = {1, 0, 1, 0xEE, 0, 1, 0, 0xEE};
    const auto image = Load(Bmp(s), "a.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::PAL_8);
    EXPECT_EQ(Row(*image, 1), (Bytes{1, 0, 1}));
    EXPECT_EQ(Row(*image, 0), (Bytes{0, 1, 0}));
    const Bytes palette = test::PaletteBytes(*image);
    // The fourth byte of a palette entry is 0 in the file and 255 in the image. Entries past the
    // two stored ones stay zero, alpha included.
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 12),
              (Bytes{10, 20, 30, 255, 40, 50, 60, 255, 0, 0, 0, 0}));

    s.height = -2; // top first
    const auto topFirst = Load(Bmp(s), "a.bmp");
    ASSERT_NE(topFirst, nullptr);
    EXPECT_EQ(Row(*topFirst, 0), (Bytes{1, 0, 1}));
}

TEST(BmpLoad, OneBitRowsOfWidthTen)
{
    BmpSpec s;
    s.width = 10;
    s.height = 2;
    s.bits = 1;
    s.palette = Bytes(8, 0);
    // Ten pixels need two bytes, and the file pads the row to four. In 0xAA 0xC0 the pixels are
    // 1010101011 and the last six bits are unused.
    s.data = {0xAA, 0xC0, 0xFF, 0xFF, 0x55, 0x40, 0xFF, 0xFF};
    const auto image = Load(Bmp(s), "one.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::PAL_1);
    EXPECT_EQ(Row(*image, 1), (Bytes{0xAA, 0xC0}));
    EXPECT_EQ(Row(*image, 0), (Bytes{0x55, 0x40}));
}

TEST(BmpLoad, PaletteCountsAndTheCoreHeader)
{
    BmpSpec s;
    s.width = 1;
    s.height = 1;
    s.palette = Bytes(256 * 4, 7);
    s.data = {0, 0, 0, 0};
    const auto full = Load(Bmp(s), "p.bmp");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(test::PaletteBytes(*full)[255 * 4 + 3], 255);

    s.colours = 16;
    s.palette = Bytes(16 * 4, 7);
    const auto partial = Load(Bmp(s), "p.bmp");
    ASSERT_NE(partial, nullptr);
    const Bytes palette = test::PaletteBytes(*partial);
    EXPECT_EQ(palette[15 * 4 + 3], 255);
    // 16 entries take the first 64 bytes; the remaining 240 x 4 = 960 bytes must be zero, so the
    // unfilled entries do not get the opaque alpha.
    EXPECT_EQ(Bytes(palette.begin() + 64, palette.end()), Bytes(240 * 4, 0));

    BmpSpec core;
    core.infoSize = 12;
    core.width = 2;
    core.height = 1;
    core.palette = Bytes(256 * 3, 0);
    // Core palettes have three bytes per entry, so entry 5 starts at byte 15 of the file palette
    // but at byte 20 of the image's.
    core.palette[3 * 5] = 99; // blue of entry 5
    core.data = {5, 5, 0, 0};
    const auto os2 = Load(Bmp(core), "core.bmp");
    ASSERT_NE(os2, nullptr);
    EXPECT_EQ(test::PaletteBytes(*os2)[4 * 5], 99);
    EXPECT_EQ(test::PaletteBytes(*os2)[4 * 5 + 3], 255);
}

TEST(BmpLoad, DirectColourFormats)
{
    const auto masks = [](std::initializer_list<uint32_t> m)
    {
        Bytes b;
        for (uint32_t v : m)
            test::Put32(b, v);
        return b;
    };
    struct Case
    {
        uint32_t bits, compression, infoSize;
        Bytes masks;
        qImageFormat format;
    };
    const Case cases[] = {
        {16, 0, 40, {}, qImageFormat::ARGB_1555},
        {24, 0, 40, {}, qImageFormat::RGB_888},
        {32, 0, 40, {}, qImageFormat::ARGB_8888},
        {16, 3, 40, masks({0xF800, 0x07E0, 0x001F}), qImageFormat::RGB_565},
        {16, 3, 40, masks({0x7C00, 0x03E0, 0x001F}), qImageFormat::XRGB_1555},
        {32, 3, 40, masks({0xFF0000, 0xFF00, 0xFF}), qImageFormat::XRGB_8888},
        {32, 3, 108, masks({0xFF0000, 0xFF00, 0xFF, 0xFF000000}), qImageFormat::ARGB_8888},
    };
    for (const Case& c : cases)
    {
        BmpSpec s;
        s.width = 1;
        s.height = 1;
        s.bits = c.bits;
        s.compression = c.compression;
        s.infoSize = c.infoSize;
        s.masks = c.masks;
        // One row of four bytes serves each depth: 16 bits use the first two, 24 bits the first
        // three, and the rest is padding. The used bytes must arrive unchanged, since the masks
        // choose a format and do not rearrange pixels.
        s.data = {0x34, 0x12, 0x56, 0x78};
        const auto image = Load(Bmp(s), "d.bmp");
        ASSERT_NE(image, nullptr) << c.bits;
        EXPECT_EQ(image->GetFormat(), c.format) << c.bits;
        EXPECT_EQ(Row(*image, 0), Bytes(s.data.begin(), s.data.begin() + c.bits / 8)) << c.bits;
    }
}

TEST(BmpLoad, RefusalsLogWhy)
{
    struct Case
    {
        BmpSpec spec;
        const char* line;
    };
    BmpSpec header30;
    header30.infoSize = 30;
    BmpSpec depth;
    depth.bits = 2;
    BmpSpec rle8of4;
    rle8of4.bits = 4;
    rle8of4.compression = 1;
    BmpSpec masks;
    masks.bits = 16;
    masks.compression = 3;
    // Three equal masks of 0xABABABAB overlap each other, so they describe no 16-bit layout the
    // loader knows.
    masks.masks = Bytes(12, 0xAB);
    const Case cases[] = {
        {header30, "qImage_DIBLoad:: Unknown header size 30\n"},
        {depth, "qImage_DIBLoad::LoadBitmapWindows: Unknown bit depth (2-bit)\n"},
        {rle8of4, "qImage_DIBLoad::LoadBitmapWindows: Unknown compression type 1 for 4-bit image\n"},
        {masks, "qImage_DIBLoad::LoadBitmapWindows: Unsupported type\n"},
    };
    // Taken by value because the cases are const and each spec is completed here with the parts
    // that are the same for all four.
    for (Case c : cases)
    {
        c.spec.width = 1;
        c.spec.height = 1;
        c.spec.palette = Bytes(64, 0);
        c.spec.data = Bytes(4, 0);
        test::LogCapture log;
        EXPECT_EQ(Load(Bmp(c.spec), "r.bmp"), nullptr);
        EXPECT_EQ(log.Text(), c.line);
    }
}

TEST(BmpLoad, SideOfZeroReadsNoRows)
{
    // The image keeps one zeroed pixel; the file's bytes after its (empty) rows are never read into it.
    for (const auto& [width, height] : {std::pair{0, 2}, std::pair{3, 0}})
    {
        BmpSpec s;
        s.width = width;
        s.height = height;
        s.colours = 2;
        s.palette = Bytes(8, 0);
        // The bytes are 7 and not 0, so a pixel read from them by mistake would differ from the
        // zeroed level.
        s.data = Bytes(8, 7);
        const auto image = Load(Bmp(s), "z.bmp");
        ASSERT_NE(image, nullptr) << width << "x" << height;
        const Bytes level = test::LevelBytes(*image);
        EXPECT_EQ(level, Bytes(level.size(), 0)) << width << "x" << height;
    }
}

struct RleCase
{
    const char* what;
    uint32_t bits;
    int32_t width, height;
    Bytes data;
    Bytes level; // empty: refused
    const char* line;
};

// A pair (n, v) with n above 0 is a run. After a 0, the next byte means end of line (0), end of
// bitmap (1), a move by the following two bytes (2), or a literal of that many pixels, padded to
// an even number of bytes. Decoding starts on the bottom row, while the expected levels list the
// top row first.
TEST(BmpLoad, RunLengthDecoding)
{
    // In the second row, 3,7 fills the bottom row with 7 and 0,0 moves up; 2,8 then writes two
    // pixels and leaves the third at 0, giving 8 8 0 7 7 7. The delta 2,1 goes two right and one
    // up, so the 5 lands at x = 2 of the top row. With two rows, a move up by 2 reaches the row
    // after the last and is accepted, while 3 is refused. Writing a run there is refused too.
    const RleCase cases[] = {
        {"literal of the row's width", 8, 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {1, 2, 3, 4}, ""},
        {"runs, end of line, bottom first", 8, 3, 2, {3, 7, 0, 0, 2, 8, 0, 1}, {8, 8, 0, 7, 7, 7}, ""},
        {"odd literal takes a pad byte", 8, 4, 1, {0, 3, 1, 2, 3, 0, 1, 9, 0, 1}, {1, 2, 3, 9}, ""},
        {"delta skips pixels", 8, 4, 2, {0, 2, 2, 1, 1, 5, 0, 1}, {0, 0, 5, 0, 0, 0, 0, 0}, ""},
        {"end of line past the last row", 8, 2, 1, {2, 1, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 1}, ""},
        {"RLE4 run alternates nibbles", 4, 5, 1, {5, 0x12, 0, 1}, {0x12, 0x12, 0x10}, ""},
        {"RLE4 literal", 4, 3, 1, {0, 3, 0x34, 0x50, 0, 1}, {0x34, 0x50}, ""},
        {"literal past the row",
         8,
         4,
         1,
         {0, 5, 1, 2, 3, 4, 5, 0, 0, 1},
         {},
         "qImage_DIBLoad::DecodeRLE8: Error: Absolute data would run off scan line\n"},
        {"run past the row",
         4,
         4,
         1,
         {5, 0x11, 0, 1},
         {},
         "qImage_DIBLoad::DecodeRLE4: Error: Run-length data would run off scan line\n"},
        {"delta onto the row after the last", 8, 2, 2, {0, 2, 0, 2, 0, 1}, {0, 0, 0, 0}, ""},
        {"delta below the row after the last",
         8,
         4,
         2,
         {0, 2, 0, 3, 0, 1},
         {},
         "qImage_DIBLoad::DecodeRLE8: Error: delta would move outside of image\n"},
        {"delta past the edge",
         8,
         4,
         2,
         {0, 2, 5, 0, 0, 1},
         {},
         "qImage_DIBLoad::DecodeRLE8: Error: delta would move outside of image\n"},
        {"run after the last row",
         8,
         2,
         1,
         {0, 0, 2, 1, 0, 1},
         {},
         "qImage_DIBLoad::DecodeRLE8: Error: Run-length data would run off scan line\n"},
        {"no end of bitmap", 8, 2, 1, {2, 1}, {}, ""},
    };
    for (const RleCase& c : cases)
    {
        BmpSpec s;
        s.bits = c.bits;
        s.compression = c.bits == 8 ? 1 : 2;
        s.width = c.width;
        s.height = c.height;
        // Four bytes for each of 2^bits entries: 64 at 4 bits, 1024 at 8. The colour count stays
        // 0, so the full palette has to be present.
        s.palette = Bytes(4u << c.bits, 0);
        s.data = c.data;
        test::LogCapture log;
        const auto image = Load(Bmp(s), "r.rle");
        // Compared before the branch below, so the log is checked for decoded and refused streams
        // alike.
        EXPECT_EQ(log.Text(), c.line) << c.what;
        if (c.level.empty())
        {
            EXPECT_EQ(image, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(test::LevelBytes(*image), c.level) << c.what;
    }
}

} // namespace
