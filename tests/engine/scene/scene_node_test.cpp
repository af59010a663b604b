// The tree of scene nodes: walking, detaching, deleting, the world-transform cache and the change of basis.
#include "scene_test_util.h"

#include "engine/core/q_assert.h"
#include "engine/scene/q_anim_node.h"

#include <string>
#include <type_traits>

using namespace scene_test;

namespace
{

// Returns the visited names in order, separated by single spaces. A node's name is recorded before
// skip or remove acts on it, so a skipped or deleted node still appears in the result; only a
// second walk shows the tree after a deletion.
std::string Walk(qSceneNode* start, const char* skip = nullptr, const char* remove = nullptr)
{
    std::string order;
    for (qSceneNode::Iterator it(start); it.Current() != nullptr; it.Next())
    {
        // The copy into a std::string makes the tests against skip and remove compare characters;
        // two char pointers would compare addresses.
        const std::string name = it.Current()->Name().c_str();
        order += (order.empty() ? "" : " ") + name;
        if (skip != nullptr && name == skip) it.SkipChildren();
        // The loop still calls Next() after this, so the iterator has to find its way on from a
        // node that no longer exists.
        if (remove != nullptr && name == remove) it.DeleteCurrent();
    }
    return order;
}

// root { a { a1 a2 } b { b1 } }
struct Tree
{
    Tree()
    {
        const char* names[] = {"root", "a", "a1", "a2", "b", "b1"};
        // The two arrays run in parallel: names[i] is given to the node stored through slots[i],
        // so an entry must be added to both at the same place.
        qSceneNode** slots[] = {&root, &a, &a1, &a2, &b, &b1};
        for (int i = 0; i < 6; ++i)
        {
            *slots[i] = new qSceneGroup;
            (*slots[i])->SetName(names[i]);
        }
        Attach(root, {a, b});
        Attach(a, {a1, a2});
        Attach(b, {b1});
    }
    // Frees what still hangs from root. A test that detaches a branch must delete it or attach it
    // again, and the member pointers dangle once a walk has deleted their nodes.
    ~Tree() { delete root; }

