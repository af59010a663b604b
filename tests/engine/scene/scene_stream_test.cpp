// Scene files: every node kind and a full mesh written and read back equal, old versions without properties,
// and damaged or lying files that give no scene.
#include "scene_test_util.h"

#include "engine/scene/q_anim_node.h"

#include <string>

using namespace scene_test;

namespace
{

struct Chunk
{
    uint32_t id;
    std::vector<uint8_t> data;
};

uint32_t BE32(const uint8_t* b)
{
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The chunks of a well-formed scene file, and the file again from chunks.
std::vector<Chunk> Split(const std::vector<uint8_t>& file)
{
    std::vector<Chunk> chunks;
    for (size_t at = 12; at + 8 <= file.size();)
    {
        const uint32_t size = BE32(&file[at + 4]);
        chunks.push_back({BE32(&file[at]), {file.begin() + at + 8, file.begin() + at + 8 + size}});
        at += 8 + size + (size & 1);
    }
    return chunks;
}

std::vector<uint8_t> Join(const std::vector<Chunk>& chunks)
{
    std::vector<uint8_t> body;
    PutBE32(body, kqSceneFileType);
    for (const Chunk& c : chunks)
    {
        PutBE32(body, c.id);
        PutBE32(body, static_cast<uint32_t>(c.data.size()));
        body.insert(body.end(), c.data.begin(), c.data.end());
        if (c.data.size() & 1) body.push_back(0);
    }
    std::vector<uint8_t> file;
    PutBE32(file, 0x464F524D);
    PutBE32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Object chunk i (from 0), where the object's own bytes start at offset 16.
Chunk& Object(std::vector<Chunk>& chunks, int i)
{
    return chunks[1 + i];
}

class SceneStreamTest : public SceneTest
{
protected:
    // Reads the file and checks that it gives no scene and leaves nothing behind.
    void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what)
    {
        const int32_t live = LiveBlocks();
        {
            ReadScene scene(bytes);
            EXPECT_FALSE(scene.ok) << what;
            EXPECT_EQ(scene.roots.Count(), 0) << what;
        }
        EXPECT_EQ(LiveBlocks(), live) << what;
    }

    // A root of every kind but the mesh, each holding its own data, and a mesh skinned to the bone.
    qSceneNode* EveryKind()
    {
        qSceneGroup* root = new qSceneGroup;
        root->SetName("root");
        root->m_flags |= 0x40;
        root->m_local = Translation(1, 2, 3);
        root->m_properties.Add({"team", "home"});
        root->m_properties.Add({"", "empty name"});
        qSceneDummy* dummy = new qSceneDummy;
        dummy->m_box.max = {2, 3, 4};
        qSceneBone* bone = new qSceneBone;
        bone->SetName("hip");
        bone->m_box.min = {1, 1, 1};
        qSceneShape* shape = new qSceneShape;
        shape->m_points.Add({1, 2, 3});
        shape->m_points.Add({-1, 0, 0.5f});
        qSceneCamera* camera = new qSceneCamera;
        camera->m_fov = 60.0f;
        camera->m_near = 0.5f;
        camera->m_far = 250.0f;
        camera->m_offset = QuarterTurnZ();
        qSceneLight* light = new qSceneLight;
        light->m_type = qSceneLight::kSpot;
        light->m_colour = {1, 0.5f, 0.25f, 1};
        light->m_innerAngle = 20.0f;
        light->m_outerAngle = 40.0f;
        light->m_params[6] = 7.0f;
        light->m_vectorA = {1, 2, 3, 4};
        light->m_valueF = 0.125f;
        light->m_flagB = 1;
        light->m_flagA = 0;
        light->m_offset = Translation(0, 5, 0);
        light->m_nodes.Add(dummy);
        light->m_nodes.Add(bone);
        Attach(root, {new qSceneNull, dummy, bone, shape, camera, light, FullMesh(bone)});
        Attach(dummy, {new qSceneNull});
        return root;
    }
};

TEST_F(SceneStreamTest, EveryKindReadsBackAsItWasWritten)
{
    qSceneNode* root = EveryKind();
    const std::vector<uint8_t> bytes = Write({root});
    delete root;

    ReadScene scene(bytes);
    ASSERT_TRUE(scene.ok);
    ASSERT_EQ(scene.roots.Count(), 1);
    auto* read = scene.Root<qSceneGroup>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Write({read}), bytes); // every field, link and token as written

    EXPECT_STREQ(read->Name().c_str(), "root");
    EXPECT_EQ(read->m_flags, 0x41u);
    ASSERT_EQ(read->m_properties.Count(), 2);
    EXPECT_STREQ(read->m_properties[1].value.c_str(), "empty name");
    ASSERT_EQ(read->ChildCount(), 7);
    for (int32_t i = 0; i < read->ChildCount(); ++i)
        EXPECT_EQ(read->Child(i)->Parent(), read);
    auto* light = dynamic_cast<qSceneLight*>(read->Child(5));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->m_flagB, 1);
    EXPECT_EQ(light->m_nodes[1], read->Child(2));
    auto* mesh = dynamic_cast<qSceneMesh*>(read->Child(6));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_surfaceList[0].m_bones[0].node, read->Child(2));
    EXPECT_EQ(mesh->m_surfaceList[0].m_material->layers[1].value8[1], 0x0123456789ABCDEFull);
    EXPECT_TRUE(mesh->m_boundsDirty);
    EXPECT_EQ(dynamic_cast<qSceneNull*>(read->Child(1)->Child(0))->Parent(), read->Child(1));
}

