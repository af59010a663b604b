// Short and lying files: every valid fixture cut at every length, and headers that claim more than the file
// holds, give no image (or, where the file's end is not needed, the same image) and never touch memory
// outside what was allocated; the sanitizers watch the rest.
#include "engine/image/loader_test_util.h"
#include "tools/content/image_writers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// One valid file for the cutting test: what labels failures, and name is the file name handed to
// Load.
struct Fixture
{
    const char* what;
    Bytes bytes;
    const char* name;
    bool truncatedMayLoad; // JPEG decodes a cut file to its end
};

// Builds the files in memory from small pictures. The odd width of 5 makes bitmap rows end in
// padding: an 8-bit row is 5 bytes stored as 8.
std::vector<Fixture> Fixtures()
{
    using namespace content;
    const auto argb = test::Picture(5, 3);
    const auto opaque = test::Picture(5, 3, qImageFormat::ARGB_8888, true);
    const auto pal8 = test::Picture(5, 3, qImageFormat::PAL_8, true);
    const auto pal4 = test::Picture(5, 3, qImageFormat::PAL_4, true);
    // A picture with smaller levels, so that cuts of the QMG and DDS files also fall inside and
    // between levels.
    const auto chain = argb->Convert(5, 3, 3, qImageFormat::ARGB_8888, qImageFilter::Box, qImageWindow::None,
                                     qImageDither::None);
    // Four levels of 4, 1, 1 and 1 blocks, 112 bytes in all. The levels lie one after another, so
    // a single memset from level 0 fills them. What the blocks decode to is irrelevant, since only
    // stored bytes are compared.
    auto dxt5 = std::make_unique<qImage>(8, 8, 4, qImageFormat::COMP_DXT5);
    std::memset(dxt5->GetLevelPixels(0), 0x5A, dxt5->GetImageSize());

    const std::string hdrHeader = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n";
    Bytes flatHdr(hdrHeader.begin(), hdrHeader.end());
    // Pixel 1 is 1, 1, 1, 1, which repeats pixel 0 (3, 4, 5, 6) once. The other bytes count up
    // from 3, so neither row starts with the run-length marker 2, 2.
    for (int i = 0; i < 24; ++i)
        flatHdr.push_back(static_cast<uint8_t>(i >= 4 && i < 8 ? 1 : i + 3)); // one old-style repeat
    const std::string rleHeader = "#?RADIANCE\n\n-Y 1 +X 3\n";
    Bytes rleHdr(rleHeader.begin(), rleHeader.end());
    // One scanline of width 3: the marker and width, then a packet stream for each of the four
    // components. The cuts can therefore split a marker, a run and a literal packet.
    rleHdr.insert(rleHdr.end(), {2, 2, 0, 3, 130, 7, 1, 8, 3, 1, 2, 3, 3, 4, 5, 6, 3, 9, 9, 9});

    return {
        {"qmg", BuildQmgFile(*chain), "f.qmg", false},
        {"bmp 8-bit", BuildBmpFile(*pal8), "f.bmp", false},
        {"bmp rle8", BuildBmpFile(*pal8, {.runLength = true}), "f.bmp", false},
        {"bmp rle4", BuildBmpFile(*pal4, {.runLength = true}), "f.bmp", false},
        {"bmp core", BuildBmpFile(*pal8, {.coreHeader = true}), "f.bmp", false},
        {"bmp masks", BuildBmpFile(*argb, {}, true), "f.bmp", false},
        {"tga", BuildTgaFile(*argb), "f.tga", false},
        {"tga rle", BuildTgaFile(*argb, {.runLength = true}), "f.tga", false},
        {"tga mapped rle", BuildTgaFile(*pal8, {.runLength = true}), "f.tga", false},
        {"png rgba", BuildPngFile(*argb), "f.png", false},
        {"png palette", BuildPngFile(*pal8), "f.png", false},
        {"jpeg", BuildJpegFile(*opaque), "f.jpg", true},
        {"dds chain", BuildDdsFile(*chain), "f.dds", false},
        {"dds dxt5", BuildDdsFile(*dxt5), "f.dds", false},
        {"hdr flat", flatHdr, "f.hdr", false},
        {"hdr rle", rleHdr, "f.hdr", false},
    };
}

