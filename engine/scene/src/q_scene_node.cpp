/*
 * Gives the scene classes their common ground: box arithmetic, the helpers that move values to and
 * from a stream, and the base node's own storing and box picking. Each transfer helper serves both
 * directions, the stream's mode deciding whether the value is written or replaced, so one sequence
 * of calls defines a format for saving and loading. Numbers wider than a byte go through
 * qScene_TransferU32 and so are stored low byte first. Counts are checked against what is left of
 * the stream before memory is sized by them, and bad data is reported by throwing
 * qSceneStreamException.
 */
#include "engine/scene/q_scene_node.h"

#include "engine/core/le_bytes.h"
#include "quarry/io/q_io_stream.h"
#include "quarry/io/q_serial_stream.h"

#include <cmath>
#include <cstring>

namespace Quarry_lib
{

namespace
{

// Putting the value together by shifts gives the same result on any machine: the bytes 78 56 34 12
// make 0x12345678.
uint32_t GetLE32(const uint8_t* b)
{
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

} // namespace

void qmAABox_Grow(qmAABox& box, const qmVector3& p)
{
    // A minimum above the maximum on x marks an empty box, and the first point then becomes both
    // corners. Only x is tested, so an empty box has to be inverted on that axis.
    if (box.min.x > box.max.x)
    {
        box.min = {p.x, p.y, p.z};
        box.max = {p.x, p.y, p.z};
        return;
    }
    box.min = {std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = {std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
}

// Unlike qmAABox_Grow this has no case for an empty box; it takes the lower minimum and the higher
// maximum on each axis. The ranges 0 to 1 and -2 to 0.5 merge into -2 to 1.
void qmAABox_Merge(qmAABox& box, const qmAABox& o)
{
    box.min = {std::fmin(box.min.x, o.min.x), std::fmin(box.min.y, o.min.y), std::fmin(box.min.z, o.min.z)};
    box.max = {std::fmax(box.max.x, o.max.x), std::fmax(box.max.y, o.max.y), std::fmax(box.max.z, o.max.z)};
}

void qmMatrix44_Multiply3(qmMatrix44& out, const qmMatrix44& a, const qmMatrix44& b, const qmMatrix44& c)
{
    // The result is built in locals and copied last, so out may be the same matrix as a, b or c.
    // The mesh's Transform relies on this.
    qmMatrix44 ab, result;
    qmMatrix44_Multiply(ab, a, b);
    qmMatrix44_Multiply(result, ab, c);
    out = result;
}

void qScene_TransferU32(qSerialStream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    PutLE32(bytes, value);
    stream.Transfer(bytes, 4);
    if (stream.IsReading()) value = GetLE32(bytes);
}

// The sign travels in the bit pattern, so -1 is stored as FF FF FF FF.
void qScene_TransferI32(qSerialStream& stream, int32_t& value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    qScene_TransferU32(stream, bits);
    value = static_cast<int32_t>(bits);
}

void qScene_TransferFloat(qSerialStream& stream, float& value)
{
    // The bits are copied, not converted, so each float comes back exactly as it was: 1.0 is
    // 0x3F800000, stored as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    qScene_TransferU32(stream, bits);
    std::memcpy(&value, &bits, 4);
}

void qScene_TransferFloats(qSerialStream& stream, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        qScene_TransferFloat(stream, values[i]);
}

void qScene_TransferVector3(qSerialStream& stream, qmVector3& v)
{
    qScene_TransferFloat(stream, v.x);
    qScene_TransferFloat(stream, v.y);
    qScene_TransferFloat(stream, v.z);
}

void qScene_TransferVector4(qSerialStream& stream, qmVector4& v)
{
    qScene_TransferFloat(stream, v.x);
    qScene_TransferFloat(stream, v.y);
    qScene_TransferFloat(stream, v.z);
    qScene_TransferFloat(stream, v.w);
}

void qScene_TransferMatrix(qSerialStream& stream, qmMatrix44& m)
{
    qScene_TransferFloats(stream, m.m, 16);
}

void qScene_TransferBool(qSerialStream& stream, bool& value)
{
    uint8_t byte = value ? 1 : 0;
    stream.Transfer(&byte, 1);
    // Any byte other than 0 reads as true, and is written as 1 the next time.
    if (stream.IsReading()) value = byte != 0;
}

// The value is brought to 0 or 1 even when writing, so a 5 in memory becomes 1 after a save.
void qScene_TransferFlag(qSerialStream& stream, uint8_t& value)
{
    bool flag = value != 0;
    qScene_TransferBool(stream, flag);
    value = flag ? 1 : 0;
}

uint32_t qScene_TransferCount(qSerialStream& stream, uint32_t count, uint32_t elementBytes)
{
    qScene_TransferU32(stream, count);
    if (stream.IsReading())
    {
        // The arrays are sized by a signed 32-bit count, so this is the largest one that stays
        // positive in the cast.
        if (count > 0x7FFFFFFFu) throw qSceneStreamException("a count beyond any array");
        // The product is taken in 64 bits because in 32 it could wrap and pass: 0x10000000
        // elements of 48 bytes would come out as 0.
        if (static_cast<uint64_t>(count) * elementBytes > stream.BytesLeft())
            throw qSceneStreamException("a count larger than what is left of the stream");
    }
    return count;
}

void qScene_TransferString(qSerialStream& stream, qString& value)
{
    const uint32_t length = qScene_TransferCount(stream, value.length(), 1);
    if (!stream.IsReading())
    {
        if (length > 0) stream.Transfer(value.data(), length);
        return;
    }
    value.destroy();
    value.create(length);
    // create reports no failure itself, so a length that differs from the one asked for is the
    // sign of it.
    if (value.length() != length) throw qSceneStreamException("no memory for a name");
    if (length > 0) stream.Transfer(value.data(), length);
    // The terminating zero is not stored, so it is put back here.
    value.data()[length] = 0;
}

// Writing returns the object unchanged. Reading turns the token into an object, lets null through
// and refuses one of the wrong kind; the caller's downcast depends on that check.
qObject* qScene_TransferObject(qSerialStream& stream, qObject* object, const qClass* expected)
{
    void* token = stream.TransferPointer(object);
    if (!stream.IsReading()) return object;
    qObject* read = static_cast<qObject*>(token);
    if (read == nullptr) return nullptr;
    if (!read->IsKindOf(expected)) throw qSceneStreamException("a token names an object of another kind");
    return read;
}

// The cast is valid only if expected is qSceneNode's class or one derived from it.
qSceneNode* qScene_TransferNode(qSerialStream& stream, qSceneNode* node, const qClass* expected)
{
    return static_cast<qSceneNode*>(qScene_TransferObject(stream, node, expected));
}

qSceneNode::qSceneNode()
{
    qmMatrix44_Identity(m_animated);
}

qSceneNode::~qSceneNode()
{
    DestroyLinks("Quarry_lib::qSceneNode::~qSceneNode", "engine\\scene\\src\\qscenenode");
}

void qSceneNode::Transform(const qmMatrix44& post, const qmMatrix44& pre)
{
    TransformLinks(post, pre);
}

void qSceneNode::Serialize(qSerialStream& stream)
{
    SerializeLinks(stream);
    // Below 2 the stream holds no property block, so none is read or written and the properties
    // stay as they are. FinishRead comes last, once all of the node's own data is in.
    if (qIOStream::FindPointerIndex(stream, ClassRecord()) >= 2) SerializeProperties(stream);
    if (stream.IsReading()) FinishRead();
}
void qSceneNode::SerializeProperties(qSerialStream& stream)
{
    // The least a property can take is 8 bytes, the two lengths of an empty name and an empty
    // value.
    const uint32_t count = qScene_TransferCount(stream, static_cast<uint32_t>(m_properties.Count()), 8);
    if (stream.IsReading() && !m_properties.Resize(static_cast<int32_t>(count)))
        throw qSceneStreamException("no memory for the properties");
    for (Property& property : m_properties)
    {
        qScene_TransferString(stream, property.name);
        qScene_TransferString(stream, property.value);
    }
}

// Cuts the ray against the box one axis at a time, narrowing the stretch from tmin to tmax that
// lies inside. The stretch starts at the length of vector, so a box beyond its end is missed.
bool qSceneNode::BoxPick(const qmVector3& origin, const qmVector3& vector, qScenePickHit& hit)
{
    qmAABox box;
    GetBounds(box);
    qmVector3 d = vector;
    const float length = qmVector3_Normalise(d);
    const float o[3] = {origin.x, origin.y, origin.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    float tmin = 0.0f;
    float tmax = length;
    for (int i = 0; i < 3; ++i)
    {
        // Along this axis the ray hardly moves, so dividing would blow up; it can only hit if the
        // origin already lies between the two planes.
        if (std::fabs(dir[i]) < 0.0001f)
        {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / dir[i];
        float t2 = (hi[i] - o[i]) / dir[i];
        // A ray running toward the negative side meets the high plane first, so the pair is put in
        // order.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        // From (-5,0,0) along (10,0,0) a box from -1 to 1 gives 4 and 6 on x, so the hit is at x =
        // -1. Once the stretch is empty the ray has missed.
        if (tmax < tmin) return false;
    }
    // If the origin is inside the box, tmin is still 0 and the hit point is the origin itself.
    hit.point = qmVector3_Add(origin, qmVector3_Scale(d, tmin));
    // This is the picking vector reversed, at its full length, and not the normal of the face that
    // was hit.
    hit.normal = qmVector3_Scale(vector, -1.0f);
    hit.node = this;
    return true;
}

} // namespace Quarry_lib
