// A camera: the view matrix, then the projection matrix.
#pragma once

#include "quarry/math/q_matrix.h"

#include <cmath>

namespace Quarry_lib
{

// Half the angle in radians per degree of a full angle.
inline constexpr float kqmHalfDegreeToRadians = 0.008726646f;

struct qrViewProjection
{
    qmMatrix44 view;
    qmMatrix44 projection;

    qrViewProjection()
    {
        qmMatrix44_Identity(view);
        SetPerspective(90.0f, 1.3f, 1.0f, 3000.0f);
    }

    // Left-handed for row vectors: depth near maps to 0 and far to 1 after the division by w = z. The field
    // of view is the horizontal one; aspect scales the vertical. The view is untouched.
    void SetPerspective(float fovDegrees, float aspect, float nearZ, float farZ)
    {
        projection = qmMatrix44{};
        const float e = std::tan(fovDegrees * kqmHalfDegreeToRadians);
        const float q = farZ / (farZ - nearZ);
        projection(0, 0) = 1.0f / e;
        projection(1, 1) = aspect / e;
        projection(2, 2) = q;
        projection(2, 3) = 1.0f;
        projection(3, 2) = -nearZ * q;
    }
};

} // namespace Quarry_lib
