// Test streams over memory: a byte stream for the IFF reader and a two-way serialisation stream.
#pragma once

#include "quarry/io/q_io_stream.h"
#include "quarry/io/q_serial_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace test
{

// Read-only: writes take nothing and return 0. Reads stop at the real bytes, while Seek and Length
// go by the stated length.
class MemoryIOStream : public Quarry_lib::qIOStream
{
public:
    // claimedLength > bytes.size() stands for a file whose reads end before its stated length.
    explicit MemoryIOStream(std::vector<uint8_t> bytes, uint32_t claimedLength = 0)
        : m_bytes(std::move(bytes)),
          m_length(claimedLength != 0 ? claimedLength : static_cast<uint32_t>(m_bytes.size()))
    {
    }

    bool IsReadable() override { return true; }
    bool IsWritable() override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        // Seek may leave the position beyond the real bytes when the stated length is larger;
        // without this test the unsigned subtraction would wrap to a huge count.
        size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, available));
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int32_t origin) override
    {
        // Computed in 64 bits so a negative result is clamped instead of wrapping: at position 4,
        // an offset of -10 gives -6 and lands on 0. An origin other than start or current counts
        // from the end.
        int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? m_position : m_length;
        m_position = static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, m_length));
        return m_position;
    }
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_length; }

private:
    // Must stay declared before m_length, whose initializer reads the size of this vector after
    // the move.
    std::vector<uint8_t> m_bytes;
    uint32_t m_length;
    uint32_t m_position = 0;
};

// Writes into bytes, or reads them back from the start; records the size of every transfer.
class MemorySerialStream : public Quarry_lib::qSerialStream
{
public:
    MemorySerialStream() = default;
    explicit MemorySerialStream(std::vector<uint8_t> toRead) : bytes(std::move(toRead)), m_reading(true) {}

    void Transfer(void* data, uint32_t count) override
    {
        // Records the requested count, even if a read comes up short.
        transfers.push_back(count);
        if (!m_reading)
        {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + count);
            return;
        }
        // A short read leaves the rest of data untouched and reports nothing; Position shows how
        // far it got. The subtraction holds as long as bytes is not shrunk during reading.
        size_t n = std::min<size_t>(count, bytes.size() - m_position);
        if (n > 0) std::memcpy(data, bytes.data() + m_position, n);
        m_position += n;
    }
    void* TransferPointer(void* object) override { return object; }
    bool IsReading() const override { return m_reading; }
    bool IsWriting() const override { return !m_reading; }

    size_t Position() const { return m_position; }

    std::vector<uint8_t> bytes;
    std::vector<uint32_t> transfers;

private:
    bool m_reading = false;
    size_t m_position = 0;
};

} // namespace test
