/*
 * Keeps the parent and child links, the matrices and the stored form that scene nodes and
 * animation nodes have in common. Attaching and detaching change both sides of a link together and
 * mark the moved branch dirty, and a world matrix is multiplied out again only when it is asked
 * for. Loading sets the links as the file gives them, so FinishRead must look for loops before a
 * notice climbs the parents.
 */
#include "engine/scene/q_scene_tree.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"
#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_node.h"
#include "quarry/io/q_serial_stream.h"

namespace Quarry_lib
{

namespace
{

// A pointer token that, when read, must name a node of the class expected (null reads as null).
template <class Node> Node* TransferLink(qSerialStream& stream, Node* node)
{
    return static_cast<Node*>(qScene_TransferObject(stream, node, Node::ClassRecord()));
}

} // namespace

// Being noexcept, it may return null, and a new expression then yields null without running the
// constructor. The storage comes from the same allocator that ReadFile uses, so a node made from a
// file can also be deleted by its parent.
template <class Node> void* qSceneTreeNode<Node>::operator new(std::size_t size) noexcept
{
    return qPlatform_MemAlloc(kqSceneAllocTag, size);
}

template <class Node> void qSceneTreeNode<Node>::operator delete(void* storage) noexcept
{
    if (storage != nullptr) qPlatform_MemFree(storage);
}

template <class Node> qSceneTreeNode<Node>::qSceneTreeNode()
{
    qmMatrix44_Identity(m_local);
    qmMatrix44_Identity(m_world);
}

// Leaves the parent first, then destroys the children. The first child is fetched anew each round,
// so the loop relies on a child's destruction taking it out of m_children.
template <class Node> void qSceneTreeNode<Node>::DestroyLinks(const char* function, const char* source)
{
    if (m_parent != nullptr && !m_parent->BranchDetach(Self()))
        qAssertFailed(function, source, 0, "m_parent->BranchDetach(this)");
    while (!m_children.IsEmpty())
    {
        Node* child = m_children[0];
        // A child that names another parent is not this node's to destroy.
        if (child == nullptr || child->m_parent != this)
        {
            m_children.RemoveAt(0);
            continue;
        }
        delete child;
    }
}

// Drops the links without notices and without destroying anyone. It suits DestroyAll, where the
// stream's list owns the nodes.
template <class Node> void qSceneTreeNode<Node>::ForgetLinks()
{
    m_parent = nullptr;
    m_children.Release();
}

template <class Node> void qSceneTreeNode<Node>::Notify(int32_t kind, Node* node)
{
    if (m_parent != nullptr) m_parent->Notify(kind, node);
}

// Multiplies the local matrices from this node outwards: for a node N under P the result is N * P.
// The local matrix of stop is left out, and a stop that is not an ancestor gives the full product.
template <class Node> void qSceneTreeNode<Node>::ComputeWorld(const Node* stop)
{
    qmMatrix44_Identity(m_world);
    for (const qSceneTreeNode* n = this; n != nullptr && n != stop; n = n->m_parent)
    {
        qmMatrix44 product;
        qmMatrix44_Multiply(product, m_world, n->m_local);
        m_world = product;
    }
}

template <class Node> void qSceneTreeNode<Node>::GetWorldMatrix(qmMatrix44& out, const Node* stop)
{
    if (stop != nullptr || (m_flags & kFlagWorldDirty) != 0)
    {
        ComputeWorld(stop);
        // A product that stopped short is no cache of the world.
        if (stop != nullptr)
            m_flags |= kFlagWorldDirty;
        else
            m_flags &= ~kFlagWorldDirty;
    }
    out = m_world;
}

// Each matrix becomes pre * M * post, children first. World matrices stay the product of the
// locals when post * pre is the identity, since (pre * C * post) * (pre * P * post) then shrinks
// to pre * C * P * post.
template <class Node> void qSceneTreeNode<Node>::TransformLinks(const qmMatrix44& post, const qmMatrix44& pre)
{
    for (Node* child : m_children)
        child->Transform(post, pre);
    qmMatrix44_Multiply3(m_local, pre, m_local, post);
    qmMatrix44_Multiply3(m_world, pre, m_world, post);
}

// A world matrix depends on every ancestor, so the whole branch goes stale, this node included.
template <class Node> void qSceneTreeNode<Node>::MarkSubtreeDirty()
{
    for (Iterator it(Self()); it.Current() != nullptr; it.Next())
        it.Current()->m_flags |= kFlagWorldDirty;
}

template <class Node> bool qSceneTreeNode<Node>::BranchDetach(Node* child)
{
    if (child == nullptr || child->m_parent != this) return false;
    // Sent while the child is still linked, so those notified find it in its old place.
    Self()->Notify(kNotifyDetaching, child);
    const int32_t at = m_children.Find(child);
    if (at < 0) return false;
    m_children.RemoveAt(at);
    child->m_parent = nullptr;
    static_cast<qSceneTreeNode*>(child)->MarkSubtreeDirty();
    return true;
}

// Takes only a child without a parent; one that has a parent must be detached first. The child's
// parent is set after the list has accepted it, so a failed Add leaves both sides as they were.
template <class Node> bool qSceneTreeNode<Node>::BranchAttach(Node* child)
{
    if (child == nullptr || child->m_parent != nullptr) return false;
    // Starts at this node, so attaching a node to itself is refused like attaching an ancestor,
    // which would close a loop.
    for (const qSceneTreeNode* n = this; n != nullptr; n = n->m_parent)
        if (n == child) return false;
    if (!m_children.Add(child)) return false;
    child->m_parent = Self();
    static_cast<qSceneTreeNode*>(child)->MarkSubtreeDirty();
    return true;
}

// The order of these transfers is the file layout. Links are taken as read, and whether parents
// and children agree is settled by ResolveTree once all objects are in. The world matrix is not
// stored.
template <class Node> void qSceneTreeNode<Node>::SerializeLinks(qSerialStream& stream)
{
    const bool reading = stream.IsReading();
    qScene_TransferString(stream, m_name);
    qScene_TransferU32(stream, m_flags);
    m_parent = TransferLink(stream, m_parent);
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(m_children.Count()), 4);
    if (reading && !m_children.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for the children");
    for (Node*& child : m_children)
    {
        child = TransferLink(stream, child);
        // Every walk of the tree follows its children: a null one from a file would be dereferenced.
        if (reading && child == nullptr) throw qSceneStreamException("a null child");
    }
    qScene_TransferMatrix(stream, m_local);
}

template <class Node> void qSceneTreeNode<Node>::FinishRead()
{
    m_flags |= kFlagWorldDirty;
    // Notify walks up the parents: a chain that loops would never end (two walkers, one twice as fast).
    const qSceneTreeNode* slow = this;
    const qSceneTreeNode* fast = this;
    // If A and B name each other as parent, the check from the second one read finds the loop:
    // from B, slow goes to A and then B, while fast returns to B each time, so they meet on the
    // second step.
    while (fast != nullptr && fast->m_parent != nullptr)
    {
        slow = slow->m_parent;
        fast = fast->m_parent->m_parent;
        if (slow == fast) throw qSceneStreamException("a node would become its own ancestor");
    }
    // Must follow the loop check, because the notice climbs until a parent is null.
    if (m_parent != nullptr) m_parent->Notify(kNotifyRead, Self());
}

// The members are defined in this source file, so other files can link against these two
// instantiations only.
template class qSceneTreeNode<qSceneNode>;
template class qSceneTreeNode<qAnimNode>;

} // namespace Quarry_lib
