// Drawing a mesh: lights gathered per light or into spherical harmonics, vertex animation, skinning
// palettes, material and pass settings on a mesh draw shader, and one indexed draw per surface.
#pragma once

#include "engine/render/qm_spherical_harmonics.h"
#include "engine/scene/q_anim_node.h"
#include "quarry/containers/q_array.h"

#include <cstdint>

namespace Quarry_lib
{

enum : uint32_t
{
    MESH_RENDER_LIGHTS = 1u << 0,
    MESH_RENDER_SH = 1u << 1,
    MESH_RENDER_SPECULAR = 1u << 2,
    MESH_RENDER_SHADOW_RECEIVE = 1u << 3,
    MESH_RENDER_TEXTURES = 1u << 4,
    MESH_RENDER_WIREFRAME = 1u << 5,
    MESH_RENDER_MATERIALS = 1u << 6,
    MESH_RENDER_DEBUG_SKELETON = 1u << 8,
    MESH_RENDER_DEBUG_SURFACES = 1u << 9,
    MESH_RENDER_NO_SKINNING = 1u << 10,
    MESH_RENDER_SHADOW_ID = 1u << 11,
    MESH_RENDER_MATERIAL_AMBIENT = 1u << 12,
    MESH_RENDER_VERTEX_COLOURS = 1u << 13,
    MESH_RENDER_DEBUG_BIND_POSE = 1u << 14,
    MESH_RENDER_SKINNING = 1u << 15,
    MESH_RENDER_LIGHTS_TO_SH = 1u << 16,
    MESH_RENDER_FOG = 1u << 17,
    MESH_RENDER_NO_ZWRITE = 1u << 18,
    MESH_RENDER_NO_ZTEST = 1u << 19,
    MESH_RENDER_PER_PIXEL = 1u << 20,
    MESH_RENDER_VERTEX_ANIM = 1u << 22,
    MESH_RENDER_TRANSLUCENT_PASS = 1u << 23,
    MESH_RENDER_OPAQUE_PASS = 1u << 24,
};

struct qSceneMeshRenderParams
{
    qSceneMeshRenderParams();
    qSceneMeshRenderParams(const qSceneMeshRenderParams&) = delete;
    qSceneMeshRenderParams& operator=(const qSceneMeshRenderParams&) = delete;

    qmSphericalHarmonics sh;
    int32_t reserved0 = 0;
    // Identity by default: the default draw asks for shadow receiving without naming a projection.
    qmMatrix44 shadowMatrix;
    uint32_t shadowIdCounter = 0;
    int32_t reserved1 = 0;
    qArray<int32_t, 0> reservedList;
    int32_t fogMode = 1;
    uint32_t fogColour = 0;
    qmVector4 fogParams{0.0f, 10000.0f, 0.0001f, 1.0f};
    float time = 0.0f;
    // Each node's target, when it is a light, lights the mesh.
    qArray<qAnimNode*, 0> lightNodes;
    uint32_t renderFlags = 0x5F;
};

// Entry index mod 20 of the debug palette; alpha 1.
qmVector4 MeshDebugColour(int32_t index);

// The frame of a vertex animation at time: the integer part of rate x time wrapped into 0..count-1; -1 when
// there are no frames.
int32_t qSceneMesh_VertexAnimFrame(int32_t frameRate, float time, int32_t frameCount);

} // namespace Quarry_lib
