// Choosing the loader by extension, the handler-table fallback and the IFF exception path of qImage::Import.
#include "engine/image/loader_test_util.h"
#include "support/scratch_folder.h"
#include "tools/content/image_writers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// The 3 x 2 size matters to the path test below, which checks for a width of 3.
Bytes PngBytes()
{
    return content::BuildPngFile(*test::Picture(3, 2));
}

// The name picks the loader and the loader then judges the bytes, so a row fails in one of two
// ways. TGA bytes named sprite.png reach the PNG loader and are refused, while good PNG bytes
// named picture.gif find no loader at all.
TEST(ImageImport, ExtensionChoosesTheLoaderWhateverTheCase)
{
    const Bytes png = PngBytes();
    const Bytes jpeg = content::BuildJpegFile(*test::Picture(5, 3));
    const Bytes tga = content::BuildTgaFile(*test::Picture(3, 2));
    struct Case
    {
        const Bytes* bytes;
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {&png, "PICTURE.PNG", true},
        {&png, "picture.Png", true},
        {&jpeg, "photo.jpeg", true},
        {&jpeg, "PHOTO.JPE", true},
        {&tga, "sprite.tpic", true},
        {&tga, "sprite.ICB", true},
        {&png, "picture.HDR", false},
        {&png, "picture.gif", false},
        {&png, "picture", false},
        {&tga, "sprite.png", false},
        {&png, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(*c.bytes, c.name) != nullptr, c.loads) << c.name;
}

TEST(ImageImport, UnknownExtensionFallsBackOnTheFirstHandlerTable)
{
    // Static storage lets the lambda count without a capture; a capturing lambda would not convert
    // to the plain function pointer qImageLoadFn.
    static int calls = 0;
    const qImageLoadFn gif = [](qIOStream*, const char*) -> std::unique_ptr<qImage>
    {
        ++calls;
        return std::make_unique<qImage>(1, 1, 1, qImageFormat::ARGB_8888);
    };
    qImageHandlerTable& table = qImage_ImportHandlers();
    // One call registers a semicolon-separated list under one row, so a lookup of .gif matches the
    // second item, whatever its case, and gives row 0.
    ASSERT_TRUE(table.Add(gif, ".giff;.GIF", "Graphics interchange"));
    EXPECT_EQ(table.Find(".gif"), 0);
    EXPECT_EQ(table.Find(".gi"), -1); // items compare over their whole length
    // The handler ignores its stream, so an image coming back from PNG bytes proves that the
    // handler ran. The .gi load must not reach it, which is why the count stays at 1.
    EXPECT_NE(Load(PngBytes(), "anim.gif"), nullptr);
    EXPECT_EQ(Load(PngBytes(), "anim.gi"), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(IsStaticInitHookEntry(kqImageHandlersStaticInit.entry));
    // Rebuilding also removes the handler added above, so tests that run later in this process do
    // not find it.
    kqImageHandlersStaticInit.build(); // start-up leaves both tables empty
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(Load(PngBytes(), "anim.gif"), nullptr);
}

TEST(ImageImport, DamagedEngineImageFileLogsTheIFFError)
{
    test::LogCapture log;
    Bytes bytes = content::BuildQmgFile(*test::Picture(4, 2));
    bytes[0] = 'X'; // no FORM at the top
    // The exception must not leave Import: the caller sees null, and the reason goes to the log as
    // a single line.
    EXPECT_EQ(Load(bytes, "broken.qmg"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("qImage::Import: IFF Exception : Bad format IFF"), std::string::npos);
}

TEST(ImageImport, PathFormOpensThroughTheResolver)
{
    ScratchRoot root;
    root.Write("ART/badge.png", PngBytes());
    root.Write(".png", PngBytes());
    // The request differs from the stored name in both separator and case, so the load succeeds
    // only if the resolver bridges both.
    const std::unique_ptr<qImage> image = qImage::Import("art\\BADGE.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_NE(qImage::Import(".png"), nullptr); // four characters are enough for a name
    EXPECT_EQ(qImage::Import("png"), nullptr);
    EXPECT_EQ(qImage::Import("art\\missing.png"), nullptr);
    EXPECT_EQ(qImage::Import(static_cast<const char*>(nullptr)), nullptr);
}

} // namespace

namespace
{

TEST(ImageImport, PngWriterSavesThroughTheResolver)
{
    ScratchRoot root;
    const auto picture = test::Picture(6, 4);
    EXPECT_FALSE(Quarry_lib::qImage_PNGSave(*picture, "..\\shot.png")); // no climbing out of the root
    ASSERT_TRUE(Quarry_lib::qImage_PNGSave(*picture, "shot.png"));
    const auto image = Quarry_lib::qImage::Import("SHOT.PNG");
    ASSERT_NE(image, nullptr);
    // Converting back to the layout of the source picture allows a byte for byte comparison. The
    // alpha of this picture varies, so transparency has to survive the round trip as well.
    const auto back = image->Convert(Quarry_lib::qImageFormat::ARGB_8888);
    EXPECT_EQ(test::LevelBytes(*back), test::LevelBytes(*picture));
    // A default-constructed image has no picture to write, and the save must report that with
    // false.
    EXPECT_FALSE(Quarry_lib::qImage_PNGSave(Quarry_lib::qImage(), "empty.png"));
}

} // namespace
