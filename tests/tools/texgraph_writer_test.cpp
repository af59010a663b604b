// The texture usage graph's readable source: what the parser refuses and the records the file packs.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/content/texgraph_writer.h"

TEST(TexGraphWriter, RefusesMalformedLines)
{
    const std::string longPath(128, 'A');
    const std::string bad[] = {
        "10 32 32 32",                                                // no path
        "10 32 32 32 A.PNG extra",                                    // a word too many
        "500001 32 32 32 A.PNG",                                      // more hits than a saved graph counts
        "-1 32 32 32 A.PNG",                                          // hits are counted, not signed
        "10 65536 32 32 A.PNG",                                       // a width of 16 bits
        "10 32 32 32 " + longPath,                                    // no room for the terminating zero
        "10 32 32 32 TEXTURES\\A.PNG\n9 8 8 32 textures/a.png",       // one picture twice, in another case
    };
    for (const std::string& text : bad)
        EXPECT_THROW(content::ParseTexGraphText(text, "texgph.txt"), std::runtime_error) << text;
}

TEST(TexGraphWriter, PacksEachPictureInA140ByteRecord)
{
    const auto entries = content::ParseTexGraphText(
        "# most used first\n899 256 256 32 TEXTURES\\BG\\MAIN1.PNG\n\n37 72 24 24 Q3.PNG\n", "texgph.txt");
    ASSERT_EQ(entries.size(), 2u);
    const std::vector<uint8_t> file = content::BuildTexGraphFile(entries);
    ASSERT_EQ(file.size(), 8u + 2 * 140);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 4), std::string("TXG\0", 4));
    const auto u32 = [&](size_t at)
    { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<uint32_t>(file[at + 3]) << 24; };
    EXPECT_EQ(u32(4), 2u);
    const size_t second = 8 + 140;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[second])), "Q3.PNG");
    EXPECT_EQ(file[second + 127], 0);
    EXPECT_EQ(u32(second + 128), 37u);
    EXPECT_EQ(file[second + 132] | file[second + 133] << 8, 72);
    EXPECT_EQ(file[second + 134] | file[second + 135] << 8, 24);
    EXPECT_EQ(u32(second + 136), 24u);
    EXPECT_EQ(u32(8 + 128), 899u);
}
