/*
 * Evaluates cubic spline segments and finds the one that covers a given time. A time becomes a
 * parameter u within its segment, u becomes four weights, and the weights blend the four control
 * values of each component. Quaternion results are brought back to unit length afterwards.
 */
#include "engine/scene/spline.h"

#include <cmath>

namespace Quarry_lib
{

namespace
{

// A segment of no length (the constant segment of a source without duration) is read at its start.
float SegmentParameter(float t, float start, float end)
{
    // Time 3 in a segment from 2 to 4 gives 0.5. Nothing is clamped, so a time outside the segment
    // extrapolates.
    return end > start ? (t - start) / (end - start) : 0.0f;
}

// At u = 0 the weights are 0, 1, 0, 0 and at u = 1 they are 0, 0, 1, 0, so the curve runs from the
// second control value to the third; the outer two shape its slope.
void Weights(float u, float w[4])
{
    qmVector4 weights;
    qmVector4_MulMatrix(weights, {u * u * u, u * u, u, 1.0f}, qSpline_CatmullRomBasis());
    w[0] = weights.x;
    w[1] = weights.y;
    w[2] = weights.z;
    w[3] = weights.w;
}

float Blend(const float w[4], const float row[4])
{
    return w[0] * row[0] + w[1] * row[1] + w[2] * row[2] + w[3] * row[3];
}

// Binary search over segments in time order, with last exclusive. A range that becomes empty gives
// -1, while one narrowed to a single segment returns it without testing t. A time equal to a
// segment's end belongs to the next.
template <class Track> int32_t FindSegment(const Track& track, int32_t first, int32_t last, float t)
{
    for (;;)
    {
        if (last - first <= 0) return -1;
        if (last - first == 1) return first;
        const int32_t mid = (first + last) / 2;
        if (t < track[mid].start)
            last = mid;
        else if (t < track[mid].end)
            return mid;
        else
            first = mid + 1;
    }
}

} // namespace

const qmMatrix44& qSpline_CatmullRomBasis()
{
    // The table is the basis itself (row r, column c), already in the form (u^3, u^2, u, 1) x basis needs.
    static const qmMatrix44 basis = []
    {
        static constexpr float kTable[16] = {
            -0.5f, 1.5f, -1.5f, 0.5f, 1.0f, -2.5f, 2.0f, -0.5f,
            -0.5f, 0.0f, 0.5f,  0.0f, 0.0f, 1.0f,  0.0f, 0.0f,
        };
        qmMatrix44 m;
        for (int i = 0; i < 16; ++i)
            m.m[i] = kTable[i];
        return m;
    }();
    return basis;
}

// Builds the table ahead of the first evaluation; later calls find it made.
void qSpline_BuildBasis()
{
    qSpline_CatmullRomBasis();
}

void qVector3Spline::Evaluate(float t, qmVector3& out) const
{
    EvaluateAt(SegmentParameter(t, start, end), out);
}

void qVector3Spline::EvaluateAt(float u, qmVector3& out) const
{
    float w[4];
    Weights(u, w);
    out.x = Blend(w, rows[0]);
    out.y = Blend(w, rows[1]);
    out.z = Blend(w, rows[2]);
}

void qQuatSpline::Evaluate(float t, qmQuaternion& out) const
{
    EvaluateAt(SegmentParameter(t, start, end), out);
}

void qQuatSpline::EvaluateAt(float u, qmQuaternion& out) const
{
    float w[4];
    Weights(u, w);
    out = {Blend(w, rows[0]), Blend(w, rows[1]), Blend(w, rows[2]), Blend(w, rows[3])};
    const float lengthSq = out.x * out.x + out.y * out.y + out.z * out.z + out.w * out.w;
    // Blending components separately lets the length drift. Results close to unit length skip the
    // square root, and a zero quaternion stays zero instead of being divided by its length.
    if (lengthSq >= 0.999f && lengthSq <= 1.001f) return;
    const float length = std::sqrt(lengthSq);
    if (length > 0.0f) out = qmQuaternion_Scale(out, 1.0f / length);
}

int32_t qVector3Spline_FindSegment(const qVector3Track& track, int32_t first, int32_t last, float t)
{
    return FindSegment(track, first, last, t);
}

int32_t qQuatSpline_FindSegment(const qQuatTrack& track, int32_t first, int32_t last, float t)
{
    return FindSegment(track, first, last, t);
}

} // namespace Quarry_lib
