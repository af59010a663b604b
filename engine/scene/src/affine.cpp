#include "engine/scene/affine.h"

#include <cmath>
#include <initializer_list>

// The split works on the column-vector form A = T F Q U K U^T of the engine's row-vector matrix: a polar
// decomposition gives the rotation Q and a symmetric stretch S = U K U^T, Jacobi rotations diagonalise S, and
// the stretch axes are then turned as close to the identity as the symmetry of K allows.

namespace Quarry_lib
{

namespace
{

struct Mat3
{
    float m[3][3];
};

Mat3 Identity3()
{
    return {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

Mat3 Transpose3(const Mat3& a)
{
    Mat3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = a.m[c][r];
    return t;
}

Mat3 Multiply3(const Mat3& a, const Mat3& b)
{
    Mat3 p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    return p;
}

void Cross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Largest column sum of magnitudes.
float NormOne(const Mat3& a)
{
    float largest = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float sum = std::fabs(a.m[0][c]) + std::fabs(a.m[1][c]) + std::fabs(a.m[2][c]);
        if (sum > largest) largest = sum;
    }
    return largest;
}

// Largest row sum of magnitudes.
float NormInf(const Mat3& a)
{
    float largest = 0.0f;
    for (int r = 0; r < 3; ++r)
    {
        const float sum = std::fabs(a.m[r][0]) + std::fabs(a.m[r][1]) + std::fabs(a.m[r][2]);
        if (sum > largest) largest = sum;
    }
    return largest;
}

// Row i is the cross product of the other two rows in cyclic order: the transpose of the adjoint.
Mat3 AdjointTranspose(const Mat3& a)
{
    Mat3 out;
    Cross(out.m[0], a.m[1], a.m[2]);
    Cross(out.m[1], a.m[2], a.m[0]);
    Cross(out.m[2], a.m[0], a.m[1]);
    return out;
}

// The column holding the element of largest magnitude; -1 when no element is above floor.
int LargestColumn(const Mat3& a, float floor = 0.0f)
{
    float largest = floor;
    int column = -1;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            if (std::fabs(a.m[r][c]) > largest)
            {
                largest = std::fabs(a.m[r][c]);
                column = c;
            }
        }
    }
    return column;
}

// A Householder vector h with (I - h h^T) v along the z axis. A zero v gives h = 0, the identity reflection.
void MakeReflector(float h[3], const float v[3])
{
    const float length = std::sqrt(Dot(v, v));
    h[0] = v[0];
    h[1] = v[1];
    h[2] = v[2] + (v[2] < 0.0f ? -length : length);
    const float lengthSq = Dot(h, h);
    const float scale = lengthSq > 0.0f ? std::sqrt(2.0f / lengthSq) : 0.0f;
    for (int i = 0; i < 3; ++i)
        h[i] *= scale;
}

// a = (I - h h^T) a.
void ReflectColumns(Mat3& a, const float h[3])
{
    for (int c = 0; c < 3; ++c)
    {
        const float s = h[0] * a.m[0][c] + h[1] * a.m[1][c] + h[2] * a.m[2][c];
        for (int r = 0; r < 3; ++r)
            a.m[r][c] -= h[r] * s;
    }
}

// a = a (I - h h^T).
void ReflectRows(Mat3& a, const float h[3])
{
    for (int r = 0; r < 3; ++r)
    {
        const float s = Dot(h, a.m[r]);
        for (int c = 0; c < 3; ++c)
            a.m[r][c] -= h[c] * s;
    }
}

// A determinant (or adjoint) this small against the matrix's size is rounding noise: the matrix is singular.
// Float products rarely give the exact zero that a singular matrix has in exact arithmetic; tested against 0
// alone, such matrices took the full-rank path and their parts no longer composed back into the matrix.
constexpr float kRankEpsilon = 1e-6f;

// Polar factor of a matrix of rank 1 or 0. Two reflections bring the matrix to diag(0, 0, s); the factor is
// kept a proper rotation (the zero rows leave the choice free), so the mirror sign stays +1.
Mat3 RankOnePolar(Mat3 a)
{
    const int column = LargestColumn(a);
    if (column < 0) return Identity3();
    float v1[3] = {a.m[0][column], a.m[1][column], a.m[2][column]};
    float h1[3], h2[3];
    MakeReflector(h1, v1);
    ReflectColumns(a, h1);
    MakeReflector(h2, a.m[2]);
    ReflectRows(a, h2);
    Mat3 q = Identity3();
    if (a.m[2][2] < 0.0f)
    {
        q.m[1][1] = -1.0f;
        q.m[2][2] = -1.0f;
    }
    ReflectColumns(q, h1);
    ReflectRows(q, h2);
    return q;
}

// Polar factor of a matrix of rank 2 (or less). A reflection along a column of the adjoint (the left null
// direction) and one along the normal of the rows reduce the matrix to a 2x2 block, whose factor is a plane
// rotation or reflection; a reflection there is made proper through the null axis, which S does not see.
Mat3 RankTwoPolar(Mat3 a, const Mat3& adjointT, float scale)
{
    // In floats the adjoint of a rank-1 matrix is rounding noise, not zero.
    const int column = LargestColumn(adjointT, kRankEpsilon * scale * scale);
    if (column < 0) return RankOnePolar(a);
    float v1[3] = {adjointT.m[0][column], adjointT.m[1][column], adjointT.m[2][column]};
    float h1[3], h2[3], v2[3];
    MakeReflector(h1, v1);
    ReflectColumns(a, h1);
    Cross(v2, a.m[0], a.m[1]);
    MakeReflector(h2, v2);
    ReflectRows(a, h2);

    const float w = a.m[0][0], x = a.m[0][1], y = a.m[1][0], z = a.m[1][1];
    Mat3 q = Identity3();
    const bool rotation = w * z > x * y;
    float c = rotation ? z + w : z - w;
    float s = rotation ? y - x : y + x;
    const float d = std::sqrt(c * c + s * s);
    if (d > 0.0f)
    {
        c /= d;
        s /= d;
    }
    else
    {
        c = 1.0f;
        s = 0.0f;
    }
    if (rotation)
    {
        q.m[0][0] = c;
        q.m[1][1] = c;
        q.m[0][1] = -s;
        q.m[1][0] = s;
    }
    else
    {
        q.m[0][0] = -c;
        q.m[1][1] = c;
        q.m[0][1] = s;
        q.m[1][0] = s;
        q.m[2][2] = -1.0f;
    }
    ReflectColumns(q, h1);
    ReflectRows(q, h2);
    return q;
}

// Guards the iteration against input that never settles (not-a-number elements, say); a well-formed matrix
// converges in a handful of steps.
constexpr int kMaxPolarSteps = 64;

// a = q s with q orthogonal and s symmetric; answers the sign-carrying determinant of the last step (0 when
// the matrix has no full rank).
float PolarDecompose(const Mat3& a, Mat3& q, Mat3& s)
{
    Mat3 mk = Transpose3(a);
    float m1 = NormOne(mk);
    float mi = NormInf(mk);
    float det = 0.0f;
    for (int step = 0; step < kMaxPolarSteps; ++step)
    {
        const Mat3 adjointT = AdjointTranspose(mk);
        det = Dot(mk.m[0], adjointT.m[0]);
        const float scale = m1 > mi ? m1 : mi;
        if (std::fabs(det) <= kRankEpsilon * scale * scale * scale)
        {
            det = 0.0f;
            mk = RankTwoPolar(mk, adjointT, scale);
            break;
        }
        const float e1 = NormOne(adjointT);
        const float ei = NormInf(adjointT);
        const float gamma = std::sqrt(std::sqrt((e1 * ei) / (m1 * mi)) / std::fabs(det));
        const float g1 = 0.5f * gamma;
        const float g2 = 0.5f / (gamma * det);
        Mat3 change;
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                const float old = mk.m[r][c];
                mk.m[r][c] = g1 * old + g2 * adjointT.m[r][c];
                change.m[r][c] = old - mk.m[r][c];
            }
        }
        const float changeOne = NormOne(change);
        m1 = NormOne(mk);
        mi = NormInf(mk);
        if (!(changeOne > m1 * 1e-6f)) break;
    }
    q = Transpose3(mk);
    s = Multiply3(mk, a);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = r + 1; c < 3; ++c)
        {
            const float mean = 0.5f * (s.m[r][c] + s.m[c][r]);
            s.m[r][c] = mean;
            s.m[c][r] = mean;
        }
    }
    return det;
}

