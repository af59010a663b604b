// Debug primitive drawing.
#include "engine/render/qr_prim_draw.h"

#include "engine/render/q_render.h"
#include "engine/render/qr_colour.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/qr_device_states.h"

#include <cmath>
#include <initializer_list>

namespace Quarry_lib
{
namespace
{

// Draws debug shapes as indexed line lists, setting shader, vertex layout and textures anew for
// each shape. Boxes and spheres use a small shader that takes one colour from a vertex constant,
// while segments and frusta use the default draw shader and carry the colour in their vertices. An
// axis tripod is nine separate segments. Box and frustum corners are computed per call, whereas
// the sphere is one shared unit mesh that a temporary world matrix scales and moves into place.
qrPrimVertex Vertex(const qmVector3& p, uint32_t colour)
{
    // Position and colour alone vary; the normal and texture coordinate are constants that fill
    // out the 36-byte layout.
    return {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, colour, 0.0f, 0.0f};
}

// The debug declaration, then no texture on the stages given.
void DeclareWithoutTextures(std::initializer_list<int32_t> stages)
{
    qRender::SetVertexDesc(&qrPrimDraw_GetVertexDesc());
    for (int32_t stage : stages)
        qRender::SetTexture(stage, nullptr);
}

// Counts are in vertices and indices, not bytes. Two indices make one line, so indexCount has to
// be even: 24 indices draw the 12 edges of a box.
void DrawLines(const qrPrimVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    qRender::SetVertexStream({0, vertices, 36, vertexCount * 36, nullptr});
    qRender::SetIndexStream({indices, 2, indexCount * 2, nullptr});
    qRender::DrawIndexed(kqrPrimLineList, 0, static_cast<int32_t>(indexCount));
}

// Register c4 follows the matrix in c0 to c3, and the program of qrPrimDrawShader copies it to the
// output colour. That program ignores the colour stored in the vertices.
void SetColourConstant(uint32_t colour)
{
    float c[4];
    qrColour_FromARGB(c, colour);
    qRender::SetVertexShaderConstants(4, c, 1);
}

// The unit sphere of the outline: 10 rings of 10 vertices between the poles, then the north and south pole.
struct SphereMesh
{
    // 10 rings x 10 vertices + 2 poles = 102.
    qrPrimVertex vertices[102];
    // 20 lines at the north pole and first ring, 180 between rings and 10 at the south pole make
    // 210 lines, or 420 indices. Changing the loops below means changing this size.
    uint16_t indices[420];

    SphereMesh()
    {
        constexpr float kPi = 3.14159265358979f;
        for (int r = 0; r < 10; ++r)
        {
            // Steps of 180 / 11 degrees keep the rings off the poles: ring 0 lies at about 73.6
            // degrees and ring 9 at about -73.6.
            const float latitude = (90.0f - static_cast<float>(r + 1) * 180.0f / 11.0f) * kPi / 180.0f;
            for (int i = 0; i < 10; ++i)
            {
                const float longitude = 36.0f * static_cast<float>(i) * kPi / 180.0f;
                const float x = std::cos(latitude) * std::cos(longitude);
                const float y = std::cos(latitude) * std::sin(longitude);
                const float z = std::sin(latitude);
                // On a unit sphere around the origin, the position serves as the normal too.
                vertices[10 * r + i] = {x,           y, z, x, y, z, 0xFFFFFFFFu, static_cast<float>(i) / 10.0f,
                                        static_cast<float>(r + 1) / 10.0f};
            }
        }
        vertices[100] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.5f, 1.0f};
        vertices[101] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, -1.0f, 0xFFFFFFFFu, 0.5f, 0.0f};
        int n = 0;
        auto line = [&](int a, int b)
        {
            indices[n++] = static_cast<uint16_t>(a);
            indices[n++] = static_cast<uint16_t>(b);
        };
        // Spokes from the north pole to ring 0, and the loop of ring 0 itself. The modulo joins
        // vertex 9 back to vertex 0.
        for (int i = 0; i < 10; ++i)
        {
            line(100, i);
            line(i, (i + 1) % 10);
        }
        // Each pass links a ring to the next one down and closes that next ring, as ring 0 is
        // closed already. For r = 0 and i = 9 the lines are 9-19 and 19-10.
        for (int r = 0; r < 9; ++r)
            for (int i = 0; i < 10; ++i)
            {
                line(10 * r + i, 10 * (r + 1) + i);
                line(10 * (r + 1) + i, 10 * (r + 1) + (i + 1) % 10);
            }
        // Vertex 90 is the first of the last ring.
        for (int i = 0; i < 10; ++i)
            line(101, 90 + i);
    }
};

