/*
 * Checks the match's ground geometry helpers against small worked cases, most of them held in
 * tables that a loop runs through. Crossings and the box test look only at x and z, so heights in
 * the input must not change a result. The name in a table row is printed when its check fails.
 */
#include <gtest/gtest.h>

#include "game/match/match_geometry.h"

namespace
{
struct SegmentCase
{
    const char* name;
    Vector3f p1, p2, p3, p4;
    int32_t result;
    // Compared only when the expected result is 1; the rows without a crossing leave it empty.
    Vector3f crossing;
};

TEST(MatchGeometry, IntersectSegmentsCases)
{
    const SegmentCase cases[] = {
        {"an X", {0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, 1, {5, 0, 5}},
        {"first vertical", {5, 0, -5}, {5, 0, 5}, {0, 0, 0}, {10, 0, 2}, 1, {5, 0, 1}},
        {"second vertical", {0, 0, 0}, {10, 0, 2}, {5, 0, -5}, {5, 0, 5}, 1, {5, 0, 1}},
        {"both vertical", {1, 0, 0}, {1, 0, 9}, {2, 0, 0}, {2, 0, 9}, 0, {}},
        {"overlapping parallels never cross", {0, 0, 0}, {10, 0, 10}, {2, 0, 2}, {8, 0, 8}, 0, {}},
        {"lines meet past an end", {0, 0, 0}, {3.5f, 0, 3.5f}, {0, 0, 10}, {10, 0, 0}, 0, {}},
        // The boxes are widened by one unit: a touch just short of the end still counts.
        {"touch within a unit of an end", {0, 0, 0}, {4.5f, 0, 4.5f}, {0, 0, 10}, {10, 0, 0}, 1, {5, 0, 5}},
        {"height is ignored", {0, 7, 0}, {10, 3, 10}, {0, 9, 10}, {10, 1, 0}, 1, {5, 0, 5}},
    };
    for (const SegmentCase& c : cases)
    {
        // Starting from -1 shows that a crossing writes all three parts, with the height set to 0
        // whatever the ends' heights are.
        Vector3f out{-1, -1, -1};
        EXPECT_EQ(IntersectSegments(c.p1, c.p2, c.p3, c.p4, out), c.result) << c.name;
        if (c.result == 1)
        {
            EXPECT_NEAR(out.x, c.crossing.x, 1e-3f) << c.name;
            EXPECT_EQ(out.y, 0.0f) << c.name;
            EXPECT_NEAR(out.z, c.crossing.z, 1e-3f) << c.name;
        }
    }
}

TEST(MatchGeometry, IntersectRaySphereCases)
{
    // The sphere is always centred on the origin with radius 2. From z -10 along +z it is entered
    // at t 8 and left at 12, so 8 is expected; doubling the direction halves that to 4.
    struct Case
    {
        const char* name;
        Vector3f origin, direction;
        int32_t result;
        float t;
    } const cases[] = {
        {"hit ahead: the nearer root", {0, 0, -10}, {0, 0, 1}, 1, 8.0f},
        {"behind: the root nearer the origin", {0, 0, 10}, {0, 0, 1}, 1, -8.0f},
        {"inside: the negative root", {0, 0, 0}, {0, 0, 1}, -1, -2.0f},
        {"miss", {5, 0, -10}, {0, 0, 1}, 0, 0.0f},
        {"zero direction", {0, 0, -10}, {0, 0, 0}, 0, 0.0f},
        {"a grazing touch", {2, 0, -10}, {0, 0, 1}, 1, 10.0f},
        // The roots are in units of the direction.
        {"scaled direction", {0, 0, -10}, {0, 0, 2}, 1, 4.0f},
    };
    for (const Case& c : cases)
    {
        // Rows that miss expect 0, so the 99 shows that t is written even without a hit.
        float t = 99.0f;
        EXPECT_EQ(IntersectRaySphere(c.origin, c.direction, {0, 0, 0}, 2.0f, t), c.result) << c.name;
        EXPECT_NEAR(t, c.t, 1e-4f) << c.name;
    }
}

TEST(MatchGeometry, TransformVectorByRowsAndGroundBoxTolerance)
{
    // Each row times (1, 0, -1) gives -2: 1 - 3, 4 - 6 and 7 - 9. Writing x back before the second
    // row is worked out would give 4 * -2 - 6 = -14 for y.
    const float m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Vector3f v{1, 0, -1};
    TransformVector(m, v, v); // in place
    EXPECT_EQ(v, (Vector3f{-2, -2, -2}));

    // The box reaches one unit past its edges, limit included: x -1 and z 11 are in, while a
    // further 0.01 on either is out.
    const GroundBox box{10, 0, 0, 10};
    EXPECT_TRUE(IsInGroundBox(box, {-1, 500, 11}));
    EXPECT_FALSE(IsInGroundBox(box, {-1.01f, 0, 5}));
    EXPECT_FALSE(IsInGroundBox(box, {5, 0, 11.01f}));
}
} // namespace
