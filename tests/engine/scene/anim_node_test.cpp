// The animation tree: posing driven scene nodes, passing geometric questions to the target, changing basis,
// ownership, binding by name, and the tree's stored form with damaged or unknown animation data.
#include "scene_test_util.h"

#include "engine/scene/q_anim_node.h"

#include <string>

using namespace scene_test;

namespace
{

qSimpleAnimation* Keys(std::initializer_list<std::pair<float, qmMatrix44>> keys)
{
    auto* animation = new qSimpleAnimation;
    for (const auto& [time, transform] : keys)
        animation->InsertKey(time)->transform = transform;
    return animation;
}

qmVector3 Position(const qmMatrix44& m)
{
    return {m(3, 0), m(3, 1), m(3, 2)};
}

int32_t LiveBlocks()
{
    return qPlatform_MemGetCounters().live;
}

class AnimNodeTest : public SceneTest
{
};

TEST_F(AnimNodeTest, EvaluatePosesDrivenNodesThroughTheTree)
{
    // A root moving 0 -> 1 along x over one unit of time, a plain middle node, and a leaf with one identity
    // key; the middle node and the leaf drive scene nodes.
    qAnimNode root, *middle = new qAnimNode, *leaf = new qAnimNode;
    ASSERT_TRUE(root.BranchAttach(middle));
    ASSERT_TRUE(middle->BranchAttach(leaf));
    root.SetAnimation(Keys({{0.0f, Identity()}, {1.0f, Translation(1, 0, 0)}}));
    middle->m_local = Translation(0, 2, 0);
    leaf->SetAnimation(Keys({{0.0f, Identity()}}));
    qSceneNull middleTarget, leafTarget;
    middle->m_target = &middleTarget;
    leaf->m_target = &leafTarget;

    root.Evaluate(0.5f);
    ExpectNear(Position(leafTarget.m_animated), {0.5f, 2, 0});
    ExpectNear(Position(middleTarget.m_animated), {0.5f, 2, 0});
    // The middle node has no animation of its own: its world still follows the root's next pose.
    root.Evaluate(1.0f);
    ExpectNear(Position(middleTarget.m_animated), {1, 2, 0});
    ExpectNear(Position(leafTarget.m_animated), {1, 2, 0});

    // A node with neither animation nor target only passes the time on.
    qAnimNode bare, *child = new qAnimNode;
    ASSERT_TRUE(bare.BranchAttach(child));
    child->SetAnimation(Keys({{0.0f, Translation(0, 0, 3)}}));
    child->m_target = &leafTarget;
    bare.Evaluate(0.0f);
    ExpectNear(Position(leafTarget.m_animated), {0, 0, 3});
    ExpectNear(bare.m_local, Identity());

    EXPECT_EQ(bare.GetDuration(), 0.0f);
    EXPECT_EQ(root.GetDuration(), 1.0f);
}

TEST_F(AnimNodeTest, GeometryGoesToTheTarget)
{
    qAnimNode node;
    qmAABox box;
    box.min = {1, 1, 1};
    node.GetBounds(box);
    EXPECT_GT(box.min.x, box.max.x); // empty without a target
    qScenePickHit hit;
    EXPECT_FALSE(node.Pick({0, 0, -5}, {0, 0, 10}, hit));
    node.DebugDraw();

    qSceneDummy target;
    target.m_box.min = {-1, -1, -1};
    target.m_box.max = {1, 1, 1};
    node.m_target = &target;
    node.GetBounds(box);
    ExpectNear(box.max, {1, 1, 1});
    EXPECT_TRUE(node.Pick({0, 0, -5}, {0, 0, 10}, hit));
    EXPECT_EQ(hit.node, &target);
}

TEST_F(AnimNodeTest, TransformChangesTheBasisOfNodesAndAnimations)
{
    qAnimNode root, *child = new qAnimNode;
    ASSERT_TRUE(root.BranchAttach(child));
    child->m_local = Translation(1, 0, 0);
    child->SetAnimation(Keys({{0.0f, Translation(1, 0, 0)}}));
    qSceneNull target;
    child->m_target = &target;
    const qmMatrix44 post = Translation(0, 5, 0), pre = Scaling(2, 2, 2);
    root.Transform(post, pre);

    ExpectNear(child->m_local, Product(Product(pre, Translation(1, 0, 0)), post));
    ExpectNear(root.m_local, Product(pre, post));
    child->Evaluate(0.0f);
    // The child's animation now gives pre x key x post, under the root's transformed local.
    ExpectNear(Position(child->m_local), {1, 5, 0});
}

TEST_F(AnimNodeTest, DeletingARootDeletesItsTreeAndAnimationsButNoSceneNode)
{
    qSceneNull* target = new qSceneNull;
    target->SetName("kept");
    const int32_t live = LiveBlocks();
    {
        qAnimNode* root = new qAnimNode;
        qAnimNode* child = new qAnimNode;
        ASSERT_TRUE(root->BranchAttach(child));
        ASSERT_TRUE(child->BranchAttach(new qAnimNode));
        root->SetAnimation(Keys({{0.0f, Identity()}, {2.0f, Translation(1, 1, 1)}}));
        child->SetAnimation(Keys({{0.0f, Identity()}}));
        child->m_target = target;
        EXPECT_GT(LiveBlocks(), live);
        delete root;
    }
    EXPECT_EQ(LiveBlocks(), live);
    EXPECT_STREQ(target->Name().c_str(), "kept");
    delete target;

    // Deleting a child detaches it from its parent.
    qAnimNode parent;
    qAnimNode* child = new qAnimNode;
    ASSERT_TRUE(parent.BranchAttach(child));
    delete child;
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(AnimNodeTest, TargetsAreBoundByName)
{
    qSceneGroup* scene = new qSceneGroup;
    qSceneNull *ball = new qSceneNull, *twinA = new qSceneNull, *twinB = new qSceneNull;
    ball->SetName("ball");
    twinA->SetName("twin");
    twinB->SetName("twin");
    Attach(scene, {ball, twinA, twinB});
    qSceneNull other;
    other.SetName("other");

    qAnimNode root, *ballNode = new qAnimNode, *twinNode = new qAnimNode;
    root.SetName("nobody");
    ballNode->SetName("ball");
    twinNode->SetName("twin");
    ASSERT_TRUE(root.BranchAttach(ballNode));
    ASSERT_TRUE(root.BranchAttach(twinNode));
    twinNode->m_target = &other; // rebinding forgets an old target

    qObject* roots[] = {scene, &root};
    EXPECT_EQ(qAnimNode_BindTargets(&root, roots, 2), 1);
    EXPECT_EQ(ballNode->m_target, ball);
    EXPECT_EQ(twinNode->m_target, nullptr); // two scene nodes have the name
    EXPECT_EQ(root.m_target, nullptr);
    delete scene;
}

class AnimNodeStreamTest : public AnimNodeTest
{
protected:
    // root "root" (keys 0 -> 1 along x) { "ball" (spline animation), "still" (no animation) }
    qAnimNode* Tree()
    {
        qAnimNode* root = new qAnimNode;
        root->SetName("root");
        root->m_flags |= 0x80;
        root->m_local = Translation(0, 0, 7);
        root->SetAnimation(Keys({{0.0f, Identity()}, {1.0f, Translation(1, 0, 0)}}));
        qAnimNode* ball = new qAnimNode;
        ball->SetName("ball");
        auto* spline = new qSplineAnimation;
        qSimpleAnimation* source =
            Keys({{0.0f, Identity()}, {2.0f, Product(QuarterTurnZ(), Translation(0, 3, 0))}});
        EXPECT_TRUE(spline->Compress(*source, kqAnimationSampleRate, kqAnimationTolerance));
        delete source;
        ball->SetAnimation(spline);
        qAnimNode* still = new qAnimNode;
        still->SetName("still");
        still->m_local = Scaling(2, 2, 2);
        EXPECT_TRUE(root->BranchAttach(ball));
        EXPECT_TRUE(root->BranchAttach(still));
        return root;
    }

    // The object chunk of object i (from 0) of a scene file, as an offset into the file and its size.
    static std::pair<size_t, size_t> ObjectChunk(const std::vector<uint8_t>& file, int i)
    {
        size_t at = 12;
        int index = -1;
        while (at + 8 <= file.size())
        {
            const size_t size = (size_t{file[at + 4]} << 24) | (size_t{file[at + 5]} << 16) |
                                (size_t{file[at + 6]} << 8) | file[at + 7];
            if (file[at] == 'O' && ++index == i) return {at, size};
            at += 8 + size + (size & 1);
        }
        return {0, 0};
    }
};

TEST_F(AnimNodeStreamTest, ATreeReadsBackAndPosesAsItWasWritten)
{
    qSceneGroup* scene = new qSceneGroup;
    qSceneNull* ball = new qSceneNull;
    ball->SetName("ball");
    Attach(scene, {ball});
    qAnimNode* tree = Tree();
    const std::vector<uint8_t> bytes = Write({scene, tree});

    ReadScene back(bytes);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.roots.Count(), 2); // the children of the animation root are no roots
    qAnimNode* root = back.Root<qAnimNode>(1);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name().c_str(), "root");
    EXPECT_EQ(root->m_flags & 0x80, 0x80u);
    ExpectNear(root->m_local, Translation(0, 0, 7));
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->Child(0)->Parent(), root);
    ASSERT_NE(root->Child(0)->m_animation, nullptr);
    EXPECT_EQ(root->Child(0)->m_animation->GetType(), kqAnimationSpline);
    EXPECT_EQ(root->Child(1)->m_animation, nullptr);
    ExpectNear(root->Child(1)->m_local, Scaling(2, 2, 2));
    EXPECT_EQ(root->Child(0)->m_target, nullptr); // targets are not stored

    qObject* readRoots[] = {back.roots[0], back.roots[1]};
    ASSERT_EQ(qAnimNode_BindTargets(root, readRoots, 2), 1);
    qAnimNode_BindTargets(tree, readRoots, 2);
    tree->m_children[0]->m_target = ball;
    for (float t : {0.0f, 0.4f, 1.0f, 1.7f})
    {
        tree->Evaluate(t);
        root->Evaluate(t);
        ExpectNear(back.Root<qSceneGroup>(0)->Child(0)->m_animated, ball->m_animated);
    }
    delete tree;
    delete scene;
}

