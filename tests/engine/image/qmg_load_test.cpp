// The engine image file: chunk order, the pixel block and the header values the block must cover.
#include "engine/image/loader_test_util.h"
#include "tools/content/image_writers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quarry_lib;
using test::Bytes;
using test::Load;

// A hand-made file: the chunks given (id, payload) in the FORM "QIMG".
Bytes Iff(const std::vector<std::pair<std::string, Bytes>>& chunks)
{
    // The form type is part of the body, so its four bytes count towards the FORM size written
    // below.
    Bytes body = {'Q', 'I', 'M', 'G'};
    for (const auto& [id, data] : chunks)
    {
        body.insert(body.end(), id.begin(), id.end());
        // Chunk sizes are stored high byte first: 27 bytes give 00 00 00 1B.
        for (int shift = 24; shift >= 0; shift -= 8)
            body.push_back(static_cast<uint8_t>(data.size() >> shift));
        body.insert(body.end(), data.begin(), data.end());
        // The pad byte brings the next chunk to an even offset. It is left out of the chunk's own
        // size but counted in the FORM size, which is taken from the whole body.
        if (data.size() & 1) body.push_back(0);
    }
    Bytes out = {'F', 'O', 'R', 'M'};
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Payload values are low byte first, unlike the chunk sizes around them, which Iff writes high
// byte first.
Bytes Word(uint32_t v)
{
    Bytes b;
    test::Put32(b, v);
    return b;
}

// The chunks that come before the pixel block, in the order the loader insists on. PSZE is 0 for
// an image without a palette, and type is the number of a qImageFormat value. Callers append DATA
// themselves, or leave it out to test a short file.
std::vector<std::pair<std::string, Bytes>> Header(uint32_t w, uint32_t h, uint32_t mips, uint32_t type)
{
    return {{"VERS", Word(1)}, {"USZE", Word(w)},    {"VSZE", Word(h)},
            {"PSZE", Word(0)}, {"MIPS", Word(mips)}, {"TYPE", Word(type)}};
}

TEST(QmgLoad, FourByTwoArgbImageTakesTheBlock)
{
    auto chunks = Header(4, 2, 1, 30);
    // 4 x 2 pixels of 4 bytes, exactly one level of format 30, which the test finds to be
    // ARGB_8888.
    Bytes data(32);
    // The largest value is 31 * 7 = 217, so no byte wraps and all 32 differ. A shifted or
    // reordered row would show in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    chunks.push_back({"DATA", data});
    const auto image = Load(Iff(chunks), "a.qmg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::ARGB_8888);
    EXPECT_EQ(image->GetWidth(), 4);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(test::LevelBytes(*image), data);
}

TEST(QmgLoad, OddDataChunkIsFollowedByItsPadByte)
{
    // A 3 x 3 RGB_888 level is 27 bytes: the file pads it, the image keeps exactly the chunk.
    auto chunks = Header(3, 3, 1, static_cast<uint32_t>(qImageFormat::RGB_888));
    chunks.push_back({"DATA", Bytes(27, 9)});
    const auto image = Load(Iff(chunks), "odd.qmg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), Bytes(27, 9));
}

TEST(QmgLoad, RefusesChunksOutOfOrderAndHeadersTheBlockCannotHold)
{
    auto swapped = Header(4, 2, 1, 30);
    // Swaps VERS and USZE. Both carry four bytes and both stay present, so their order is the one
    // thing wrong with the file.
    std::swap(swapped[0], swapped[1]);
    swapped.push_back({"DATA", Bytes(32)});
    EXPECT_EQ(Load(Iff(swapped), "a.qmg"), nullptr);

    struct Case
    {
        uint32_t w, h, mips, type;
        size_t data;
    };
    // Each row spoils a header that is otherwise good. One 4 x 2 level needs 32 bytes, two need 32
    // + 8 = 40, and four need 48, so blocks of 31, 32 and 47 bytes fall short of their headers.
    // The other rows carry a size, level count or format that must be refused whatever the block
    // holds.
    const Case bad[] = {
        {4, 2, 1, 30, 31},                             // shorter than the level
        {4, 2, 2, 30, 32},                             // a second level the block lacks
        {4, 2, 1, 44, 32},                             // no such format
        {0, 2, 1, 30, 32},                             // no width
        {4, 0xFFFFFFFF, 1, 30, 32}, {4, 2, 0, 30, 32}, // no level
        {40000, 1, 1, 30, 32},                         // wider than any image
        {4, 2, 4, 30, 47},                             // short of the fourth level
    };
    for (const Case& c : bad)
    {
        auto chunks = Header(c.w, c.h, c.mips, c.type);
        chunks.push_back({"DATA", Bytes(c.data)});
        EXPECT_EQ(Load(Iff(chunks), "bad.qmg"), nullptr) << c.w << "x" << c.h << " mips " << c.mips;
    }
}

TEST(QmgLoad, LevelsPastTheChainAreOnePixelEach)
{
    // 4 x 2 ARGB_8888 in 4 levels: 32 + 8 + 4 + 4 bytes.
    auto chunks = Header(4, 2, 4, 30);
    chunks.push_back({"DATA", Bytes(48, 3)});
    const auto image = Load(Iff(chunks), "deep.qmg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLevelCount(), 4);
    EXPECT_EQ(test::LevelBytes(*image, 3).size(), 4u);
}

// A file may be well formed and still end before DATA. Import then returns null, and the reader's
// end-of-file exception is logged as one line whose text is checked in full.
TEST(QmgLoad, FileStoppingAfterTypeEndsWithDone)
{
    test::LogCapture log;
    EXPECT_EQ(Load(Iff(Header(4, 2, 1, 30)), "short.qmg"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "qImage::Import: IFF Exception : Done\n");
}

TEST(QmgLoad, WriterKeepsPaletteAndEveryLevel)
{
    // An 8 x 4 picture with four levels gives 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so the chain ends
    // just as it reaches a single pixel.
    const auto picture = test::Picture(8, 4);
    const auto chain = picture->Convert(8, 4, 4, qImageFormat::PAL_8, qImageFilter::Box, qImageWindow::None,
                                        qImageDither::None);
    ASSERT_NE(chain, nullptr);
    const auto image = Load(content::BuildQmgFile(*chain), "chain.qmg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLevelCount(), 4);
    // All levels share one palette, so the indices compared below mean the same colours only if
    // the palette matches too.
    EXPECT_EQ(test::PaletteBytes(*image), test::PaletteBytes(*chain));
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(test::LevelBytes(*image, level), test::LevelBytes(*chain, level)) << level;
}

} // namespace
