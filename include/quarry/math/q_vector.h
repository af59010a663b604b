// The engine's 3- and 4-vectors of floats.
#pragma once

#include <cmath>

namespace Quarry_lib
{

// Three floats in a 16-byte slot: arrays and records of 3-vectors keep that stride, the fourth float carrying
// no value (kept at 0 so written records are the same every run).
struct qmVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float unused = 0.0f;
};
static_assert(sizeof(qmVector3) == 16, "a 3-vector keeps its 16-byte slot");

struct qmVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Divides v by its length and answers the former length; a zero vector stays as it is and answers 0.
inline float qmVector3_Normalise(qmVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return length;
}

inline qmVector3 qmVector3_Add(const qmVector3& a, const qmVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline qmVector3 qmVector3_Sub(const qmVector3& a, const qmVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline qmVector3 qmVector3_Scale(const qmVector3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

} // namespace Quarry_lib