// A negative determinant of the 3x3 part.
bool qrMatrix_IsMirrored(const qmMatrix44& m)
{
    // Expanded along the first row. A rotation gives 1, and negating one of its axes gives -1; a
    // flattened matrix gives 0 and counts as not mirrored.
    const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                      m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                      m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    return det < 0.0f;
}

const SphereMesh& Sphere()
{
    // Built at the first outline and reused, since position and radius come from the world matrix.
    static const SphereMesh sphere;
    return sphere;
}

} // namespace

qrVertexDesc& qrPrimDraw_GetVertexDesc()
{
    static qrVertexDesc desc;
    // Registered once. The offsets follow qrPrimVertex, whose last field ends at 28 + 8 = 36
    // bytes.
    static const bool built = []
    {
        desc.Reg(0, 0, 2, 0, 0);  // FLOAT3 position
        desc.Reg(0, 12, 2, 3, 0); // FLOAT3 normal
        desc.Reg(0, 24, 4, 8, 0); // colour
        desc.Reg(0, 28, 1, 5, 0); // FLOAT2 texture coordinate
        return true;
    }();
    (void)built;
    return desc;
}

// Outlines are drawn opaque with depth test and depth writes on, so scene geometry in front hides
// them and they enter the depth buffer themselves.
bool qrPrimDrawShader::Select(qrTransformState*)
{
    qrStateBlock block(true);
    block.ForceAll();
    block.SetRenderState(kRsAlphaTestEnable, 0);
    block.SetRenderState(kRsAlphaBlendEnable, 0);
    block.SetRenderState(kRsZEnable, 1);
    block.SetRenderState(kRsZWriteEnable, 1);
    block.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    block.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    static qrVertexShaderInline vertexShader(
        "vs.1.1\n\ndcl_position v0\n\nm4x4 oPos, v0, c0   ; transform vertices by view/projection matrix\n"
        "mov oD0, c4\n");
    vertexShader.Select();
    if (qRender::GetPixelShaderVersion() < 0x100)
    {
        // Without pixel shaders, stage 0 selects the interpolated vertex colour alone, the same
        // result as the ps.1.1 program in the other branch.
        block.SetTextureStageState(0, kTssColourArg1, kTaDiffuse);
        block.SetTextureStageState(0, kTssAlphaArg1, kTaDiffuse);
        block.SetTextureStageState(0, kTssColourOp, kTopSelectArg1);
        block.SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
    }
    else
    {
        static qrPixelShaderInline pixelShader("ps.1.1\nmov r0, v0\n");
        pixelShader.Select();
    }
    // Sends the queued states, including any stage states from the branch above; the block's
    // destructor would send nothing.
    block.Apply();
    return true;
}

