/*
 * Compresses an animation into separate translation, rotation and scale splines, and turns such
 * splines back into keys. Compress samples the source evenly, splits each matrix into its parts
 * and fits each track by least squares, dividing a range near its worst sample until the error is
 * within tolerance or the range is too short. Transforms go through keys: resample, change,
 * compress again. When a compression fails, the tracks are left empty rather than half filled.
 */
#include "engine/core/q_log.h"
#include "engine/scene/animation.h"

#include <cmath>
#include <new>

namespace Quarry_lib
{

namespace
{

// Samples a compression may take: well inside the arrays' int32 counts and byte sizes. A longer source (a
// hostile duration, say) is refused rather than sampled.
constexpr double kMaxSamples = 1 << 22;

// What the fit needs to know of a track kind: the components of a sample and the segment that holds them.
struct Vector3Kind
{
    using Sample = qmVector3;
    using Segment = qVector3Spline;
    using Track = qVector3Track;
    using Samples = qVector3Samples;
    static constexpr int kComponents = 3;
    static float Component(const Sample& s, int c) { return c == 0 ? s.x : c == 1 ? s.y : s.z; }
};

// Offers the same names as Vector3Kind, so the templates below take either. The component order x,
// y, z, w must match the rows that qQuatSpline::EvaluateAt blends.
struct QuatKind
{
    using Sample = qmQuaternion;
    using Segment = qQuatSpline;
    using Track = qQuatTrack;
    using Samples = qQuatSamples;
    static constexpr int kComponents = 4;
    static float Component(const Sample& s, int c)
    {
        return c == 0 ? s.x : c == 1 ? s.y : c == 2 ? s.z : s.w;
    }
};

// The weights add up to 1 for every u, so four equal control values give the sample itself
// throughout.
template <class Kind> typename Kind::Segment ConstantSegment(const typename Kind::Sample& sample, float end)
{
    typename Kind::Segment segment;
    segment.start = 0.0f;
    // A negative or NaN end also fails the comparison and becomes 0; such a segment is read at u =
    // 0.
    segment.end = end > 0.0f ? end : 0.0f;
    for (int c = 0; c < Kind::kComponents; ++c)
        for (int i = 0; i < 4; ++i)
            segment.rows[c][i] = Kind::Component(sample, c);
    return segment;
}

// One segment over the samples a..b onto [ts, te]; E the largest squared distance of a sample from it and g
// the first sample that far off.
template <class Kind>
bool FitSegment(const typename Kind::Samples& samples, int32_t a, int32_t b, float ts, float te,
                typename Kind::Segment& segment, float& worst, int32_t& worstAt)
{
    int32_t first, last;
    float u0, u1;
    // Four control values need at least four samples, so a range narrower than 3 steps borrows
    // neighbours. The range a..b still maps to u from 0 to 1, with the borrowed samples outside
    // it.
    if (!qSplineFit_Window(samples.Count(), a, b, 3, first, last, u0, u1)) return false;
    segment.start = ts;
    segment.end = te;
    // One column serves each component in turn, and it has to be freed on the failure path in the
    // loop as well.
    qmDenseMatrix y = qmDenseMatrix_Make(static_cast<uint32_t>(last - first + 1), 1);
    if (y.data == nullptr) return false;
    for (int c = 0; c < Kind::kComponents; ++c)
    {
        for (int32_t i = first; i <= last; ++i)
            y(static_cast<uint32_t>(i - first), 0) = Kind::Component(samples[i], c);
        if (!qSplineFit_LeastSquares(qSpline_CatmullRomBasis(), y, segment.rows[c], u0, u1))
        {
            qmDenseMatrix_Free(y);
            return false;
        }
    }
    qmDenseMatrix_Free(y);

    // At least 1, since qSplineFit_Window refuses a range whose last sample is not after its
    // first.
    const int32_t w = b - a;
    const float step = 1.0f / static_cast<float>(w);
    float u = 0.0f;
    worst = 0.0f;
    worstAt = -1;
    // Measures only the samples a..b, not the borrowed ones. If none is off, worst stays 0 and
    // worstAt -1, and FitRange then has no reason to split.
    for (int32_t k = a; k <= b; ++k, u += step)
    {
        typename Kind::Sample value;
        segment.EvaluateAt(u, value);
        float distance = 0.0f;
        for (int c = 0; c < Kind::kComponents; ++c)
        {
            const float d = Kind::Component(value, c) - Kind::Component(samples[k], c);
            distance += d * d;
        }
        if (distance > worst)
        {
            worst = distance;
            worstAt = k;
        }
    }
    return true;
}

// The split fit, depth first with a stack of its own (a long source can split many times in a row), so the
// segments come out in time order.
template <class Kind>
bool FitRange(const typename Kind::Samples& samples, int32_t a, int32_t b, float ts, float te,
              float tolerance, typename Kind::Track& out)
{
    struct Range
    {
        int32_t a, b;
        float ts, te;
    };
    qArray<Range, kqAnimationAllocTag> pending;
    int32_t depth = 0;
    // Slots of popped ranges stay in the array and are reused; depth, not Count(), tells how many
    // are live. The array grows only when depth reaches its count.
    auto push = [&](const Range& range)
    {
        if (depth < pending.Count())
        {
            pending[depth++] = range;
            return true;
        }
        if (!pending.Add(range)) return false;
        ++depth;
        return true;
    };
    if (!push({a, b, ts, te})) return false;
    while (depth > 0)
    {
        // Copied, because the pushes below may overwrite this slot or move the array.
        const Range r = pending[--depth];
        typename Kind::Segment segment;
        float worst;
        int32_t g;
        if (!FitSegment<Kind>(samples, r.a, r.b, r.ts, r.te, segment, worst, g)) return false;
        const int32_t w = r.b - r.a;
        // worst is a squared distance, so the tolerance is squared too. Ranges of 3 steps or fewer
        // are accepted whatever their error, which bounds the splitting. A NaN error fails the
        // comparison and is accepted as well.
        if (!(tolerance * tolerance < worst && w > 3))
        {
            if (!out.Add(segment)) return false;
            continue;
        }
        // Splits at the worst sample, or in the middle if that lies in the outer sixth at either
        // end. Over samples 0..12, a worst sample of 1 gives 6, 2 is raised to 3 and 10 is lowered
        // to 9, so both parts keep at least 3 steps. With 4 or 5 steps the middle is always taken.
        int32_t d = (r.a + r.b) / 2;
        if (g < r.a + w / 6 || g > r.b - w / 6) g = d;
        if (w > 5)
        {
            if (g < r.a + 3) g = r.a + 3;
            d = g < r.b - 3 ? g : r.b - 3;
        }
        // Time is shared out by sample count: splitting 0..12 over times 0 to 6 at sample 3 gives
        // 1.5. Both parts use sample d and time td, so no gap opens between them.
        const float td = r.ts + static_cast<float>(d - r.a) / static_cast<float>(w) * (r.te - r.ts);
        // The later part is pushed first, so the earlier one is popped next and segments are added
        // in time order.
        if (!push({d, r.b, td, r.te}) || !push({r.a, d, r.ts, td})) return false;
    }
    return true;
}

// No samples give an empty track and count as success. Fewer than four cannot determine a cubic,
// so the first is held for the whole duration. A failed fit releases the segments already added.
template <class Kind>
bool FitWhole(const typename Kind::Samples& samples, float duration, float tolerance,
              typename Kind::Track& out)
{
    out.Release();
    if (samples.Count() == 0) return true;
    if (samples.Count() < 4) return out.Add(ConstantSegment<Kind>(samples[0], duration));
    if (FitRange<Kind>(samples, 0, samples.Count() - 1, 0.0f, duration, tolerance, out)) return true;
    out.Release();
    return false;
}

// Pre- or post-multiplies a spline animation through keys: resampled, changed as keys, compressed again.
template <class Change> void ChangeAsKeys(qSplineAnimation& animation, Change change)
{
    auto* keys = new (std::nothrow) qSimpleAnimation;
    // Without keys the change cannot be applied, and the animation is emptied instead of keeping
    // its old motion.
    if (keys == nullptr || !animation.Resample(*keys, kqAnimationSampleRate))
    {
        qLog_Printf("qSplineAnimation: no memory to transform the animation\n");
        animation.m_translation.Release();
        animation.m_rotation.Release();
        animation.m_scale.Release();
        delete keys;
        return;
    }
    change(*keys);
    // Uses the fixed rate and tolerance, whatever the animation was first compressed with, so each
    // change is a new fit of the resampled curve.
    animation.Compress(*keys, kqAnimationSampleRate, kqAnimationTolerance);
    delete keys;
}

} // namespace

// Chooses the samples for a fit and the parameters of its ends, where first lies at u = 0 and last
// at u = 1. With 10 samples, the range 4..5 and a width of 3, the window is 3..6 with u from -1 to
// 2.
bool qSplineFit_Window(int32_t count, int32_t first, int32_t last, int32_t minWidth, int32_t& windowFirst,
                       int32_t& windowLast, float& u0, float& u1)
{
    if (first < 0 || last >= count || last <= first) return false;
    if (last - first >= minWidth)
    {
        windowFirst = first;
        windowLast = last;
        u0 = 0.0f;
        u1 = 1.0f;
        return true;
    }
    const int32_t e = (minWidth - (last - first)) / 2;
    int32_t s = first - e;
    int32_t f = first + minWidth - e;
    if (s < 0)
    {
        // What sticks out before sample 0 is added on the right: the range 0..1 first gives -1..2,
        // then 0..3 with u from 0 to 3. The next step does the same at the end, so 8..9 of 10
        // samples becomes 6..9.
        f -= s;
        s = 0;
    }
    if (f > count - 1)
    {
        s += (count - 1) - f;
        f = count - 1;
    }
    if (s < 0) return false; // fewer samples than the window needs
    windowFirst = s;
    windowLast = f;
    u0 = static_cast<float>(s - first) / static_cast<float>(last - first);
    u1 = static_cast<float>(f - first) / static_cast<float>(last - first);
    return true;
}

// Finds the four control values with the least squared error to the m samples, spaced evenly from
// u0 to u1. Row i of the matrix a holds the weights at the i-th parameter. At least 2 samples are
// required, because the step divides by m - 1.
bool qSplineFit_LeastSquares(const qmMatrix44& basis, const qmDenseMatrix& y, float out[4], float u0,
                             float u1)
{
    const uint32_t m = y.rows;
    if (m < 2 || y.columns != 1) return false;
    double basisD[16];
    qmMatrix44_AsDoubles(basisD, basis);

    qmDenseMatrix a = qmDenseMatrix_Make(m, 4);
    if (a.data == nullptr) return false;
    const double step = (static_cast<double>(u1) - u0) / (m - 1);
    double u = u0;
    for (uint32_t i = 0; i < m; ++i, u += step)
    {
        const double t[4] = {u * u * u, u * u, u, 1.0};
        double row[4];
        qmVector4d_MulMatrix(row, t, basisD);
        for (uint32_t c = 0; c < 4; ++c)
            a(i, c) = row[c];
    }

    // Solves the normal equations: x is the inverse of (a transposed * a), times a transposed * y.
    qmDenseMatrix at = qmDenseMatrix_Transpose(a);
    qmDenseMatrix ata = qmDenseMatrix_Multiply(at, a);
    qmDenseMatrix aty = qmDenseMatrix_Multiply(at, y);
    qmDenseMatrix inverse = qmDenseMatrix_Inverse(ata);
    qmDenseMatrix x = qmDenseMatrix_Multiply(inverse, aty);
    const bool whole = x.data != nullptr && x.rows == 4 && x.columns == 1;
    // out is written only when a full solution exists, so a failure leaves it untouched.
    if (whole)
    {
        for (uint32_t c = 0; c < 4; ++c)
            out[c] = static_cast<float>(x(c, 0));
    }
    for (qmDenseMatrix* matrix : {&a, &at, &ata, &aty, &inverse, &x})
        qmDenseMatrix_Free(*matrix);
    return whole;
}

// Appends to the track without clearing it, and a failure keeps the segments already added.
// FitVector3 and FitQuat replace the track and clear it on failure.
bool qSplineAnimation::FitVector3Range(const qVector3Samples& samples, int32_t first, int32_t last,
                                       float startTime, float endTime, float tolerance, qVector3Track& out)
{
    return FitRange<Vector3Kind>(samples, first, last, startTime, endTime, tolerance, out);
}

bool qSplineAnimation::FitQuatRange(const qQuatSamples& samples, int32_t first, int32_t last, float startTime,
                                    float endTime, float tolerance, qQuatTrack& out)
{
    return FitRange<QuatKind>(samples, first, last, startTime, endTime, tolerance, out);
}

bool qSplineAnimation::FitVector3(const qVector3Samples& samples, float duration, float tolerance,
                                  qVector3Track& out)
{
    return FitWhole<Vector3Kind>(samples, duration, tolerance, out);
}

bool qSplineAnimation::FitQuat(const qQuatSamples& samples, float duration, float tolerance, qQuatTrack& out)
{
    return FitWhole<QuatKind>(samples, duration, tolerance, out);
}

bool qSplineAnimation::Compress(const qAnimation& source, float rate, float tolerance)
{
    m_translation.Release();
    m_rotation.Release();
    m_scale.Release();

    const float d = source.GetDuration();
    const double wanted = static_cast<double>(d) * rate;
    // Written as a negation so that NaN is refused too. It must come before the cast, since
    // converting an out-of-range double to int32_t is undefined.
    if (!(wanted < kMaxSamples))
    {
        qLog_Printf("qSplineAnimation::Compress: a duration of %g at %g samples a unit cannot be sampled\n",
                    d, rate);
        return false;
    }
    // A source too short for four samples holds its first sample throughout.
    const int32_t n = wanted >= 3.0 ? static_cast<int32_t>(wanted) : 0;
    // The step comes from the duration, not the rate, so the last sample falls on the end up to
    // rounding. A duration of 2.5 at rate 3 wants 7.5, which gives n = 7, 8 samples and a step of
    // 2.5 / 7.
    const float step = n > 0 ? d / static_cast<float>(n) : 0.0f;

    qVector3Samples translations, scales;
    qQuatSamples rotations;
    translations.SetReserve(n + 1);
    scales.SetReserve(n + 1);
    rotations.SetReserve(n + 1);
    // The room is confirmed up front, so the results of Add in the loop need no check.
    bool whole =
        translations.Capacity() == n + 1 && scales.Capacity() == n + 1 && rotations.Capacity() == n + 1;
    float s = 0.0f;
    for (int32_t i = 0; whole && i <= n; ++i, s += step)
    {
        qmMatrix44 m;
        source.Evaluate(s, m);
        qmAffineParts p;
        qmAffine_Decompose(m, p, kqmAffineTolerance);
        rotations.Add(p.q);
        translations.Add({p.t.x, p.t.y, p.t.z});
        // No track stores p.f by itself, so it is multiplied into the scale.
        scales.Add({p.f * p.k.x, p.f * p.k.y, p.f * p.k.z});
    }
    const float duration = source.GetDuration();
    whole = whole && FitVector3(translations, duration, tolerance, m_translation) &&
            FitVector3(scales, duration, tolerance, m_scale) &&
            FitQuat(rotations, duration, tolerance, m_rotation);
    if (!whole)
    {
        m_translation.Release();
        m_rotation.Release();
        m_scale.Release();
        qLog_Printf("qSplineAnimation::Compress: out of memory\n");
        return false;
    }

    const int32_t size = GetMemorySize();
    const int32_t sourceSize = source.GetMemorySize();
    qLog_Printf("%d translation splines, %d rotation splines, %d scale splines\n", m_translation.Count(),
                m_rotation.Count(), m_scale.Count());
    // The sizes per segment are 4 bytes for each float: 3 rows of 4 plus start and end make 14
    // floats or 56 bytes, and 4 rows make 18 floats or 72 bytes. A source size of 0 prints 0
    // percent instead of dividing by it.
    qLog_Printf(
        "%d bytes in translation, %d bytes in rotation, %d bytes in scale - total %d bytes - originally "
        "%d bytes (%.2f%%)\n",
        56 * m_translation.Count(), 72 * m_rotation.Count(), 56 * m_scale.Count(), size, sourceSize,
        sourceSize > 0 ? 100.0 * size / sourceSize : 0.0);
    return true;
}

// Keys lie exactly 1 / rate apart, so the last may fall before the end: a duration of 2.6 at rate
// 2 gives 6 keys, the last at 2.5. Between -1 and 0 the cast yields 0 and one key is made; at -1
// or below there are none, which counts as success. NaN is refused.
bool qSplineAnimation::Resample(qSimpleAnimation& target, float rate) const
{
    const double wanted = static_cast<double>(GetDuration()) * rate;
    if (wanted <= -1.0) return true;
    if (!(wanted < kMaxSamples)) return false;
    const int32_t n = static_cast<int32_t>(wanted);
    const float step = 1.0f / rate;
    float s = 0.0f;
    for (int32_t i = 0; i <= n; ++i, s += step)
    {
        qSimpleAnimation::Key* key = target.InsertKey(s);
        if (key == nullptr) return false;
        Evaluate(s, key->transform);
    }
    return true;
}

// Translation, rotation and scale are fitted apart, so the matrices are applied to whole key
// transforms rather than to the splines.
void qSplineAnimation::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    ChangeAsKeys(*this, [&](qSimpleAnimation& keys) { keys.Transform(post, pre); });
}

void qSplineAnimation::PreMultiply(const qmMatrix44& m)
{
    ChangeAsKeys(*this, [&](qSimpleAnimation& keys) { keys.PreMultiply(m); });
}

void qSplineAnimation::PostMultiply(const qmMatrix44& m)
{
    ChangeAsKeys(*this, [&](qSimpleAnimation& keys) { keys.PostMultiply(m); });
}

} // namespace Quarry_lib
