// Scenes built in memory and written to and read back from scene files in memory.
#pragma once

#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"
#include "engine/scene/q_scene_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

namespace scene_test
{
using namespace Quarry_lib;

// The classes are registered by each test that needs them, not at start-up: the start-up test wants a
// registry that nothing has touched.
class SceneTest : public ::testing::Test
{
protected:
    // gtest calls this before each test, so the registration call is repeated many times in one
    // process.
    void SetUp() override { qScene_RegisterClasses(); }
};

inline qmMatrix44 Identity()
{
    qmMatrix44 m;
    qmMatrix44_Identity(m);
    return m;
}

inline qmMatrix44 Translation(float x, float y, float z)
{
    // The translation sits in row 3, which makes this a row-vector matrix: (0, 0, 0, 1) times it
    // gives (x, y, z, 1).
    qmMatrix44 m = Identity();
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

inline qmMatrix44 Scaling(float x, float y, float z)
{
    qmMatrix44 m = Identity();
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

// A rotation by 90 degrees about z: x goes to y.
inline qmMatrix44 QuarterTurnZ()
{
    // Only the non-zero elements are set, so this relies on a new qmMatrix44 starting out as
    // zeros. The row vector (1, 0, 0) picks out row 0 and becomes (0, 1, 0).
    qmMatrix44 m;
    m(0, 1) = 1.0f;
    m(1, 0) = -1.0f;
    m(2, 2) = 1.0f;
    m(3, 3) = 1.0f;
    return m;
}

inline qmMatrix44 Product(const qmMatrix44& a, const qmMatrix44& b)
{
    qmMatrix44 out;
    qmMatrix44_Multiply(out, a, b);
    return out;
}

inline void ExpectNear(const qmVector3& a, const qmVector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void ExpectNear(const qmMatrix44& a, const qmMatrix44& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

inline void Attach(qSceneNode* parent, std::initializer_list<qSceneNode*> children)
{
    // The ASSERT leaves only this function: after a refused child the later ones stay unattached
    // and the calling test goes on.
    for (qSceneNode* child : children)
        ASSERT_TRUE(parent->BranchAttach(child));
}

inline std::vector<uint8_t> Write(std::initializer_list<qObject*> roots,
                                  const std::map<const qClass*, int32_t>& versions = {})
{
    std::vector<qObject*> list(roots);
    qSceneMemoryStream out;
    // versions overrides the version stored for single classes, as when qSceneNode is written as
    // version 1 to leave out its properties. A failed write is recorded, but the bytes so far are
    // still returned.
    EXPECT_TRUE(qSceneSerialStream::Write(out, list.data(), static_cast<int32_t>(list.size()), versions));
    return out.Bytes();
}

// The roots of a scene file, deleted with the reader.
struct ReadScene
{
    explicit ReadScene(const std::vector<uint8_t>& bytes)
    {
        qSceneMemoryStream in(bytes);
        ok = qSceneSerialStream::Read(in, roots);
    }
    ~ReadScene()
    {
        // The roots can be of unrelated classes, such as a group beside an animation node, so each
        // goes through DeleteObject as a plain qObject.
        for (qObject* root : roots)
            qSceneSerialStream::DeleteObject(root);
    }
    template <class T> T* Root(int32_t i = 0) const
    {
        // Null means either that there is no root i or that it is of another class.
        return i < roots.Count() ? dynamic_cast<T*>(roots[i]) : nullptr;
    }

    bool ok = false;
    qSceneArray<qObject*, kqSceneAllocTag> roots;
};

// The first length bytes of a file, read in place.
class PrefixStream : public qIOStream
{
public:
    // Only the pointer is kept, so bytes must outlive the stream, and length must not exceed its
    // size.
    PrefixStream(const std::vector<uint8_t>& bytes, uint32_t length) : m_bytes(bytes.data()), m_length(length)
    {
    }
    bool IsReadable() override { return true; }
    bool IsWritable() override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // m_position never passes m_length, so the subtraction cannot wrap. With length 10 and
        // position 8, a read of 4 copies 2 bytes and returns 2.
        const uint32_t n = count < m_length - m_position ? count : m_length - m_position;
        if (n > 0) std::memcpy(buffer, m_bytes + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int32_t origin) override
    {
        // Worked out in 64 bits so that a step before the start goes negative instead of wrapping,
        // then clamped to the stream. From the end of 10 bytes, -4 gives 6 and -20 gives 0.
        const int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? m_position : m_length;
        const int64_t to = base + offset;
        m_position = to < 0 ? 0 : to > m_length ? m_length : static_cast<uint32_t>(to);
        return m_position;
    }
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_length; }

private:
    const uint8_t* m_bytes;
    uint32_t m_length;
    uint32_t m_position = 0;
};

// Every shorter piece of the file gives no scene and leaves nothing behind.
inline void ExpectEveryCutRefused(const std::vector<uint8_t>& bytes)
{
    // Taken before the loop, since a refused read must free whatever it had built: nothing here
    // deletes the roots, so a leftover object shows up in the final count.
    const int32_t live = qPlatform_MemGetCounters().live;
    for (uint32_t length = 0; length < bytes.size(); ++length)
    {
        PrefixStream in(bytes, length);
        qSceneArray<qObject*, kqSceneAllocTag> roots;
        ASSERT_FALSE(qSceneSerialStream::Read(in, roots)) << "cut at " << length;
    }
    EXPECT_EQ(qPlatform_MemGetCounters().live, live);
}

inline qSceneMeshVertex Vertex(float x, float y, float z)
{
    qSceneMeshVertex v;
    v.position = {x, y, z};
    v.normal = {0, 0, 1};
    v.colour[0] = v.colour[3] = 1.0f;
    v.u = x;
    v.v = y;
    return v;
}

// One surface of the given vertices and indices, a list unless flags say otherwise.
inline qSceneMeshSurface& AddSurface(qSceneMesh& mesh, std::initializer_list<qSceneMeshVertex> vertices,
                                     std::initializer_list<uint16_t> indices,
                                     uint32_t flags = QMESH_SURFACE_TRIANGLE_LIST)
{
    qSceneMeshSurface surface;
    surface.m_flags = flags;
    for (const qSceneMeshVertex& v : vertices)
        surface.m_vertices.Add(v);
    for (uint16_t i : indices)
        surface.m_indices.Add(i);
    mesh.m_surfaceList.Add(surface);
    // The reference points into the mesh's own array, so finish with it before adding another
    // surface, which may move the elements.
    return mesh.m_surfaceList[mesh.m_surfaceList.Count() - 1];
}

// A mesh with everything the stored form holds: a skinned surface bound to bone, a material with textured
// layers, vertex animation and a morph.
inline qSceneMesh* FullMesh(qSceneNode* bone)
{
    qSceneMesh* mesh = new qSceneMesh;
    mesh->SetName("full mesh");
    // Two triangles sharing the edge between vertices 1 and 2. All work on s is done before the
    // second AddSurface below.
    qSceneMeshSurface& s = AddSurface(
        *mesh, {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0), Vertex(1, 1, 0)}, {0, 1, 2, 2, 1, 3});
    s.m_cullMode = 2;
    s.m_flags |= 0x100; // carried as it is
    for (int i = 0; i < 4; ++i)
    {
        // One entry per vertex, with weights that sum to 1. The second influence uses bone 1, so
        // m_bones needs at least two entries.
        qSceneMeshBoneWeight w;
        w.weights[0] = 0.75f;
        w.weights[1] = 0.25f;
        w.indices[1] = 1;
        s.m_boneWeights.Add(w);
    }
    qSceneMeshBone b;
    // Both entries name the same node with different bind matrices. The mesh only refers to the
    // bone: a bone outside the mesh's tree has to be deleted separately.
    b.node = bone;
    b.bind = Translation(0, 0, 1);
    qmMatrix44_Inverse(b.bind, b.invBind);
    s.m_bones.Add(b);
    b.bind = Scaling(2, 2, 2);
    qmMatrix44_Inverse(b.bind, b.invBind);
    s.m_bones.Add(b);
    s.m_material = std::make_unique<qSceneMeshMaterial>();
    qSceneMeshMaterial& m = *s.m_material;
    m.name = "turf";
    m.layers[1].textureName = "ART\\pitch";
    m.layers[1].wrapU = m.layers[1].mirrorV = true;
    m.layers[1].value4 = 7;
    // All eight bytes differ, so a lost or swapped half shows when the value is read back.
    m.layers[1].value8[1] = 0x0123456789ABCDEFull;
    m.layers[1].values4b[1] = 9;
    m.layers[10].textureName = "ART\\ball";
    m.diffuse = {0.5f, 0.6f, 0.7f, 1.0f};
    m.specular = {1, 1, 1, 1};
    m.power = 12.0f;
    m.emissive = {0.1f, 0, 0, 0};
    m.wireframe = true;
    m.alphaBlend = 1;
    s.m_vertexAnim = std::make_unique<qSceneMeshVertexAnim>();
    s.m_vertexAnim->frameRate = 25;
    qSceneMeshVertexAnimFrame frame;
    frame.value = 3;
    frame.positions.Add({0, 0, 1});
    frame.positions.Add({1, 0, 1});
    frame.texCoords.Add({0.5f, 0.5f});
    s.m_vertexAnim->frames.Add(frame);
    // A frame with no positions or texture coordinates covers the zero counts.
    s.m_vertexAnim->frames.Add(qSceneMeshVertexAnimFrame{});

    // This surface has no material, bones or vertex animation, so the stored form is also tested
    // with those parts absent.
    AddSurface(*mesh, {Vertex(0, 0, 2), Vertex(0, 1, 2), Vertex(1, 0, 2)}, {0, 1, 2},
               QMESH_SURFACE_TRIANGLE_STRIP);
    qSceneMeshMorph morph;
    morph.name = "smile";
    morph.values[0] = 1;
    morph.values[2] = 0xFFFFFFFFu;
    qSceneMeshMorph::Vertex mv;
    mv.values[0] = 2;
    mv.offset = {0, 0.5f, 0};
    morph.m_vertices.Add(mv);
    mesh->m_morphList.Add(morph);
    return mesh;
}

inline int32_t LiveBlocks()
{
    return qPlatform_MemGetCounters().live;
}

} // namespace scene_test