TEST(HostileImageFiles, EveryCutGivesNullOrTheWholeImage)
{
    // Keeps the messages of the many refused loads for the length of the test; their text is not
    // checked here.
    test::LogCapture quiet;
    for (const Fixture& f : Fixtures())
    {
        const auto whole = Load(f.bytes, f.name);
        // The uncut file has to load first. Otherwise null for every cut would pass without
        // showing anything.
        ASSERT_NE(whole, nullptr) << f.what;
        // Starts at an empty file and stops one byte short of the whole.
        for (size_t length = 0; length < f.bytes.size(); ++length)
        {
            const auto cut =
                Load(Bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(length)), f.name);
            // Null is an accepted answer for any cut. A cut JPEG may also give a picture that
            // differs from the whole one, so its pixels are not compared.
            if (cut == nullptr || f.truncatedMayLoad) continue;
            // Only bytes the loader never needs (a bitmap's last row padding) may be missing.
            EXPECT_EQ(test::LevelBytes(*cut), test::LevelBytes(*whole)) << f.what << " cut at " << length;
        }
    }
}

// Patches little-endian (or, for PNG and JPEG, big-endian) numbers into a valid file.
Bytes Patched(Bytes bytes, size_t at, uint32_t value, int size, bool bigEndian = false)
{
    // Byte i takes the bits from 8 * i upwards, or counts down from the top for big-endian: 3000
    // (0x0BB8) in two bytes is B8 0B or 0B B8. at() throws if a patch would fall outside the file.
    for (int i = 0; i < size; ++i)
        bytes.at(at + static_cast<size_t>(i)) =
            static_cast<uint8_t>(value >> (8 * (bigEndian ? size - 1 - i : i)));
    return bytes;
}

// A PNG whose header claims another size, its CRC mended so that only the size lies.
Bytes PngClaiming(uint32_t width, uint32_t height)
{
    Bytes bytes = content::BuildPngFile(*test::Picture(5, 3));
    // The header chunk's type starts at byte 12, its width at 16 and its height at 20.
    bytes = Patched(bytes, 16, width, 4, true);
    bytes = Patched(bytes, 20, height, 4, true);
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12, so it is stored at 12 + 17
    // = 29. Without the new value a reader could refuse the file for its checksum and never reach
    // the size.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17));
    return Patched(bytes, 29, crc, 4, true);
}

// A JPEG whose frame header claims another size.
Bytes JpegClaiming(uint32_t width, uint32_t height)
{
    Bytes bytes = content::BuildJpegFile(*test::Picture(8, 8, qImageFormat::ARGB_8888, true));
    // Finds the baseline frame marker FF C0. Two length bytes and one precision byte follow it, so
    // height is at i + 5 and width at i + 7. The loop bound keeps i + 8, the last byte patched,
    // inside the file.
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
        {
            bytes = Patched(bytes, i + 5, height, 2, true);
            return Patched(bytes, i + 7, width, 2, true);
        }
    // No frame header found: the empty result makes the caller's ASSERT_FALSE fail.
    return {};
}

// A text header followed by pixelBytes bytes of value 9, few enough that a large claimed size is
// not backed by data.
Bytes Text(const std::string& text, size_t pixelBytes)
{
    Bytes bytes(text.begin(), text.end());
    bytes.resize(bytes.size() + pixelBytes, 9);
    return bytes;
}

// The row is 2 pixels wide. After the first pixel one place is left, but the repeat asks for nine.
Bytes Repeat()
{
    Bytes bytes = Text("#?RADIANCE\n\n-Y 1 +X 2\n", 0);
    bytes.insert(bytes.end(), {5, 6, 7, 8, 1, 1, 1, 9});
    return bytes;
}