namespace qrPrimDraw
{

void DrawAABox(const qmVector3& min, const qmVector3& max, uint32_t colour)
{
    // Corner bits: 0 picks x, 1 picks y, 2 picks z of the max corner.
    qrPrimVertex corners[8];
    // Corner 5 is binary 101: max x, min y, max z. Two corners share an edge exactly when their
    // numbers differ in one bit.
    for (int c = 0; c < 8; ++c)
    {
        const qmVector3 p{(c & 1) != 0 ? max.x : min.x, (c & 2) != 0 ? max.y : min.y,
                          (c & 4) != 0 ? max.z : min.z};
        corners[c] = Vertex(p, colour);
    }
    // The loop around the min y face, the loop around the max y face, then the four edges along y
    // that join them.
    static const uint16_t kIndices[24] = {0, 1, 1, 5, 5, 4, 4, 0, 3, 7, 7, 6, 6, 2, 2, 3, 0, 2, 4, 6, 7, 5, 1, 3};
    qrPrimDrawShader shader;
    qRender::SetDrawShader(&shader);
    // This constant sets the colour seen on screen, as the shader does not read the one stored in
    // the corners.
    SetColourConstant(colour);
    DeclareWithoutTextures({0, 1, 2, 3});
    DrawLines(corners, 8, kIndices, 24);
}

void DrawSeg(const qmVector3& a, const qmVector3& b, uint32_t colour)
{
    const qrPrimVertex vertices[2] = {Vertex(a, colour), Vertex(b, colour)};
    static const uint16_t kIndices[2] = {0, 1};
    // No colour constant is set here: the colour travels in the two vertices.
    qRender::SelectDefaultDrawShader();
    DeclareWithoutTextures({0, 1, 2, 3});
    DrawLines(vertices, 2, kIndices, 2);
}

void DrawSphereOutline(const qmVector3& centre, float radius, uint32_t colour)
{
    qmMatrix44 place;
    qmMatrix44_Identity(place);
    // Scale on the diagonal, translation in row 3. With radius 2 and centre (5, 0, 0), the pole
    // (0, 0, 1) lands on (5, 0, 2).
    place(0, 0) = radius;
    place(1, 1) = radius;
    place(2, 2) = radius;
    place(3, 0) = centre.x;
    place(3, 1) = centre.y;
    place(3, 2) = centre.z;
    // Multiplied into the current world matrix, so the centre is relative to whatever transform is
    // in force. The pop below must match this push, or later draws would inherit the sphere's
    // placement.
    qRender::PushMultiplyWorldMatrix(place);
    qrPrimDrawShader shader;
    qRender::SetDrawShader(&shader);
    SetColourConstant(colour);
    DeclareWithoutTextures({0, 3});
    const SphereMesh& sphere = Sphere();
    DrawLines(sphere.vertices, 102, sphere.indices, 420);
    qRender::PopWorldMatrix();
    // The stack shader goes last, after the world matrix is back.
}

void DrawFrustum(const qrViewProjection& camera, uint32_t colour)
{
    qmMatrix44 viewProjection, inverse;
    // The inverse of view times projection takes the corners of the clip volume back to the space
    // the view matrix starts from.
    qmMatrix44_Multiply(viewProjection, camera.view, camera.projection);
    qmMatrix44_Inverse(viewProjection, inverse);
    // Corner bits: 0 picks x = 1, 1 picks y = 1, 2 picks the far plane.
    qrPrimVertex corners[8];
    for (int c = 0; c < 8; ++c)
    {
        // Clip depth runs from 0 at the near plane to 1 at the far plane, while x and y run from
        // -1 to 1.
        const qmVector4 clip{(c & 1) != 0 ? 1.0f : -1.0f, (c & 2) != 0 ? 1.0f : -1.0f, (c & 4) != 0 ? 1.0f : 0.0f,
                             1.0f};
        qmVector4 world;
        qmVector4_MulMatrix(world, clip, inverse);
        // Undoing a perspective projection leaves a w other than 1, so the corner must be divided
        // by it. The fallback to 1 avoids a division by zero.
        const float w = world.w != 0.0f ? world.w : 1.0f;
        corners[c] = Vertex({world.x / w, world.y / w, world.z / w}, colour);
    }
    // The near rectangle, the far rectangle, then the four edges between them.
    static const uint16_t kIndices[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    qRender::SelectDefaultDrawShader();
    // The outline's own colour, not a texture left bound by an earlier draw.
    DeclareWithoutTextures({0, 1, 2, 3});
    DrawLines(corners, 8, kIndices, 24);
}

void DrawAxes(const qmMatrix44& matrix, float length, bool removeScale, bool undoMirroring)
{
    // Rows 0 to 2 of the matrix are its axes and row 3 is its origin.
    qmVector3 axes[3];
    for (int r = 0; r < 3; ++r)
        axes[r] = {matrix(r, 0), matrix(r, 1), matrix(r, 2)};
    // Brings each axis to unit length so that the arrows measure exactly length. An axis of length
    // 0 has no direction to keep and stays as it is.
    if (removeScale)
    {
        const qmVector3 lengths = qmMatrix44_AxisLengths(matrix);
        const float l[3] = {lengths.x, lengths.y, lengths.z};
        for (int r = 0; r < 3; ++r)
            if (l[r] > 0.0f) axes[r] = qmVector3_Scale(axes[r], 1.0f / l[r]);
    }
    // Negating all three axes flips the sign of the determinant, which turns a mirrored set back
    // into an unmirrored one. The test can use the original matrix because removing scale divides
    // by positive lengths only.
    if (undoMirroring && qrMatrix_IsMirrored(matrix))
        for (qmVector3& axis : axes)
            axis = qmVector3_Scale(axis, -1.0f);
    const qmVector3 origin{matrix(3, 0), matrix(3, 1), matrix(3, 2)};
    // Opaque red, green and blue for rows 0, 1 and 2.
    static const uint32_t kColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int r = 0; r < 3; ++r)
    {
        // The arrow head's strokes lean back from the tip towards the next axis, either side.
        const qmVector3 tip = qmVector3_Add(origin, qmVector3_Scale(axes[r], length));
        // With unit axes and a length of 10, the head's strokes end 8 units along the arrow and 1
        // unit to either side. The third axis takes the first as its side direction.
        const qmVector3 base = qmVector3_Add(origin, qmVector3_Scale(axes[r], 0.8f * length));
        const qmVector3 side = qmVector3_Scale(axes[(r + 1) % 3], 0.1f * length);
        DrawSeg(origin, tip, kColours[r]);
        DrawSeg(tip, qmVector3_Add(base, side), kColours[r]);
        DrawSeg(tip, qmVector3_Sub(base, side), kColours[r]);
    }
}

} // namespace qrPrimDraw
} // namespace Quarry_lib