    qSceneNode* root;
    qSceneNode *a, *a1, *a2, *b, *b1;
};

TEST(SceneTree, WalksDepthFirstAndSkipsOrDeletesOnRequest)
{
    Tree tree;
    EXPECT_EQ(Walk(tree.root), "root a a1 a2 b b1");
    EXPECT_EQ(Walk(tree.a), "a a1 a2");
    EXPECT_EQ(Walk(tree.root, "a"), "root a b b1");

    const int32_t live = LiveBlocks();
    // a1 is still listed because Walk notes the name first; the next walk shows it gone.
    EXPECT_EQ(Walk(tree.root, nullptr, "a1"), "root a a1 a2 b b1");
    EXPECT_EQ(Walk(tree.root), "root a a2 b b1");
    EXPECT_LT(LiveBlocks(), live);
    // Deleting a node with children takes them along and the walk goes on with its next sibling.
    EXPECT_EQ(Walk(tree.root, nullptr, "a"), "root a b b1");
    EXPECT_EQ(Walk(tree.root), "root b b1");
}

TEST(SceneTree, DeletingANodeDeletesItsSubtreeAndLeavesItsParent)
{
    qSceneNode* root = new qSceneGroup;
    qSceneNode* middle = new qSceneGroup;
    Attach(root, {new qSceneGroup, middle});
    // Taken when middle exists but its children do not. After the delete the count must fall below
    // this value, not just return to it, because middle goes as well as the three nodes under it.
    const int32_t before = LiveBlocks();
    Attach(middle, {new qSceneDummy, new qSceneBone, new qSceneShape});
    EXPECT_GT(LiveBlocks(), before);
    delete middle;
    EXPECT_LT(LiveBlocks(), before);
    EXPECT_EQ(root->ChildCount(), 1);
    delete root;
}

TEST(SceneTree, DetachMarksTheWholeSubtreeForRecomputationAndNothingElse)
{
    Tree tree;
    qmMatrix44 out;
    for (qSceneNode* n : {tree.root, tree.a, tree.a1, tree.a2, tree.b, tree.b1})
    {
        // Bits 0x30 lie beside the cache mark in bit 0. They must survive both the caching here,
        // which clears bit 0, and the detaching below, which sets it: 0x30 becomes 0x31.
        n->m_flags |= 0x30;
        n->GetWorldMatrix(out, nullptr);
        EXPECT_EQ(n->m_flags, 0x30u);
    }
    EXPECT_FALSE(tree.b->BranchDetach(tree.a1)); // not its child
    EXPECT_EQ(tree.a1->m_flags, 0x30u);

    EXPECT_TRUE(tree.root->BranchDetach(tree.a));
    EXPECT_EQ(tree.a->Parent(), nullptr);
    EXPECT_EQ(tree.root->ChildCount(), 1);
    // The child array shrinks to its exact count when an entry is removed.
    EXPECT_EQ(tree.root->m_children.Capacity(), 1);
    for (qSceneNode* n : {tree.a, tree.a1, tree.a2})
        EXPECT_EQ(n->m_flags, 0x31u);
    for (qSceneNode* n : {tree.root, tree.b, tree.b1})
        EXPECT_EQ(n->m_flags, 0x30u);
    // Once detached, a is out of reach of the Tree destructor, which deletes only what hangs from
    // root.
    delete tree.a;
}

TEST(SceneTree, AttachRefusesASecondParentAndLoops)
{
    Tree tree;
    // a1 already hangs from a, and a node has one parent at most.
    EXPECT_FALSE(tree.b->BranchAttach(tree.a1));
    EXPECT_FALSE(tree.a1->BranchDetach(tree.a1));
    // Has no parent, so the refusal below can only come from the loop check, not from the rule
    // against a second parent.
    qSceneNode* loose = new qSceneNull;
    EXPECT_FALSE(loose->BranchAttach(loose));
    // Without this detach the second-parent rule alone would refuse a, and the loop check would go
    // untested.
    ASSERT_TRUE(tree.root->BranchDetach(tree.a));
    EXPECT_FALSE(tree.a1->BranchAttach(tree.a)); // a would become its own ancestor
    // Puts a back into the tree, so that Tree frees it; loose was never attached and is deleted by
    // hand.
    EXPECT_TRUE(tree.b1->BranchAttach(tree.a));
    EXPECT_EQ(Walk(tree.root), "root b b1 a a1 a2");
    delete loose;
}

TEST(SceneTree, WorldMatrixIsCachedUntilMarked)
{
    qSceneNode* root = new qSceneNull;
    qSceneNode* child = new qSceneNull;
    Attach(root, {child});
    root->m_local = Translation(1, 0, 0);
    child->m_local = Scaling(2, 2, 2);
    // Bit 0 set means the cached world matrix must be recomputed; nothing has asked for one yet.
    EXPECT_EQ(root->m_flags & 1u, 1u);

    qmMatrix44 out;
    root->GetWorldMatrix(out, nullptr);
    ExpectNear(out, root->m_local);
    EXPECT_EQ(root->m_flags & 1u, 0u);

    // Up to the parent: the own local transform, and the cache stays marked as partial.
    child->GetWorldMatrix(out, root);
    ExpectNear(out, child->m_local);
    EXPECT_EQ(child->m_flags & 1u, 1u);
    child->GetWorldMatrix(out, nullptr);
    // The local transform applies first, then the parent's: a point at x = 1 is scaled to 2 and
    // then moved to 3.
    ExpectNear(out, Product(child->m_local, root->m_local));
    EXPECT_EQ(child->m_flags & 1u, 0u);

    // A clean cache is returned as it stands, even when an ancestor has moved since.
    root->m_local = Translation(5, 0, 0);
    qmMatrix44 cached;
    // Writing m_local marks nothing, so code that moves a node must set bit 0 on the nodes below
    // it before they report the new place.
    child->GetWorldMatrix(cached, nullptr);
    ExpectNear(cached, out);
    delete root;
}

TEST(SceneTree, ChangeOfBasisMovesEveryWorldPointByTheBasis)
{
    qSceneNode* root = new qSceneNull;
    qSceneShape* shape = new qSceneShape;
    Attach(root, {shape});
    root->m_local = Product(QuarterTurnZ(), Translation(0, 0, 3));
    shape->m_local = Translation(1, 2, 0);
    shape->m_points.Add({1, 0, 0});
    qmMatrix44 world;
    // Fills the cache before the change of basis, so that the cached matrix can be compared with a
    // recomputed one afterwards.
    shape->GetWorldMatrix(world, nullptr);
    qmVector3 before;
    qmMatrix44_TransformPoint(before, shape->m_points[0], world);

    const qmMatrix44 basis = Product(Scaling(2, 2, 2), Translation(0, 1, 0));
    qmMatrix44 inverse;
    qmMatrix44_Inverse(basis, inverse);
    root->Transform(basis, inverse);
    EXPECT_EQ(shape->m_flags & 1u, 0u); // the cache flag is left alone; the cache was transformed too
    qmMatrix44 cachedWorld;
    shape->GetWorldMatrix(cachedWorld, nullptr);
    // Forces the matrix to be worked out again from the local transforms.
    shape->m_flags |= 1u;
    shape->GetWorldMatrix(world, nullptr);
    ExpectNear(cachedWorld, world);

    qmVector3 after, expected;
    qmMatrix44_TransformPoint(after, shape->m_points[0], world);
    // In numbers: the point (1, 0, 0) moves to (2, 2, 0), turns to (-2, 2, 0) and rises to (-2, 2,
    // 3). The basis doubles that and adds 1 to y, which gives (-4, 5, 6).
    qmMatrix44_TransformPoint(expected, before, basis);
    ExpectNear(after, expected);
    delete root;
}

// Scene nodes and animation nodes keep their trees with one piece of code; each kind must still behave as a
// tree of its own and report failures under its own name.
template <class Node> class EitherTree : public ::testing::Test
{
protected:
    static Node* Make()
    {
        // The branch is chosen at compile time, so each instantiation keeps only the return that
        // fits its Node.
        if constexpr (std::is_same_v<Node, qAnimNode>)
            return new qAnimNode;
        else
            return new qSceneGroup;
    }
};
using NodeKinds = ::testing::Types<qSceneNode, qAnimNode>;
TYPED_TEST_SUITE(EitherTree, NodeKinds);

TYPED_TEST(EitherTree, AttachDetachAndTheWorldCache)
{
    using Node = TypeParam;
    const int32_t live = LiveBlocks();
    // The fixture is a dependent base class in a typed test, so its members are found only through
    // this->.
    Node* root = this->Make();
    Node* a = this->Make();
    Node* a1 = this->Make();
    ASSERT_TRUE(root->BranchAttach(a));
    ASSERT_TRUE(a->BranchAttach(a1));
    EXPECT_FALSE(a1->BranchAttach(root)); // root would become its own descendant
    EXPECT_FALSE(root->BranchAttach(a1)); // a1 has a parent
    root->m_local = Translation(1, 0, 0);
    a->m_local = Scaling(2, 2, 2);
    a1->m_local = Translation(0, 3, 0);

    qmMatrix44 out;
    a1->GetWorldMatrix(out, a);
    ExpectNear(out, a1->m_local);
    EXPECT_EQ(a1->m_flags & 1u, 1u);
    a1->GetWorldMatrix(out, nullptr);
    ExpectNear(out, Product(Product(a1->m_local, a->m_local), root->m_local));
    EXPECT_EQ(a1->m_flags & 1u, 0u);

    for (Node* n : {root, a, a1})
    {
        n->GetWorldMatrix(out, nullptr);
        n->m_flags |= 0x30;
    }
    EXPECT_TRUE(root->BranchDetach(a));
    // The first detach cleared the parent, so a is no longer a child of root.
    EXPECT_FALSE(root->BranchDetach(a));
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(a->m_flags, 0x31u);
    EXPECT_EQ(a1->m_flags, 0x31u);
    EXPECT_EQ(root->m_flags, 0x30u);

    // Attached again so that deleting root frees all three nodes and the block count returns to
    // its start.
    ASSERT_TRUE(root->BranchAttach(a));
    delete root;
    EXPECT_EQ(LiveBlocks(), live);
}

TYPED_TEST(EitherTree, ANodeItsParentDoesNotListIsReportedUnderItsOwnName)
{
    using Node = TypeParam;
    Node* root = this->Make();
    Node* child = this->Make();
    ASSERT_TRUE(root->BranchAttach(child));
    // Goes round BranchDetach, which would have cleared the child's parent as well. The child's
    // destructor then looks for itself in a list that lacks it and records the failure read below.
    root->m_children.RemoveAt(0); // the child still names root
    delete child;
    const std::string failure = qAssertLastFailure();
    if constexpr (std::is_same_v<Node, qAnimNode>)
        EXPECT_EQ(failure, "Quarry_lib::qAnimNode::~qAnimNode:engine\\scene\\src\\qanim");
    else
        EXPECT_EQ(failure, "Quarry_lib::qSceneNode::~qSceneNode:engine\\scene\\src\\qscenenode");
    EXPECT_EQ(root->ChildCount(), 0);
    delete root;
}

} // namespace
