/*
 * Checks how 32-bit pixels are reduced to a small palette and how pixels are matched against a
 * palette that already exists. The quantiser tests go through one helper that turns readable
 * 0xAARRGGBB words into bytes, runs the engine function and turns the palette back into words, so
 * whole colours can be compared. Its output buffers are filled with 0xCC first, so entries or
 * index bytes left unwritten stand out. The matching tests call the engine directly with hand-made
 * palettes and check ties, an empty palette and the packing of bits.
 */
#include "engine/image/q_image_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Quarry_lib;

namespace
{

// Result of one run: the palette as 0xAARRGGBB words, 1 << bits of them, and the index rows still
// packed as the engine wrote them.
struct Quantised
{
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
};

// The height is the pixel count divided by the width, so the count should be a multiple of the
// width.
Quantised Quantise(int32_t bits, const std::vector<uint32_t>& pixels, int32_t width)
{
    const int32_t height = static_cast<int32_t>(pixels.size()) / width;
    std::vector<uint8_t> src;
    // Lowest byte first, which puts blue in front: 0xC0406080 becomes 80 60 40 C0.
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i)
            src.push_back(static_cast<uint8_t>(p >> (8 * i)));
    // Rounds a row up to whole bytes: three 4-bit pixels need 12 bits and so take 2 bytes.
    const int32_t pitch = (width * bits + 7) / 8;
    Quantised out;
    out.indices.assign(static_cast<std::size_t>(pitch) * height, 0xCC);
    // Four bytes for each of 1 << bits entries: 64 bytes for a 4-bit palette.
    std::vector<uint8_t> palette(4u << bits, 0xCC);
    qImage_QuantiseToPalette(bits, out.indices.data(), pitch, palette.data(),
                             static_cast<uint32_t>(palette.size()), src.data(), width * 4, width, height);
    for (std::size_t i = 0; i < palette.size(); i += 4)
        out.palette.push_back(palette[i] | (palette[i + 1] << 8) | (palette[i + 2] << 16) |
                              (static_cast<uint32_t>(palette[i + 3]) << 24));
    return out;
}

TEST(Quantiser, FewColoursAreKeptExactlyInTreeOrder)
{
    const std::vector<uint32_t> pixels = {0x80FF0000u, 0xFF0000FFu, 0x00123456u, 0xFF0000FFu,
                                          0xFFFFFFFFu, 0x80FF0000u, 0x00123456u, 0xFF00FF00u};
    const Quantised q = Quantise(4, pixels, 8);
    // Alpha bit first, then red, green, blue: 0x00.., then 0x80FF.., 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF.
    const std::vector<uint32_t> expected = {0x00123456u, 0xFF0000FFu, 0xFF00FF00u, 0x80FF0000u, 0xFFFFFFFFu};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.palette[i], expected[i]) << i;
    // Five colours leave eleven entries over; they must be opaque black and not the 0xCC filling.
    for (std::size_t i = expected.size(); i < 16; ++i)
        EXPECT_EQ(q.palette[i], 0xFF000000u) << i;
    for (std::size_t x = 0; x < pixels.size(); ++x)
    {
        // Two pixels share a byte, with the even one in the high nibble. Going through the index
        // back to the colour checks that indices and palette agree.
        const uint8_t index = (q.indices[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        EXPECT_EQ(q.palette[index], pixels[x]) << x;
    }
}

TEST(Quantiser, OneColourFillsEntryZero)
{
    // Twelve pixels at width 3 make four rows of 2 bytes, which is why the loop below steps by 2 *
    // row.
    const Quantised q = Quantise(4, std::vector<uint32_t>(12, 0xC0406080u), 3);
    EXPECT_EQ(q.palette[0], 0xC0406080u);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(q.palette[i], 0xFF000000u);
    for (std::size_t row = 0; row < 4; ++row)
    {
        EXPECT_EQ(q.indices[2 * row], 0x00);
        EXPECT_EQ(q.indices[2 * row + 1], 0x00); // the odd last pixel leaves the low nibble 0
    }
}

TEST(Quantiser, AlphaKeepsColoursApartAndMergedAveragesTruncate)
{
    const Quantised alpha = Quantise(1, {0xFF102030u, 0x80102030u}, 2);
    // Compared as sets, so the test holds whichever of the two entries comes first.
    EXPECT_EQ(std::set<uint32_t>(alpha.palette.begin(), alpha.palette.end()),
              (std::set<uint32_t>{0xFF102030u, 0x80102030u}));
    // The top two bits of the byte are the two pixels, and they must point to different entries.
    EXPECT_NE(alpha.indices[0] >> 7, (alpha.indices[0] >> 6) & 1);

    // Red 1 and red 2 part deepest in the tree, so they merge; (1 + 2) / 2 truncates to 1.
    const Quantised merged = Quantise(1, {0xFF010000u, 0xFF020000u, 0xFF0000FFu}, 3);
    EXPECT_EQ(merged.palette[0], 0xFF010000u);
    EXPECT_EQ(merged.palette[1], 0xFF0000FFu);
    EXPECT_EQ(merged.indices[0], 0x20); // 0, 0, 1 in the top three bits, the rest 0
}

TEST(Quantiser, ManyColoursReduceToThePaletteSize)
{
    std::vector<uint32_t> pixels;
    // The multiplier is odd, so its products differ in their low 24 bits for all 1024 values of i.
    // That gives 1024 distinct opaque colours for 16 entries.
    for (uint32_t i = 0; i < 1024; ++i)
        pixels.push_back(0xFF000000u | (i * 2654435761u & 0x00FFFFFFu));
    const Quantised q = Quantise(4, pixels, 32);
    std::set<uint32_t> used;
    for (uint8_t byte : q.indices)
    {
        used.insert(byte >> 4);
        used.insert(byte & 15);
    }
    // Merging may leave some entries unused, so the test asks for more than half of the 16 and not
    // for all of them.
    EXPECT_GT(used.size(), 8u);
}

TEST(PaletteMatch, FirstOfEqualsWins)
{
    const uint8_t palette[16] = {0, 0, 0, 255, 10, 10, 10, 255, 10, 10, 10, 255, 20, 20, 20, 255};
    EXPECT_EQ(qImage_FindNearestColour(palette, 4, 255, 10, 10, 10), 1);
    EXPECT_EQ(qImage_FindNearestColour(palette, 4, 255, 15, 15, 15), 1); // 1, 2 and 3 equally near
    // 5 lies as far from 0 as from 10, and the lower entry wins.
    EXPECT_EQ(qImage_FindNearestColour(palette, 4, 255, 5, 5, 5), 0);
    // With no entries to search, the answer is still index 0.
    EXPECT_EQ(qImage_FindNearestColour(palette, 0, 255, 5, 5, 5), 0);
}

TEST(PaletteMatch, OneBitRowsPackFromTheTop)
{
    const uint8_t palette[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    const uint8_t src[24] = {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255,
                             0,   0,   0,   255, 0, 0, 0, 255, 250, 250, 250, 255};
    uint8_t dst[2] = {0xFF, 0xFF};
    // White, black, white packs to 101, or 0xA0. The second row is black, black and 250, which is
    // nearest to white, so it packs to 001, or 0x20. The bytes start as 0xFF to show that the five
    // unused low bits are cleared.
    qImage_MapToPalette(src, 2, 1, dst, 1, palette, 2, 12, 3);
    EXPECT_EQ(dst[0], 0xA0);
    EXPECT_EQ(dst[1], 0x20);
}

} // namespace
