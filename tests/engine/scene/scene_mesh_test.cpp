// Meshes: the stored form and what reading does to it, copying surfaces, the arrays' assignment, refused
// data, bounds, picking and the change of basis.
#include "scene_test_util.h"

#include <string>

using namespace scene_test;

namespace
{

// The bytes of the first object of a scene file, after its class id.
std::vector<uint8_t> FirstObjectBytes(const std::vector<uint8_t>& file)
{
    size_t at = 12;
    const auto size = [&](size_t p)
    {
        return (uint32_t{file[p + 4]} << 24) | (uint32_t{file[p + 5]} << 16) | (uint32_t{file[p + 6]} << 8) |
               file[p + 7];
    };
    at += 8 + size(at) + (size(at) & 1); // the version table
    return {file.begin() + at + 8 + 16, file.begin() + at + 8 + size(at)};
}

class SceneMeshTest : public SceneTest
{
};

TEST_F(SceneMeshTest, ReadingGivesListsTheirBitAndRecomputesTheBox)
{
    qSceneMesh mesh;
    AddSurface(mesh, {Vertex(0, 0, 0), Vertex(4, 0, 0), Vertex(0, 3, 1)}, {0, 1, 2}, 0);
    AddSurface(mesh, {Vertex(-1, 0, 0)}, {}, QMESH_SURFACE_TRIANGLE_STRIP);
    AddSurface(mesh, {Vertex(0, 0, 9)}, {}, QMESH_SURFACE_PS2_GEOMETRY | QMESH_SURFACE_TRIANGLE_LIST);
    mesh.m_boundsMin = {100, 100, 100}; // a stored box that does not fit the vertices
    mesh.m_boundsMax = {101, 101, 101};
    qmAABox box;
    mesh.GetBounds(box); // not read: the stored box stands
    ExpectNear(box.min, {100, 100, 100});

    ReadScene scene(Write({&mesh}));
    ASSERT_TRUE(scene.ok);
    auto* read = scene.Root<qSceneMesh>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_surfaceList[0].m_flags, QMESH_SURFACE_TRIANGLE_LIST);
    EXPECT_EQ(read->m_surfaceList[1].m_flags, QMESH_SURFACE_TRIANGLE_STRIP);
    EXPECT_TRUE(read->m_boundsDirty);
    read->GetBounds(box);
    EXPECT_FALSE(read->m_boundsDirty);
    ExpectNear(box.min, {-1, 0, 0});
    ExpectNear(box.max, {4, 3, 9}); // other platforms' surfaces count for the box

    // Once computed the box stands, whatever the vertices do afterwards.
    read->m_surfaceList[0].m_vertices[0].position = {50, 50, 50};
    read->GetBounds(box);
    ExpectNear(box.max, {4, 3, 9});
}

TEST_F(SceneMeshTest, AMeshWithoutSurfacesHasTheEmptyBox)
{
    qSceneMesh mesh;
    for (bool dirty : {false, true})
    {
        mesh.m_boundsDirty = dirty;
        qmAABox box;
        box.min = {0, 0, 0};
        mesh.GetBounds(box);
        EXPECT_EQ(box.min.x, kqSceneFloatMax);
        EXPECT_EQ(box.max.z, -kqSceneFloatMax);
    }
}

TEST_F(SceneMeshTest, StoredFormOfABareSurfaceAndOfBools)
{
    qSceneMesh mesh;
    qSceneMeshSurface& s = AddSurface(mesh, {Vertex(0, 0, 0)}, {});
    qSceneMeshBone bone;
    bone.invBind(3, 3) = 1.0f;
    s.m_bones.Add(bone);
    std::vector<uint8_t> bytes = FirstObjectBytes(Write({&mesh}));
    // ... the bone's last float, no material, no animation, no morphs.
    const std::vector<uint8_t> tail = {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 10, bytes.end()), tail);

    // A material: the bool byte of 7 reads as true and is written back as 1; the alpha-test switch and the
    // run-time flag are not stored.
    s.m_material = std::make_unique<qSceneMeshMaterial>();
    s.m_material->noAlphaTest = 1;
    s.m_material->runtimeFlag = 1;
    const std::vector<uint8_t> file = Write({&mesh});
    bytes = FirstObjectBytes(file);
    // wireframe, reserved, alphaBlend (4), animation present, morph count (4)
    const size_t wireframe = bytes.size() - 11;
    ASSERT_EQ(bytes[wireframe], 0);
    std::vector<uint8_t> patched = file;
    // The mesh chunk is the file's last: its bytes end the file, but for a pad byte after an odd size.
    size_t end = file.size();
    if ((bytes.size() + 16) % 2 != 0) --end;
    patched[end - 11] = 7;
    ReadScene scene(patched);
    ASSERT_TRUE(scene.ok);
    qSceneMeshMaterial* material = scene.Root<qSceneMesh>()->m_surfaceList[0].m_material.get();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->wireframe);
    EXPECT_EQ(material->noAlphaTest, 0);
    EXPECT_EQ(material->runtimeFlag, 0);
    EXPECT_EQ(FirstObjectBytes(Write({scene.roots[0]}))[wireframe], 1);
}

