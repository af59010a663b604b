/*
 * Checks small value types and helpers: a rectangle of floats, a rounding function, a byte sum
 * over text and the version record. None of them share state, so each test stands alone.
 */
#include "engine/core/value_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(RectF, OverlapCountsTouchingEdges)
{
    const cRectF a{0, 0, 10, 10};
    struct Case
    {
        cRectF other;
        int overlaps;
    };
    // The edges belong to the rectangle: starting at exactly 10 overlaps, starting at 10.5 does
    // not.
    const Case cases[] = {
        {{10, 0, 20, 10}, 1},    {{0, 10, 10, 20}, 1},    {{-5, -5, 0, 0}, 1},  {{2, 2, 3, 3}, 1},
        {{10.5f, 0, 20, 10}, 0}, {{0, -9, 10, -0.5f}, 0}, {{-9, 0, -1, 10}, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(a.Overlaps(c.other), c.overlaps) << c.other.m_Left << "," << c.other.m_Top;
        // Asked the other way round, the answer has to be the same.
        EXPECT_EQ(c.other.Overlaps(a), c.overlaps);
    }
}

TEST(RectF, IntersectClampAndCentre)
{
    cRectF r{0, 0, 10, 10};
    // Takes the larger left and top and the smaller right and bottom, giving 5, 0, 10, 8.
    r.Intersect({5, -5, 20, 8});
    EXPECT_EQ(r.m_Left, 5);
    EXPECT_EQ(r.m_Top, 0);
    EXPECT_EQ(r.m_Right, 10);
    EXPECT_EQ(r.m_Bottom, 8);

    cRectF disjoint{0, 0, 10, 10};
    // Without a common area the result is turned inside out, with left 20 above right 10, and a
    // caller can detect that.
    disjoint.Intersect({20, 20, 30, 30});
    EXPECT_GT(disjoint.m_Left, disjoint.m_Right);
    EXPECT_GT(disjoint.m_Top, disjoint.m_Bottom);

    cRectF c;
    c.SetCentreSize(100, 50, 20, 10);
    EXPECT_EQ(c.m_Left, 90);
    EXPECT_EQ(c.m_Right, 110);
    EXPECT_EQ(c.m_Top, 45);
    EXPECT_EQ(c.m_Bottom, 55);

    // Arguments are min x, min y, max x, max y.
    cRectF k{-5, 2, 50, 90};
    k.ClampTo(0, 10, 40, 60);
    EXPECT_EQ(k.m_Left, 0);
    EXPECT_EQ(k.m_Top, 10);
    EXPECT_EQ(k.m_Right, 40);
    EXPECT_EQ(k.m_Bottom, 60);
}

TEST(RoundHalfUp, ExactHalfGoesTowardZero)
{
    struct Case
    {
        float x;
        float rounded;
    };
    // 0.5 and 2.5 go down while 0.51 and 2.6 go up. Negative values don't go to the nearest
    // number: -2.7 gives -2.
    for (const Case& c : {Case{0.5f, 0}, Case{0.51f, 1}, Case{2.5f, 2}, Case{2.6f, 3}, Case{-2.7f, -2},
                          Case{-0.5f, 0}, Case{7.0f, 7}, Case{0.0f, 0}, Case{1234567.9f, 1234568}})
        EXPECT_EQ(RoundHalfUp(c.x), c.rounded) << c.x;
}

TEST(TextByteSum, SumsUnsignedBytes)
{
    EXPECT_EQ(TextByteSum("abc"), 294);
    EXPECT_EQ(TextByteSum(""), 0);
    EXPECT_EQ(TextByteSum(nullptr), 0);
    // 233 + 255 = 488; read as signed characters the same bytes would give -24.
    EXPECT_EQ(TextByteSum("\xE9\xFF"), 0xE9 + 0xFF); // bytes above 127 add, never subtract
}

TEST(Version, WrittenFromTheNumber)
{
    const cVersion v;
    EXPECT_FLOAT_EQ(v.m_Version, 6.44f);
    EXPECT_STREQ(v.m_Text, "Version 6.44");
}
} // namespace
