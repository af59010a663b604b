/*
 * Draws a mesh surface by surface, with a set of flag bits choosing the lighting, skinning,
 * materials and debug views. RenderOptions first gathers the lights and the settings common to the
 * whole mesh into one MeshDrawShader, then draws the bone boxes, applies vertex animation and goes
 * through the surfaces. That shader object is shared by all surfaces of the call, so a setting
 * made for one surface stays until a later one changes it. Vertex animation writes into the mesh's
 * own vertices, so it has to come before the streams are bound. DebugDraw takes the same path with
 * default parameters.
 */
#include "engine/scene/q_scene_mesh_render.h"
#include "engine/core/q_assert.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "engine/render/qr_mesh_shader.h"
#include "engine/render/qr_prim_draw.h"
#include "engine/render/qr_streams.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"

#include <cmath>
#include <vector>

namespace Quarry_lib
{
namespace
{

// Engine element types and usages of the vertex descriptions.
enum : int32_t
{
    // Types and usages share one enum and their numbers overlap: 1 is both kTypeFloat2 and
    // kUsageBlendWeight. Only the argument position in Reg tells them apart.
    kTypeFloat2 = 1,
    kTypeFloat3 = 2,
    kTypeFloat4 = 3,
    kTypeColour = 4,
    kUsagePosition = 0,
    kUsageBlendWeight = 1,
    kUsageBlendIndices = 2,
    kUsageNormal = 3,
    kUsageTexCoord = 5,
    kUsageColour = 8,
};

// Both descriptions are built on the first call and live as long as the program, so the address
// handed to SetVertexDesc stays good after the draw.
qrVertexDesc& MeshVertexDesc(bool skinned)
{
    static qrVertexDesc plain, withBones;
    static bool built = false;
    if (!built)
    {
        built = true;
        for (qrVertexDesc* desc : {&plain, &withBones})
        {
            // Stream 0 follows the 48-byte vertex: position at 0, normal at 12, colour at 24, and
            // texture coordinates at 40 that end at 48. A change to the vertex has to be made
            // here, in the stride RenderOptions sets, and in the stored form.
            desc->Reg(0, 0, kTypeFloat3, kUsagePosition, 0);
            desc->Reg(0, 12, kTypeFloat3, kUsageNormal, 0);
            desc->Reg(0, 24, kTypeFloat4, kUsageColour, 0);
            desc->Reg(0, 40, kTypeFloat2, kUsageTexCoord, 0);
        }
        // Stream 1 is the 20-byte bone weight record: four floats, then the four index bytes at
        // offset 16, fetched as one packed colour element.
        withBones.Reg(1, 0, kTypeFloat4, kUsageBlendWeight, 0);
        withBones.Reg(1, 16, kTypeColour, kUsageBlendIndices, 0);
    }
    return skinned ? withBones : plain;
}

qmMatrix44 Product(const qmMatrix44& a, const qmMatrix44& b)
{
    qmMatrix44 out;
    qmMatrix44_Multiply(out, a, b);
    return out;
}

// The inverse, zero when the matrix is singular.
qmMatrix44 Inverse(const qmMatrix44& m)
{
    qmMatrix44 out;
    qmMatrix44_Inverse(m, out);
    return out;
}

// Treats p as a point, so the translation in row 3 is added. The fourth column is not used, so
// there is no perspective divide.
qmVector3 Transformed(const qmVector3& p, const qmMatrix44& m)
{
    return {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2)};
}

// Draws a unit cube centred on the matrix's origin and shaped by it. The push and pop must stay
// paired, or the bone's matrix would carry over into the draws that follow.
void DrawBoneBox(const qmMatrix44& m, uint32_t colour)
{
    qRender::PushMultiplyWorldMatrix(m);
    qrPrimDraw::DrawAABox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, colour);
    qRender::PopWorldMatrix();
}

