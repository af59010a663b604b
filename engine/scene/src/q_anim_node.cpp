/*
 * Drives scene nodes from a tree of animation nodes. Each node owns at most one animation and
 * points at a target scene node that it does not own; qAnimNode_BindTargets sets those pointers by
 * name. Evaluate then writes the sampled matrix to the local transform, recurses into the children
 * and hands the world matrix to the target. Binding has to come before Evaluate for the scene to
 * see any movement.
 */
#include "engine/scene/q_anim_node.h"

#include "quarry/io/q_serial_stream.h"

#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <string>

namespace Quarry_lib
{

namespace
{

// An animation of a type this engine does not know: its bytes are the rest of the object's chunk, passed
// over so the object accounts for them. A stream that cannot tell its length passes over nothing.
void SkipRest(qSerialStream& stream)
{
    if (stream.BytesLeft() == UINT32_MAX) return;
    uint8_t scratch[256];
    // Reads in pieces of at most 256 bytes and asks again for what is left each time: 600 bytes go
    // as 256, 256 and 88.
    for (uint32_t left = stream.BytesLeft(); left > 0; left = stream.BytesLeft())
        stream.Transfer(scratch, left < sizeof scratch ? left : static_cast<uint32_t>(sizeof scratch));
}

} // namespace

qAnimNode::~qAnimNode()
{
    DestroyLinks("Quarry_lib::qAnimNode::~qAnimNode", "engine\\scene\\src\\qanim");
    delete m_animation;
    m_animation = nullptr;
}

// Takes ownership and deletes the animation held before. Passing the current one must do nothing,
// or it would be deleted and then kept.
void qAnimNode::SetAnimation(qAnimation* animation)
{
    if (animation == m_animation) return;
    delete m_animation;
    m_animation = animation;
}

void qAnimNode::Evaluate(float t)
{
    if (m_animation != nullptr)
    {
        m_animation->Evaluate(t, m_local);
        // The flag has to be set before the children run, since they look for it on their
        // ancestors. It is cleared only after they have finished.
        m_flags |= kFlagWorldDirty;
    }
    for (qAnimNode* child : m_children)
        child->Evaluate(t);
    if (m_target == nullptr) return;
    // A parent's animation changed the world of every node below it, which only the parent's own flag says:
    // trusting this node's flag alone left an unanimated child of an animated node at its first pose.
    bool dirty = false;
    for (const qAnimNode* n = this; n != nullptr && !dirty; n = n->m_parent)
        dirty = (n->m_flags & kFlagWorldDirty) != 0 || n->m_animation != nullptr;
    if (dirty)
    {
        ComputeWorld(nullptr);
        m_flags &= ~kFlagWorldDirty;
    }
    m_target->m_animated = m_world;
}

float qAnimNode::GetDuration() const
{
    return m_animation != nullptr ? m_animation->GetDuration() : 0.0f;
}

// Without a target the result is a default box; bounds, picking and debug drawing are all left to
// the target.
void qAnimNode::GetBounds(qmAABox& out)
{
    if (m_target != nullptr)
        m_target->GetBounds(out);
    else
        out = qmAABox{};
}

bool qAnimNode::Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit)
{
    return m_target != nullptr && m_target->Pick(origin, vector, hit);
}

void qAnimNode::DebugDraw()
{
    if (m_target != nullptr) m_target->DebugDraw();
}

void qAnimNode::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    TransformLinks(post, pre);
    if (m_animation != nullptr) m_animation->Transform(post, pre);
}

// The animation's type goes ahead of its data, so that reading knows which class to create.
void qAnimNode::Serialize(qSerialStream& stream)
{
    const bool reading = stream.IsReading();
    SerializeLinks(stream);

    int32_t type = m_animation != nullptr ? m_animation->GetType() : kqAnimationNone;
    qScene_TransferI32(stream, type);
    if (!reading)
    {
        if (m_animation != nullptr && !m_animation->Serialize(stream))
            throw qSceneStreamException("an animation that cannot be written");
        return;
    }
    if (type <= kqAnimationNone)
    {
        SetAnimation(nullptr);
    }
    else if (type == kqAnimationSimple || type == kqAnimationSpline)
    {
        qAnimation* animation = type == kqAnimationSimple
                                    ? static_cast<qAnimation*>(new (std::nothrow) qSimpleAnimation)
                                    : new (std::nothrow) qSplineAnimation;
        if (animation == nullptr) throw qSceneStreamException("no memory for an animation");
        // The node takes ownership before the data is read, so the animation is not leaked when
        // the read is refused and throws.
        SetAnimation(animation);
        if (!animation->Serialize(stream)) throw qSceneStreamException("animation data refused");
    }
    else
    {
        SkipRest(stream);
    }
    FinishRead();
}

// Binds each node under root to the one scene node of the same name and returns how many were
// bound. Empty, unmatched and ambiguous names get a null target, which also clears an earlier
// binding.
int32_t qAnimNode_BindTargets(qAnimNode* root, qObject* const* roots, int32_t rootCount)
{
    std::map<std::string, qSceneNode*> byName;
    std::set<std::string> twice;
    for (int32_t i = 0; i < rootCount; ++i)
    {
        if (roots[i] == nullptr || !roots[i]->IsKindOf(qSceneNode::ClassRecord())) continue;
        for (qSceneNode::Iterator it(static_cast<qSceneNode*>(roots[i])); it.Current() != nullptr; it.Next())
        {
            const std::string name = it.Current()->Name().c_str();
            // The map keeps the first node of a name, and a second one only marks the name as
            // ambiguous. Two nodes called "arm" therefore leave an animation node "arm" unbound.
            // Listing the same root twice has this effect on all its names.
            if (!byName.emplace(name, it.Current()).second) twice.insert(name);
        }
    }
    int32_t bound = 0;
    for (qAnimNode::Iterator it(root); it.Current() != nullptr; it.Next())
    {
        const std::string name = it.Current()->Name().c_str();
        const auto found = byName.find(name);
        const bool one = found != byName.end() && twice.count(name) == 0 && !name.empty();
        it.Current()->m_target = one ? found->second : nullptr;
        bound += one ? 1 : 0;
    }
    return bound;
}

} // namespace Quarry_lib
