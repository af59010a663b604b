/*
 * Samples, edits and copies two kinds of animation: one holds whole matrices at key times, the
 * other keeps separate translation, rotation and scale splines. Key-frame evaluation goes through
 * Locate, which finds one key or a pair, and BlendKeys, which mixes a pair as decomposed parts.
 * The spline kind evaluates its tracks into a qmTRS first and builds its matrix from that. Both
 * take the duration from the last element, so the arrays are expected in ascending time, an order
 * InsertKey keeps.
 */
#include "engine/scene/animation.h"

#include <cstring>
#include <new>

namespace Quarry_lib
{

namespace
{

// out = a x b through a temporary, so out may be a or b.
void Multiply(qmMatrix44& out, const qmMatrix44& a, const qmMatrix44& b)
{
    qmMatrix44 product;
    qmMatrix44_Multiply(product, a, b);
    out = product;
}

// Where t falls among the keys: a key used as it is (equal time, before the first, after the last), or the
// pair around it with the blend factor. Empty keys give neither.
struct KeySpan
{
    int32_t direct = -1;
    int32_t before = -1;
    float s = 0.0f;
};

// Scans from the front, so ascending times are assumed. With keys at 0 and 10, t = 2.5 gives
// before = 0 and s = 0.25.
KeySpan Locate(const qArray<qSimpleAnimation::Key, kqAnimationAllocTag>& keys, float t)
{
    KeySpan span;
    const int32_t count = keys.Count();
    for (int32_t i = 0; i < count; ++i)
    {
        if (keys[i].time == t)
        {
            span.direct = i;
            return span;
        }
        if (keys[i].time > t)
        {
            if (i == 0)
            {
                span.direct = 0;
                return span;
            }
            span.before = i - 1;
            // The key before was neither equal to t nor later, so its time lies below t and the
            // divisor is above zero.
            span.s = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
            return span;
        }
    }
    span.direct = count - 1;
    return span;
}

// Mixes the decomposed parts and not the matrix elements, because an element-wise mix of two
// rotations is in general no rotation.
void BlendKeys(const qSimpleAnimation::Key& a, const qSimpleAnimation::Key& b, float s, qmAffineParts& out)
{
    qmAffineParts pa, pb;
    qmAffine_Decompose(a.transform, pa, kqmAffineTolerance);
    qmAffine_Decompose(b.transform, pb, kqmAffineTolerance);
    qmAffine_Interpolate(out, pa, pb, s);
}

template <class T>
bool CopyArray(qArray<T, kqAnimationAllocTag>& to, const qArray<T, kqAnimationAllocTag>& from)
{
    to.Release();
    if (from.Count() == 0) return true;
    to.SetReserve(from.Count());
    // A failed reservation shows only in the capacity. Once this check passes, the adds below fit
    // the storage already held.
    if (to.Capacity() < from.Count()) return false;
    for (int32_t i = 0; i < from.Count(); ++i)
        to.Add(from[i]);
    return true;
}

} // namespace

// ---- key-frame animation

float qSimpleAnimation::GetDuration() const
{
    return m_keys.Count() > 0 ? m_keys[m_keys.Count() - 1].time : 0.0f;
}

int32_t qSimpleAnimation::GetMemorySize() const
{
    // 68 bytes a key are 4 for the time and 64 for the matrix, so three keys give 204.
    return 68 * m_keys.Count();
}

void qSimpleAnimation::Evaluate(float t, qmMatrix44& out) const
{
    if (m_keys.Count() == 0)
    {
        qmMatrix44_Identity(out);
        return;
    }
    // Locate returns -1 in both indices for an empty array, so the empty case has to be handled
    // before this point.
    const KeySpan span = Locate(m_keys, t);
    if (span.direct >= 0)
    {
        out = m_keys[span.direct].transform;
        return;
    }
    qmAffineParts parts;
    BlendKeys(m_keys[span.before], m_keys[span.before + 1], span.s, parts);
    qmAffine_Compose(out, parts);
}

void qSimpleAnimation::EvaluateTRS(float t, qmTRS& out) const
{
    if (m_keys.Count() == 0)
    {
        qmTRS_Init(out);
        return;
    }
    const KeySpan span = Locate(m_keys, t);
    if (span.direct >= 0)
    {
        qmTRS_FromMatrix(out, m_keys[span.direct].transform);
        return;
    }
    qmAffineParts p;
    BlendKeys(m_keys[span.before], m_keys[span.before + 1], span.s, p);
    out.translation = {p.t.x, p.t.y, p.t.z};
    out.rotation = p.q;
    out.scale = {p.f * p.k.x, p.f * p.k.y, p.f * p.k.z};
}

// Each key becomes pre x key x post. Key times stay as they are.
void qSimpleAnimation::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    for (int32_t i = 0; i < m_keys.Count(); ++i)
    {
        qmMatrix44& m = m_keys[i].transform;
        Multiply(m, pre, m);
        Multiply(m, m, post);
    }
}

