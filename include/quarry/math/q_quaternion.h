// Rotations as unit quaternions; w is the scalar part and (0, 0, 0, 1) the identity.
#pragma once

#include "quarry/math/q_matrix.h"

#include <cmath>

namespace Quarry_lib
{

struct qmQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Leaves a quaternion of length 0 as it is.
inline void qmQuaternion_Normalise(qmQuaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 0.0f)
    {
        q.x /= length;
        q.y /= length;
        q.z /= length;
        q.w /= length;
    }
}

inline qmQuaternion qmQuaternion_Conjugate(const qmQuaternion& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// The zero quaternion when q has no length.
inline qmQuaternion qmQuaternion_Inverse(const qmQuaternion& q)
{
    const float lengthSq = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(lengthSq > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {-q.x / lengthSq, -q.y / lengthSq, -q.z / lengthSq, q.w / lengthSq};
}

// Hamilton product a b.
inline qmQuaternion qmQuaternion_Multiply(const qmQuaternion& a, const qmQuaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline qmQuaternion qmQuaternion_Scale(const qmQuaternion& q, float s)
{
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

namespace detail
{

// The row-vector rotation of a unit quaternion, written through set(r, c, value).
template <class Set> void qmQuaternion_Rotation(const qmQuaternion& q, Set set)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    set(0, 0, 1.0f - 2.0f * (y * y + z * z));
    set(0, 1, 2.0f * (x * y + z * w));
    set(0, 2, 2.0f * (x * z - y * w));
    set(1, 0, 2.0f * (x * y - z * w));
    set(1, 1, 1.0f - 2.0f * (x * x + z * z));
    set(1, 2, 2.0f * (y * z + x * w));
    set(2, 0, 2.0f * (x * z + y * w));
    set(2, 1, 2.0f * (y * z - x * w));
    set(2, 2, 1.0f - 2.0f * (x * x + y * y));
}

} // namespace detail

// Writes the rotation into the upper-left 3x3 of m; the other seven elements are not touched.
inline void qmQuaternion_ToRotation(const qmQuaternion& q, qmMatrix44& m)
{
    detail::qmQuaternion_Rotation(q, [&m](int r, int c, float v) { m(r, c) = v; });
}

inline void qmQuaternion_ToMatrix33(const qmQuaternion& q, qmMatrix33& out)
{
    detail::qmQuaternion_Rotation(q, [&out](int r, int c, float v) { out(r, c) = v; });
}

// Spherical interpolation from a (t = 0) to b (t = 1). Nearly perpendicular ends give b whatever t is; the
// result is not normalised (callers normalise).
inline void qmQuaternion_Slerp(qmQuaternion& out, float t, const qmQuaternion& a, const qmQuaternion& b)
{
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (std::fabs(c) < 0.0001f)
    {
        out = b;
        return;
    }
    qmQuaternion to = b;
    if (c < 0.0f)
    {
        to = qmQuaternion_Scale(b, -1.0f);
        c = -c;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (c < 0.95f)
    {
        const float theta = std::atan2(std::sqrt((1.0f + c) * (1.0f - c)), c);
        const float s = 1.0f / std::sin(theta);
        wa = std::sin((1.0f - t) * theta) * s;
        wb = std::sin(t * theta) * s;
    }
    out = {wa * a.x + wb * to.x, wa * a.y + wb * to.y, wa * a.z + wb * to.z, wa * a.w + wb * to.w};
}

} // namespace Quarry_lib
