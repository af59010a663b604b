/*
 * Checks the math library against values worked out by hand: 4 by 4 matrices, the default camera,
 * vectors, quaternions and heap-backed dense matrices. Points are row vectors multiplied from the
 * left, so translation sits in row 3, and the matrix and quaternion tests both depend on that
 * convention. Degenerate input gets as much attention as ordinary input: singular matrices, zero
 * lengths and opposite quaternions must give defined results. Dense matrices have to be freed
 * explicitly at the end of their test.
 */
#include "quarry/math/q_dense_matrix.h"
#include "quarry/math/q_matrix.h"
#include "quarry/math/q_quaternion.h"
#include "quarry/math/q_vector.h"
#include "quarry/math/q_view_projection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quarry_lib;

namespace
{

// Fills the elements in storage order, the first four being row 0. Pass exactly sixteen values:
// the index is not checked against the array's end.
qmMatrix44 FromRows(std::initializer_list<float> values)
{
    qmMatrix44 m;
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}

// A tolerance of 0 asks for equal elements, which the tests use where a matrix must be unchanged
// or exactly zero.
void ExpectNear(const qmMatrix44& a, const qmMatrix44& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(Matrix44, DefaultCameraIsNinetyDegreesWideAndLeftHanded)
{
    const qrViewProjection camera;
    qmMatrix44 identity;
    qmMatrix44_Identity(identity);
    ExpectNear(camera.view, identity, 0.0f);

    // Only the non-zero elements are set below; the default constructor supplies the zeros.
    qmMatrix44 expected;
    expected(0, 0) = 1.0f;
    expected(1, 1) = 1.3f;
    expected(2, 2) = 3000.0f / 2999.0f;
    expected(2, 3) = 1.0f;
    expected(3, 2) = -3000.0f / 2999.0f;
    ExpectNear(camera.projection, expected, 1e-6f);

    // Depth near maps to 0 and far to 1 after the division by w.
    for (const auto& [z, depth] : {std::pair{1.0f, 0.0f}, std::pair{3000.0f, 1.0f}})
    {
        qmVector4 clip;
        // With near 1 and far 3000, clip z is (z - 1) * 3000 / 2999 and w is z. So z = 1 gives 0,
        // and z = 3000 gives 3000 / 3000 = 1.
        qmVector4_MulMatrix(clip, {0.0f, 0.0f, z, 1.0f}, camera.projection);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-5f);
    }
}

TEST(Matrix44, InverseTimesMatrixIsIdentityAndSingularMatricesAreRefused)
{
    const qmMatrix44 a = FromRows({2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 4, 1, 5, -2, 1, 1});
    qmMatrix44 inverse, product, identity;
    ASSERT_TRUE(qmMatrix44_Invert(a, inverse));
    qmMatrix44_Multiply(product, a, inverse);
    qmMatrix44_Identity(identity);
    ExpectNear(product, identity, 1e-5f);
    EXPECT_NEAR(qmMatrix44_Determinant(a), 62.0f, 1e-4f);

    // Row 3 is row 0 + row 1: determinant exactly 0.
    const qmMatrix44 singular = FromRows({1, 2, 3, 4, 0, 1, 0, 1, 2, 0, 1, 3, 1, 3, 3, 5});
    EXPECT_EQ(qmMatrix44_Determinant(singular), 0.0f);
    // Starts as a copy of a, so that any write by the failing Invert would show. Inverse, called
    // next on the same matrix, has no result to report and clears its output instead.
    qmMatrix44 untouched = a;
    EXPECT_FALSE(qmMatrix44_Invert(singular, untouched));
    ExpectNear(untouched, a, 0.0f);
    qmMatrix44_Inverse(singular, untouched);
    ExpectNear(untouched, qmMatrix44{}, 0.0f);
}

TEST(Matrix44, ScaleReachesTheTranslationRowAndPointsUseIt)
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    m(3, 0) = 10.0f;
    m(3, 1) = -4.0f;
    m(3, 2) = 1.5f;
    // The scale applies after the existing transform, so the translation doubles along with the
    // axes.
    qmMatrix44_Scale(m, {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(m(3, 0), 20.0f);
    EXPECT_EQ(m(3, 1), -8.0f);
    EXPECT_EQ(m(3, 2), 3.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
    const qmVector3 lengths = qmMatrix44_AxisLengths(m);
    EXPECT_EQ(lengths.x, 2.0f);
    EXPECT_EQ(lengths.z, 2.0f);

    qmVector3 p;
    // Each coordinate is doubled and then moved: 2 + 20 = 22, 2 - 8 = -6, 2 + 3 = 5.
    qmMatrix44_TransformPoint(p, {1.0f, 1.0f, 1.0f}, m);
    EXPECT_EQ(p.x, 22.0f);
    EXPECT_EQ(p.y, -6.0f);
    EXPECT_EQ(p.z, 5.0f);

    qmMatrix44 t;
    // Source first, destination second, the reverse of Multiply and TransformPoint.
    qmMatrix44_Transposed(m, t);
    EXPECT_EQ(t(0, 3), 20.0f);
}

TEST(Vector3, KeepsItsSixteenByteSlotAndNormalisesSafely)
{
    qmVector3 slots[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Two slots of 16 bytes: the fourth float pads each vector, so arrays step by 16 and not 12.
    EXPECT_EQ(reinterpret_cast<const char*>(&slots[2]) - reinterpret_cast<const char*>(&slots[0]), 32);
    EXPECT_EQ(slots[1].unused, 0.0f);

    qmVector3 zero;
    // Normalise returns the length from before the call. A zero vector returns 0 and stays zero
    // rather than being divided by its length.
    EXPECT_EQ(qmVector3_Normalise(zero), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    qmVector3 v{3.0f, 0.0f, 4.0f};
    EXPECT_EQ(qmVector3_Normalise(v), 5.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Quaternion, RotationIsRowVectorFormAndProductsCompose)
{
    const float half = std::sqrt(0.5f);
    const qmQuaternion quarterZ{0.0f, 0.0f, half, half}; // 90 degrees about z
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    qmQuaternion_ToRotation(quarterZ, m);
    qmVector3 p;
    // The x axis turns onto the y axis, which fixes both the direction of rotation and the
    // row-vector layout.
    qmMatrix44_TransformPoint(p, {1.0f, 0.0f, 0.0f}, m);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_EQ(m(3, 3), 1.0f); // the rest of the matrix is not touched

    // Two quarter turns make 180 degrees: sin 90 = 1 in z and cos 90 = 0 in w.
    const qmQuaternion half2 = qmQuaternion_Multiply(quarterZ, quarterZ);
    EXPECT_NEAR(half2.z, 1.0f, 1e-6f);
    EXPECT_NEAR(half2.w, 0.0f, 1e-6f);
    // The inverse must divide by the squared length, here 4: -2 * half / 4 = -half / 2. A plain
    // conjugate would be right only for unit quaternions.
    const qmQuaternion inverse = qmQuaternion_Inverse(qmQuaternion_Scale(quarterZ, 2.0f));
    EXPECT_NEAR(inverse.z, -half / 2.0f, 1e-6f);
    const qmQuaternion none = qmQuaternion_Inverse({0, 0, 0, 0});
    EXPECT_EQ(none.w, 0.0f);
}

TEST(Quaternion, SlerpEdgeCases)
{
    const float half = std::sqrt(0.5f);
    const qmQuaternion identity;
    qmQuaternion out;

    qmQuaternion_Slerp(out, 0.5f, identity, {0.0f, 0.0f, half, half});
    // 0.3926991 is pi / 8, half of the 45 degree angle, as a quaternion stores half angles.
    EXPECT_NEAR(out.z, std::sin(0.3926991f), 1e-5f); // 45 degrees about z
    EXPECT_NEAR(out.w, std::cos(0.3926991f), 1e-5f);

    // Nearly perpendicular: b whatever t is.
    const qmQuaternion a{1.0f, 0.0f, 0.0f, 0.0f};
    // The dot product with a is 0.00005, close enough to zero to take the special branch; even t =
    // 0 then returns b and not a.
    const qmQuaternion b{0.00005f, 1.0f, 0.0f, 0.0f};
    for (float t : {0.0f, 1.0f})
    {
        qmQuaternion_Slerp(out, t, a, b);
        EXPECT_EQ(out.x, b.x);
        EXPECT_EQ(out.y, b.y);
    }

    // Opposite ends: b is flipped onto a and the blend is linear, giving a for every t.
    const qmQuaternion q{0.5f, 0.5f, 0.5f, 0.5f};
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        qmQuaternion_Slerp(out, t, q, qmQuaternion_Scale(q, -1.0f));
        EXPECT_FLOAT_EQ(out.x, 0.5f);
        EXPECT_FLOAT_EQ(out.w, 0.5f);
    }
}

TEST(DenseMatrix, InverseWithPivotingAndNearSingularCutOff)
{
    // Column-major; the zero in (0, 0) forces a row swap.
    const float values[9] = {0, 2, 1, 1, 0, 1, 2, 1, 0};
    qmDenseMatrix a = qmDenseMatrix_FromFloats(3, 3, values);
    qmDenseMatrix inverse;
    // The rows are 0 1 2, 2 0 1 and 1 1 0, so the determinant is 1 + 4 = 5. Each row swap flips
    // its sign, which the result has to make up for. The input a must survive the call, as the
    // product below uses it.
    const float det = qmDenseMatrix_InvertDet(a, inverse);
    EXPECT_NEAR(det, 5.0f, 1e-6f);
    qmDenseMatrix product = qmDenseMatrix_Product(a, inverse);
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-6) << r << "," << c;
    qmDenseMatrix t = qmDenseMatrix_Transpose(a);
    EXPECT_EQ(t(0, 1), a(1, 0));

    // The determinant is 1e-13: not zero, but below the cut-off, so the inverse comes back as a 2
    // by 2 matrix of zeros.
    const float tiny[4] = {1e-13f, 0, 0, 1};
    qmDenseMatrix small = qmDenseMatrix_FromFloats(2, 2, tiny);
    qmDenseMatrix zeros = qmDenseMatrix_Inverse(small);
    ASSERT_EQ(zeros.rows, 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zeros.data[i], 0.0);

    // A 3 by 3 matrix cannot be multiplied by a 2 by 2 one. The result has no storage, which is
    // why it is absent from the list freed below.
    qmDenseMatrix mismatch = qmDenseMatrix_Multiply(a, small);
    EXPECT_EQ(mismatch.data, nullptr);
    // The list holds pointers so that Free works on the matrices themselves and not on copies.
    for (qmDenseMatrix* m : {&a, &inverse, &product, &t, &small, &zeros})
        qmDenseMatrix_Free(*m);
}

} // namespace