TEST_F(AnimNodeStreamTest, UnknownTypesAreSkippedAndDamagedAnimationsRefused)
{
    qAnimNode* tree = Tree();
    const std::vector<uint8_t> bytes = Write({tree});
    delete tree;
    ExpectEveryCutRefused(bytes);

    // The root's animation type stands after class id 16, name 4+4, flags 4, parent 4, count 4 and two
    // children 8, local 64.
    const auto [rootAt, rootSize] = ObjectChunk(bytes, 0);
    const size_t typeAt = rootAt + 8 + 16 + 8 + 4 + 4 + 4 + 8 + 64;
    ASSERT_EQ(bytes[typeAt], kqAnimationSimple);
    auto withType = [&](int32_t type)
    {
        std::vector<uint8_t> b = bytes;
        for (int i = 0; i < 4; ++i)
            b[typeAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(type) >> (8 * i));
        return b;
    };
    for (int32_t type : {3, 99, 0, -1})
    {
        ReadScene scene(withType(type));
        ASSERT_EQ(scene.ok, type != 0 && type != -1) << type; // no animation: its bytes are left over
        if (!scene.ok) continue;
        qAnimNode* root = scene.Root<qAnimNode>();
        EXPECT_EQ(root->m_animation, nullptr) << type;
        ASSERT_EQ(root->ChildCount(), 2) << type; // the next objects are read as usual
        EXPECT_EQ(root->Child(0)->m_animation->GetType(), kqAnimationSpline);
    }
    {
        // A simple animation read as a spline one is refused, leaving nothing behind.
        const int32_t live = LiveBlocks();
        {
            ReadScene scene(withType(kqAnimationSpline));
            EXPECT_FALSE(scene.ok);
        }
        EXPECT_EQ(LiveBlocks(), live);
    }
    {
        // A key count larger than the chunk holds.
        std::vector<uint8_t> lying = bytes;
        lying[typeAt + 4] = 0xFF;
        lying[typeAt + 5] = 0xFF;
        ReadScene scene(lying);
        EXPECT_FALSE(scene.ok);
    }
    {
        // A parent token naming something other than an animation node.
        qSceneNull* null = new qSceneNull;
        qAnimNode* node = new qAnimNode;
        std::vector<uint8_t> b = Write({node, null});
        delete node;
        delete null;
        const auto [at, size] = ObjectChunk(b, 0);
        b[at + 8 + 16 + 4 + 4] = 2; // parent token: the null
        ReadScene scene(b);
        EXPECT_FALSE(scene.ok);
    }
}

} // namespace
