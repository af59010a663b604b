// The node of the animation tree, which runs beside the scene tree: each node's animation sets its local
// transform for a time, and a node with a target hands its world transform to that scene node's animated
// transform. Geometric questions (bounds, picking, debug drawing) go to the target.
#pragma once

#include "engine/scene/animation.h"
#include "engine/scene/q_scene_node.h"
#include "engine/scene/q_scene_tree.h"

#include <cstddef>
#include <cstdint>

namespace Quarry_lib
{

class qAnimNode : public qObject
{
public:
    using Iterator = qSceneTreeIterator<qAnimNode>;

    enum : uint32_t
    {
        kFlagWorldDirty = 1,
    };

    qAnimNode();
    ~qAnimNode() override;
    qAnimNode(const qAnimNode&) = delete;
    qAnimNode& operator=(const qAnimNode&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void* storage) noexcept;
    static void operator delete(void*, void*) noexcept {}

    void Serialize(qSerialStream& stream) override;
    qClass* GetClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    virtual void Notify(int32_t kind, qAnimNode* node);
    // Poses the subtree at time t and hands every driven scene node its world transform.
    virtual void Evaluate(float t);
    virtual float GetDuration() const;
    virtual void GetBounds(qmAABox& out);
    virtual bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit);
    virtual void DebugDraw();
    virtual int32_t ClassFlag() const { return 1; }
    // Every local and world transform M of the subtree, and every transform its animations give, becomes
    // pre x M x post.
    virtual void Transform(const qmMatrix44& post, const qmMatrix44& pre);

    // The product of the local transforms from this node up to, not including, stop (null: the root).
    void GetWorldMatrix(qmMatrix44& out, const qAnimNode* stop);
    bool BranchDetach(qAnimNode* child);
    // Makes child the last child; false when it already has a parent or would become its own ancestor.
    bool BranchAttach(qAnimNode* child);
    // The node takes the animation (deleting the one it had).
    void SetAnimation(qAnimation* animation);
    // Forgets parent and children without touching them (a stream giving up on a file).
    void ForgetLinks();

    const qString& Name() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    qAnimNode* Parent() const { return m_parent; }
    int32_t ChildCount() const { return m_children.Count(); }
    qAnimNode* Child(int32_t i) const { return m_children[i]; }

    qString m_name;
    uint32_t m_flags = 0;
    qAnimNode* m_parent = nullptr;
    qSceneArray<qAnimNode*, kqSceneAllocTag> m_children;
    qAnimation* m_animation = nullptr;
    // Not owned, and not stored: whoever builds both trees binds it.
    qSceneNode* m_target = nullptr;
    qmMatrix44 m_local;
    qmMatrix44 m_world;
};

// Binds every node of the animation tree to the scene node of the same name among the scene trees of roots
// (objects of other classes are passed over); a node whose name no scene node has, or has more than once,
// drives nothing. Answers the number of nodes bound.
int32_t qAnimNode_BindTargets(qAnimNode* root, qObject* const* roots, int32_t rootCount);

} // namespace Quarry_lib
