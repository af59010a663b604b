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

class qAnimNode : public qSceneTreeNode<qAnimNode>
{
public:
    qAnimNode() = default;
    ~qAnimNode() override;

    void Serialize(qSerialStream& stream) override;
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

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

    // The node takes the animation (deleting the one it had).
    void SetAnimation(qAnimation* animation);

    qAnimation* m_animation = nullptr;
    // Not owned, and not stored: whoever builds both trees binds it.
    qSceneNode* m_target = nullptr;
};

// Binds every node of the animation tree to the scene node of the same name among the scene trees of roots
// (objects of other classes are passed over); a node whose name no scene node has, or has more than once,
// drives nothing. Answers the number of nodes bound.
int32_t qAnimNode_BindTargets(qAnimNode* root, qObject* const* roots, int32_t rootCount);

} // namespace Quarry_lib
