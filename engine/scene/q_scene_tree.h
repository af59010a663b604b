// What scene nodes and animation nodes share: the tree of nodes that own their children, its depth-first
// walk, attaching and detaching, the cached world transform and the head of the stored form.
#pragma once

#include "engine/scene/q_scene_array.h"
#include "quarry/containers/q_string.h"
#include "quarry/math/q_matrix.h"
#include "quarry/object/q_object.h"

#include <cstddef>
#include <cstdint>

namespace Quarry_lib
{

class qSerialStream;

// Node offers ChildCount(), Child(i) and BranchDetach(child), and is deleted through its own destructor.
template <class Node> class qSceneTreeIterator
{
public:
    explicit qSceneTreeIterator(Node* start) : m_current(start) {}
    Node* Current() const { return m_current; }
    void Next();
    // The children of the current node are not visited.
    void SkipChildren() { m_skipChildren = 1; }
    // The current node is detached and destroyed on the next step.
    void DeleteCurrent() { m_deleteCurrent = 1; }

    struct Tree
    {
        Node* node;
        uint32_t next;
    };

private:
    qSceneArray<Tree, kqSceneAllocTag> m_stack;
    Node* m_current;
    uint8_t m_skipChildren = 0;
    uint8_t m_deleteCurrent = 0;
};

// The base of a node class Node (qSceneNode, qAnimNode) that derives from it. Its operations are built for
// exactly those two classes (engine/scene/src/q_scene_tree.cpp).
template <class Node> class qSceneTreeNode : public qObject
{
public:
    using Iterator = qSceneTreeIterator<Node>;

    enum : uint32_t
    {
        kFlagWorldDirty = 1,
    };
    enum : int32_t
    {
        kNotifyRead = 1,
        kNotifyDetaching = 2,
    };

    qSceneTreeNode(const qSceneTreeNode&) = delete;
    qSceneTreeNode& operator=(const qSceneTreeNode&) = delete;

    // Storage from the engine allocator, so the class registry's factories and delete agree.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void* storage) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // Passed up to the root; no node reacts to it.
    virtual void Notify(int32_t kind, Node* node);

    // The product of the local transforms from this node up to, not including, stop (null: the root).
    void GetWorldMatrix(qmMatrix44& out, const Node* stop);
    bool BranchDetach(Node* child);
    // Makes child the last child of this node; false when it already has a parent or would become its own
    // ancestor. The stream rebuilds trees itself; the content compiler and the tests build them here.
    bool BranchAttach(Node* child);
    // Forgets parent and children without touching them: a stream that gives up on a file destroys every
    // object it made one by one.
    void ForgetLinks();

    const qString& Name() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    Node* Parent() const { return m_parent; }
    int32_t ChildCount() const { return m_children.Count(); }
    Node* Child(int32_t i) const { return m_children[i]; }

    qString m_name;
    uint32_t m_flags = kFlagWorldDirty;
    Node* m_parent = nullptr;
    qSceneArray<Node*, kqSceneAllocTag> m_children;
    qmMatrix44 m_local;
    qmMatrix44 m_world;

protected:
    qSceneTreeNode();
    ~qSceneTreeNode() override = default;

    // The first step of Node's destructor (while the object is still a Node): off the parent, reporting
    // a refused detach under function and source, then every child destroyed.
    void DestroyLinks(const char* function, const char* source);
    // m_world = the product of the local transforms from this node up to, not including, stop.
    void ComputeWorld(const Node* stop);
    // Children first, then local and world become pre x M x post.
    void TransformLinks(const qmMatrix44& post, const qmMatrix44& pre);
    // Name, flags, parent, children and local transform: the head of every node's stored form.
    void SerializeLinks(qSerialStream& stream);
    // After a node was read: its world is stale, its parent chain must end, and its parent hears of it.
    void FinishRead();

private:
    Node* Self() { return static_cast<Node*>(this); }
    void MarkSubtreeDirty();
};

template <class Node> void qSceneTreeIterator<Node>::Next()
{
    if (m_current == nullptr) return;
    if (m_skipChildren == 0 && m_deleteCurrent == 0 && m_current->ChildCount() > 0)
        m_stack.Add(Tree{m_current, 0});
    m_skipChildren = 0;
    if (m_deleteCurrent != 0)
    {
        m_deleteCurrent = 0;
        if (!m_stack.IsEmpty())
        {
            Tree& top = m_stack[m_stack.Count() - 1];
            int32_t at = 0;
            while (at < top.node->ChildCount() && top.node->Child(at) != m_current)
                ++at;
            if (at < top.node->ChildCount() && top.node->BranchDetach(m_current) && top.next >= static_cast<uint32_t>(at))
                --top.next;
        }
        delete m_current;
    }
    while (!m_stack.IsEmpty())
    {
        Tree& top = m_stack[m_stack.Count() - 1];
        if (top.next < static_cast<uint32_t>(top.node->ChildCount()))
        {
            m_current = top.node->Child(static_cast<int32_t>(top.next));
            ++top.next;
            return;
        }
        m_stack.RemoveAt(m_stack.Count() - 1);
    }
    m_current = nullptr;
}

} // namespace Quarry_lib
