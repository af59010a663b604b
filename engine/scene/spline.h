// Cubic Catmull-Rom segments: the tracks of a spline animation, and the least-squares fit that builds them
// from samples.
#pragma once

#include "engine/core/static_init.h"
#include "quarry/containers/q_array.h"
#include "quarry/math/q_dense_matrix.h"
#include "quarry/math/q_matrix.h"
#include "quarry/math/q_quaternion.h"
#include "quarry/math/q_vector.h"

#include <cstdint>

namespace Quarry_lib
{

// The allocator tag of the animation arrays (the one the scene arrays carry).
inline constexpr int kqAnimationAllocTag = 17;

// The Catmull-Rom basis: (u^3, u^2, u, 1) x basis weighs the four control values of a segment, giving the
// second at u = 0 and the third at u = 1.
const qmMatrix44& qSpline_CatmullRomBasis();
// The start-up entry that builds the basis in its place of the order.
void qSpline_BuildBasis();
inline constexpr StaticInitHook kqSplineBasisStaticInit{STATIC_INIT_SPLINE_BASIS, qSpline_BuildBasis};

// One segment of a 3-vector track: its time span and the four control values of each component.
struct qVector3Spline
{
    float start;
    float end;
    float rows[3][4];

    void Evaluate(float t, qmVector3& out) const;
    // At the segment's own parameter u (0 at start, 1 at end).
    void EvaluateAt(float u, qmVector3& out) const;
};
static_assert(sizeof(qVector3Spline) == 56);

// One segment of a rotation track. Values are renormalised unless already within 0.1% of unit length.
struct qQuatSpline
{
    float start;
    float end;
    float rows[4][4];

    void Evaluate(float t, qmQuaternion& out) const;
    void EvaluateAt(float u, qmQuaternion& out) const;
};
static_assert(sizeof(qQuatSpline) == 72);

using qVector3Track = qArray<qVector3Spline, kqAnimationAllocTag>;
using qQuatTrack = qArray<qQuatSpline, kqAnimationAllocTag>;
using qVector3Samples = qArray<qmVector3, kqAnimationAllocTag>;
using qQuatSamples = qArray<qmQuaternion, kqAnimationAllocTag>;

// The segment of [first, last) whose [start, end) holds t, by halving; -1 when the range runs out. A single
// candidate is answered without looking at its times, so times before the track find segment 0.
int32_t qVector3Spline_FindSegment(const qVector3Track& track, int32_t first, int32_t last, float t);
int32_t qQuatSpline_FindSegment(const qQuatTrack& track, int32_t first, int32_t last, float t);

// The samples a fit of first..last looks at: at least minWidth intervals, widened around the range and kept
// inside [0, count - 1]. u0 and u1 are the window's ends on the range's own parameter (u0 <= 0, u1 >= 1).
// False when the samples cannot give such a window.
bool qSplineFit_Window(int32_t count, int32_t first, int32_t last, int32_t minWidth, int32_t& windowFirst,
                       int32_t& windowLast, float& u0, float& u1);

// The four control values whose segment, spread over [u0, u1], fits the column of samples y best in the
// least-squares sense (all zeros when the samples cannot decide them). False when memory ran out.
bool qSplineFit_LeastSquares(const qmMatrix44& basis, const qmDenseMatrix& y, float out[4], float u0,
                             float u1);

} // namespace Quarry_lib