// Copies the frame for this time over the surface's own vertices. What was there before is not
// kept, and normals and colours stay unchanged.
void ApplyVertexAnimation(qSceneMeshSurface& surface, float time)
{
    const qSceneMeshVertexAnim& anim = *surface.m_vertexAnim;
    const int32_t frame = qSceneMesh_VertexAnimFrame(anim.frameRate, time, anim.frames.Count());
    if (frame < 0) return;
    const qSceneMeshVertexAnimFrame& f = anim.frames[frame];
    // A frame longer than its surface (a mesh built in code; a read one is refused) would write past it.
    const int32_t vertices = surface.m_vertices.Count();
    // A frame with fewer entries than the surface has vertices updates only the first ones: 60
    // positions on 100 vertices leave the last 40 where the previous frame put them.
    const int32_t positions = f.positions.Count() < vertices ? f.positions.Count() : vertices;
    const int32_t coords = f.texCoords.Count() < vertices ? f.texCoords.Count() : vertices;
    for (int32_t i = 0; i < positions; ++i)
        surface.m_vertices[i].position = f.positions[i];
    for (int32_t i = 0; i < coords; ++i)
    {
        surface.m_vertices[i].u = f.texCoords[i].u;
        surface.m_vertices[i].v = f.texCoords[i].v;
    }
    // Without this the next draw could go on using the device copy of the old positions.
    qrMemCacheItem_Release(surface.m_vertexCache);
}

} // namespace

qSceneMeshRenderParams::qSceneMeshRenderParams()
{
    sh.Clear();
    qmMatrix44_Identity(shadowMatrix);
}

qmVector4 MeshDebugColour(int32_t index)
{
    static const float kPalette[20][3] = {
        {1, 0, 0},          {0, 1, 0},          {0, 0, 1},          {1, 1, 0},          {0, 1, 1},
        {1, 0, 1},          {0.5f, 0.5f, 1},    {1, 0.5f, 0.5f},    {1, 0, 0.5f},       {0.5f, 0, 1},
        {0, 0.5f, 1},       {1, 0.5f, 0},       {1, 1, 1},          {0.2f, 0.4f, 0.7f}, {0.7f, 0.7f, 0.2f},
        {0.3f, 0.5f, 0.1f}, {0.5f, 0.3f, 0.5f}, {0.2f, 0.2f, 0.8f}, {0.8f, 0.5f, 0.2f}, {0.8f, 0.1f, 0.8f},
    };
    // The remainder is taken twice because % keeps the sign of a negative index: -1 gives -1, then
    // 19, then 19, while 25 gives 5.
    const int32_t i = ((index % 20) + 20) % 20;
    return {kPalette[i][0], kPalette[i][1], kPalette[i][2], 1.0f};
}

// Turns a time into a frame of an endless loop, or -1 when there are no frames. At rate 12 with 8
// frames, time 2.5 gives 30 and so frame 6; time -0.25 gives -3, which wraps up to frame 5.
int32_t qSceneMesh_VertexAnimFrame(int32_t frameRate, float time, int32_t frameCount)
{
    if (frameCount <= 0) return -1;
    const double raw = std::trunc(static_cast<double>(static_cast<float>(frameRate) * time));
    // An infinite or NaN product falls back to the first frame, as it has no integer value to
    // convert to.
    if (!std::isfinite(raw)) return 0;
    // The wrap is done in floating point before the conversion, so a time too large for a 32-bit
    // frame number still lands inside the range.
    const double wrapped = std::fmod(raw, static_cast<double>(frameCount));
    const int32_t frame = static_cast<int32_t>(wrapped < 0 ? wrapped + frameCount : wrapped);
    return frame < frameCount ? frame : 0;
}

void qSceneMesh::DebugDraw()
{
    qSceneMeshRenderParams params;
    RenderOptions(params);
}

