// A transform split into parts that blend well: a translation, a rotation, a stretch along axes of its own
// and a mirror sign. Key-frame animation interpolates parts instead of raw matrices, and the animation
// compressor fits curves to them.
#pragma once

#include "quarry/math/q_matrix.h"
#include "quarry/math/q_quaternion.h"
#include "quarry/math/q_vector.h"

namespace Quarry_lib
{

// The tolerance every caller of the decomposition passes: scales this close to 1, or to each other, snap.
inline constexpr float kqmAffineTolerance = 0.0001f;

struct qmAffineParts
{
    qmVector4 t;    // translation, w = 0
    qmQuaternion q; // essential rotation
    qmQuaternion u; // orientation of the stretch axes
    qmVector4 k;    // stretch along the axes of u, w = 1 after a decomposition
    float f;        // sign of the determinant of the 3x3 part: +1, or -1 for a mirror
};

struct qmTRS
{
    qmVector3 translation;
    qmQuaternion rotation;
    qmVector3 scale;
};

void qmAffineParts_Init(qmAffineParts& parts);
void qmTRS_Init(qmTRS& trs);
void qmTRS_Copy(qmTRS& out, const qmTRS& in);

// Row-vector m = R(u)^-1 x diag(k) x R(u) x R(q) x diag(f) x T(t). Singular matrices decompose too: their
// rotation stays proper and the missing rank shows as zero stretch.
void qmAffine_Decompose(const qmMatrix44& m, qmAffineParts& parts, float tolerance);
void qmAffine_Compose(qmMatrix44& out, const qmAffineParts& parts);
// a at s = 0, b at s = 1. The mirror sign blends linearly, so it passes 0 between keys of opposite sign.
void qmAffine_Interpolate(qmAffineParts& out, const qmAffineParts& a, const qmAffineParts& b, float s);

// Translation, rotation and the signed scale f x k; the stretch axes are dropped.
void qmTRS_FromMatrix(qmTRS& out, const qmMatrix44& m);

// The rotation of the upper 3x3 of a column-vector matrix (the transpose of the engine's form).
qmQuaternion qmQuaternion_FromMatrix(const qmMatrix44& columnForm);

} // namespace Quarry_lib
