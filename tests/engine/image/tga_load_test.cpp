// Targa files: the image types, descriptor flips, colour maps and packets.
#include "engine/image/loader_test_util.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// Describes a Targa file field by field for Tga to serialise. The defaults make an uncompressed
// 24-bit picture of one pixel, top row first and without a colour map, so a test sets only what it
// is about. Nothing ties the fields together: the sizes must be kept in step with the byte arrays
// by hand.
struct TgaSpec
{
    uint8_t type = 2;
    uint8_t depth = 24;
    uint8_t descriptor = 0x20;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t mapType = 0;
    // Counts entries, not bytes: 16 entries of 24 bits need 48 bytes in map.
    uint16_t mapLength = 0;
    uint8_t entryBits = 24;
    Bytes id;
    Bytes map;
    Bytes data;
};

// Writes the 18-byte header, then id, colour map and pixel data in the order the format lays down.
// Values go out as given, without checks, which is what lets Refusals build files the loader must
// turn down.
Bytes Tga(const TgaSpec& s)
{
    // The id length has a single byte, so an id may hold at most 255 bytes.
    Bytes out = {static_cast<uint8_t>(s.id.size()), s.mapType, s.type};
    test::Put16(out, 0);
    test::Put16(out, s.mapLength);
    out.push_back(s.entryBits);
    // One 32-bit zero covers two 16-bit fields, the picture's x and y origin.
    test::Put32(out, 0);
    test::Put16(out, s.width);
    test::Put16(out, s.height);
    out.push_back(s.depth);
    out.push_back(s.descriptor);
    out.insert(out.end(), s.id.begin(), s.id.end());
    out.insert(out.end(), s.map.begin(), s.map.end());
    out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
}

TEST(TgaLoad, DescriptorTurnsTheRowsUpright)
{
    TgaSpec s;
    s.width = 2;
    s.height = 2;
    // A non-empty id moves the pixels two bytes further on; a loader that ignored its length would
    // start reading at 'h'.
    s.id = {'h', 'i'};
    // The three bytes of a pixel are equal, so only the pixel order is tested here. The stored
    // rows are 1 2 and 3 4.
    s.data = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    struct Case
    {
        uint8_t descriptor;
        Bytes level;
    };
    const Case cases[] = {
        {0x20, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}}, // top first: as stored
        {0x00, {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}}, // bottom first: the last stored row is row 0
        {0x30, {2, 2, 2, 1, 1, 1, 4, 4, 4, 3, 3, 3}}, // right to left
    };
    for (const Case& c : cases)
    {
        s.descriptor = c.descriptor;
        const auto image = Load(Tga(s), "t.tga");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetFormat(), qImageFormat::RGB_888);
        EXPECT_EQ(test::LevelBytes(*image), c.level) << int(c.descriptor);
    }
}

TEST(TgaLoad, SixteenBitPixelsAreOpaque)
{
    TgaSpec s;
    s.depth = 16;
    s.width = 2;
    // Little-endian 0x001F and 0x03E0, both with the top bit clear. They must load as 0x801F and
    // 0x83E0, with the alpha bit set.
    s.data = {0x1F, 0x00, 0xE0, 0x03};
    for (uint8_t depth : {16, 15}) // 15-bit pixels take two bytes as well
    {
        s.depth = depth;
        const auto image = Load(Tga(s), "t.tga");
        ASSERT_NE(image, nullptr) << int(depth);
        EXPECT_EQ(image->GetFormat(), qImageFormat::ARGB_1555);
        EXPECT_EQ(test::LevelBytes(*image), (Bytes{0x1F, 0x80, 0xE0, 0x83})) << int(depth);
    }
}

