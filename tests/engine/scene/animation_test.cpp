/*
 * Checks how keyed and spline animations are evaluated, edited and cloned, using poses simple
 * enough to work out by hand. Fixtures build a two-key move and a three-track spline, and the
 * tests compare matrices or separate translation, rotation and scale values at chosen times.
 * Matrices act on row vectors: translation sits in row 3, and a factor on the right is applied
 * later. Single spline segments and the segment search are tested on their own, before the tests
 * of whole spline animations that depend on them.
 */
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

using namespace Quarry_lib;

namespace
{

qmMatrix44 Translation(float x, float y, float z)
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

// A tolerance of 0 demands equal elements, which several tests use where no blending should have
// taken place.
void ExpectNear(const qmMatrix44& a, const qmMatrix44& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Keys at 0 (identity) and 1 (a translation by (10, 0, 0)).
struct TwoKeys : testing::Test
{
    void SetUp() override
    {
        // The pointer from InsertKey addresses the element inside m_keys, so it is used at once,
        // before another insert can shift the elements.
        qmMatrix44_Identity(animation.InsertKey(0.0f)->transform);
        animation.InsertKey(1.0f)->transform = Translation(10.0f, 0.0f, 0.0f);
    }
    qSimpleAnimation animation;
};

TEST_F(TwoKeys, BlendsBetweenKeysAndHoldsTheEnds)
{
    struct Case
    {
        // A quarter of the way from 0 to 10 gives 2.5, while times before the first key or after
        // the last take that key's value.
        float t;
        float x;
    } cases[] = {{0.25f, 2.5f}, {-1.0f, 0.0f}, {5.0f, 10.0f}, {1.0f, 10.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        qmMatrix44 m;
        animation.Evaluate(c.t, m);
        ExpectNear(m, Translation(c.x, 0.0f, 0.0f), 1e-6f);
        qmTRS trs;
        animation.EvaluateTRS(c.t, trs);
        EXPECT_NEAR(trs.translation.x, c.x, 1e-6f);
        EXPECT_NEAR(trs.scale.x, 1.0f, 1e-6f);
    }
    // Keys met exactly are handed out as they stand.
    qmMatrix44 m;
    animation.Evaluate(1.0f, m);
    // A bitwise match shows that the matrix was not split into parts and rebuilt, which could
    // round its elements.
    EXPECT_EQ(0, std::memcmp(&m, &animation.m_keys[1].transform, sizeof m));
    EXPECT_EQ(animation.GetDuration(), 1.0f);
    // Two keys of 68 bytes each, a time and sixteen matrix floats.
    EXPECT_EQ(animation.GetMemorySize(), 136);
}

TEST_F(TwoKeys, InsertKeyKeepsTimeOrderAndReusesAnEqualTime)
{
    qSimpleAnimation::Key* middle = animation.InsertKey(0.5f);
    ASSERT_EQ(middle, &animation.m_keys[1]);
    EXPECT_EQ(middle->time, 0.5f);
    // A new key starts as the identity, not as the blend at its time, which would be a translation
    // by (5, 0, 0).
    ExpectNear(middle->transform, Translation(0, 0, 0), 0.0f);
    // An equal time returns the existing key with its transform untouched; it now sits at index 2
    // because the key at 0.5 went in before it.
    EXPECT_EQ(animation.InsertKey(1.0f), &animation.m_keys[2]);
    EXPECT_EQ(animation.m_keys.Count(), 3);
    ExpectNear(animation.m_keys[2].transform, Translation(10, 0, 0), 0.0f);

    animation.InsertKey(-2.0f);
    animation.InsertKey(7.0f);
    const float expected[] = {-2.0f, 0.0f, 0.5f, 1.0f, 7.0f};
    ASSERT_EQ(animation.m_keys.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(animation.m_keys[i].time, expected[i]);
}

TEST_F(TwoKeys, TransformsApplyPreBeforeAndPostAfterEveryKeyAndClonesStandAlone)
{
    qmMatrix44 pre;
    qmMatrix44_Identity(pre);
    pre(0, 0) = pre(1, 1) = pre(2, 2) = 2.0f;
    const qmMatrix44 post = Translation(0.0f, 1.0f, 0.0f);

    // Cloned before the change, so the copy still holds the unscaled keys and can be put through
    // the two separate multiplies below.
    std::unique_ptr<qAnimation> copy(animation.Clone());
    ASSERT_NE(copy, nullptr);
    // The argument for the right-hand side comes first. Swapping the two would scale the
    // translation as well, giving 20 instead of 10 on x.
    animation.Transform(post, pre);
    // pre x T(10, 0, 0) x post: scaled by 2, then moved by (10, 1, 0).
    qmMatrix44 expected = Translation(10.0f, 1.0f, 0.0f);
    expected(0, 0) = expected(1, 1) = expected(2, 2) = 2.0f;
    ExpectNear(animation.m_keys[1].transform, expected, 0.0f);

    qmMatrix44 m;
    copy->Evaluate(1.0f, m);
    ExpectNear(m, Translation(10.0f, 0.0f, 0.0f), 0.0f);
    copy->PreMultiply(pre);
    copy->PostMultiply(post);
    // The two separate calls must give the same key as the single Transform call above.
    copy->Evaluate(1.0f, m);
    ExpectNear(m, expected, 0.0f);
}

// Between a key and its mirror image the blended mirror sign passes 0: halfway, the transform flattens to its
// translation.
TEST(SimpleAnimation, MirroredKeysFlattenHalfway)
{
    qSimpleAnimation animation;
    animation.InsertKey(0.0f)->transform = Translation(0.0f, 0.0f, 0.0f);
    qmMatrix44& mirror = animation.InsertKey(1.0f)->transform;
    mirror = Translation(2.0f, 0.0f, 0.0f);
    mirror(0, 0) = mirror(1, 1) = mirror(2, 2) = -1.0f;
    qmMatrix44 flat = Translation(1.0f, 0.0f, 0.0f);
    flat(0, 0) = flat(1, 1) = flat(2, 2) = 0.0f;
    qmMatrix44 m;
    animation.Evaluate(0.5f, m);
    ExpectNear(m, flat, 1e-6f);
    qmTRS trs;
    animation.EvaluateTRS(0.75f, trs);
    // The factor runs from 1 to -1, so at 0.75 it is 1 - 2 x 0.75 = -0.5.
    EXPECT_FLOAT_EQ(trs.scale.x, -0.5f);
}

TEST(SimpleAnimation, WithoutKeysIsTheIdentity)
{
    const qSimpleAnimation empty;
    // A translation is put in beforehand so that the test fails if Evaluate leaves its output
    // unwritten.
    qmMatrix44 m = Translation(1, 2, 3);
    empty.Evaluate(0.5f, m);
    ExpectNear(m, Translation(0, 0, 0), 0.0f);
    qmTRS trs;
    empty.EvaluateTRS(0.5f, trs);
    EXPECT_EQ(trs.scale.y, 1.0f);
    EXPECT_EQ(trs.rotation.w, 1.0f);
    EXPECT_EQ(empty.GetDuration(), 0.0f);
}

// All three rows get the same control values, so x, y and z follow one curve and a test may read
// whichever component it likes.
qVector3Spline Segment(float start, float end, float a, float b, float c, float d)
{
    qVector3Spline s{start, end, {}};
    for (auto& row : s.rows)
    {
        row[0] = a;
        row[1] = b;
        row[2] = c;
        row[3] = d;
    }
    return s;
}

// Each component has four equal control values, so the curve stays at q for the whole segment and
// only the handling of its length can change the result.
qQuatSpline ConstantRotation(float start, float end, const qmQuaternion& q)
{
    qQuatSpline s{start, end, {}};
    const float values[4] = {q.x, q.y, q.z, q.w};
    for (int c = 0; c < 4; ++c)
        for (float& v : s.rows[c])
            v = values[c];
    return s;
}

TEST(SplineSegment, RunsFromTheSecondControlValueToTheThird)
{
    // Time 2 maps to the segment's start and 4 to its end. The outer values -7 and 11 shape the
    // curve between them but do not appear at either end.
    const qVector3Spline s = Segment(2.0f, 4.0f, -7.0f, 3.0f, 5.0f, 11.0f);
    qmVector3 v;
    s.Evaluate(2.0f, v);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    s.Evaluate(4.0f, v);
    EXPECT_FLOAT_EQ(v.z, 5.0f);
    s.EvaluateAt(0.5f, v); // -0.0625 a + 0.5625 b + 0.5625 c - 0.0625 d
    EXPECT_FLOAT_EQ(v.y, 0.4375f + 1.6875f + 2.8125f - 0.6875f);

    // A segment of no length (a source without duration) is read at its start rather than as 0 / 0.
    Segment(0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f).Evaluate(0.0f, v);
    EXPECT_EQ(v.x, 2.0f);

    EXPECT_TRUE(IsStaticInitHookEntry(kqSplineBasisStaticInit.entry));
}

TEST(SplineSegment, RotationsAreRenormalisedOnlyWhenWellOffUnitLength)
{
    qmQuaternion q;
    // Length squared 1.0005 stays as it is; 0.9 is brought to unit length.
    ConstantRotation(0, 1, {0.0f, 0.0f, 0.0f, std::sqrt(1.0005f)}).Evaluate(0.5f, q);
    EXPECT_FLOAT_EQ(q.w, std::sqrt(1.0005f));
    ConstantRotation(0, 1, {0.0f, 0.0f, std::sqrt(0.45f), std::sqrt(0.45f)}).Evaluate(0.5f, q);
    EXPECT_FLOAT_EQ(q.z, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(q.w, std::sqrt(0.5f));
    // A quaternion of zero length has no direction to restore, so it must come back as zeros
    // rather than as 0 / 0.
    ConstantRotation(0, 1, {0.0f, 0.0f, 0.0f, 0.0f}).Evaluate(0.5f, q);
    EXPECT_EQ(q.w, 0.0f);
}

TEST(SplineSegment, FindSegmentHalvesTheRange)
{
    qVector3Track track;
    for (int i = 0; i < 3; ++i)
        track.Add(Segment(static_cast<float>(i), static_cast<float>(i + 1), 0, 0, 0, 0));
    struct Case
    {
        float t;
        // The candidates run from first up to but not including last. A time on a boundary belongs
        // to the later segment, so 1.0 gives 1. Past the end, 5.0 over all three gives the last
        // segment, but over the first two no candidate remains and the answer is -1.
        int32_t first, last, index;
    } cases[] = {
        {0.5f, 0, 3, 0},  {1.0f, 0, 3, 1},  {2.5f, 0, 3, 2}, {-1.0f, 0, 3, 0},
        {5.0f, 0, 3, 2},  {0.5f, 1, 3, 1}, // a single candidate is answered without its times
        {1.5f, 0, 0, -1}, {5.0f, 0, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qVector3Spline_FindSegment(track, c.first, c.last, c.t), c.index) << c.t;
}

// Translation from (0, 0, 0) to (4, 0, 0) over two segments, a quarter turn about z throughout, scale 2 on x.
struct SplineFixture : testing::Test
{
    void SetUp() override
    {
        animation.m_translation.Add(Segment(0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 2.0f));
        animation.m_translation.Add(Segment(1.0f, 2.0f, 0.0f, 2.0f, 4.0f, 4.0f));
        // Segment fills every row alike, so y and z are cleared here to leave a move along x only.
        for (int i = 0; i < 2; ++i)
            for (int c = 1; c < 3; ++c)
                for (float& v : animation.m_translation[i].rows[c])
                    v = 0.0f;
        animation.m_rotation.Add(ConstantRotation(0.0f, 2.0f, {0.0f, 0.0f, 0.70710677f, 0.70710677f}));
        qVector3Spline scale = Segment(0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        for (float& v : scale.rows[0])
            v = 2.0f;
        animation.m_scale.Add(scale);
    }
    qSplineAnimation animation;
};

TEST_F(SplineFixture, ScalesThenRotatesThenTranslates)
{
    EXPECT_EQ(animation.GetDuration(), 2.0f);
    EXPECT_EQ(animation.GetMemorySize(), 72 + 3 * 56);
    qmMatrix44 m;
    animation.Evaluate(1.0f, m);
    qmVector3 p;
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved by 2 on x to (2,
    // 2, 0). Turning before scaling would give (2, 1, 0) instead.
    qmMatrix44_TransformPoint(p, {1.0f, 0.0f, 0.0f}, m);
    EXPECT_NEAR(p.x, 2.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

TEST_F(SplineFixture, HoldsItsEndsOutsideTheDuration)
{
    // 2.0 is exactly the end of the last segment and must give the same value as any later time.
    for (const auto& [t, x] : {std::pair{5.0f, 4.0f}, std::pair{2.0f, 4.0f}, std::pair{-3.0f, 0.0f}})
    {
        qmTRS trs;
        animation.EvaluateTRS(t, trs);
        EXPECT_FLOAT_EQ(trs.translation.x, x) << t;
        EXPECT_FLOAT_EQ(trs.scale.x, 2.0f) << t;
    }
}

TEST_F(SplineFixture, MissingTracksGiveTheirRestingValues)
{
    animation.m_scale.Release();
    animation.m_rotation.Release();
    qmTRS trs;
    animation.EvaluateTRS(0.5f, trs);
    EXPECT_EQ(trs.scale.x, 1.0f);
    EXPECT_EQ(trs.scale.y, 1.0f);
    EXPECT_EQ(trs.scale.z, 1.0f);
    EXPECT_EQ(trs.rotation.w, 1.0f);

    std::unique_ptr<qAnimation> copy(animation.Clone());
    // Releasing the last track leaves a duration of 0 and a translation of zero, while the clone
    // taken just before keeps its own track and its 2 seconds.
    animation.m_translation.Release();
    EXPECT_EQ(animation.GetDuration(), 0.0f);
    animation.EvaluateTRS(0.5f, trs);
    EXPECT_EQ(trs.translation.x, 0.0f);
    EXPECT_EQ(copy->GetDuration(), 2.0f);
}

} // namespace
