#include "engine/scene/affine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace Quarry_lib;

namespace
{

qmMatrix44 Identity()
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    return m;
}

qmMatrix44 Diagonal(float x, float y, float z)
{
    qmMatrix44 m = Identity();
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

qmMatrix44 Rotation(qmQuaternion q)
{
    qmQuaternion_Normalise(q);
    qmMatrix44 m = Identity();
    qmQuaternion_ToRotation(q, m);
    return m;
}

qmMatrix44 Product(const qmMatrix44& a, const qmMatrix44& b)
{
    qmMatrix44 p;
    qmMatrix44_Multiply(p, a, b);
    return p;
}

float Length(const qmQuaternion& q)
{
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Same rotation: q and -q stand for one.
void ExpectSameRotation(const qmQuaternion& a, const qmQuaternion& b, float tolerance)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") against (" << b.x << ", " << b.y
        << ", " << b.z << ", " << b.w << ")";
}

void ExpectNear(const qmMatrix44& a, const qmMatrix44& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

qmAffineParts Decompose(const qmMatrix44& m)
{
    qmAffineParts parts;
    qmAffine_Decompose(m, parts, kqmAffineTolerance);
    return parts;
}

qmMatrix44 Compose(const qmAffineParts& parts)
{
    qmMatrix44 m;
    qmAffine_Compose(m, parts);
    return m;
}

// A small deterministic source of floats in [-1, 1).
struct Numbers
{
    uint32_t state;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

TEST(AffineDecompose, NamedMatricesSplitAsExpected)
{
    const qmQuaternion turn{0.0f, 0.38268343f, 0.0f, 0.9238795f}; // 45 degrees about y
    struct Case
    {
        const char* name;
        qmMatrix44 matrix;
        qmVector4 k;
        float f;
        qmQuaternion q;
    } cases[] = {
        {"identity", Identity(), {1, 1, 1, 1}, 1.0f, {0, 0, 0, 1}},
        {"uniform scale 2 with a rotation",
         Product(Diagonal(2, 2, 2), Rotation(turn)),
         {2, 2, 2, 1},
         1.0f,
         turn},
        {"nearly unit scale", Diagonal(1.00005f, 0.99996f, 1.0f), {1, 1, 1, 1}, 1.0f, {0, 0, 0, 1}},
        {"mirror", Diagonal(-1, 1, 1), {1, 1, 1, 1}, -1.0f, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qmMatrix44 m = c.matrix;
        m(3, 0) = 4.0f;
        m(3, 2) = -2.0f;
        const qmAffineParts p = Decompose(m);
        EXPECT_EQ(p.t.x, 4.0f);
        EXPECT_EQ(p.t.y, 0.0f);
        EXPECT_EQ(p.t.z, -2.0f);
        EXPECT_EQ(p.t.w, 0.0f);
        EXPECT_NEAR(p.k.x, c.k.x, 2e-6f);
        EXPECT_NEAR(p.k.y, c.k.y, 2e-6f);
        EXPECT_NEAR(p.k.z, c.k.z, 2e-6f);
        EXPECT_EQ(p.k.w, 1.0f);
        EXPECT_EQ(p.f, c.f);
        EXPECT_EQ(p.u.x, 0.0f);
        EXPECT_EQ(p.u.y, 0.0f);
        EXPECT_EQ(p.u.z, 0.0f);
        EXPECT_EQ(p.u.w, 1.0f);
        ExpectSameRotation(p.q, c.q, 1e-6f);
    }

    // The snap is exact: the scale is 1, not merely close to it.
    const qmAffineParts snapped = Decompose(Diagonal(1.00005f, 0.99996f, 1.0f));
    EXPECT_EQ(snapped.k.x, 1.0f);
    EXPECT_EQ(snapped.k.y, 1.0f);
    EXPECT_EQ(snapped.k.z, 1.0f);

    qmTRS trs;
    qmTRS_FromMatrix(trs, Diagonal(-1, 1, 1));
    EXPECT_EQ(trs.scale.x, -1.0f);
    EXPECT_EQ(trs.scale.y, -1.0f);
    EXPECT_EQ(trs.scale.z, -1.0f);
}

// Whatever the matrix, the parts are unit rotations and a sign, and they build the matrix again; singular
// matrices included, whose mirror sign stays +1 while the rotation stays proper.
TEST(AffineDecompose, PartsComposeBackIntoTheMatrix)
{
    Numbers n{12345u};
    for (int i = 0; i < 400; ++i)
    {
        qmMatrix44 m = Identity();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                m(r, c) = 2.0f * n.Next();
        const int rank = i % 4 == 0 ? 2 : i % 4 == 1 ? 1 : 3;
        if (rank == 2) // the rows lose the direction d
        {
            const float d[3] = {n.Next(), n.Next(), n.Next() + 1.5f};
            const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            for (int r = 0; r < 3; ++r)
            {
                const float along = (m(r, 0) * d[0] + m(r, 1) * d[1] + m(r, 2) * d[2]) / dd;
                for (int c = 0; c < 3; ++c)
                    m(r, c) -= along * d[c];
            }
        }
        else if (rank == 1) // every row a multiple of row 0
        {
            for (int r = 1; r < 3; ++r)
            {
                const float along = m(r, 0);
                for (int c = 0; c < 3; ++c)
                    m(r, c) = along * m(0, c);
            }
        }
        SCOPED_TRACE(testing::Message() << "matrix " << i << " of rank " << rank);
        const qmAffineParts p = Decompose(m);
        EXPECT_NEAR(Length(p.q), 1.0f, 1e-5f);
        EXPECT_NEAR(Length(p.u), 1.0f, 1e-5f);
        EXPECT_TRUE(p.f == 1.0f || p.f == -1.0f);
        const float det = qmMatrix44_Determinant(m);
        if (rank == 3 && std::fabs(det) > 1e-3f)
        {
            EXPECT_EQ(p.f, det < 0.0f ? -1.0f : 1.0f) << det;
        }
        ExpectNear(Compose(p), m, 5e-5f);
    }

    // Rank 0: nothing to rotate.
    qmMatrix44 zero;
    zero(3, 3) = 1.0f;
    const qmAffineParts p = Decompose(zero);
    ExpectNear(Compose(p), zero, 0.0f);
    EXPECT_EQ(p.f, 1.0f);
}

// The stretch axes are turned as near the identity as the stretch allows, the factors following the axes.
TEST(AffineDecompose, StretchAxesStayNearTheIdentity)
{
    // Distinct factors along axes turned a quarter about z: the turn is taken back and the factors swap.
    const qmQuaternion quarter{0.0f, 0.0f, 0.70710677f, 0.70710677f};
    const qmMatrix44 turned =
        Product(Product(Rotation(qmQuaternion_Inverse(quarter)), Diagonal(3, 1, 2)), Rotation(quarter));
    qmAffineParts p = Decompose(turned);
    ExpectSameRotation(p.u, {0, 0, 0, 1}, 1e-6f);
    ExpectSameRotation(p.q, {0, 0, 0, 1}, 1e-6f);
    EXPECT_NEAR(p.k.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.k.y, 3.0f, 1e-5f);
    EXPECT_NEAR(p.k.z, 2.0f, 1e-5f);

    // Two equal factors: a stretch of 2 along an axis 10 degrees off y in the xy plane. Only the tilt of
    // that axis is left in u, and the odd factor sits on y.
    const qmQuaternion tilt{0.0f, 0.0f, 0.08715574f, 0.9961947f};
    p = Decompose(Product(Product(Rotation(qmQuaternion_Inverse(tilt)), Diagonal(1, 2, 1)), Rotation(tilt)));
    ExpectSameRotation(p.u, tilt, 1e-5f);
    EXPECT_NEAR(p.k.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.k.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.k.z, 1.0f, 1e-5f);
}

TEST(AffineInterpolate, BlendsEveryPartAndPassesTheMirrorThroughZero)
{
    qmAffineParts a = Decompose(Identity());
    // A mirror through all three axes keeps the rotation near a's (a mirror through one would add a half turn
    // perpendicular to it, and the blend of perpendicular rotations is the far end throughout).
    qmMatrix44 mb = Product(Diagonal(-1, -3, -3), Rotation({0.0f, 0.0f, 0.38268343f, 0.9238795f}));
    mb(3, 0) = 10.0f;
    qmAffineParts b = Decompose(mb);
    ASSERT_EQ(b.f, -1.0f);

    qmAffineParts half;
    qmAffine_Interpolate(half, a, b, 0.5f);
    EXPECT_EQ(half.f, 0.0f);
    EXPECT_FLOAT_EQ(half.t.x, 5.0f);
    EXPECT_FLOAT_EQ(half.k.x, 0.5f * (a.k.x + b.k.x));
    EXPECT_NEAR(Length(half.q), 1.0f, 1e-6f);
    EXPECT_NEAR(Length(half.u), 1.0f, 1e-6f);

    // The ends are the keys themselves.
    qmAffineParts end;
    qmAffine_Interpolate(end, a, b, 1.0f);
    ExpectNear(Compose(end), mb, 1e-5f);
    qmAffine_Interpolate(end, a, b, 0.0f);
    ExpectNear(Compose(end), Identity(), 1e-6f);
}

TEST(AffineParts, InitialValuesAreTheIdentity)
{
    qmAffineParts p;
    qmAffineParts_Init(p);
    ExpectNear(Compose(p), Identity(), 0.0f);
    qmTRS trs;
    qmTRS_Init(trs);
    EXPECT_EQ(trs.scale.x, 1.0f);
    EXPECT_EQ(trs.rotation.w, 1.0f);
}

} // namespace