void qSceneMesh::RenderOptions(const qSceneMeshRenderParams& params)
{
    const uint32_t flags = params.renderFlags;
    auto has = [&](uint32_t bit) { return (flags & bit) != 0; };
    MeshDrawShader shader;
    static qmVector4 shConstants[qmSphericalHarmonics::NUM_VSHADER_CONSTANTS];
    qmSphericalHarmonics total, scratch;
    total.Clear();
    scratch.Clear();
    // With this flag the caller's harmonics are the base that lights are added to. The sum is sent
    // to the shader only under the same flag, so MESH_RENDER_LIGHTS_TO_SH has to be combined with
    // MESH_RENDER_SH to show.
    if (has(MESH_RENDER_SH)) total = params.sh;
    shader.m_zEnable = has(MESH_RENDER_NO_ZTEST) ? 0 : 1;
    shader.m_zWrite = has(MESH_RENDER_NO_ZWRITE) ? 0 : 1;

    if (has(MESH_RENDER_LIGHTS_TO_SH) || has(MESH_RENDER_LIGHTS))
    {
        for (int32_t i = 0; i < params.lightNodes.Count(); ++i)
        {
            qAnimNode* node = params.lightNodes[i];
            // Empty entries and nodes whose target is no light are skipped. The cast below depends
            // on this kind check.
            if (node == nullptr || node->m_target == nullptr ||
                !node->m_target->IsKindOf(qSceneLight::ClassRecord()))
                continue;
            const qSceneLight& light = *static_cast<const qSceneLight*>(node->m_target);
            qmMatrix44 world;
            node->GetWorldMatrix(world, nullptr);
            const qmVector3 p{world(3, 0), world(3, 1), world(3, 2)};
            const qmVector3 direction = light.GetDirection(world);
            // This flag takes precedence over MESH_RENDER_LIGHTS: a light folded into the
            // harmonics is not added to the shader as well, so it is not counted twice.
            if (has(MESH_RENDER_LIGHTS_TO_SH))
            {
                // Harmonics need one direction for the whole mesh, so a point light is aimed at
                // the centre of the bounds, moved by the mesh's animated matrix. The bounds are
                // read as they stand, without a call to GetBounds.
                const qmVector3 centre =
                    Transformed({(m_boundsMin.x + m_boundsMax.x) / 2, (m_boundsMin.y + m_boundsMax.y) / 2,
                                 (m_boundsMin.z + m_boundsMax.z) / 2},
                                m_animated);
                qmVector3 d = direction;
                if (light.m_type == qSceneLight::kPoint)
                {
                    d = {centre.x - p.x, centre.y - p.y, centre.z - p.z};
                    qmVector3_Normalise(d);
                }
                // The direction is reversed here, so it runs from the mesh to the light. A point
                // light at (0,10,0) over a centre at the origin gives d = (0,-1,0) and passes
                // (0,1,0).
                scratch.SetDirectionalLight({-d.x, -d.y, -d.z}, light.m_colour);
                total.Add(scratch);
                continue;
            }
            const qmVector4 none{0, 0, 0, 0};
            const qmVector4 white{1, 1, 1, 1};
            const qmVector4 range{1, 0, 0, 10000};
            // The factor is pi/360, which halves a full cone angle in degrees and turns it into
            // radians: 60 degrees becomes 0.5236, whose cosine is 0.866.
            if (light.m_type == qSceneLight::kSpot)
                shader.AddLight(MeshDrawShader::kSpot, p, direction, none, light.m_colour, white, range,
                                {std::cos(light.m_innerAngle * 0.008726646f),
                                 std::cos(light.m_outerAngle * 0.008726646f), 1.0f});
            else if (light.m_type == qSceneLight::kPoint)
                shader.AddLight(MeshDrawShader::kPoint, p, {}, none, light.m_colour, white, range, {});
            else
                shader.AddLight(MeshDrawShader::kDirectional, {}, direction, none, light.m_colour, white,
                                none, {});
        }
    }
    shader.m_specular = has(MESH_RENDER_SPECULAR) ? 1 : 0;
    shader.m_lighting = has(MESH_RENDER_LIGHTS) ? 1 : 0;
    shader.m_perPixel = has(MESH_RENDER_PER_PIXEL) ? 1 : 0;
    if (has(MESH_RENDER_SH))
    {
        total.ComputeVShaderConstants(shConstants, qmSphericalHarmonics::NUM_VSHADER_CONSTANTS);
        qRender::SetVertexShaderConstants(kqrMeshShRegister, &shConstants[0].x,
                                          qmSphericalHarmonics::NUM_VSHADER_CONSTANTS);
        shader.m_shEnabled = 1;
    }
    if (has(MESH_RENDER_SHADOW_ID))
    {
        // The counter advances for each mesh drawn with the same parameters.
        shader.SetShadowId(params.shadowIdCounter);
        // This writes through the const reference, so the object the caller passes must not itself
        // be declared const.
        ++const_cast<qSceneMeshRenderParams&>(params).shadowIdCounter;
    }
    if (has(MESH_RENDER_SHADOW_RECEIVE))
    {
        shader.m_shadowReceive = 1;
        shader.m_shadowMatrix = params.shadowMatrix;
    }
    if (has(MESH_RENDER_DEBUG_SURFACES))
    {
        shader.m_lighting = 0;
    }
    // The order of these tests matters. Vertex colours override the lighting flags set above, and
    // per-pixel lighting is dropped whenever lighting has ended up off, including by the debug
    // surfaces just before.
    if (has(MESH_RENDER_VERTEX_COLOURS))
    {
        shader.m_lighting = 0;
        shader.m_vertexColours = 1;
        shader.m_perPixel = 0;
    }
    else if (shader.m_lighting == 0)
    {
        shader.m_perPixel = 0;
    }
    if (has(MESH_RENDER_FOG))
    {
        shader.m_fogMode = params.fogMode;
        shader.m_fogColour = params.fogColour;
        qRender::SetVertexShaderConstants(kqrMeshFogRegister, &params.fogParams.x, 1);
    }
    if (has(MESH_RENDER_DEBUG_SKELETON) && !has(MESH_RENDER_NO_SKINNING))
    {
        // The boxes are drawn on top of the current world matrix, so each bone's animated matrix
        // is first made relative to the mesh. The bind matrices further down are drawn as they
        // are.
        const qmMatrix44 inverse = Inverse(m_animated);
        for (const qSceneMeshSurface& surface : m_surfaceList)
            for (const qSceneMeshBone& bone : surface.m_bones)
                if (bone.node != nullptr && bone.node->IsKindOf(qSceneBone::ClassRecord()))
                    DrawBoneBox(Product(bone.node->m_animated, inverse), 0xFF0000FFu);
    }
    if (has(MESH_RENDER_DEBUG_BIND_POSE))
        for (const qSceneMeshSurface& surface : m_surfaceList)
            for (const qSceneMeshBone& bone : surface.m_bones)
                DrawBoneBox(bone.bind, 0xFFFF0000u);
    // Has to run before the surface loop, which binds these same vertices for drawing.
    if (has(MESH_RENDER_VERTEX_ANIM))
        for (qSceneMeshSurface& surface : m_surfaceList)
            if (surface.m_vertexAnim != nullptr) ApplyVertexAnimation(surface, params.time);

    // Kept outside the loop so that its memory is used again from surface to surface.
    std::vector<qmMatrix44> palette;
    for (int32_t i = 0; i < m_surfaceList.Count(); ++i)
    {
        qSceneMeshSurface& surface = m_surfaceList[i];
        palette.clear();
        // MESH_RENDER_NO_SKINNING wins over MESH_RENDER_SKINNING, and a surface without bones is
        // drawn rigid in any case.
        const bool skinned =
            has(MESH_RENDER_SKINNING) && !surface.m_bones.IsEmpty() && !has(MESH_RENDER_NO_SKINNING);
        if (skinned)
        {
            const qmMatrix44 inverse = Inverse(m_animated);
            qRender::SetVertexDesc(&MeshVertexDesc(true));
            // Each matrix takes a vertex from the mesh into the bone's bind space, out again by
            // the bone's animated matrix, and back into the mesh's space. A bone still at its bind
            // pose under the mesh gives the identity, so its vertices stay where they are.
            for (const qSceneMeshBone& bone : surface.m_bones)
                if (bone.node != nullptr && bone.node->IsKindOf(qSceneBone::ClassRecord()))
                    palette.push_back(Product(Product(bone.invBind, bone.node->m_animated), inverse));
        }
        else
        {
            qRender::SetVertexDesc(&MeshVertexDesc(false));
        }
        shader.m_cull = surface.m_cullMode;
        qrTextureRef bound;
        if (has(MESH_RENDER_DEBUG_SURFACES))
        {
            // Each surface gets a flat colour by its number, repeating after 20, and is drawn
            // solid and unblended, so that the surfaces can be told apart.
            shader.SetMaterial(MeshDebugColour(i), {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0f);
            shader.m_fillMode = 3;
            shader.m_alphaBlend = 0;
            shader.m_shEnabled = 0;
        }
        else if (surface.m_material == nullptr)
        {
            shader.m_alphaBlend = 1;
            shader.m_fillMode = 3;
            qRender::SetTexture(0, static_cast<qrTextureResourcePC*>(nullptr));
        }
        else
        {
            qSceneMeshMaterial& material = *surface.m_material;
            if (has(MESH_RENDER_MATERIALS))
            {
                shader.SetMaterial(has(MESH_RENDER_MATERIAL_AMBIENT) ? material.ambient
                                                                     : qmVector4{0, 0, 0, 0},
                                   material.diffuse, material.specular, material.power);
                // Fill mode 2 is wireframe and 3 is solid.
                shader.m_fillMode = material.wireframe ? 2 : 3;
                shader.m_alphaBlend = material.alphaBlend != 0 ? 1 : 0;
            }
            else
            {
                shader.SetMaterial({0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0.0f);
                shader.m_alphaBlend = 1;
            }
            if (has(MESH_RENDER_TRANSLUCENT_PASS))
            {
                // An unblended surface is left out of the translucent pass before any stream is
                // bound. The opaque pass skips nothing here; it only marks the shader.
                if (material.alphaBlend == 0) continue;
                shader.m_translucentPass = 1;
            }
            if (has(MESH_RENDER_OPAQUE_PASS)) shader.m_opaquePass = 1;
            shader.m_alphaTest192 = material.noAlphaTest == 0 ? 1 : 0;
            // Layer 1 is the only layer drawn from, and it supplies both the addressing and the
            // texture.
            const qSceneMeshTextureLayer& base = material.layers[1];
            // Mirroring wins over wrapping when both are set: 2 for mirror, 1 for wrap, 3 for
            // neither.
            shader.m_addressU = base.mirrorU ? 2 : base.wrapU ? 1 : 3;
            shader.m_addressV = base.mirrorV ? 2 : base.wrapV ? 1 : 3;
            if (has(MESH_RENDER_TEXTURES))
            {
                // A texture already held by the layer is preferred to a lookup by name. The result
                // of a lookup is not written back to the layer, so it is asked for again on the
                // next draw; bound keeps it until this surface has been drawn.
                if (base.texture)
                    bound = base.texture;
                else if (base.textureName.length() > 0)
                    bound = qResourceManager::GetTexture(base.textureName.c_str());
            }
            qRender::SetTexture(0, bound.get());
        }
        // Comes after the material's own choice, so that the flag overrides it.
        if (has(MESH_RENDER_WIREFRAME)) shader.m_fillMode = 2;
        // An unskinned surface has an empty palette, so its count of 0 replaces what a skinned
        // surface before it may have set.
        shader.m_boneCount = static_cast<int32_t>(palette.size());
        qRender::SetDrawShader(&shader);
        shader.SetBonePalette(palette.data(), static_cast<int32_t>(palette.size()));
        if ((surface.m_flags & QMESH_SURFACE_PS2_GEOMETRY) != 0)
            qAssertFailed("qSceneMesh::RenderOptions", __FILE__, __LINE__,
                          "!(m_surfaceList(i).m_flags & qSceneMeshSurface::QMESH_SURFACE_PS2_GEOMETRY)");
        qrVertexStream vertices;
        vertices.stream = 0;
        vertices.data = surface.m_vertices.Data();
        // The stride must agree with the offsets in MeshVertexDesc; 100 vertices make a stream of
        // 4800 bytes. The cache item goes along as the handle for the device copy of this array.
        vertices.stride = 48;
        vertices.size = static_cast<uint32_t>(surface.m_vertices.Count()) * 48u;
        vertices.item = &surface.m_vertexCache;
        qRender::SetVertexStream(vertices);
        // Bound for any surface with bones, even when skinning is off; the plain description reads
        // only stream 0 and ignores it.
        if (!surface.m_bones.IsEmpty())
        {
            qrVertexStream weights;
            weights.stream = 1;
            weights.data = surface.m_boneWeights.Data();
            weights.stride = 20;
            weights.size = static_cast<uint32_t>(surface.m_boneWeights.Count()) * 20u;
            weights.item = &surface.m_boneWeightCache;
            qRender::SetVertexStream(weights);
        }
        qrIndexStream indices;
        indices.data = surface.m_indices.Data();
        indices.size = static_cast<uint32_t>(surface.m_indices.Count()) * 2u;
        indices.item = &surface.m_indexCache;
        qRender::SetIndexStream(indices);
        // The last argument is the number of indices, not of triangles, for lists and strips
        // alike.
        qRender::DrawIndexed(surface.IsStrip() ? kqrPrimTriangleStrip : kqrPrimTriangleList, 0,
                             surface.m_indices.Count());
    }
    // The reference in bound ended with the last pass of the loop, so the stage must not go on
    // pointing at that texture.
    qRender::SetTexture(0, static_cast<qrTextureResourcePC*>(nullptr));
}

} // namespace Quarry_lib
