// 4x4 and 3x3 float matrices. Row-vector convention: a point p is transformed as p x M, a transform's
// translation stands in row 3, and applying A first and B second is A x B.
#pragma once

#include "quarry/math/q_vector.h"

#include <cmath>

namespace Quarry_lib
{

// Row-major: element (r, c) at index 4r + c.
struct qmMatrix44
{
    float m[16] = {};

    float& operator()(int r, int c) { return m[4 * r + c]; }
    float operator()(int r, int c) const { return m[4 * r + c]; }
};

// Row-major, nine floats one after another.
struct qmMatrix33
{
    float m[9] = {};

    float& operator()(int r, int c) { return m[3 * r + c]; }
    float operator()(int r, int c) const { return m[3 * r + c]; }
};

inline void qmMatrix44_Copy(qmMatrix44& out, const qmMatrix44& in)
{
    out = in;
}

inline void qmMatrix44_Identity(qmMatrix44& out)
{
    static const qmMatrix44 identity = []
    {
        qmMatrix44 m;
        for (int i = 0; i < 4; ++i)
            m(i, i) = 1.0f;
        return m;
    }();
    out = identity;
}

// out = a x b. Callers that multiply in place pass a temporary as out and copy it back.
inline void qmMatrix44_Multiply(qmMatrix44& out, const qmMatrix44& a, const qmMatrix44& b)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(r, k) * b(k, c);
            out(r, c) = sum;
        }
    }
}

namespace detail
{

// The six 2x2 minors of rows 0-1 (s) and of rows 2-3 (c), column pairs in the order 01 02 03 12 13 23.
struct qmMinors44
{
    float s[6];
    float c[6];

    explicit qmMinors44(const qmMatrix44& a)
    {
        s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
        c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    }

    float Determinant() const
    {
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

// The adjugate (transposed signed cofactors) times scale.
inline void qmMatrix44_Adjugate(qmMatrix44& out, const qmMatrix44& a, const qmMinors44& n, float scale)
{
    const float* s = n.s;
    const float* c = n.c;
    out(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * scale;
    out(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * scale;
    out(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * scale;
    out(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * scale;
    out(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * scale;
    out(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * scale;
    out(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * scale;
    out(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * scale;
    out(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * scale;
    out(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * scale;
    out(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * scale;
    out(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * scale;
    out(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * scale;
    out(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * scale;
    out(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * scale;
    out(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * scale;
}

} // namespace detail

inline float qmMatrix44_Determinant(const qmMatrix44& m)
{
    return detail::qmMinors44(m).Determinant();
}

// False, leaving out untouched, when the determinant is exactly 0.
inline bool qmMatrix44_Invert(const qmMatrix44& m, qmMatrix44& out)
{
    const detail::qmMinors44 minors(m);
    const float det = minors.Determinant();
    if (det == 0.0f) return false;
    qmMatrix44 result;
    detail::qmMatrix44_Adjugate(result, m, minors, 1.0f / det);
    out = result;
    return true;
}

// As Invert, but a singular matrix gives the zero matrix.
inline void qmMatrix44_Inverse(const qmMatrix44& m, qmMatrix44& out)
{
    if (!qmMatrix44_Invert(m, out)) out = qmMatrix44{};
}

// Loads matrices into shader constant registers; out must differ from in.
inline void qmMatrix44_Transpose(qmMatrix44& out, const qmMatrix44& in)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = in(c, r);
}

// Safe when out is m.
inline void qmMatrix44_Transposed(const qmMatrix44& m, qmMatrix44& out)
{
    qmMatrix44 t;
    qmMatrix44_Transpose(t, m);
    out = t;
}

// m = m x diag(s.x, s.y, s.z, 1): the translation row is scaled as well.
inline void qmMatrix44_Scale(qmMatrix44& m, const qmVector3& s)
{
    for (int r = 0; r < 4; ++r)
    {
        m(r, 0) *= s.x;
        m(r, 1) *= s.y;
        m(r, 2) *= s.z;
    }
}

// The scale of each local axis: the lengths of rows 0 to 2 over their first three elements.
inline qmVector3 qmMatrix44_AxisLengths(const qmMatrix44& m)
{
    qmVector3 lengths;
    float* out[3] = {&lengths.x, &lengths.y, &lengths.z};
    for (int r = 0; r < 3; ++r)
        *out[r] = std::sqrt(m(r, 0) * m(r, 0) + m(r, 1) * m(r, 1) + m(r, 2) * m(r, 2));
    return lengths;
}

inline qmMatrix33 qmMatrix44_Upper33(const qmMatrix44& m)
{
    qmMatrix33 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = m(r, c);
    return out;
}

// out = (p, 1) x m, first three components.
inline void qmMatrix44_TransformPoint(qmVector3& out, const qmVector3& p, const qmMatrix44& m)
{
    const float x = p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0);
    const float y = p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1);
    const float z = p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2);
    out.x = x;
    out.y = y;
    out.z = z;
}

inline void qmMatrix44_AsDoubles(double (&out)[16], const qmMatrix44& m)
{
    for (int i = 0; i < 16; ++i)
        out[i] = m.m[i];
}

// Row vector times matrix, all four components.
inline void qmVector4_MulMatrix(qmVector4& out, const qmVector4& v, const qmMatrix44& m)
{
    const float in[4] = {v.x, v.y, v.z, v.w};
    float result[4];
    for (int c = 0; c < 4; ++c)
    {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += in[k] * m(k, c);
        result[c] = sum;
    }
    out = {result[0], result[1], result[2], result[3]};
}

// The same on doubles.
inline void qmVector4d_MulMatrix(double (&out)[4], const double (&v)[4], const double (&m)[16])
{
    double result[4] = {0.0, 0.0, 0.0, 0.0};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            result[c] += v[k] * m[4 * k + c];
    for (int c = 0; c < 4; ++c)
        out[c] = result[c];
}

} // namespace Quarry_lib
