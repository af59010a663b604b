// The serialisation stream every engine object reads and writes itself through, and the small operations
// that move an int, a string or a 4x4 matrix through it. Numbers travel as little-endian bytes.
#pragma once

#include "quarry/containers/q_array.h"
#include "quarry/containers/q_string.h"
#include "quarry/math/q_matrix.h"

#include <cstdint>

namespace Quarry_lib
{

class qSerialStream
{
public:
    virtual ~qSerialStream() = default;
    // Reads into or writes from data, depending on the stream's direction.
    virtual void Transfer(void* data, uint32_t count) = 0;
    // Writing: writes a token for the object and returns it unchanged; reading: the object the token stands
    // for.
    virtual void* TransferPointer(void* object) = 0;
    virtual bool IsReading() const = 0;
    virtual bool IsWriting() const = 0;
    // Bytes a reading stream still holds, so a count read from it can be checked before anything is sized;
    // a stream that cannot tell answers the largest value.
    virtual uint32_t BytesLeft() const { return UINT32_MAX; }

    // The value read, or the value given when writing.
    int32_t SerializeInt(int32_t value);

    // Records the value kept for key (a class record and the version that class was written in).
    void SetPointerIndex(const void* key, int32_t value);

private:
    friend class qIOStream;

    struct PointerIndex
    {
        const void* key;
        int32_t value;
    };
    qArray<PointerIndex, 17> m_pointerIndices;
};

void qIOStream_SerializeInt(qSerialStream& stream, int32_t& value);
// Four rows of 16 bytes, first row first.
void qIOStream_SerializeMatrix(qSerialStream& stream, qmMatrix44& matrix);
// A u32 length, then the text without its NUL. False when a read string could not take the text (no memory,
// or a fixed string too small): an owned string is then left empty, a fixed one keeps its text, and the
// stream stands after the text either way.
bool qIOStream_SerializeString(qSerialStream& stream, qString& string);

} // namespace Quarry_lib