TEST_F(SceneMeshTest, CopiedSurfacesShareTexturesAndUploadTheirOwnData)
{
    qrTextureResourcePC* texture = new qrTextureResourcePC; // owns itself: the last reference deletes it
    {
        qSceneMeshSurface source;
        source.m_vertices.Add(Vertex(1, 2, 3));
        source.m_material = std::make_unique<qSceneMeshMaterial>();
        source.m_material->layers[1].texture = texture;
        source.m_material->layers[1].frames.Add(texture);
        source.m_vertexAnim = std::make_unique<qSceneMeshVertexAnim>();
        source.m_vertexCache.loaded = 1;
        EXPECT_EQ(texture->m_refCount, 2);

        qSceneMeshSurface copy(source);
        EXPECT_EQ(texture->m_refCount, 4);
        EXPECT_EQ(copy.m_material->layers[1].texture.get(), texture);
        EXPECT_NE(copy.m_material.get(), source.m_material.get());
        EXPECT_NE(copy.m_vertexAnim.get(), source.m_vertexAnim.get());
        EXPECT_EQ(copy.m_vertices[0].position, source.m_vertices[0].position);
        EXPECT_EQ(copy.m_vertexCache.loaded, 0);
        EXPECT_EQ(source.m_vertexCache.loaded, 1);

        // Assigning a surface without material or animation drops the target's and clears its cache marks.
        qSceneMeshSurface bare;
        copy.m_indexCache.loaded = 1;
        copy = bare;
        EXPECT_EQ(copy.m_material, nullptr);
        EXPECT_EQ(copy.m_vertexAnim, nullptr);
        EXPECT_EQ(copy.m_indexCache.loaded, 0);
        EXPECT_EQ(copy.m_vertices.Count(), 0);
        EXPECT_EQ(texture->m_refCount, 2);
        const qSceneMeshSurface& same = source;
        source = same;
        EXPECT_EQ(source.m_vertexCache.loaded, 1); // assigning a surface to itself changes nothing
        source.m_vertexCache.loaded = 0;
    }
    // Both references of the source went with it, and the texture with them (the sanitiser sees a leak).
}

TEST_F(SceneMeshTest, ArrayAssignmentKeepsExactlyTheSourceCount)
{
    qSceneArray<qSceneMeshBoneWeight, kqSceneAllocTag> two, five, none;
    ASSERT_TRUE(two.Resize(2));
    ASSERT_TRUE(five.Resize(5));
    two[1].indices[3] = 9;
    five = two;
    EXPECT_EQ(five.Count(), 2);
    EXPECT_EQ(five.Capacity(), 2);
    EXPECT_EQ(five[1].indices[3], 9);
    five = none;
    EXPECT_EQ(five.Count(), 0);
    EXPECT_EQ(five.Capacity(), 0);
    EXPECT_EQ(five.Data(), nullptr);

    qSceneArray<qSceneMeshMorph, kqSceneAllocTag> morphs;
    ASSERT_TRUE(morphs.Resize(3));
    morphs[2].name = "last";
    morphs.RemoveRange(0, 2);
    EXPECT_EQ(morphs.Count(), 1);
    EXPECT_EQ(morphs.Capacity(), 1);
    EXPECT_STREQ(morphs[0].name.c_str(), "last");
}