void qSimpleAnimation::PreMultiply(const qmMatrix44& m)
{
    for (int32_t i = 0; i < m_keys.Count(); ++i)
        Multiply(m_keys[i].transform, m, m_keys[i].transform);
}

void qSimpleAnimation::PostMultiply(const qmMatrix44& m)
{
    for (int32_t i = 0; i < m_keys.Count(); ++i)
        Multiply(m_keys[i].transform, m_keys[i].transform, m);
}

// The caller owns the copy. Null means that the object or its keys could not be allocated, and a
// half-filled copy is deleted first.
qAnimation* qSimpleAnimation::Clone() const
{
    auto* copy = new (std::nothrow) qSimpleAnimation;
    if (copy == nullptr) return nullptr;
    if (!CopyArray(copy->m_keys, m_keys))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Returns the key already at this time with its transform untouched, or a new identity key at its
// sorted place. The pointer goes stale with the next insertion, which may shift the keys.
qSimpleAnimation::Key* qSimpleAnimation::InsertKey(float time)
{
    const int32_t count = m_keys.Count();
    int32_t at = count;
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_keys[i].time == time) return &m_keys[i];
        if (m_keys[i].time > time)
        {
            at = i;
            break;
        }
    }
    Key key;
    key.time = time;
    qmMatrix44_Identity(key.transform);
    // The key is appended first to make room for one more. With times 0, 10, 20 and a new 5, at is
    // 1: two keys move up from index 1 to 2, overwriting the appended one, and the new key goes
    // into index 1.
    if (!m_keys.Add(key)) return nullptr;
    if (at < count)
    {
        Key* keys = m_keys.Data();
        std::memmove(static_cast<void*>(keys + at + 1), static_cast<const void*>(keys + at),
                     static_cast<size_t>(count - at) * sizeof(Key));
        keys[at] = key;
    }
    return &m_keys[at];
}

// ---- spline animation

float qSplineAnimation::GetDuration() const
{
    return m_translation.Count() > 0 ? m_translation[m_translation.Count() - 1].end : 0.0f;
}

int32_t qSplineAnimation::GetMemorySize() const
{
    return 72 * m_rotation.Count() + 56 * (m_translation.Count() + m_scale.Count());
}

void qSplineAnimation::EvaluateTRS(float t, qmTRS& out) const
{
    // The translation track alone sets the range that t is clamped to, for all three tracks.
    const float d = GetDuration();
    if (t > d) t = d;
    if (t < 0.0f) t = 0.0f;
    const bool atEnd = t == d;

    qmTRS_Init(out);
    // Gives -1 for an empty track, which then keeps its value from qmTRS_Init. At the very end the
    // last segment is taken without a search.
    auto pick = [&](int32_t count, auto find) { return count == 0 ? -1 : atEnd ? count - 1 : find(); };
    const int32_t ti =
        pick(m_translation.Count(),
             [&] { return qVector3Spline_FindSegment(m_translation, 0, m_translation.Count(), t); });
    const int32_t ri = pick(m_rotation.Count(),
                            [&] { return qQuatSpline_FindSegment(m_rotation, 0, m_rotation.Count(), t); });
    const int32_t si =
        pick(m_scale.Count(), [&] { return qVector3Spline_FindSegment(m_scale, 0, m_scale.Count(), t); });
    if (ti >= 0) m_translation[ti].Evaluate(t, out.translation);
    if (ri >= 0) m_rotation[ri].Evaluate(t, out.rotation);
    if (si >= 0) m_scale[si].Evaluate(t, out.scale);
}

void qSplineAnimation::Evaluate(float t, qmMatrix44& out) const
{
    qmTRS trs;
    EvaluateTRS(t, trs);
    qmMatrix44_Identity(out);
    qmQuaternion_ToRotation(trs.rotation, out);
    const float scale[3] = {trs.scale.x, trs.scale.y, trs.scale.z};
    // Scaling row r by component r applies the scale ahead of the rotation for row vectors, in
    // line with the translation going into row 3.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) *= scale[r];
    out(3, 0) = trs.translation.x;
    out(3, 1) = trs.translation.y;
    out(3, 2) = trs.translation.z;
}

qAnimation* qSplineAnimation::Clone() const
{
    auto* copy = new (std::nothrow) qSplineAnimation;
    if (copy == nullptr) return nullptr;
    if (!CopyArray(copy->m_translation, m_translation) || !CopyArray(copy->m_rotation, m_rotation) ||
        !CopyArray(copy->m_scale, m_scale))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace Quarry_lib
