// JPEG and PNG through their libraries: the formats chosen, channel order, palettes, and recovery from
// library errors.
#include "engine/image/loader_test_util.h"
#include "tools/content/image_writers.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// Makes a picture of one colour, so that JPEG's loss stays small and a test can look for exact
// channel values within a narrow margin. The index 3 * i runs straight across row ends, which
// relies on rows having no padding.
std::unique_ptr<qImage> Flat(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    qImageFormat_BuildTable();
    auto image = std::make_unique<qImage>(width, height, 1, qImageFormat::BGR_888); // bytes red, green, blue
    uint8_t* p = image->GetLevelPixels(0);
    for (int32_t i = 0; i < width * height; ++i)
    {
        p[3 * i] = r;
        p[3 * i + 1] = g;
        p[3 * i + 2] = b;
    }
    return image;
}

TEST(JpegLoad, ColourPicturesKeepRedGreenBlueOrder)
{
    const auto image = Load(content::BuildJpegFile(*Flat(5, 3, 200, 100, 50)), "c.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::BGR_888);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    const Bytes pixels = test::LevelBytes(*image);
    // 5 x 3 pixels of 3 bytes make 45, so rows of 15 bytes are not padded to a multiple of 4.
    ASSERT_EQ(pixels.size(), 45u);
    for (size_t i = 0; i < pixels.size(); i += 3)
    {
        // The margin of 4 absorbs compression loss, yet swapping red and blue would be off by 150.
        EXPECT_NEAR(pixels[i], 200, 4);
        EXPECT_NEAR(pixels[i + 1], 100, 4);
        EXPECT_NEAR(pixels[i + 2], 50, 4);
    }
}

TEST(JpegLoad, GreyPixelsRepeatTheirValueThreeTimes)
{
    const auto image =
        Load(content::BuildJpegFile(*test::Picture(4, 2), {.quality = 95, .grey = true}), "g.jpg");
    ASSERT_NE(image, nullptr);
    const Bytes pixels = test::LevelBytes(*image);
    ASSERT_EQ(pixels.size(), 24u); // rows of 12 bytes
    // Exact equality holds in spite of lossy compression, because the one decoded grey value is
    // copied into all three channels.
    for (size_t i = 0; i < pixels.size(); i += 3)
    {
        EXPECT_EQ(pixels[i], pixels[i + 1]);
        EXPECT_EQ(pixels[i], pixels[i + 2]);
    }
}

TEST(JpegLoad, TruncatedFileDecodesToItsLastScanline)
{
    Bytes bytes = content::BuildJpegFile(*test::Picture(64, 48));
    // Keeps the headers and drops the last third of the file. The size comes from the headers, so
    // the image still has 48 rows although the compressed data runs out before the end.
    bytes.resize(bytes.size() * 2 / 3);
    test::LogCapture log;
    const auto image = Load(bytes, "cut.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetHeight(), 48);
}

TEST(JpegLoad, FatalErrorReturnsNullWithOneTaggedLine)
{
    Bytes bytes = content::BuildJpegFile(*test::Picture(8, 8));
    // Bytes 0 and 1 are the start-of-image marker FF D8, and byte 2 is the FF that opens the next
    // marker, so byte 3 is that marker's code.
    bytes[3] ^= 0xFF; // the first marker after start-of-image is no marker
    test::LogCapture log;
    EXPECT_EQ(Load(bytes, "bad.jpg"), nullptr);
    EXPECT_NE(log.Text().find("Fatal error! :-"), std::string::npos);
}

// Describes one PNG for the Png function. The defaults give a 2 x 1 picture of 8-bit RGB, so a
// test sets just the fields that matter to it.
struct PngSpec
{
    uint32_t width = 2;
    uint32_t height = 1;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    // The size must be a multiple of the height, since Png finds the length of a row by dividing
    // the two.
    Bytes rows; // packed as the file holds them
    std::vector<png_color> palette;
    // May be shorter than the palette: PNG treats the entries it does not cover as opaque.
    Bytes alpha;         // palette transparency
    // The key that Png writes is all zero, so black becomes the transparent colour.
    bool rgbKey = false; // a tRNS colour key for grey or RGB
};

// Write callback for libpng. The library calls it many times for one file, so it appends; the
// pointer it gets back is the output vector handed to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Any PNG the writer under test would not make: small depths, 16-bit samples, colour keys.
Bytes Png(const PngSpec& s)
{
    // The order follows libpng's rules: the header comes first, the palette precedes its
    // transparency, and both are set before png_write_info sends them out. Rows follow, and
    // png_write_end closes the file.
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    png_color_16 key{};
    if (!s.alpha.empty()) png_set_tRNS(png, info, s.alpha.data(), static_cast<int>(s.alpha.size()), nullptr);
    if (s.rgbKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    // Works for packed depths too: two 4-bit pixels in one row are 1 byte here.
    const size_t rowBytes = s.rows.size() / s.height;
    for (uint32_t y = 0; y < s.height; ++y)
        png_write_row(png, s.rows.data() + y * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngLoad, FormatFollowsTheColourTypeAfterExpansion)
{
    PngSpec palette8;
    palette8.colourType = PNG_COLOR_TYPE_PALETTE;
    palette8.palette = {{10, 20, 30}, {40, 50, 60}};
    // Covers entry 0 alone, so entry 1 has to come out with alpha 255.
    palette8.alpha = {128};
    palette8.rows = {1, 0};
    PngSpec palette4 = palette8;
    palette4.depth = 4;
    palette4.alpha = {};
    // The high nibble is the left pixel, so 0x10 means index 1 and then index 0. Expanded, that
    // gives 40, 50, 60 followed by 10, 20, 30.
    palette4.rows = {0x10};
    PngSpec keyed;
    keyed.rgbKey = true;
    // The first pixel equals the zero key and gets alpha 0; the second differs and gets 255.
    keyed.rows = {0, 0, 0, 9, 9, 9};
    PngSpec greyAlpha;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Pairs of grey and alpha: 7, 200 becomes 7, 7, 7, 200.
    greyAlpha.rows = {7, 200, 8, 100};
    PngSpec rgb16;
    rgb16.depth = 16;
    // PNG stores 16-bit samples high byte first, so stripping to 8 bits keeps 1 from the pair 1,
    // 0.
    rgb16.rows = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    struct Case
    {
        const char* what;
        const PngSpec* spec;
        qImageFormat format;
        Bytes level;
    };
    const Case cases[] = {
        {"8-bit palette", &palette8, qImageFormat::PAL_8, {1, 0}},
        {"4-bit palette expands", &palette4, qImageFormat::BGR_888, {40, 50, 60, 10, 20, 30}},
        {"colour key becomes alpha", &keyed, qImageFormat::ABGR_8888, {0, 0, 0, 0, 9, 9, 9, 255}},
        {"grey with alpha", &greyAlpha, qImageFormat::ABGR_8888, {7, 7, 7, 200, 8, 8, 8, 100}},
        {"16-bit samples stripped", &rgb16, qImageFormat::BGR_888, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        const auto image = Load(Png(*c.spec), "p.png");
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->GetFormat(), c.format) << c.what;
        EXPECT_EQ(test::LevelBytes(*image), c.level) << c.what;
    }
    const auto image = Load(Png(palette8), "p.png");
    const Bytes entries = test::PaletteBytes(*image);
    // Engine palette entries are blue, green, red, alpha, the reverse of the colour order in the
    // file: 10, 20, 30 with alpha 128 is stored as 30, 20, 10, 128. The third entry is not in the
    // file and stays zero.
    EXPECT_EQ(Bytes(entries.begin(), entries.begin() + 12),
              (Bytes{30, 20, 10, 128, 60, 50, 40, 255, 0, 0, 0, 0}));
}

TEST(PngLoad, NonPngGivesNullSilentlyAndLibraryErrorsAreLogged)
{
    test::LogCapture log;
    EXPECT_EQ(Load(Bytes(64, 'x'), "x.png"), nullptr);
    // Data that is not PNG at all is refused quietly, so the log must still be empty before the
    // damaged file is tried with the same capture.
    EXPECT_EQ(log.Text(), "");

    Bytes bytes = content::BuildPngFile(*test::Picture(16, 16));
    bytes[bytes.size() / 2] ^= 0x55; // a damaged chunk
    EXPECT_EQ(Load(bytes, "bad.png"), nullptr);
    // rfind with position 0 looks at the very start of the text, which makes this a prefix test.
    EXPECT_EQ(log.Text().rfind("libpng error: ", 0), 0u) << log.Text();
}

} // namespace
