// The scene's triangle geometry: surfaces of vertices and 16-bit indices, each with optional skinning, vertex
// animation and material, plus morph targets and a cached bounding box.
#pragma once

#include "engine/render/qr_mem_cache.h"
#include "engine/render/qr_texture_resource.h"
#include "engine/scene/q_scene_node.h"

#include <cstdint>
#include <memory>

namespace Quarry_lib
{

enum : uint32_t
{
    QMESH_SURFACE_TRIANGLE_LIST = 0x4,
    QMESH_SURFACE_TRIANGLE_STRIP = 0x8, // wins when both are set
    QMESH_SURFACE_PS2_GEOMETRY = 0x10,  // prepared for another platform: never drawn, not picked
};

// Packed three and two floats, as the device streams hold them.
struct qSceneFloat3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const qSceneFloat3&) const = default;
};

struct qSceneFloat2
{
    float u = 0.0f;
    float v = 0.0f;
    bool operator==(const qSceneFloat2&) const = default;
};

// One 48-byte record of the vertex stream.
struct qSceneMeshVertex
{
    qSceneFloat3 position;
    qSceneFloat3 normal;
    float colour[4] = {}; // r, g, b, a in 0..1
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(qSceneMeshVertex) == 48, "the vertex stream's record is 48 bytes");

// One 20-byte record of the bone-weight stream.
struct qSceneMeshBoneWeight
{
    float weights[4] = {};
    uint8_t indices[4] = {};
};
static_assert(sizeof(qSceneMeshBoneWeight) == 20, "the bone-weight stream's record is 20 bytes");

struct qSceneMeshBone
{
    qSceneNode* node = nullptr; // not owned
    qmMatrix44 bind;            // the bone in mesh space in the bind pose
    qmMatrix44 invBind;         // zero when bind is singular
};

struct qSceneMeshMorph
{
    struct Vertex
    {
        uint32_t values[2] = {}; // carried, not interpreted
        qSceneFloat3 offset;     // a direction: rotated, never translated
    };

    qString name;
    uint32_t values[3] = {}; // carried, not interpreted
    qSceneArray<Vertex, kqSceneAllocTag> m_vertices;
};

struct qSceneMeshVertexAnimFrame
{
    uint32_t value = 0; // carried, not interpreted
    qSceneArray<qSceneFloat3, 0> positions;
    qSceneArray<qSceneFloat2, 0> texCoords;
};

// Frame i replaces the positions and texture coordinates of the surface's first vertices.
struct qSceneMeshVertexAnim
{
    int32_t frameRate = 0;
    qSceneArray<qSceneMeshVertexAnimFrame, 0> frames;
};

struct qSceneMeshTextureLayer
{
    qString textureName;
    uint32_t value4 = 0;     // carried, not interpreted
    uint64_t value8[2] = {}; // carried, not interpreted
    bool mirrorU = false;    // the base texture's address modes: mirror, else wrap, else clamp
    bool mirrorV = false;
    bool wrapU = false;
    bool wrapV = false;
    uint32_t values4b[2] = {};                         // carried, not interpreted
    qrTextureRef texture;                              // resolved when drawn; not stored
    uint32_t runtime[7] = {0, 0, 0, 0, 2, 0, 0};       // not stored
    qSceneArray<qrTextureRef, kqSceneAllocTag> frames; // not stored; copies share the references
};

struct qSceneMeshMaterial
{
    static constexpr int kLayerCount = 11;

    qString name;
    qSceneMeshTextureLayer layers[kLayerCount]; // layer 1 is the base texture
    qmVector4 diffuse;
    qmVector4 ambient;
    qmVector4 specular;
    float power = 0.0f;
    qmVector4 emissive; // carried, not drawn
    bool wireframe = false;
    bool reserved = false;
    uint32_t alphaBlend = 0;
    uint8_t runtimeFlag = 0; // neither stored nor used
    uint8_t noAlphaTest = 0; // not stored
};

// Releasing a cache item frees its device copy, or clears the loaded mark of an item in no cache.
void qrMemCacheItem_Release(qrMemCacheItem& item);

struct qSceneMeshSurface
{
    qSceneMeshSurface() = default;
    // A copy starts with empty cache items, so it uploads its own data when first drawn.
    qSceneMeshSurface(const qSceneMeshSurface& other) { *this = other; }
    qSceneMeshSurface& operator=(const qSceneMeshSurface& other);
    ~qSceneMeshSurface();

    bool IsStrip() const { return (m_flags & QMESH_SURFACE_TRIANGLE_STRIP) != 0; }

    uint32_t m_flags = 0;
    int32_t m_cullMode = 0; // 0 counter-clockwise faces culled, 1 clockwise, 2 none
    qSceneArray<qSceneMeshVertex, kqSceneAllocTag> m_vertices;
    qrMemCacheItem m_vertexCache;
    qSceneArray<uint16_t, kqSceneAllocTag> m_indices;
    qrMemCacheItem m_indexCache;
    qSceneArray<qSceneMeshBoneWeight, kqSceneAllocTag> m_boneWeights; // one per vertex when skinned
    qrMemCacheItem m_boneWeightCache;
    qSceneArray<qSceneMeshBone, kqSceneAllocTag> m_bones;
    std::unique_ptr<qSceneMeshVertexAnim> m_vertexAnim;
    std::unique_ptr<qSceneMeshMaterial> m_material;
};

class qSceneMesh : public qSceneNode
{
public:
    qSceneMesh();
    ~qSceneMesh() override;
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    void Serialize(qSerialStream& stream) override;
    void GetBounds(qmAABox& out) override;
    // Two-sided against every triangle; the nearest hit wins, the first one met on equal distances.
    bool Pick(const qmVector3& origin, const qmVector3& direction, qScenePickHit& hit) override;
    // Draws the mesh with the default render parameters.
    void DebugDraw() override;
    void RenderOptions(const struct qSceneMeshRenderParams& params);
    int32_t ClassFlag() const override { return 0; }
    // Also rewrites the vertices, morph offsets and bone matrices into the new basis.
    void Transform(const qmMatrix44& post, const qmMatrix44& pre) override;

    bool m_boundsDirty = false;
    qmVector3 m_boundsMin;
    qmVector3 m_boundsMax;
    qSceneArray<qSceneMeshSurface, kqSceneAllocTag> m_surfaceList;
    qSceneArray<qSceneMeshMorph, kqSceneAllocTag> m_morphList;
};

} // namespace Quarry_lib
