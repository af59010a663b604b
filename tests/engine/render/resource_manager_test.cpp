// Textures by name from files under a scratch root: lookup, file preference, conversion and failures.
#include "engine/render/q_resource_manager.h"
#include "render_fixture.h"
#include "support/scratch_folder.h"
#include "tools/content/image_writers.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace Quarry_lib;
using render_test::LogCapture;
using content::BuildPngFile;
using content::BuildQmgFile;
using content::BuildTgaFile;

namespace
{

// Makes a one-level image of a single colour. Resizing and reducing leave such a picture's colour
// unchanged, so a test can check a texel whatever size the texture ends up.
std::unique_ptr<qImage> Solid(int32_t w, int32_t h, uint32_t argb)
{
    auto image = std::make_unique<qImage>(w, h, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo info;
    image->GetLevel(0, info);
    for (uint64_t i = 0; i < info.size / 4; ++i)
        reinterpret_cast<uint32_t*>(info.pixels)[i] = argb;
    return image;
}

uint32_t Texel(const qrTextureRef& texture, int x, int y)
{
    // Steps by width alone, so it holds only for four-byte texels in rows without padding; the
    // coordinates are not checked.
    return reinterpret_cast<const uint32_t*>(texture->GetPixels())[y * texture->GetWidth() + x];
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test loaded, so that a name used again is read from this
        // test's files. The default texture is then held for comparison, because a failed lookup
        // returns that same texture.
        qResourceManager::Deinit();
        defaultTexture = qResourceManager::GetTexture("");
    }
    void TearDown() override
    {
        // Released by hand because the member would otherwise be destroyed only after Deinit had
        // run.
        defaultTexture.Release();
        qResourceManager::Deinit();
    }

    ScratchRoot root;
    LogCapture log;
    qrTextureRef defaultTexture;
};

TEST_F(ResourceManagerTest, TheDefaultTextureIsGreyAndBlackChecksCrossedInRed)
{
    ASSERT_TRUE(defaultTexture);
    EXPECT_EQ(defaultTexture->GetWidth(), 8);
    EXPECT_EQ(defaultTexture->GetFormat(), qImageFormat::ARGB_8888);
    struct Case
    {
        int x, y;
        uint32_t argb;
    };
    // Red lies where x equals y or x + y is 7. Elsewhere an odd sum is grey and an even one black:
    // (6, 5) sums to 11 and is grey, (2, 6) sums to 8 and is black.
    for (const Case& c : {Case{0, 0, 0xFFFF0000u}, Case{7, 0, 0xFFFF0000u}, Case{4, 3, 0xFFFF0000u},
                          Case{1, 0, 0xFF808080u}, Case{6, 5, 0xFF808080u}, Case{5, 1, 0xFF000000u},
                          Case{2, 6, 0xFF000000u}})
        EXPECT_EQ(Texel(defaultTexture, c.x, c.y), c.argb) << c.x << "," << c.y;
    EXPECT_EQ(qResourceManager::GetTexture(nullptr), defaultTexture);
    EXPECT_EQ(log.Count("Failed to Load"), 0); // an empty name is no failure
}

TEST_F(ResourceManagerTest, ANameIsLoadedOnceWhateverItsCase)
{
    root.Write("Ball.png", BuildPngFile(*Solid(100, 20, 0xFF2040C0u)));
    const qrTextureRef ball = qResourceManager::GetTexture("Ball");
    EXPECT_EQ(qResourceManager::GetTexture("BALL"), ball);
    EXPECT_NE(ball, defaultTexture);
    // One message for two requests shows that the second spelling was answered from memory. The
    // three levels are 128x32, 64x16 and 32x8.
    EXPECT_EQ(log.Count("Loaded texture 100x20, converting to 128, 32 (3) ARGB_8888\n"), 1);
    EXPECT_EQ(ball->GetWidth(), 128);
    EXPECT_EQ(ball->GetHeight(), 32);
    EXPECT_EQ(ball->GetLevelCount(), 3);
    EXPECT_EQ(Texel(ball, 64, 16), 0xFF2040C0u);
}

TEST_F(ResourceManagerTest, SidesGrowToPowersOfTwoAndLevelsStopAtEight)
{
    struct Case
    {
        int32_t w, h, W, H, levels;
    };
    int n = 0;
    // Each side rises to a power of two, at least 4, and levels halve until the shorter side is 8:
    // 256 gives 256, 128, 64, 32, 16, 8, so six. A shorter side of 8 or less gives one level, as
    // 5x300 shows by becoming 8x512.
    for (const Case& c : {Case{1, 1, 4, 4, 1}, Case{100, 20, 128, 32, 3}, Case{256, 256, 256, 256, 6},
                          Case{5, 300, 8, 512, 1}, Case{16, 16, 16, 16, 2}})
    {
        // A fresh name for each case, since a repeated one would return the texture already
        // loaded.
        const std::string name = "pic" + std::to_string(n++);
        root.Write(name + ".tga", BuildTgaFile(*Solid(c.w, c.h, 0xFF00FF00u)));
        const qrTextureRef texture = qResourceManager::GetTexture(name.c_str());
        EXPECT_EQ(texture->GetWidth(), c.W) << c.w << "x" << c.h;
        EXPECT_EQ(texture->GetHeight(), c.H) << c.w << "x" << c.h;
        EXPECT_EQ(texture->GetLevelCount(), c.levels) << c.w << "x" << c.h;
        EXPECT_EQ(Texel(texture, 0, 0), 0xFF00FF00u) << c.w << "x" << c.h;
    }
}

TEST_F(ResourceManagerTest, TheEnginesOwnFileWinsAndDecidesEvenWhenItIsCorrupt)
{
    root.Write("Ball.tga", BuildTgaFile(*Solid(8, 8, 0xFFFF0000u)));
    root.Write("Ball.qmg", BuildQmgFile(*Solid(8, 8, 0xFF0000FFu)));
    // The two files differ in colour, so the blue texel tells which of them was read.
    EXPECT_EQ(Texel(qResourceManager::GetTexture("Ball"), 0, 0), 0xFF0000FFu);

    // A DATA block short of the level, and a format beyond the table: the valid picture beside them is not
    // used.
    std::vector<uint8_t> shortData = BuildQmgFile(*Solid(8, 8, 0xFF0000FFu));
    shortData.resize(shortData.size() - 16);
    std::vector<uint8_t> badFormat = BuildQmgFile(*Solid(8, 8, 0xFF0000FFu));
    const std::string type = "TYPE";
    // Finds the block by its id instead of a fixed offset; the assertion keeps the write below
    // from landing past the end.
    const auto at = std::search(badFormat.begin(), badFormat.end(), type.begin(), type.end());
    ASSERT_NE(at, badFormat.end());
    *(at + 8) = 44; // the value's low byte, after the id and the size
    for (const auto& [name, bytes] : {std::pair{std::string("Short"), shortData}, {"Format", badFormat}})
    {
        root.Write(name + ".qmg", bytes);
        root.Write(name + ".tga", BuildTgaFile(*Solid(8, 8, 0xFFFF0000u)));
        EXPECT_EQ(qResourceManager::GetTexture(name.c_str()), defaultTexture) << name;
        EXPECT_EQ(log.Count("Failed to Load " + name + "\n"), 1) << name;
    }

    // A file that is no IFF file: the reader's error is logged once, as the name is then remembered.
    log.text.clear();
    // PROP is a known IFF id, but a file has to open with FORM, LIST or CAT. Only 12 bytes are
    // written, which leaves out the literal's terminator.
    const char notIff[] = "PROP\0\0\0\x04TEST";
    root.Write("Broken.qmg", std::vector<uint8_t>(notIff, notIff + 12));
    EXPECT_EQ(qResourceManager::GetTexture("Broken"), defaultTexture);
    EXPECT_EQ(qResourceManager::GetTexture("broken"), defaultTexture);
    EXPECT_EQ(log.Count("qImage::Import: IFF Exception : Bad format IFF\n"), 1);
}

TEST_F(ResourceManagerTest, AMissingNameFailsOnceAndANameOutsideTheRootFindsNothing)
{
    root.Write("secret.tga", BuildTgaFile(*Solid(8, 8, 0xFFFF0000u)));
    root.Write("in/ok.tga", BuildTgaFile(*Solid(8, 8, 0xFFFF0000u)));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qResourceManager::GetTexture("nothing"), defaultTexture);
    EXPECT_EQ(log.Count("Failed to Load nothing\n"), 1);

    platform::SetPathRoot((root.Folder() / "in").string());
    // Loading this one first proves the new root works, so the next lookup fails because of where
    // the file lies: secret.tga exists, one folder above the root.
    EXPECT_NE(qResourceManager::GetTexture("ok"), defaultTexture);
    EXPECT_EQ(qResourceManager::GetTexture("../secret"), defaultTexture);
    EXPECT_EQ(log.Count("Failed to Load ../secret\n"), 1);
}

} // namespace
