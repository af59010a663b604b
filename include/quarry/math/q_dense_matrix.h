// Heap matrices of doubles for the least-squares spline fit. Every operation that yields a matrix allocates a
// new data block, which the caller releases with qmDenseMatrix_Free.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Quarry_lib
{

// Column-major: element (r, c) at r + c x rows. A failed allocation leaves an empty matrix (0 x 0, no data).
struct qmDenseMatrix
{
    uint32_t rows = 0;
    uint32_t columns = 0;
    double* data = nullptr;

    double& operator()(uint32_t r, uint32_t c) { return data[r + static_cast<std::size_t>(c) * rows]; }
    double operator()(uint32_t r, uint32_t c) const { return data[r + static_cast<std::size_t>(c) * rows]; }
};

inline void qmDenseMatrix_Free(qmDenseMatrix& m)
{
    std::free(m.data);
    m = {};
}

// A new rows x columns matrix of zeros.
inline qmDenseMatrix qmDenseMatrix_Make(uint32_t rows, uint32_t columns)
{
    const std::size_t count = static_cast<std::size_t>(rows) * columns;
    qmDenseMatrix m;
    if (count == 0) return m;
    m.data = static_cast<double*>(std::calloc(count, sizeof(double)));
    if (m.data == nullptr) return m;
    m.rows = rows;
    m.columns = columns;
    return m;
}

inline qmDenseMatrix qmDenseMatrix_Transpose(const qmDenseMatrix& a)
{
    qmDenseMatrix t = qmDenseMatrix_Make(a.columns, a.rows);
    for (uint32_t r = 0; r < t.rows; ++r)
        for (uint32_t c = 0; c < t.columns; ++c)
            t(r, c) = a(c, r);
    return t;
}

// a x b; an empty matrix when a's columns do not match b's rows.
inline qmDenseMatrix qmDenseMatrix_Multiply(const qmDenseMatrix& a, const qmDenseMatrix& b)
{
    if (a.columns != b.rows) return {};
    qmDenseMatrix p = qmDenseMatrix_Make(a.rows, b.columns);
    for (uint32_t c = 0; c < p.columns; ++c)
        for (uint32_t k = 0; k < a.columns; ++k)
            for (uint32_t r = 0; r < p.rows; ++r)
                p(r, c) += a(r, k) * b(k, c);
    return p;
}

inline qmDenseMatrix qmDenseMatrix_Product(const qmDenseMatrix& a, const qmDenseMatrix& b)
{
    return qmDenseMatrix_Multiply(a, b);
}

// Gauss-Jordan with partial pivoting (first row on ties). out receives a new matrix, the inverse, or the
// partial work when a is singular. Answers the determinant, kept in single precision, 0 for a singular
// matrix.
inline float qmDenseMatrix_InvertDet(const qmDenseMatrix& a, qmDenseMatrix& out)
{
    const uint32_t n = a.rows;
    out = {};
    if (n == 0 || a.columns != n) return 0.0f;
    qmDenseMatrix w = qmDenseMatrix_Make(n, n);
    qmDenseMatrix b = qmDenseMatrix_Make(n, n);
    if (w.data == nullptr || b.data == nullptr)
    {
        qmDenseMatrix_Free(w);
        qmDenseMatrix_Free(b);
        return 0.0f;
    }
    std::memcpy(w.data, a.data, sizeof(double) * n * n);
    for (uint32_t i = 0; i < n; ++i)
        b(i, i) = 1.0;
    out = b;

    float det = 1.0f;
    for (uint32_t f = 0; f < n; ++f)
    {
        uint32_t d = f;
        double largest = std::fabs(w(f, f));
        for (uint32_t r = f + 1; r < n; ++r)
        {
            if (std::fabs(w(r, f)) > largest)
            {
                largest = std::fabs(w(r, f));
                d = r;
            }
        }
        if (!(largest > 0.0))
        {
            qmDenseMatrix_Free(w);
            return 0.0f;
        }
        if (d != f)
        {
            for (uint32_t c = f; c < n; ++c)
                std::swap(w(f, c), w(d, c));
            for (uint32_t c = 0; c < n; ++c)
                std::swap(b(f, c), b(d, c));
            det = -det;
        }
        const double pivot = w(f, f);
        det = static_cast<float>(det * pivot);
        for (uint32_t c = f + 1; c < n; ++c)
            w(f, c) /= pivot;
        for (uint32_t c = 0; c < n; ++c)
            b(f, c) /= pivot;
        for (uint32_t r = f + 1; r < n; ++r)
        {
            const double factor = static_cast<float>(w(r, f));
            for (uint32_t c = f + 1; c < n; ++c)
                w(r, c) -= factor * w(f, c);
            for (uint32_t c = 0; c < n; ++c)
                b(r, c) -= factor * b(f, c);
        }
    }
    for (uint32_t f = n - 1; f >= 1; --f)
    {
        for (uint32_t r = 0; r < f; ++r)
        {
            const double factor = static_cast<float>(w(r, f));
            for (uint32_t c = 0; c < n; ++c)
                b(r, c) -= factor * b(f, c);
        }
    }
    qmDenseMatrix_Free(w);
    return det;
}

// The inverse; all zeros when the determinant lies strictly between -1e-12 and 1e-12.
inline qmDenseMatrix qmDenseMatrix_Inverse(const qmDenseMatrix& a)
{
    qmDenseMatrix out;
    const float det = qmDenseMatrix_InvertDet(a, out);
    if (static_cast<double>(det) > -1e-12 && static_cast<double>(det) < 1e-12 && out.data != nullptr)
        std::memset(out.data, 0, sizeof(double) * out.rows * out.columns);
    return out;
}

inline qmDenseMatrix qmDenseMatrix_FromFloats(uint32_t rows, uint32_t columns, const float* values)
{
    qmDenseMatrix m = qmDenseMatrix_Make(rows, columns);
    for (std::size_t i = 0; m.data != nullptr && i < static_cast<std::size_t>(rows) * columns; ++i)
        m.data[i] = values[i];
    return m;
}

// values receives rows x columns floats, column-major like the matrix.
inline void qmDenseMatrix_ToFloats(const qmDenseMatrix& m, float* values)
{
    for (std::size_t i = 0; m.data != nullptr && i < static_cast<std::size_t>(m.rows) * m.columns; ++i)
        values[i] = static_cast<float>(m.data[i]);
}

} // namespace Quarry_lib
