// The readable picture sources: parsing, scaling and gradients, the files written, and the sample pictures
// the build compiles.
#include "engine/image/loader_test_util.h"
#include "support/scratch_folder.h"
#include "tools/content/image_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using namespace Quarry_lib;
using test::Bytes;

// A legend of one clear colour and one gradient, with a single row using both. At scale 3 each
// character covers 3 x 3 pixels, so the 2 x 1 source becomes a 6 x 3 picture.
const char kSource[] = "# two by two\n"
                       "size 2 1\n"
                       "scale 3\n"
                       "colour . 00000000\n"
                       "gradient g horizontal FF000000 FF0000FF\n"
                       "output a.png a.qmg\n"
                       "rows\n"
                       ".g\n";

// Reads one pixel of level 0 as 0xAARRGGBB. It assumes four bytes per pixel with alpha last, so it
// does not suit palette or three-byte images.
uint32_t Pixel(const qImage& image, int32_t x, int32_t y)
{
    qImageLevelInfo level;
    image.GetLevel(0, level);
    const uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x);
    // The top byte is widened to unsigned before the shift, since 255 << 24 does not fit a signed
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TEST(PictureSource, ScaleAndGradientSpanTheScaledPicture)
{
    qImageFormat_BuildTable();
    // The source is parsed from memory; the name given here is what fault messages start with, as
    // the next test shows.
    const content::PictureSource source = content::ParsePictureSource(kSource, "two.txt");
    EXPECT_EQ(source.outputs, (std::vector<std::string>{"a.png", "a.qmg"}));
    const auto picture = content::BuildPicture(source);
    ASSERT_EQ(picture->GetWidth(), 6);
    ASSERT_EQ(picture->GetHeight(), 3);
    // Column 2 is the last one covered by the clear character, so the edge between the two
    // characters falls right after it.
    EXPECT_EQ(Pixel(*picture, 2, 2), 0u);
    // The gradient runs over the whole scaled width: blue 255 * x / 5 at column x.
    EXPECT_EQ(Pixel(*picture, 3, 0), 0xFF000099u);
    // The last column reaches the end colour exactly, and row 1 shows that the source row was
    // repeated downwards.
    EXPECT_EQ(Pixel(*picture, 5, 1), 0xFF0000FFu);
}

TEST(PictureSource, FaultsNameTheLine)
{
    struct Case
    {
        std::string text;
        const char* message;
    };
    const std::string head = "size 2 1\ncolour . 00000000\n";
    const Case cases[] = {
        {head + "rows\n.x\n", "two.txt:4: 'x' is not in the legend"},
        {head + "rows\n...\n", "two.txt:4: a row of 3 characters, not 2"},
        {head + "rows\n..\n..\n", "two.txt:5: more rows than the size says"},
        {head + "colour . FF000000\nrows\n..\n", "two.txt:3: '.' is in the legend twice"},
        {head + "colour x red\nrows\n..\n", "two.txt:3: 'red' is not an AARRGGBB colour"},
        {head + "output ../escape.png\nrows\n..\n", "two.txt:3: '../escape.png' is not a plain file name"},
        {head + "output a.gif\nrows\n..\n", "two.txt:3: 'a.gif': no writer for that extension"},
        {head + "scale 0\nrows\n..\n", "two.txt:3: 0 is outside 1 to 64"},
        {head, "two.txt:2: no rows"},
        {"rows\n", "two.txt:1: rows before size"},
    };
    for (const Case& c : cases)
    {
        try
        {
            content::ParsePictureSource(c.text, "two.txt");
            // Reached only if the parser accepts the bad text. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted: " << c.message;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PictureSource, CommandWritesEveryNamedFile)
{
    // The scratch folder is also the root that relative names are resolved against, so the files
    // written to its out folder load as out/a.png and out/a.qmg.
    ScratchRoot root;
    // The array ends with a terminating zero, which sizeof counts; subtracting 1 keeps it out of
    // the file.
    root.Write("two.txt", Bytes(kSource, kSource + sizeof kSource - 1));
    const char* tools = std::getenv("TOLVANE_TOOLS_DIR");
    // Stops here when the variable is unset, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(tools, nullptr);
    const std::string command = std::string(tools) + "/tolvane-content image " +
                                (root.Folder() / "two.txt").string() + " " + (root.Folder() / "out").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"out/a.png", "out/a.qmg"})
    {
        const auto image = qImage::Import(name);
        ASSERT_NE(image, nullptr) << name;
        // Width 6 is the source width 2 times the scale 3, so the command has applied the scale
        // before writing either format.
        EXPECT_EQ(image->GetWidth(), 6) << name;
    }
}

#ifdef TOLVANE_SAMPLE_ROOT
TEST(PictureSource, SamplePicturesLoad)
{
    // The paths below are relative, so the root has to point at the sample folder before the first
    // load.
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    struct Case
    {
        const char* path;
        int32_t width, height;
    };
    // The badge appears once for each file format at the same size, so a row that fails points at
    // one loader or writer.
    const Case cases[] = {
        {"ASSETS\\ART\\pitch.png", 1024, 768}, {"ASSETS\\ART\\crest.png", 128, 128},
        {"ASSETS\\ART\\crest.qmg", 128, 128},  {"ASSETS\\ART\\ball.tga", 32, 32},
        {"ASSETS\\ART\\checker.bmp", 64, 64},  {"ASSETS\\ART\\badge.qmg", 64, 64},
        {"ASSETS\\ART\\badge.png", 64, 64},    {"ASSETS\\ART\\badge.tga", 64, 64},
        {"ASSETS\\ART\\badge.bmp", 64, 64},    {"ASSETS\\ART\\badge.jpg", 64, 64},
        {"ASSETS\\ART\\badge.dds", 64, 64},
    };
    for (const Case& c : cases)
    {
        const auto image = qImage::Import(c.path);
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->GetWidth(), c.width) << c.path;
        EXPECT_EQ(image->GetHeight(), c.height) << c.path;
    }
    // The crest's edge fades out: some pixels are neither clear nor opaque.
    const auto crest = qImage::Import("ASSETS\\ART\\crest.qmg");
    // Both loops test this flag, so the search ends at the first pixel that is partly transparent.
    bool soft = false;
    for (int32_t y = 0; y < 128 && !soft; ++y)
        for (int32_t x = 0; x < 128 && !soft; ++x)
        {
            // The shift leaves just the alpha byte. This relies on the crest loading as a
            // four-byte format, as Pixel requires.
            const uint32_t alpha = Pixel(*crest, x, y) >> 24;
            soft = alpha > 0 && alpha < 255;
        }
    EXPECT_TRUE(soft);
    platform::SetPathRoot("");
}
#endif

} // namespace
