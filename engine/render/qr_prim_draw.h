// Wire outlines for debugging the scene: boxes, segments, spheres, camera frusta and axis tripods, each in one
// ARGB colour. Every call is self-contained: shader, vertex layout, default texture, a line list.
#pragma once

#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_streams.h"
#include "quarry/math/q_matrix.h"
#include "quarry/math/q_view_projection.h"

#include <cstdint>

namespace Quarry_lib
{

struct qrPrimVertex
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(qrPrimVertex) == 36, "the debug vertex layout is 36 bytes");

qrVertexDesc& qrPrimDraw_GetVertexDesc();

// Positions by the world-view-projection matrix, colour from vertex constant c4.
class qrPrimDrawShader : public qrDefaultDrawShader
{
public:
    bool Select(qrTransformState* transforms) override;
};

namespace qrPrimDraw
{
void DrawAABox(const qmVector3& min, const qmVector3& max, uint32_t colour);
void DrawSeg(const qmVector3& a, const qmVector3& b, uint32_t colour);
void DrawSphereOutline(const qmVector3& centre, float radius, uint32_t colour);
void DrawFrustum(const qrViewProjection& camera, uint32_t colour);
void DrawAxes(const qmMatrix44& matrix, float length, bool removeScale, bool undoMirroring);
} // namespace qrPrimDraw

} // namespace Quarry_lib