// Eigenvalues of a symmetric s into k; the accumulated Jacobi rotations (eigenvectors in columns) into u.
void SpectralDecompose(const Mat3& s, float k[3], Mat3& u)
{
    // off[i] couples the pair (next[i], next[next[i]]).
    static constexpr int kNext[3] = {1, 2, 0};
    float diag[3] = {s.m[0][0], s.m[1][1], s.m[2][2]};
    float off[3] = {s.m[1][2], s.m[2][0], s.m[0][1]};
    u = Identity3();
    for (int sweep = 0; sweep < 20; ++sweep)
    {
        if (off[0] == 0.0f && off[1] == 0.0f && off[2] == 0.0f) break;
        for (int i = 2; i >= 0; --i) // the pairs (0,1), (2,0), (1,2)
        {
            if (off[i] == 0.0f) continue;
            const int p = kNext[i];
            const int q = kNext[p];
            const float h = diag[q] - diag[p];
            float t;
            if (std::fabs(h) + 100.0f * std::fabs(off[i]) == std::fabs(h))
            {
                t = off[i] / h;
            }
            else
            {
                const float theta = 0.5f * h / off[i];
                t = 1.0f / (std::fabs(theta) + std::sqrt(theta * theta + 1.0f));
                if (theta < 0.0f) t = -t;
            }
            const float c = 1.0f / std::sqrt(t * t + 1.0f);
            const float sn = t * c;
            const float tau = sn / (c + 1.0f);
            const float ta = t * off[i];
            off[i] = 0.0f;
            diag[p] -= ta;
            diag[q] += ta;
            const float offQ = off[q];
            off[q] -= sn * (off[p] + tau * off[q]);
            off[p] += sn * (offQ - tau * off[p]);
            for (int j = 0; j < 3; ++j)
            {
                const float a = u.m[j][p];
                const float b = u.m[j][q];
                u.m[j][p] -= sn * (b + tau * a);
                u.m[j][q] += sn * (a - tau * b);
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        k[i] = diag[i];
}

qmQuaternion FromColumnForm(const Mat3& a, float a33)
{
    qmQuaternion q;
    const float trace = a.m[0][0] + a.m[1][1] + a.m[2][2];
    if (trace >= 0.0f)
    {
        const float s = std::sqrt(trace + a33);
        const float r = 0.5f / s;
        q.w = s * 0.5f;
        q.x = (a.m[2][1] - a.m[1][2]) * r;
        q.y = (a.m[0][2] - a.m[2][0]) * r;
        q.z = (a.m[1][0] - a.m[0][1]) * r;
    }
    else
    {
        int h = 0;
        if (a.m[1][1] > a.m[0][0]) h = 1;
        if (a.m[2][2] > a.m[h][h]) h = 2;
        if (h == 0)
        {
            const float s = std::sqrt(a.m[0][0] - (a.m[1][1] + a.m[2][2]) + a33);
            const float r = 0.5f / s;
            q.x = s * 0.5f;
            q.y = (a.m[0][1] + a.m[1][0]) * r;
            q.z = (a.m[2][0] + a.m[0][2]) * r;
            q.w = (a.m[2][1] - a.m[1][2]) * r;
        }
        else if (h == 1)
        {
            const float s = std::sqrt(a.m[1][1] - (a.m[2][2] + a.m[0][0]) + a33);
            const float r = 0.5f / s;
            q.y = s * 0.5f;
            q.z = (a.m[1][2] + a.m[2][1]) * r;
            q.x = (a.m[0][1] + a.m[1][0]) * r;
            q.w = (a.m[0][2] - a.m[2][0]) * r;
        }
        else
        {
            const float s = std::sqrt(a.m[2][2] - (a.m[0][0] + a.m[1][1]) + a33);
            const float r = 0.5f / s;
            q.z = s * 0.5f;
            q.x = (a.m[2][0] + a.m[0][2]) * r;
            q.y = (a.m[1][2] + a.m[2][1]) * r;
            q.w = (a.m[1][0] - a.m[0][1]) * r;
        }
    }
    if (a33 != 1.0f) q = qmQuaternion_Scale(q, 1.0f / std::sqrt(a33));
    return q;
}

// The column-vector rotation of a quaternion: the transpose of the engine's row form.
Mat3 ColumnRotation(const qmQuaternion& q)
{
    qmMatrix33 row;
    qmQuaternion_ToMatrix33(q, row);
    Mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = row(c, r);
    return out;
}

// The 24 rotations that map the coordinate axes onto signed coordinate axes, the identity first.
struct CubeRotations
{
    qmQuaternion q[24];

    CubeRotations()
    {
        const float h = 0.70710677f;
        int n = 0;
        q[n++] = {0.0f, 0.0f, 0.0f, 1.0f};
        q[n++] = {1.0f, 0.0f, 0.0f, 0.0f};
        q[n++] = {0.0f, 1.0f, 0.0f, 0.0f};
        q[n++] = {0.0f, 0.0f, 1.0f, 0.0f};
        for (float sign : {1.0f, -1.0f})
        {
            q[n++] = {sign * h, 0.0f, 0.0f, h};
            q[n++] = {0.0f, sign * h, 0.0f, h};
            q[n++] = {0.0f, 0.0f, sign * h, h};
            q[n++] = {h, sign * h, 0.0f, 0.0f};
            q[n++] = {h, 0.0f, sign * h, 0.0f};
            q[n++] = {0.0f, h, sign * h, 0.0f};
        }
        for (int bits = 0; bits < 8; ++bits)
            q[n++] = {bits & 1 ? -0.5f : 0.5f, bits & 2 ? -0.5f : 0.5f, bits & 4 ? -0.5f : 0.5f, 0.5f};
    }
};

// Turns the stretch axes u as close to the identity as the stretch allows, permuting k to match. Distinct
// factors leave only the 24 axis-to-axis rotations; two equal factors leave any turn about the odd axis, so
// the odd axis goes by the shortest arc onto the coordinate axis nearest to it; three equal factors leave u
// free.
void ChooseStretchAxes(qmQuaternion& u, float k[3])
{
    const bool xy = k[0] == k[1];
    const bool xz = k[0] == k[2];
    const bool yz = k[1] == k[2];
    if (xy && xz)
    {
        u = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    if (xy || xz || yz)
    {
        const int odd = xy ? 2 : xz ? 1 : 0;
        const float same = xy ? k[0] : k[odd == 1 ? 0 : 1];
        const Mat3 axes = ColumnRotation(u);
        const float v[3] = {axes.m[0][odd], axes.m[1][odd], axes.m[2][odd]};
        int target = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(v[i]) > std::fabs(v[target])) target = i;
        const float sign = v[target] < 0.0f ? -1.0f : 1.0f;
        const float to[3] = {sign * v[0], sign * v[1], sign * v[2]};
        float from[3] = {0.0f, 0.0f, 0.0f};
        from[target] = 1.0f;
        float axis[3];
        Cross(axis, from, to);
        qmQuaternion arc{axis[0], axis[1], axis[2], 1.0f + Dot(from, to)};
        qmQuaternion_Normalise(arc);
        const float oddFactor = k[odd];
        for (int i = 0; i < 3; ++i)
            k[i] = same;
        k[target] = oddFactor;
        u = arc;
        return;
    }

    static const CubeRotations cube;
    int best = 0;
    float bestW = -1.0f;
    for (int i = 0; i < 24; ++i)
    {
        const float w = std::fabs(qmQuaternion_Multiply(u, cube.q[i]).w);
        if (w > bestW)
        {
            bestW = w;
            best = i;
        }
    }
    // u' = u p keeps S = U' K' U'^T with K' = P^T K P: axis j of the new frame is the old axis P maps it
    // from.
    const Mat3 p = ColumnRotation(cube.q[best]);
    const float old[3] = {k[0], k[1], k[2]};
    for (int j = 0; j < 3; ++j)
    {
        int from = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(p.m[i][j]) > std::fabs(p.m[from][j])) from = i;
        k[j] = old[from];
    }
    u = qmQuaternion_Multiply(u, cube.q[best]);
}

void RotationMatrix(qmMatrix44& out, const qmQuaternion& q)
{
    qmMatrix44_Identity(out);
    qmQuaternion_ToRotation(q, out);
}

// out = out x b.
void MultiplyInto(qmMatrix44& out, const qmMatrix44& b)
{
    qmMatrix44 product;
    qmMatrix44_Multiply(product, out, b);
    out = product;
}

} // namespace

void qmAffineParts_Init(qmAffineParts& parts)
{
    parts.t = {0.0f, 0.0f, 0.0f, 0.0f};
    parts.q = {0.0f, 0.0f, 0.0f, 1.0f};
    parts.u = {0.0f, 0.0f, 0.0f, 1.0f};
    parts.k = {1.0f, 1.0f, 1.0f, 1.0f};
    parts.f = 1.0f;
}

void qmTRS_Init(qmTRS& trs)
{
    trs.translation = {0.0f, 0.0f, 0.0f};
    trs.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    trs.scale = {1.0f, 1.0f, 1.0f};
}

void qmTRS_Copy(qmTRS& out, const qmTRS& in)
{
    out = in;
}

qmQuaternion qmQuaternion_FromMatrix(const qmMatrix44& columnForm)
{
    Mat3 a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = columnForm(r, c);
    return FromColumnForm(a, columnForm(3, 3));
}

void qmAffine_Decompose(const qmMatrix44& m, qmAffineParts& parts, float tolerance)
{
    Mat3 a; // the column form: the transpose of m's upper 3x3
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = m(c, r);
    parts.t = {m(3, 0), m(3, 1), m(3, 2), 0.0f};

    Mat3 q, s;
    const float det = PolarDecompose(a, q, s);
    parts.f = 1.0f;
    if (det < 0.0f)
    {
        for (auto& row : q.m)
            for (float& v : row)
                v = -v;
        parts.f = -1.0f;
    }
    parts.q = FromColumnForm(q, 1.0f);

    Mat3 u;
    float k[3];
    SpectralDecompose(s, k, u);
    parts.u = FromColumnForm(u, 1.0f);
    ChooseStretchAxes(parts.u, k);
    parts.k = {k[0], k[1], k[2], 1.0f};

    if (std::fabs(1.0f - k[0]) < tolerance && std::fabs(1.0f - k[1]) < tolerance &&
        std::fabs(1.0f - k[2]) < tolerance)
    {
        parts.k = {1.0f, 1.0f, 1.0f, 1.0f};
        parts.u = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    else if (std::fabs(k[0] - k[1]) < tolerance && std::fabs(k[0] - k[2]) < tolerance &&
             std::fabs(k[1] - k[2]) < tolerance)
    {
        parts.u = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

void qmAffine_Compose(qmMatrix44& out, const qmAffineParts& parts)
{
    qmMatrix44 factor;
    RotationMatrix(out, qmQuaternion_Inverse(parts.u));
    qmMatrix44_Identity(factor);
    factor(0, 0) = parts.k.x;
    factor(1, 1) = parts.k.y;
    factor(2, 2) = parts.k.z;
    MultiplyInto(out, factor);
    RotationMatrix(factor, parts.u);
    MultiplyInto(out, factor);
    RotationMatrix(factor, parts.q);
    MultiplyInto(out, factor);
    qmMatrix44_Identity(factor);
    factor(0, 0) = parts.f;
    factor(1, 1) = parts.f;
    factor(2, 2) = parts.f;
    MultiplyInto(out, factor);
    qmMatrix44_Identity(factor);
    factor(3, 0) = parts.t.x;
    factor(3, 1) = parts.t.y;
    factor(3, 2) = parts.t.z;
    MultiplyInto(out, factor);
}

void qmAffine_Interpolate(qmAffineParts& out, const qmAffineParts& a, const qmAffineParts& b, float s)
{
    out.t = {a.t.x + (b.t.x - a.t.x) * s, a.t.y + (b.t.y - a.t.y) * s, a.t.z + (b.t.z - a.t.z) * s,
             a.t.w + (b.t.w - a.t.w) * s};
    qmQuaternion_Slerp(out.q, s, a.q, b.q);
    qmQuaternion_Normalise(out.q);
    qmQuaternion_Slerp(out.u, s, a.u, b.u);
    qmQuaternion_Normalise(out.u);
    out.k = {a.k.x + (b.k.x - a.k.x) * s, a.k.y + (b.k.y - a.k.y) * s, a.k.z + (b.k.z - a.k.z) * s,
             a.k.w + (b.k.w - a.k.w) * s};
    out.f = a.f + (b.f - a.f) * s;
}

void qmTRS_FromMatrix(qmTRS& out, const qmMatrix44& m)
{
    qmAffineParts parts;
    qmAffine_Decompose(m, parts, kqmAffineTolerance);
    out.translation = {parts.t.x, parts.t.y, parts.t.z};
    out.rotation = parts.q;
    out.scale = {parts.f * parts.k.x, parts.f * parts.k.y, parts.f * parts.k.z};
}

} // namespace Quarry_lib