TEST(TgaLoad, ColourMappedFilesFillThePalette)
{
    TgaSpec s;
    s.type = 1;
    s.depth = 8;
    s.mapType = 1;
    s.mapLength = 16;
    for (int i = 0; i < 16; ++i)
        s.map.insert(s.map.end(), {static_cast<uint8_t>(i), 0x22, 0x33}); // blue, green, red
    s.width = 3;
    // Picks the first, the last and a middle entry of the map.
    s.data = {0, 15, 7};
    const auto image = Load(Tga(s), "m.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::PAL_8);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0, 15, 7}));
    const Bytes palette = test::PaletteBytes(*image);
    // Palette entries take four bytes, so entry 7 is bytes 28 to 31. The file's entries have
    // three; the loader adds the alpha of 255.
    EXPECT_EQ(Bytes(palette.begin() + 4 * 7, palette.begin() + 4 * 8), (Bytes{7, 0x22, 0x33, 255}));
    // A map shorter than 256 entries leaves the rest of the palette opaque black.
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(Bytes(palette.begin() + 4 * i, palette.begin() + 4 * i + 4), (Bytes{0, 0, 0, 255})) << i;

    // The 16-bit map entries read as 5-6-5.
    s.mapLength = 1;
    s.entryBits = 16;
    // Little-endian 0xF81F. A five-bit 31 is widened by a shift, 31 * 8 = 248, and so does not
    // reach 255.
    s.map = {0x1F, 0xF8}; // red 31, green 0, blue 31
    s.data = {0, 0, 0};
    const auto sixteen = Load(Tga(s), "m.tga");
    ASSERT_NE(sixteen, nullptr);
    EXPECT_EQ(Bytes(sixteen->GetPalette(), sixteen->GetPalette() + 4), (Bytes{248, 0, 248, 255}));
}

// A packet's first byte holds a repeat flag in its top bit and the pixel count less one in the
// other seven: 0x83 repeats one pixel four times, 0x01 is followed by two separate pixels.
TEST(TgaLoad, PacketsRunAcrossRows)
{
    TgaSpec s;
    s.type = 10;
    s.width = 3;
    s.height = 2;
    // Four repeats of one pixel cross the end of row 0; then two pixels one by one.
    s.data = {0x83, 9, 8, 7, 0x01, 1, 2, 3, 4, 5, 6};
    const auto image = Load(Tga(s), "p.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7, 1, 2, 3, 4, 5, 6}));

    TgaSpec mapped;
    mapped.type = 9;
    mapped.depth = 8;
    mapped.mapType = 1;
    mapped.mapLength = 2;
    // Two black entries are enough, as only the indices are compared.
    mapped.map = Bytes(6, 0);
    mapped.width = 4;
    mapped.data = {0x81, 1, 0xFF, 0}; // the second packet claims 128 pixels: cut at the picture's end
    const auto indices = Load(Tga(mapped), "p.tga");
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(test::LevelBytes(*indices), (Bytes{1, 1, 0, 0}));
}

TEST(TgaLoad, GreyFilesGetARampAndTheirPacketsDecoded)
{
    TgaSpec s;
    s.type = 11;
    s.depth = 8;
    s.width = 4;
    // 0x82 repeats 200 three times and 0x00 introduces the single value 17.
    s.data = {0x82, 200, 0x00, 17};
    const auto image = Load(Tga(s), "g.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{200, 200, 200, 17}));
    EXPECT_EQ(Bytes(image->GetPalette() + 4 * 200, image->GetPalette() + 4 * 201),
              (Bytes{200, 200, 200, 255}));
}

TEST(TgaLoad, TrueColourFileSkipsItsColourMap)
{
    TgaSpec s;
    s.mapType = 1;
    s.mapLength = 2;
    s.entryBits = 24;
    // Were the map not skipped, the pixel would come out as 0xEE bytes instead of 1, 2, 3.
    s.map = Bytes(6, 0xEE);
    s.data = {1, 2, 3};
    const auto image = Load(Tga(s), "c.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{1, 2, 3}));
}

TEST(TgaLoad, Refusals)
{
    // Must exist before the first Load, whose message it collects. The comparison is exact, so any
    // additional log line would fail it.
    test::LogCapture log;
    TgaSpec eightBitTrueColour;
    eightBitTrueColour.depth = 8;
    eightBitTrueColour.data = {0};
    EXPECT_EQ(Load(Tga(eightBitTrueColour), "r.tga"), nullptr);
    EXPECT_EQ(log.Text(), "qImage_TGALoad:: Unknown type and bit depth combination type:2 depth:8\n");

    TgaSpec longMap;
    longMap.type = 1;
    longMap.depth = 8;
    longMap.mapType = 1;
    // More entries than the 256 an 8-bit palette holds. All 900 map bytes are supplied, so the
    // file is not refused for being cut short.
    longMap.mapLength = 300;
    longMap.map = Bytes(900, 0);
    longMap.data = {0};
    EXPECT_EQ(Load(Tga(longMap), "r.tga"), nullptr);
}

} // namespace