TEST_F(SceneMeshTest, DataThatIndexesOutsideItselfIsRefused)
{
    struct Case
    {
        const char* what;
        void (*spoil)(qSceneMesh&);
    };
    const Case cases[] = {
        {"index past the vertices", [](qSceneMesh& m) { m.m_surfaceList[0].m_indices[2] = 4; }},
        {"bone index past the bones",
         [](qSceneMesh& m) { m.m_surfaceList[0].m_boneWeights[3].indices[2] = 2; }},
        {"bone weights not one per vertex",
         [](qSceneMesh& m) { m.m_surfaceList[0].m_boneWeights.Resize(3); }},
        {"animated positions past the vertices",
         [](qSceneMesh& m) { m.m_surfaceList[0].m_vertexAnim->frames[1].positions.Resize(5); }},
        {"animated texture coordinates past the vertices",
         [](qSceneMesh& m) { m.m_surfaceList[0].m_vertexAnim->frames[0].texCoords.Resize(5); }},
    };
    qSceneBone bone;
    for (const Case& c : cases)
    {
        qSceneMesh* mesh = FullMesh(&bone);
        {
            ReadScene sound(Write({mesh, &bone}));
            EXPECT_TRUE(sound.ok) << c.what;
        }
        c.spoil(*mesh);
        const int32_t live = LiveBlocks();
        {
            ReadScene spoilt(Write({mesh, &bone}));
            EXPECT_FALSE(spoilt.ok) << c.what;
        }
        EXPECT_EQ(LiveBlocks(), live) << c.what;
        delete mesh;
    }

    // Morphs index nothing: one longer than the mesh is carried as it is.
    qSceneMesh* mesh = FullMesh(&bone);
    ASSERT_TRUE(mesh->m_morphList[0].m_vertices.Resize(8));
    {
        ReadScene back(Write({mesh, &bone}));
        ASSERT_TRUE(back.ok);
        ASSERT_NE(back.Root<qSceneMesh>(), nullptr);
        EXPECT_EQ(back.Root<qSceneMesh>()->m_morphList[0].m_vertices.Count(), 8);
    }
    delete mesh;
}