TEST(HostileImageFiles, LyingHeadersAreRefused)
{
    using namespace content;
    // The valid files that the cases patch, so that each refusal comes from the changed fields.
    const auto pal8 = test::Picture(5, 3, qImageFormat::PAL_8, true);
    const auto argb = test::Picture(5, 3);
    const Bytes qmg = BuildQmgFile(*argb);
    const Bytes bmp = BuildBmpFile(*pal8);
    const Bytes rle = BuildBmpFile(*pal8, {.runLength = true});
    const Bytes tga = BuildTgaFile(*argb);
    const Bytes tgaRle = BuildTgaFile(*argb, {.runLength = true});
    const Bytes dds = BuildDdsFile(*argb);
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* name;
    };
    // Some sizes are chosen for the arithmetic: 30000 x 30000 pixels of 4 bytes is 3.6 billion,
    // above a signed 32-bit maximum, and 0x80000000 as a signed height has no positive
    // counterpart. The DDS level case also sets the flag and capability bits, because without them
    // the count of 100 would be ignored.
    const Case cases[] = {
        {"qmg group past the end", Patched(qmg, 4, 0x7FFFFFF0, 4, true), "l.qmg"},
        {"qmg huge sides", Patched(Patched(qmg, 32, 30000, 4), 44, 30000, 4), "l.qmg"},
        {"bmp huge width", Patched(bmp, 18, 0x7FFFFFFF, 4), "l.bmp"},
        {"bmp most negative height", Patched(bmp, 22, 0x80000000, 4), "l.bmp"},
        {"bmp rows past the end", Patched(Patched(bmp, 18, 3000, 4), 22, 3000, 4), "l.bmp"},
        {"bmp data offset past the end", Patched(bmp, 10, 0xFFFFFFF0, 4), "l.bmp"},
        {"bmp info size past the end", Patched(bmp, 14, 0x7FFFFFFF, 4), "l.bmp"},
        {"bmp rle huge picture", Patched(Patched(rle, 18, 30000, 4), 22, 30000, 4), "l.bmp"},
        {"tga sides above the cap", Patched(Patched(tga, 12, 65535, 2), 14, 65535, 2), "l.tga"},
        {"tga rows past the end", Patched(tga, 14, 3000, 2), "l.tga"},
        {"tga packets for a huge picture", Patched(Patched(tgaRle, 12, 30000, 2), 14, 30000, 2), "l.tga"},
        {"tga id past the end", Patched(tga, 0, 255, 1), "l.tga"},
        {"dds sides past the end", Patched(Patched(dds, 12, 32768, 4), 16, 32768, 4), "l.dds"},
        {"dds sides above the cap", Patched(dds, 16, 0xFFFFFFFF, 4), "l.dds"},
        {"dds too many levels", Patched(Patched(Patched(dds, 8, 0x2100F, 4), 108, 0x401008, 4), 28, 100, 4),
         "l.dds"},
        {"hdr huge picture", Text("#?RADIANCE\n\n-Y 30000 +X 30000\n", 64), "l.hdr"},
        {"hdr negative size", Text("#?RADIANCE\n\n-Y -2 +X 3\n", 64), "l.hdr"},
        {"hdr repeat past the scanline", Repeat(), "l.hdr"},
        {"png huge picture", PngClaiming(30000, 30000), "l.png"},
        {"png empty picture", PngClaiming(0, 3), "l.png"},
        {"jpeg huge picture", JpegClaiming(30000, 30000), "l.jpg"},
        {"jpeg sides above the cap", JpegClaiming(65000, 2), "l.jpg"},
    };
    test::LogCapture quiet;
    for (const Case& c : cases)
    {
        // An empty file would be refused as well, but for the wrong reason.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        EXPECT_EQ(Load(c.bytes, c.name), nullptr) << c.what;
    }
}

} // namespace
