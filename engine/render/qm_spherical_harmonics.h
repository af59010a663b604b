// Second-order spherical harmonics of incoming light: every light projected into nine RGB coefficients, the
// sets summed, and the sum turned into the seven vertex-shader constants the generated mesh shaders evaluate
// per normal.
#pragma once

#include "quarry/math/q_vector.h"

namespace Quarry_lib
{

class qmSphericalHarmonics
{
public:
    static constexpr int NUM_VSHADER_CONSTANTS = 7;
    // The scale a directional light is projected with.
    static constexpr float kDirectionalScale = 2.9547949f;

    void Clear();
    void Add(const qmSphericalHarmonics& other);
    // Replaces the set by one light shining from direction (unit, from the lit object towards the light).
    void SetDirectionalLight(const qmVector3& direction, const qmVector4& colour);
    // Writes cAr, cAg, cAb, cBr, cBg, cBb, cC; numConstants must be 7 (an assertion, and nothing written,
    // for less room).
    void ComputeVShaderConstants(qmVector4* out, int numConstants) const;

    // Coefficients 0..8 in the order constant, y, z, x, xy, yz, 3z^2-1, xz, x^2-y^2; only x, y, z (r, g, b)
    // are used.
    qmVector4 L[9];
};

// The nine projection weights of a direction at scale s.
void qmSphericalHarmonics_EvalDirection(const qmVector3& direction, float s, float* weights);

// The value the generated vertex shader computes for a unit normal from the seven constants: r, g, b.
qmVector3 qmSphericalHarmonics_Evaluate(const qmVector4* constants, const qmVector3& normal);

} // namespace Quarry_lib