TEST_F(SceneMeshTest, PickingIsTwoSidedAndFindsTheNearestTriangle)
{
    // Two triangles in the plane z = 1, the first wound one way and the second the other, then z = 0.5.
    qSceneMesh mesh;
    AddSurface(mesh, {Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(0, 1, 1), Vertex(1, 1, 1)},
               {0, 1, 2, 3, 1, 2});
    AddSurface(mesh, {Vertex(0, 0, 0.5f), Vertex(2, 0, 0.5f), Vertex(0, 2, 0.5f)}, {0, 1, 2},
               QMESH_SURFACE_PS2_GEOMETRY | QMESH_SURFACE_TRIANGLE_LIST);
    struct Case
    {
        const char* what;
        qmVector3 origin, direction;
        bool hit;
        qmVector3 point, normal;
    };
    const Case cases[] = {
        {"front face", {0.25f, 0.25f, -1}, {0, 0, 1}, true, {0.25f, 0.25f, 1}, {0, 0, -1}},
        {"other winding", {0.75f, 0.75f, -1}, {0, 0, 1}, true, {0.75f, 0.75f, 1}, {0, 0, 1}},
        {"from behind", {0.25f, 0.25f, 3}, {0, 0, -1}, true, {0.25f, 0.25f, 1}, {0, 0, -1}},
        {"triangle behind the origin", {0.25f, 0.25f, 3}, {0, 0, 1}, false, {}, {}},
        {"parallel to the plane", {-1, 0.25f, 1}, {1, 0, 0}, false, {}, {}},
        {"outside the triangles", {2, 2, -1}, {0, 0, 1}, false, {}, {}},
        // The point follows the direction as given, t along the normalised one.
        {"unnormalised direction", {0.25f, 0.25f, -1}, {0, 0, 4}, true, {0.25f, 0.25f, 7}, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        qScenePickHit hit;
        hit.point = {9, 9, 9};
        EXPECT_EQ(mesh.Pick(c.origin, c.direction, hit), c.hit) << c.what;
        if (!c.hit)
        {
            ExpectNear(hit.point, {9, 9, 9});
            continue;
        }
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_EQ(hit.node, &mesh);
    }

    // On the shared edge both triangles are at the same distance: the first one met gives the hit.
    qScenePickHit hit;
    ASSERT_TRUE(mesh.Pick({0.5f, 0.5f, -1}, {0, 0, 1}, hit));
    ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(SceneMeshTest, IncompleteTrianglesAreNoTriangles)
{
    struct Case
    {
        const char* what;
        uint32_t flags;
        std::initializer_list<uint16_t> indices;
        bool hit;
    };
    // The triangle 0-1-2 lies under the ray, 3 is far off.
    const Case cases[] = {
        {"list remainder of two", QMESH_SURFACE_TRIANGLE_LIST, {3, 3, 3, 0, 1}, false},
        {"list remainder of one", QMESH_SURFACE_TRIANGLE_LIST, {3, 3, 3, 0}, false},
        {"whole list", QMESH_SURFACE_TRIANGLE_LIST, {3, 3, 3, 0, 1, 2}, true},
        {"strip of two", QMESH_SURFACE_TRIANGLE_STRIP, {0, 1}, false},
        {"strip of four", QMESH_SURFACE_TRIANGLE_STRIP | QMESH_SURFACE_TRIANGLE_LIST, {3, 0, 1, 2}, true},
    };
    for (const Case& c : cases)
    {
        qSceneMesh mesh;
        qSceneMeshSurface& s = AddSurface(
            mesh, {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0), Vertex(50, 50, 0)}, {}, c.flags);
        for (uint16_t i : c.indices)
            s.m_indices.Add(i);
        qScenePickHit hit;
        EXPECT_EQ(mesh.Pick({0.2f, 0.2f, -1}, {0, 0, 1}, hit), c.hit) << c.what;
    }
}

TEST_F(SceneMeshTest, ChangeOfBasisRewritesVerticesMorphsAndBones)
{
    qSceneBone bone;
    qSceneMesh* mesh = FullMesh(&bone);
    qSceneMeshSurface& s = mesh->m_surfaceList[0];
    s.m_vertices[1].normal = {0, 1, 1};
    s.m_vertices[2].normal = {0, 0, 0};
    s.m_vertexCache.loaded = 1;
    mesh->m_boundsDirty = false;
    const qmVector3 boundsMin = mesh->m_boundsMin;

    const qmMatrix44 post = Product(Product(Scaling(1, 1, 3), QuarterTurnZ()), Translation(0, 0, 10));
    qmMatrix44 pre;
    qmMatrix44_Inverse(post, pre);
    const qmMatrix44 bind = s.m_bones[1].bind;
    mesh->Transform(post, pre);

    // Positions move with the translation; normals only turn, and keep unit length (or stay zero).
    EXPECT_EQ(s.m_vertices[1].position, (qSceneFloat3{0, 1, 10}));
    EXPECT_NEAR(s.m_vertices[0].normal.z, 1.0f, 1e-6f);
    const qSceneFloat3 n = s.m_vertices[1].normal;
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
    EXPECT_NEAR(n.x, -n.z / 3.0f, 1e-5f);
    EXPECT_EQ(s.m_vertices[2].normal, (qSceneFloat3{0, 0, 0}));
    EXPECT_EQ(s.m_vertexCache.loaded, 0);
    // Morph offsets turn and scale but do not move.
    EXPECT_NEAR(mesh->m_morphList[0].m_vertices[0].offset.x, -0.5f, 1e-6f);
    EXPECT_NEAR(mesh->m_morphList[0].m_vertices[0].offset.z, 0.0f, 1e-6f);
    // Bones change basis both sides, and their inverses follow.
    ExpectNear(s.m_bones[1].bind, Product(Product(pre, bind), post), 1e-4f);
    ExpectNear(Product(s.m_bones[1].bind, s.m_bones[1].invBind), Identity(), 1e-4f);
    EXPECT_FALSE(mesh->m_boundsDirty);
    ExpectNear(mesh->m_boundsMin, boundsMin);

    // A singular bind leaves a zero inverse.
    s.m_bones[0].bind = qmMatrix44{};
    mesh->Transform(Identity(), Identity());
    ExpectNear(s.m_bones[0].invBind, qmMatrix44{});
    delete mesh;
}

} // namespace
