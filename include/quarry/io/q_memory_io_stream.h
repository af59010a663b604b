// The engine byte stream over a caller's memory block: a loader reads a file already in memory as it reads
// one on disk.
#pragma once

#include "quarry/io/q_io_stream.h"

#include <cstdint>

namespace Quarry_lib
{

class qMemoryIOStream : public qIOStream
{
public:
    enum : int32_t
    {
        kReading = 1,
        kWriting = 2,
    };

    // The block stays the caller's and must outlive the stream.
    qMemoryIOStream(const void* data, uint32_t size)
        : m_data(static_cast<uint8_t*>(const_cast<void*>(data))), m_size(size), m_mode(kReading)
    {
    }
    qMemoryIOStream(void* data, uint32_t size, int32_t mode)
        : m_data(static_cast<uint8_t*>(data)), m_size(size), m_mode(mode)
    {
    }

    bool IsReadable() override { return (m_mode & kReading) != 0; }
    bool IsWritable() override { return (m_mode & kWriting) != 0; }
    // At most what is left; nothing in a mode that does not allow it.
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    // Clamped to 0..size; from the end the offset counts back.
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_size; }
    uint32_t Remaining() const { return m_size - m_position; }
    void Rewind() { m_position = 0; }

private:
    uint8_t* m_data;
    uint32_t m_size;
    int32_t m_mode;
    uint32_t m_position = 0;
};

} // namespace Quarry_lib
