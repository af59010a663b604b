/*
 * Tests the lookups over numbered kit colours: from a name to its code, from a code to its fill
 * colour and its text colour, and whether a first kit clashes with a second. Both colour lookups
 * answer 1 and write alpha, red, green and blue through four pointers, or answer 0 and write
 * nothing. The clash table is not symmetric and has more rows than columns, so the order of the
 * two codes matters and their ranges differ.
 */
#include "game/world/kit_colours.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

std::array<int32_t, 4> Palette(int32_t code)
{
    // Starts from -1, which is no colour component, so a value left unwritten shows up in the
    // caller's comparison.
    std::array<int32_t, 4> argb{-1, -1, -1, -1};
    EXPECT_EQ(GetKitColourARGB(code, &argb[0], &argb[1], &argb[2], &argb[3]), 1) << code;
    return argb;
}

std::array<int32_t, 4> Contrast(int32_t code)
{
    std::array<int32_t, 4> argb{-1, -1, -1, -1};
    // EXPECT is needed here, since the ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(GetKitContrastARGB(code, &argb[0], &argb[1], &argb[2], &argb[3]), 1) << code;
    return argb;
}

using Argb = std::array<int32_t, 4>;

TEST(KitColours, NamesMatchIgnoringCase)
{
    // Only letter case is forgiven. A trailing space or the mere start of a name gives 0, the same
    // answer as an empty or null text.
    const struct
    {
        const char* text;
        int32_t code;
    } cases[] = {
        {"Blue", 2},
        {"Off White", 28},
        {"OFF WHITE", 28},
        {"oFf wHiTe", 28},
        {"Villa Red", 32},
        {"Claret (Dark Red)", 13},
        {"blue/green", 20},
        {"Blue grey", 25},
        {"Blue Grey", 25},
        {"Off White ", 0},
        {"Off", 0},
        {"Navy", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KitColourFromName(c.text), c.code) << (c.text ? c.text : "(null)");
}

TEST(KitColours, PaletteEntries)
{
    // Code 0, which an unknown name yields, has an entry of its own, equal to that of code 1.
    EXPECT_EQ(Palette(0), (Argb{255, 0, 0, 0}));
    EXPECT_EQ(Palette(1), (Argb{255, 0, 0, 0}));
    EXPECT_EQ(Palette(3), (Argb{255, 51, 153, 255}));
    EXPECT_EQ(Palette(5), (Argb{255, 148, 0, 44}));
    EXPECT_EQ(Palette(9), (Argb{255, 22, 22, 22}));
    EXPECT_EQ(Palette(15), (Argb{255, 12, 86, 10}));
    EXPECT_EQ(Palette(16), (Argb{255, 117, 61, 41}));
    EXPECT_EQ(Palette(26), (Argb{255, 214, 199, 173}));
    EXPECT_EQ(Palette(31), (Argb{255, 157, 10, 26}));
    EXPECT_EQ(Palette(32), (Argb{255, 139, 20, 65}));
}

TEST(KitColours, OutOfRangeCodesAndMissingOutputsStoreNothing)
{
    int32_t a = -1, r = -1, g = -1, b = -1;
    // 32 is the last code with a colour, so 33 is the first one refused.
    for (int32_t code : {33, 55, -1})
    {
        EXPECT_EQ(GetKitColourARGB(code, &a, &r, &g, &b), 0) << code;
        EXPECT_EQ(GetKitContrastARGB(code, &a, &r, &g, &b), 0) << code;
    }
    EXPECT_EQ(GetKitColourARGB(2, &a, &r, nullptr, &b), 0);
    EXPECT_EQ(GetKitColourARGB(2, nullptr, &r, &g, &b), 0);
    EXPECT_EQ(GetKitContrastARGB(2, &a, &r, &g, nullptr), 0);
    // Nine calls shared these four variables, so a partial write by one of them, such as storing
    // red before noticing that green has no output, would show here.
    EXPECT_EQ((Argb{a, r, g, b}), (Argb{-1, -1, -1, -1}));
}

TEST(KitColours, TextOverLightKitsIsBlackElseWhite)
{
    // The dark text is the 22, 22, 22 of palette code 9, not the pure black of codes 0 and 1.
    const Argb black{255, 22, 22, 22};
    const Argb white{255, 255, 255, 255};
    for (int32_t code = 0; code <= 32; ++code)
    {
        // The light codes are listed by hand, so a change to which kits take dark text has to be
        // made here too.
        const bool light = code == 6 || code == 7 || code == 8 || code == 17 || code == 22 || code == 23 ||
                           code == 26 || code == 28;
        EXPECT_EQ(Contrast(code), light ? black : white) << code;
    }
    EXPECT_EQ(Contrast(KitColourFromName("Yellow")), black);
    EXPECT_EQ(Contrast(KitColourFromName("Blue")), white);
}

TEST(KitColours, ClashOrderMatters)
{
    // The first code picks the row and the second the column, so swapping them reads another cell.
    EXPECT_FALSE(KitColoursClash(0, 2));
    EXPECT_TRUE(KitColoursClash(2, 0));
    EXPECT_TRUE(KitColoursClash(7, 6));
    EXPECT_TRUE(KitColoursClash(6, 7));
    // A sample of cells across the table, both ways round where the matrix differs.
    EXPECT_TRUE(KitColoursClash(4, 31));
    EXPECT_TRUE(KitColoursClash(19, 27));
    EXPECT_FALSE(KitColoursClash(27, 19));
    EXPECT_TRUE(KitColoursClash(26, 8));
    EXPECT_FALSE(KitColoursClash(8, 25));
    EXPECT_TRUE(KitColoursClash(8, 26));
    EXPECT_TRUE(KitColoursClash(32, 3));
    EXPECT_FALSE(KitColoursClash(3, 32));
    // First codes run up to 46 although the palette stops at 32.
    EXPECT_TRUE(KitColoursClash(46, 4));
    EXPECT_TRUE(KitColoursClash(46, 31));
    EXPECT_FALSE(KitColoursClash(46, 0));
    EXPECT_TRUE(KitColoursClash(40, 0));
    EXPECT_TRUE(KitColoursClash(33, 11));
}

TEST(KitColours, EveryNamedColourButVillaRedClashesWithItself)
{
    for (int32_t code = 0; code <= 31; ++code)
        EXPECT_TRUE(KitColoursClash(code, code)) << code;
    // Code 32 has a row, as its clash with 3 shows, but the columns end at 31, so as a second code
    // it matches nothing.
    EXPECT_FALSE(KitColoursClash(32, 32));
}

TEST(KitColours, RowsAndColumnsBeyondTheTableNeverClash)
{
    for (int32_t first = 0; first < 60; ++first)
        for (int32_t second = 32; second < 60; ++second)
            EXPECT_FALSE(KitColoursClash(first, second)) << first << ", " << second;
    for (int32_t first = 47; first < 60; ++first)
        for (int32_t second = 0; second < 32; ++second)
            EXPECT_FALSE(KitColoursClash(first, second)) << first << ", " << second;
    EXPECT_FALSE(KitColoursClash(-1, 0));
    EXPECT_FALSE(KitColoursClash(0, -1));
}

TEST(KitColours, MatrixCountsPerRow)
{
    // Clashes per row, counted from the table; a slipped digit anywhere in a row changes its count.
    const int32_t expected[47] = {6, 6, 7,  5,  10, 10, 7,  7,  3,  2,  4, 3, 2, 8,  8,  4,
                                  9, 7, 9,  9,  4,  4,  7,  9,  10, 6,  8, 7, 8, 7,  11, 11,
                                  7, 7, 13, 11, 10, 4,  16, 11, 18, 10, 9, 8, 4, 17, 15};
    for (int32_t row = 0; row < 47; ++row)
    {
        int32_t count = 0;
        // Goes over the 32 columns that can hold a clash; row 40, for example, must add up to 18.
        for (int32_t column = 0; column < 32; ++column)
            count += KitColoursClash(row, column) ? 1 : 0;
        EXPECT_EQ(count, expected[row]) << row;
    }
}

} // namespace