TEST_F(SceneStreamTest, PropertiesTravelOnlyFromVersionTwo)
{
    qSceneNull node;
    node.m_properties.Add({"k", "v"});
    qObject* object = &node;
    const std::vector<uint8_t> old = Write({object}, {{qSceneNode::ClassRecord(), 1}});
    const std::vector<uint8_t> now = Write({object});
    EXPECT_EQ(now.size(), old.size() + 4 + 4 + 1 + 4 + 1);

    ReadScene oldScene(old), nowScene(now);
    ASSERT_TRUE(oldScene.ok && nowScene.ok);
    EXPECT_EQ(oldScene.Root<qSceneNull>()->m_properties.Count(), 0);
    ASSERT_EQ(nowScene.Root<qSceneNull>()->m_properties.Count(), 1);
    EXPECT_STREQ(nowScene.Root<qSceneNull>()->m_properties[0].name.c_str(), "k");
}

TEST_F(SceneStreamTest, SeparateTreesAndAnimationNodesComeBackAsRoots)
{
    qSceneGroup* group = new qSceneGroup;
    qSceneBone* bone = new qSceneBone;
    qSceneMesh* mesh = FullMesh(bone); // the bone belongs to no tree of the mesh's
    Attach(group, {mesh});
    qAnimNode* anim = new qAnimNode;
    const std::vector<uint8_t> bytes = Write({group, anim});
    delete group;
    delete bone;
    delete anim;

    ReadScene scene(bytes);
    ASSERT_TRUE(scene.ok);
    ASSERT_EQ(scene.roots.Count(), 3); // in write order: the group, the animation node, the bone
    EXPECT_NE(scene.Root<qSceneGroup>(0), nullptr);
    EXPECT_NE(scene.Root<qAnimNode>(1), nullptr);
    EXPECT_EQ(
        dynamic_cast<qSceneMesh*>(scene.Root<qSceneGroup>(0)->Child(0))->m_surfaceList[0].m_bones[1].node,
        scene.Root<qSceneBone>(2));
}

TEST_F(SceneStreamTest, EveryCutOfEveryChunkGivesNoScene)
{
    qSceneNode* root = EveryKind();
    const std::vector<uint8_t> bytes = Write({root});
    delete root;

    ExpectEveryCutRefused(bytes);
    const std::vector<Chunk> chunks = Split(bytes);
    ASSERT_EQ(Join(chunks), bytes);
    for (size_t c = 0; c < chunks.size(); ++c)
        for (size_t length = 0; length < chunks[c].data.size(); length += 1 + length % 5)
        {
            std::vector<Chunk> cut = chunks;
            cut[c].data.resize(length);
            ExpectRefused(Join(cut), "chunk " + std::to_string(c) + " cut at " + std::to_string(length));
        }
    // Bytes the objects do not account for are refused as well.
    std::vector<Chunk> longer = chunks;
    longer[3].data.push_back(0);
    ExpectRefused(Join(longer), "a byte too many");
}

