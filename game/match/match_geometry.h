// Small geometry of the real-time match: points on the pitch (x across, y height, z along) and the tests the
// ball, the pitch and the phase handlers share.
#pragma once

#include <cmath>
#include <cstdint>

struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr Vector3f operator+(const Vector3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3f operator-(const Vector3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3f operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vector3f&) const = default;
};

// Distance on the ground (x and z only).
inline float GroundDistance(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
inline float GroundLength(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// out = M x v for a 3 x 3 matrix stored by rows.
void TransformVector(const float matrix[9], const Vector3f& v, Vector3f& out);

// A ground box: maximum z, minimum z, minimum x, maximum x.
struct GroundBox
{
    float maxZ = 0.0f;
    float minZ = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
};
// Inside the box widened by 1 on every side.
bool IsInGroundBox(const GroundBox& box, const Vector3f& point);

// 1 and the crossing (x, 0, z) when the ground segments p1-p2 and p3-p4 cross (within 1 unit of their
// boxes), else 0. Parallel segments never cross, even when they overlap.
int32_t IntersectSegments(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, const Vector3f& p4,
                          Vector3f& out);

// The ray origin + t x direction against a sphere: 0 (t = 0) for a miss or a zero direction; 1 with the root
// nearer the origin's side when both roots lie on one side of it; -1 with the negative root when the origin
// is inside.
int32_t IntersectRaySphere(const Vector3f& origin, const Vector3f& direction, const Vector3f& centre,
                           float radius, float& t);
