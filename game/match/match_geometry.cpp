/*
 * Applies 3x3 matrices to vectors and finds where segments cross on the ground and where a ray
 * meets a sphere. The segment test intersects the two endless lines first, then keeps the point
 * only if it lies in the box around each segment. No state is kept between calls.
 */
#include "game/match/match_geometry.h"

#include <algorithm>

void TransformVector(const float m[9], const Vector3f& v, Vector3f& out)
{
    const Vector3f in = v; // out may be v
    out.x = m[0] * in.x + m[1] * in.y + m[2] * in.z;
    out.y = m[3] * in.x + m[4] * in.y + m[5] * in.z;
    out.z = m[6] * in.x + m[7] * in.y + m[8] * in.z;
}

// The extra unit on each side means IntersectSegments also accepts a crossing slightly past a
// segment's end.
bool IsInGroundBox(const GroundBox& box, const Vector3f& p)
{
    return box.minX - 1.0f <= p.x && p.x <= box.maxX + 1.0f && box.minZ - 1.0f <= p.z &&
           p.z <= box.maxZ + 1.0f;
}

namespace
{
GroundBox BoxOf(const Vector3f& a, const Vector3f& b)
{
    return {std::max(a.z, b.z), std::min(a.z, b.z), std::min(a.x, b.x), std::max(a.x, b.x)};
}
} // namespace

int32_t IntersectSegments(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, const Vector3f& p4,
                          Vector3f& out)
{
    const bool vertical1 = p1.x == p2.x, vertical2 = p3.x == p4.x;
    float k1 = 0.0f, c1 = 0.0f, k2 = 0.0f, c2 = 0.0f;
    if (!vertical1)
    {
        k1 = (p1.z - p2.z) / (p1.x - p2.x);
        c1 = p1.z - k1 * p1.x;
    }
    if (!vertical2)
    {
        k2 = (p3.z - p4.z) / (p3.x - p4.x);
        c2 = p3.z - k2 * p3.x;
    }
    Vector3f point;
    // Parallel lines give 0 even when the segments overlap, and out stays unwritten.
    if (vertical1 && vertical2) return 0;
    if (vertical1)
        point = {p1.x, 0.0f, c2 + k2 * p1.x};
    else if (vertical2)
        point = {p3.x, 0.0f, k1 * p3.x + c1};
    else
    {
        if (k1 == k2) return 0;
        const float x = (c2 - c1) / (k1 - k2);
        point = {x, 0.0f, k1 * x + c1};
    }
    if (!IsInGroundBox(BoxOf(p1, p2), point) || !IsInGroundBox(BoxOf(p3, p4), point)) return 0;
    out = point;
    return 1;
}

// Solves a quadratic in t. From 5 away, with radius 3 and a unit d aimed at the centre, the roots
// are 2 and 8 and t is 2.
int32_t IntersectRaySphere(const Vector3f& origin, const Vector3f& d, const Vector3f& centre, float radius,
                           float& t)
{
    const Vector3f m = origin - centre;
    const float a = d.x * d.x + d.y * d.y + d.z * d.z;
    const float b = 2.0f * (m.x * d.x + m.y * d.y + m.z * d.z);
    const float c = m.x * m.x + m.y * m.y + m.z * m.z - radius * radius;
    t = 0.0f;
    if (a == 0.0f) return 0;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return 0;
    const float s = discriminant == 0.0f ? 0.0f : std::sqrt(discriminant);
    float q = 2.0f * a, u, w;
    if (q < 0.0f)
    {
        u = s + b;
        w = b - s;
        q = -q;
    }
    else
    {
        u = -(s + b);
        w = s - b;
    }
    const float r1 = u / q, r2 = w / q;
    // Two roots behind the origin still return 1, with a negative t, so callers must check its
    // sign.
    if (r1 < 0.0f && r2 < 0.0f)
    {
        t = std::max(r1, r2);
        return 1;
    }
    if (r1 >= 0.0f && r2 >= 0.0f)
    {
        t = std::min(r1, r2);
        return 1;
    }
    // Roots of opposite sign put the origin inside the sphere; t is the one behind it.
    t = r1 < 0.0f ? r1 : r2;
    return -1;
}
