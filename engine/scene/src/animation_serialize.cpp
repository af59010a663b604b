#include "engine/core/le_bytes.h"
#include "engine/scene/animation.h"

#include <cstring>

// The stored forms, raw little-endian: a key-frame animation is a u32 key count and per key its time and its
// matrix (68 bytes); a spline animation is its translation, rotation and scale tracks, each a u32 segment
// count and the segments (56 bytes a 3-vector segment, 72 a rotation segment). Reading checks every count
// against what the stream still holds, so a lying count cannot allocate or read past the data; the times are
// taken as stored (the evaluation and the compressor stay inside the arrays whatever order they come in).

namespace Quarry_lib
{

namespace
{

constexpr uint32_t kKeyBytes = 68;
constexpr uint32_t kVector3SegmentBytes = 56;
constexpr uint32_t kQuatSegmentBytes = 72;
// Storage is grown towards a count in steps of this many elements at first, so that a stream that cannot
// tell its length does not make a lying count allocate it all up front.
constexpr int32_t kFirstReserve = 1024;

void TransferU32(qSerialStream& stream, uint32_t& value)
{
    uint8_t bytes[4];
    PutLE32(bytes, value);
    stream.Transfer(bytes, 4);
    if (stream.IsReading())
        value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void TransferFloats(qSerialStream& stream, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &values[i], 4);
        TransferU32(stream, bits);
        std::memcpy(&values[i], &bits, 4);
    }
}

void TransferKey(qSerialStream& stream, qSimpleAnimation::Key& key)
{
    TransferFloats(stream, &key.time, 1);
    qIOStream_SerializeMatrix(stream, key.transform);
}

template <class Segment> void TransferSegment(qSerialStream& stream, Segment& segment)
{
    TransferFloats(stream, &segment.start, 1);
    TransferFloats(stream, &segment.end, 1);
    TransferFloats(stream, &segment.rows[0][0], static_cast<int>(sizeof(segment.rows) / sizeof(float)));
}

// Writes the count and the elements, or reads them into the emptied array. False when the stream does not
// hold the count read, or memory ran out.
template <class T, class One>
bool TransferArray(qSerialStream& stream, qArray<T, kqAnimationAllocTag>& array, uint32_t storedBytes,
                   One one)
{
    uint32_t count = static_cast<uint32_t>(array.Count());
    if (stream.IsReading() && stream.BytesLeft() < 4) return false;
    TransferU32(stream, count);
    if (!stream.IsReading())
    {
        for (int32_t i = 0; i < array.Count(); ++i)
            one(stream, array[i]);
        return true;
    }
    array.Release();
    if (count > stream.BytesLeft() / storedBytes || count > static_cast<uint32_t>(INT32_MAX)) return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (array.Count() == array.Capacity())
        {
            const int64_t wanted = array.Capacity() == 0 ? kFirstReserve : 2 * int64_t{array.Capacity()};
            const int32_t reserve = static_cast<int32_t>(wanted < count ? wanted : count);
            array.SetReserve(reserve);
            if (array.Capacity() < reserve) return false;
        }
        T item{};
        one(stream, item);
        array.Add(item);
    }
    return true;
}

} // namespace

bool qSimpleAnimation::Serialize(qSerialStream& stream)
{
    if (TransferArray(stream, m_keys, kKeyBytes, TransferKey)) return true;
    m_keys.Release();
    return false;
}

bool qSplineAnimation::Serialize(qSerialStream& stream)
{
    const bool whole =
        TransferArray(stream, m_translation, kVector3SegmentBytes, TransferSegment<qVector3Spline>) &&
        TransferArray(stream, m_rotation, kQuatSegmentBytes, TransferSegment<qQuatSpline>) &&
        TransferArray(stream, m_scale, kVector3SegmentBytes, TransferSegment<qVector3Spline>);
    if (!whole)
    {
        m_translation.Release();
        m_rotation.Release();
        m_scale.Release();
    }
    return whole;
}

} // namespace Quarry_lib
