// Spherical-harmonics light sets: the projection weights, the shader constants and what the shader makes of
// them.
#include "engine/core/q_assert.h"
#include "engine/render/qm_spherical_harmonics.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quarry_lib;

namespace
{

TEST(SphericalHarmonics, AWhiteLightAlongZ)
{
    float w[9];
    qmSphericalHarmonics_EvalDirection({0, 0, 1}, qmSphericalHarmonics::kDirectionalScale, w);
    // Along z only terms 0, 2 and 6 survive, in the ratio 1 : 2 : 0.625; the others have a factor
    // of x or y, or cancel.
    const float expected[9] = {0.6952459f, 0, 1.3904917f, 0, 0, 0, 0.4345287f, 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(w[k], expected[k], 1e-6f) << k;

    qmSphericalHarmonics sh;
    sh.L[4] = {9, 9, 9, 9}; // replaced by the light
    sh.SetDirectionalLight({0, 0, 1}, {1, 1, 1, 1});
    EXPECT_NEAR(sh.L[2].y, 1.3904917f, 1e-6f);
    EXPECT_EQ(sh.L[4].x, 0.0f);
    qmVector4 c[7];
    sh.ComputeVShaderConstants(c, 7);
    const qmVector3 up = qmSphericalHarmonics_Evaluate(c, {0, 0, 1});
    // A white light runs the same arithmetic in each channel, so exact equality holds and the
    // comparisons below need only x.
    EXPECT_EQ(up.x, up.y);
    EXPECT_EQ(up.y, up.z);
    // Irradiance from one light is brightest facing it and smallest facing away.
    EXPECT_GT(up.x, qmSphericalHarmonics_Evaluate(c, {1, 0, 0}).x);
    EXPECT_GT(qmSphericalHarmonics_Evaluate(c, {1, 0, 0}).x, qmSphericalHarmonics_Evaluate(c, {0, 0, -1}).x);
}

TEST(SphericalHarmonics, ConstantsFollowTheLayout)
{
    qmSphericalHarmonics sh;
    sh.Clear();
    qmVector4 c[7];
    // Filled with a non-zero value, so the zeros checked below must have been written by the call.
    for (qmVector4& v : c)
        v = {5, 5, 5, 5};
    sh.ComputeVShaderConstants(c, 7);
    for (const qmVector4& v : c)
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0);

    // Coefficient k = k + 1 in red, 10 (k + 1) in green, 100 (k + 1) in blue.
    for (int k = 0; k < 9; ++k)
        sh.L[k] = {float(k + 1), 10.0f * (k + 1), 100.0f * (k + 1), 0};
    sh.ComputeVShaderConstants(c, 7);
    const float c0 = 0.28209478f, c1 = 0.32573500f, c2 = 0.27313710f, c3 = 0.07884789f;
    for (int ch = 0; ch < 3; ++ch)
    {
        const float s = ch == 0 ? 1.0f : ch == 1 ? 10.0f : 100.0f;
        // Rounding error grows with the value, so the tolerance grows with the channel's factor.
        const float tol = 1e-5f * s;
        EXPECT_NEAR(c[ch].x, c1 * 4 * s, tol);
        EXPECT_NEAR(c[ch].y, c1 * 2 * s, tol);
        EXPECT_NEAR(c[ch].z, c1 * 3 * s, tol);
        // Term 6 has the shape 3z² - 1. Its constant part is folded in here and its z² part goes
        // to c[3 + ch].z. For red this is 0.28209 - 0.07885 * 7 = -0.26984.
        EXPECT_NEAR(c[ch].w, (c0 * 1 - c3 * 7) * s, tol);
        EXPECT_NEAR(c[3 + ch].x, c2 * 5 * s, tol);
        EXPECT_NEAR(c[3 + ch].y, c2 * 6 * s, tol);
        EXPECT_NEAR(c[3 + ch].z, 3 * c3 * 7 * s, tol);
        EXPECT_NEAR(c[3 + ch].w, c2 * 8 * s, tol);
    }
    // The last coefficient shares one constant between the channels, red in x to blue in z: red is
    // 0.136569 * 9 = 1.22912.
    EXPECT_NEAR(c[6].x, c2 / 2 * 9, 1e-5f);
    EXPECT_NEAR(c[6].z, c2 / 2 * 900, 1e-3f);
    EXPECT_EQ(c[6].w, 0.0f);

    // Too little room: the assertion, and nothing written past it.
    qmVector4 small[3] = {};
    sh.ComputeVShaderConstants(small, 3);
    EXPECT_NE(std::strstr(qAssertLastFailure(), "ComputeVShaderConstants"), nullptr);
    // The coefficients are still non-zero, so a partial write would have left about 1.303 here.
    EXPECT_EQ(small[0].x, 0.0f);
}

TEST(SphericalHarmonics, AddAndClearLeaveTheFourthSlotAlone)
{
    qmSphericalHarmonics a, b;
    for (int k = 0; k < 9; ++k)
    {
        // The fourth values differ, so adding them would show as 16 and copying as 9.
        a.L[k] = {1, 2, 3, 7};
        b.L[k] = {10, 20, 30, 9};
    }
    a.Add(b);
    EXPECT_EQ(a.L[8].x, 11.0f);
    EXPECT_EQ(a.L[8].z, 33.0f);
    EXPECT_EQ(a.L[8].w, 7.0f);
    a.Clear();
    EXPECT_EQ(a.L[3].y, 0.0f);
    EXPECT_EQ(a.L[3].w, 7.0f);
}

} // namespace
