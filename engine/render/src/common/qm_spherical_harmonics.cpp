/*
 * Computes nine-term spherical harmonics lighting, with red, green and blue held in x, y and z of
 * each coefficient. SetDirectionalLight turns a light into coefficients, Add sums sets of them,
 * and ComputeVShaderConstants packs a set into seven vectors. qmSphericalHarmonics_Evaluate reads
 * that packed layout for a given normal, so packing and evaluation must change together.
 */
#include "engine/render/qm_spherical_harmonics.h"

#include "engine/core/q_assert.h"

#include <cmath>

namespace Quarry_lib
{

void qmSphericalHarmonics::Clear()
{
    for (qmVector4& l : L)
        l.x = l.y = l.z = 0.0f;
}

void qmSphericalHarmonics::Add(const qmSphericalHarmonics& other)
{
    for (int k = 0; k < 9; ++k)
    {
        L[k].x += other.L[k].x;
        L[k].y += other.L[k].y;
        L[k].z += other.L[k].z;
    }
}

// The terms run constant, y, z, x, xy, yz, 3zz-1, xz, xx-yy, and the 3zz-1 form assumes a d of
// unit length. For d = (0, 0, 1) only w[0], w[2] and w[6] are nonzero.
void qmSphericalHarmonics_EvalDirection(const qmVector3& d, float s, float* w)
{
    w[0] = s * 0.23529412f;
    w[1] = s * d.y * 0.47058824f;
    w[2] = s * d.z * 0.47058824f;
    w[3] = s * d.x * 0.47058824f;
    w[4] = s * d.x * d.y * 0.88235295f;
    w[5] = s * d.y * d.z * 0.88235295f;
    w[6] = s * (3.0f * d.z * d.z - 1.0f) * 0.073529415f;
    w[7] = s * d.x * d.z * 0.88235295f;
    w[8] = s * (d.x * d.x - d.y * d.y) * 0.22058824f;
}

void qmSphericalHarmonics::SetDirectionalLight(const qmVector3& direction, const qmVector4& colour)
{
    // The light replaces what was stored; to combine lights, fill one object for each and Add
    // them.
    Clear();
    float w[9];
    qmSphericalHarmonics_EvalDirection(direction, kDirectionalScale, w);
    for (int k = 0; k < 9; ++k)
    {
        L[k].x += w[k] * colour.x;
        L[k].y += w[k] * colour.y;
        L[k].z += w[k] * colour.z;
    }
}

void qmSphericalHarmonics::ComputeVShaderConstants(qmVector4* out, int numConstants) const
{
    if (numConstants != NUM_VSHADER_CONSTANTS)
    {
        qAssertFailed("qmSphericalHarmonics::ComputeVShaderConstants", __FILE__, __LINE__,
                      "numConstants == NUM_VSHADER_CONSTANTS");
        // Less room than the constants need is not written past.
        if (numConstants < NUM_VSHADER_CONSTANTS) return;
    }
    const float pi = 3.1415927410125732f;
    const float rootPi = std::sqrt(pi);
    const float c0 = 1.0f / (2.0f * rootPi);
    const float c1 = std::sqrt(3.0f) / (3.0f * rootPi);
    const float c2 = std::sqrt(15.0f) / (8.0f * rootPi);
    const float c3 = std::sqrt(5.0f) / (16.0f * rootPi);
    for (int ch = 0; ch < 3; ++ch)
    {
        auto l = [&](int k) { return ch == 0 ? L[k].x : ch == 1 ? L[k].y : L[k].z; };
        // Terms 3, 1 and 2 belong to x, y and z, so this order allows a plain dot product with the
        // normal. The 3zz-1 term is split: its -1 part joins the constant in w, its 3zz part goes
        // into the next vector.
        out[ch] = {c1 * l(3), c1 * l(1), c1 * l(2), c0 * l(0) - c3 * l(6)};
        out[3 + ch] = {c2 * l(4), c2 * l(5), 3.0f * c3 * l(6), c2 * l(7)};
    }
    out[6] = {c2 / 2.0f * L[8].x, c2 / 2.0f * L[8].y, c2 / 2.0f * L[8].z, 0.0f};
}

qmVector3 qmSphericalHarmonics_Evaluate(const qmVector4* c, const qmVector3& n)
{
    // These products follow the packing order of the second vector of each channel.
    const float q[4] = {n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x};
    const float m = n.x * n.x - n.y * n.y;
    float rgb[3];
    for (int ch = 0; ch < 3; ++ch)
    {
        const qmVector4& a = c[ch];
        const qmVector4& b = c[3 + ch];
        const float cc = ch == 0 ? c[6].x : ch == 1 ? c[6].y : c[6].z;
        rgb[ch] = (n.x * a.x + n.y * a.y + n.z * a.z + a.w) +
                  (q[0] * b.x + q[1] * b.y + q[2] * b.z + q[3] * b.w) + cc * m;
    }
    return {rgb[0], rgb[1], rgb[2]};
}

} // namespace Quarry_lib
