// The walk over a tree of nodes that own their children (scene nodes, animation nodes): depth-first,
// pre-order, children in array order. A node may be deleted during the walk.
#pragma once

#include "engine/scene/q_scene_array.h"

#include <cstdint>

namespace Quarry_lib
{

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
