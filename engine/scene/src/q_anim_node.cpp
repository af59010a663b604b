#include "engine/scene/q_anim_node.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"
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

qAnimNode* TransferAnimNode(qSerialStream& stream, qAnimNode* node)
{
    void* token = stream.TransferPointer(node != nullptr ? static_cast<qObject*>(node) : nullptr);
    if (!stream.IsReading()) return node;
    qObject* object = static_cast<qObject*>(token);
    if (object == nullptr) return nullptr;
    if (!object->IsKindOf(qAnimNode::ClassRecord()))
        throw qSceneStreamException("a token names an object of another kind");
    return static_cast<qAnimNode*>(object);
}

bool ParentChainLoops(const qAnimNode* node)
{
    const qAnimNode* slow = node;
    const qAnimNode* fast = node;
    while (fast != nullptr && fast->m_parent != nullptr)
    {
        slow = slow->m_parent;
        fast = fast->m_parent->m_parent;
        if (slow == fast) return true;
    }
    return false;
}

// An animation of a type this engine does not know: its bytes are the rest of the object's chunk, passed
// over so the object accounts for them. A stream that cannot tell its length passes over nothing.
void SkipRest(qSerialStream& stream)
{
    if (stream.BytesLeft() == UINT32_MAX) return;
    uint8_t scratch[256];
    for (uint32_t left = stream.BytesLeft(); left > 0; left = stream.BytesLeft())
        stream.Transfer(scratch, left < sizeof scratch ? left : static_cast<uint32_t>(sizeof scratch));
}

} // namespace

void* qAnimNode::operator new(std::size_t size) noexcept
{
    return qPlatform_MemAlloc(kqSceneAllocTag, size);
}

void qAnimNode::operator delete(void* storage) noexcept
{
    if (storage != nullptr) qPlatform_MemFree(storage);
}

qAnimNode::qAnimNode()
{
    m_flags |= kFlagWorldDirty;
    qmMatrix44_Identity(m_local);
    qmMatrix44_Identity(m_world);
}

qAnimNode::~qAnimNode()
{
    if (m_parent != nullptr && !m_parent->BranchDetach(this))
        qAssertFailed("Quarry_lib::qAnimNode::~qAnimNode", "engine\\scene\\src\\qanim", 0,
                      "m_parent->BranchDetach(this)");
    while (!m_children.IsEmpty())
    {
        qAnimNode* child = m_children[0];
        // A child that names another parent is not this node's to destroy.
        if (child == nullptr || child->m_parent != this)
        {
            m_children.RemoveAt(0);
            continue;
        }
        delete child;
    }
    delete m_animation;
    m_animation = nullptr;
}

void qAnimNode::ForgetLinks()
{
    m_parent = nullptr;
    m_children.Release();
}

void qAnimNode::SetAnimation(qAnimation* animation)
{
    if (animation == m_animation) return;
    delete m_animation;
    m_animation = animation;
}

void qAnimNode::Notify(int32_t kind, qAnimNode* node)
{
    if (m_parent != nullptr) m_parent->Notify(kind, node);
}

void qAnimNode::Evaluate(float t)
{
    if (m_animation != nullptr)
    {
        m_animation->Evaluate(t, m_local);
        m_flags |= kFlagWorldDirty;
    }
    for (qAnimNode* child : m_children)
        child->Evaluate(t);
    if (m_target == nullptr) return;
    // A parent's animation changed the world of every node below it, which only the parent's own flag says.
    bool dirty = false;
    for (const qAnimNode* n = this; n != nullptr && !dirty; n = n->m_parent)
        dirty = (n->m_flags & kFlagWorldDirty) != 0 || n->m_animation != nullptr;
    if (dirty)
    {
        qmMatrix44_Identity(m_world);
        for (const qAnimNode* n = this; n != nullptr; n = n->m_parent)
        {
            qmMatrix44 product;
            qmMatrix44_Multiply(product, m_world, n->m_local);
            m_world = product;
        }
        m_flags &= ~kFlagWorldDirty;
    }
    m_target->m_animated = m_world;
}

float qAnimNode::GetDuration() const
{
    return m_animation != nullptr ? m_animation->GetDuration() : 0.0f;
}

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
    for (qAnimNode* child : m_children)
        child->Transform(post, pre);
    qmMatrix44_Multiply3(m_local, pre, m_local, post);
    qmMatrix44_Multiply3(m_world, pre, m_world, post);
    if (m_animation != nullptr) m_animation->Transform(post, pre);
}

void qAnimNode::GetWorldMatrix(qmMatrix44& out, const qAnimNode* stop)
{
    if (stop != nullptr || (m_flags & kFlagWorldDirty) != 0)
    {
        qmMatrix44_Identity(m_world);
        for (const qAnimNode* n = this; n != nullptr && n != stop; n = n->m_parent)
        {
            qmMatrix44 product;
            qmMatrix44_Multiply(product, m_world, n->m_local);
            m_world = product;
        }
        if (stop != nullptr)
            m_flags |= kFlagWorldDirty;
        else
            m_flags &= ~kFlagWorldDirty;
    }
    out = m_world;
}

bool qAnimNode::BranchDetach(qAnimNode* child)
{
    if (child == nullptr || child->m_parent != this) return false;
    Notify(qSceneNode::kNotifyDetaching, child);
    const int32_t at = m_children.Find(child);
    if (at < 0) return false;
    m_children.RemoveAt(at);
    child->m_parent = nullptr;
    for (Iterator it(child); it.Current() != nullptr; it.Next())
        it.Current()->m_flags |= kFlagWorldDirty;
    return true;
}

bool qAnimNode::BranchAttach(qAnimNode* child)
{
    if (child == nullptr || child->m_parent != nullptr) return false;
    for (const qAnimNode* n = this; n != nullptr; n = n->m_parent)
        if (n == child) return false;
    if (!m_children.Add(child)) return false;
    child->m_parent = this;
    for (Iterator it(child); it.Current() != nullptr; it.Next())
        it.Current()->m_flags |= kFlagWorldDirty;
    return true;
}

void qAnimNode::Serialize(qSerialStream& stream)
{
    const bool reading = stream.IsReading();
    qScene_TransferString(stream, m_name);
    qScene_TransferU32(stream, m_flags);
    m_parent = TransferAnimNode(stream, m_parent);
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(m_children.Count()), 4);
    if (reading && !m_children.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for the children");
    for (qAnimNode*& child : m_children)
    {
        child = TransferAnimNode(stream, child);
        if (reading && child == nullptr) throw qSceneStreamException("a null child");
    }
    qScene_TransferMatrix(stream, m_local);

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
        SetAnimation(animation);
        if (!animation->Serialize(stream)) throw qSceneStreamException("animation data refused");
    }
    else
    {
        SkipRest(stream);
    }

    m_flags |= kFlagWorldDirty;
    if (ParentChainLoops(this)) throw qSceneStreamException("a node would become its own ancestor");
    if (m_parent != nullptr) m_parent->Notify(qSceneNode::kNotifyRead, this);
}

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
