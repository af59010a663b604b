#include "quarry/io/q_serial_stream.h"

#include "engine/core/le_bytes.h"
#include "quarry/io/q_io_stream.h"

#include <cstring>

namespace Quarry_lib
{

namespace
{

uint32_t GetU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Moves past text that has nowhere to go, so the stream stays in step with its contents.
void SkipText(qSerialStream& stream, uint32_t count)
{
    uint8_t scratch[256];
    while (count > 0)
    {
        uint32_t step = count < sizeof(scratch) ? count : static_cast<uint32_t>(sizeof(scratch));
        stream.Transfer(scratch, step);
        count -= step;
    }
}

} // namespace

int32_t qSerialStream::SerializeInt(int32_t value)
{
    uint8_t bytes[4];
    PutLE32(bytes, static_cast<uint32_t>(value));
    Transfer(bytes, 4);
    return IsReading() ? static_cast<int32_t>(GetU32(bytes)) : value;
}

void qSerialStream::SetPointerIndex(const void* key, int32_t value)
{
    for (int32_t i = 0; i < m_pointerIndices.Count(); ++i)
    {
        if (m_pointerIndices[i].key == key)
        {
            m_pointerIndices[i].value = value;
            return;
        }
    }
    m_pointerIndices.Add(PointerIndex{key, value});
}

int32_t qIOStream::FindPointerIndex(const qSerialStream& stream, const void* key)
{
    const auto& table = stream.m_pointerIndices;
    for (int32_t i = 0; i < table.Count(); ++i)
    {
        if (table[i].key == key) return table[i].value;
    }
    return -1;
}

void qIOStream_SerializeInt(qSerialStream& stream, int32_t& value)
{
    value = stream.SerializeInt(value);
}

void qIOStream_SerializeMatrix(qSerialStream& stream, qmMatrix44& matrix)
{
    const bool reading = stream.IsReading();
    for (int row = 0; row < 4; ++row)
    {
        uint8_t bytes[16];
        float* values = matrix.m + row * 4;
        if (!reading)
        {
            for (int c = 0; c < 4; ++c)
            {
                uint32_t bits;
                std::memcpy(&bits, &values[c], 4);
                PutLE32(bytes + c * 4, bits);
            }
        }
        stream.Transfer(bytes, 16);
        if (reading)
        {
            for (int c = 0; c < 4; ++c)
            {
                uint32_t bits = GetU32(bytes + c * 4);
                std::memcpy(&values[c], &bits, 4);
            }
        }
    }
}

bool qIOStream_SerializeString(qSerialStream& stream, qString& string)
{
    uint8_t bytes[4];
    PutLE32(bytes, string.length());
    stream.Transfer(bytes, 4);
    if (!stream.IsReading())
    {
        if (string.length() > 0) stream.Transfer(string.data(), string.length());
        return true;
    }

    const uint32_t length = GetU32(bytes);
    // Both refuse a fixed string, which is then filled through a checked assignment below.
    string.destroy();
    string.create(length);
    if (!string.IsFixed())
    {
        if (string.length() != length)
        {
            SkipText(stream, length);
            return false;
        }
        if (length > 0) stream.Transfer(string.data(), length);
        string.data()[length] = 0;
        return true;
    }

    qString text;
    text.create(length);
    if (text.length() != length)
    {
        SkipText(stream, length);
        return false;
    }
    if (length > 0) stream.Transfer(text.data(), length);
    text.data()[length] = 0;
    if (length > string.capacity())
    {
        string = text; // refused with an assertion: the fixed storage is too small
        return false;
    }
    string = text;
    return true;
}

} // namespace Quarry_lib