TEST_F(SceneStreamTest, LyingCountsAndTokensGiveNoSceneOrAnHonestOne)
{
    // group(1) { null(3) null(4) }, animation node(2), all names empty, roots numbered first. A node's own
    // bytes are the name length at 16, flags at 20, the parent token at 24, the child count at 28 and the
    // child tokens from 32; a node without children has its property count at 96.
    qSceneGroup* group = new qSceneGroup;
    Attach(group, {new qSceneNull, new qSceneNull});
    qAnimNode* anim = new qAnimNode;
    const std::vector<Chunk> chunks = Split(Write({group, anim}));
    delete group;
    delete anim;
    ASSERT_EQ(chunks.size(), 5u);
    ASSERT_TRUE(ReadScene(Join(chunks)).ok);

    struct Lie
    {
        const char* what;
        int object;
        size_t at;
        uint32_t value;
    };
    const Lie lies[] = {
        {"child token of another kind", 0, 32, 2},
        {"child token past the objects", 0, 32, 5},
        {"null child", 0, 32, 0},
        {"own child", 0, 32, 1},
        {"child listed twice", 0, 36, 3},
        {"parent not listing its child", 2, 24, 4},
        {"parent token of another kind", 2, 24, 2},
        {"own ancestor", 0, 24, 3},
        {"own parent", 2, 24, 3},
        {"child count beyond the chunk", 0, 28, 100},
        {"child count beyond any array", 0, 28, 0xFFFFFFFFu},
        {"name length beyond the chunk", 2, 16, 0x7FFFFFF0u},
        {"property count beyond the chunk", 2, 96, 0x10000000u},
        {"unknown class", 2, 0, 0x12345678u},
        {"a registry class", 2, 0, 0x586EB10Cu},
    };
    for (const Lie& lie : lies)
    {
        std::vector<Chunk> lying = chunks;
        if (lie.object == 2 && lie.value == 0x586EB10Cu)
        {
            // The whole id of qClassMetaData, whose factory exists.
            const uint8_t id[16] = {0x0C, 0xB1, 0x6E, 0x58, 0x67, 0x7E, 0xC8, 0x49,
                                    0xBA, 0x5C, 0x1A, 0xEB, 0x4A, 0x2A, 0xD7, 0xE8};
            std::copy(id, id + 16, Object(lying, 2).data.begin());
        }
        else
        {
            PutLE32(Object(lying, lie.object).data, lie.at, lie.value);
        }
        ExpectRefused(Join(lying), lie.what);
    }

    // The class-version table names classes too.
    std::vector<Chunk> versions = chunks;
    versions[0].data[4] ^= 0xFF;
    ExpectRefused(Join(versions), "unknown class in the version table");
    versions = chunks;
    PutLE32(versions[0].data, 0, 1000);
    ExpectRefused(Join(versions), "version count beyond its chunk");
}

TEST_F(SceneStreamTest, AnyWordOverwrittenGivesNoSceneOrASoundOne)
{
    // The mesh holds most of the counts; the light and shape the rest.
    qSceneGroup* root = new qSceneGroup;
    qSceneBone* bone = new qSceneBone;
    qSceneShape* shape = new qSceneShape;
    shape->m_points.Add({1, 2, 3});
    qSceneLight* light = new qSceneLight;
    light->m_nodes.Add(bone);
    Attach(root, {bone, shape, light, FullMesh(bone)});
    const std::vector<uint8_t> bytes = Write({root});
    delete root;
    const std::vector<Chunk> chunks = Split(bytes);
    const int32_t live = LiveBlocks();
    int sound = 0;
    for (size_t c = 0; c < chunks.size(); ++c)
        for (size_t at = 0; at + 4 <= chunks[c].data.size(); at += 3)
        {
            std::vector<Chunk> lying = chunks;
            PutLE32(lying[c].data, at, at % 2 == 0 ? 0xFFFFFFFFu : 0x00000007u);
            ReadScene scene(Join(lying));
            if (!scene.ok) continue;
            ++sound;
            // Whatever is read is a sound tree: walking it, picking it and writing it stay inside it.
            ASSERT_EQ(scene.roots.Count(), 1);
            for (qSceneNode::Iterator it(scene.Root<qSceneNode>()); it.Current() != nullptr; it.Next())
            {
                qScenePickHit hit;
                it.Current()->Pick({0.25f, 0.25f, -1}, {0, 0, 1}, hit);
            }
            Write({scene.roots[0]});
        }
    EXPECT_GT(sound, 0); // floats and flags take any value
    EXPECT_EQ(LiveBlocks(), live);
}

} // namespace
