// The scene graph: a tree of nodes, each with a name, a transform relative to its parent, a cached world
// transform, the world transform an animation last gave it, free-form properties and the children it owns.
// Nodes are engine objects: made by their class's factory in engine-allocated storage, read and written
// through a serialisation stream.
#pragma once

#include "engine/scene/q_scene_array.h"
#include "engine/scene/q_scene_tree.h"
#include "quarry/containers/q_string.h"
#include "quarry/io/q_exception.h"
#include "quarry/math/q_matrix.h"
#include "quarry/object/q_object.h"

#include <cstddef>
#include <cstdint>

namespace Quarry_lib
{

inline constexpr float kqSceneFloatMax = 3.4028235e38f;

struct qmAABox
{
    qmVector3 min{kqSceneFloatMax, kqSceneFloatMax, kqSceneFloatMax};
    qmVector3 max{-kqSceneFloatMax, -kqSceneFloatMax, -kqSceneFloatMax};
};

// Growing the empty box (judged on x alone) by a point gives that point.
void qmAABox_Grow(qmAABox& box, const qmVector3& point);
// Componentwise minimum of the mins and maximum of the maxes.
void qmAABox_Merge(qmAABox& box, const qmAABox& other);

class qSceneNode;

struct qScenePickHit
{
    qmVector3 point;
    qmVector3 normal;
    qSceneNode* node = nullptr;
};

// A scene stream that does not hold what its fields claim: a short read, a count larger than the bytes
// left, a token of the wrong kind.
class qSceneStreamException : public qException
{
public:
    explicit qSceneStreamException(const char* text) : m_text(text) {}
    const char* GetText() const override { return m_text; }

private:
    const char* m_text;
};

// Field transfers in the stored byte order (little-endian), shared by every scene class.
void qScene_TransferU32(qSerialStream& stream, uint32_t& value);
void qScene_TransferI32(qSerialStream& stream, int32_t& value);
void qScene_TransferFloat(qSerialStream& stream, float& value);
void qScene_TransferFloats(qSerialStream& stream, float* values, int count);
void qScene_TransferVector3(qSerialStream& stream, qmVector3& value); // x, y, z: 12 bytes
void qScene_TransferVector4(qSerialStream& stream, qmVector4& value);
void qScene_TransferMatrix(qSerialStream& stream, qmMatrix44& value);
// One byte: written as 0 or 1; any non-zero byte reads as true.
void qScene_TransferBool(qSerialStream& stream, bool& value);
void qScene_TransferFlag(qSerialStream& stream, uint8_t& value); // the same on a u8 holding 0 or 1
// A u32 length, then the bytes without a terminator.
void qScene_TransferString(qSerialStream& stream, qString& value);
// Transfers a count; when reading, throws unless count elements of elementBytes each fit in what is left.
uint32_t qScene_TransferCount(qSerialStream& stream, uint32_t count, uint32_t elementBytes);
// A pointer token for an object; when reading, throws unless the object it names is of the class expected
// (null reads as null).
qObject* qScene_TransferObject(qSerialStream& stream, qObject* object, const qClass* expected);
qSceneNode* qScene_TransferNode(qSerialStream& stream, qSceneNode* node, const qClass* expected);

class qSceneNode : public qSceneTreeNode<qSceneNode>
{
public:
    struct Property
    {
        qString name;
        qString value;
    };

    qSceneNode();
    ~qSceneNode() override;

    void Serialize(qSerialStream& stream) override;
    qClass* GetClass() const override { return ClassRecord(); }
    qClass* GetKindClass() const override { return ClassRecord(); }
    static qClass* ClassRecord();

    virtual void GetBounds(qmAABox& out) = 0;
    virtual bool Pick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit) = 0;
    virtual void DebugDraw() = 0;
    virtual int32_t ClassFlag() const { return 1; }
    virtual void Transform(const qmMatrix44& post, const qmMatrix44& pre);

    void SerializeProperties(qSerialStream& stream);

    qmMatrix44 m_animated;
    qSceneArray<Property, kqSceneAllocTag> m_properties;

protected:
    // The box pick of every kind with a box of its own: the segment from origin to origin + vector against
    // the node's bounds.
    bool BoxPick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit);
};

// out = a x b x c.
void qmMatrix44_Multiply3(qmMatrix44& out, const qmMatrix44& a, const qmMatrix44& b, const qmMatrix44& c);

} // namespace Quarry_lib
