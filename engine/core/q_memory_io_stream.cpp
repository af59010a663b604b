#include "quarry/io/q_memory_io_stream.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib
{

uint32_t qMemoryIOStream::Read(void* buffer, uint32_t count)
{
    if (!IsReadable() || buffer == nullptr || m_data == nullptr) return 0;
    const uint32_t n = std::min(count, Remaining());
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

uint32_t qMemoryIOStream::Write(const void* buffer, uint32_t count)
{
    if (!IsWritable() || buffer == nullptr || m_data == nullptr) return 0;
    const uint32_t n = std::min(count, Remaining());
    std::memcpy(m_data + m_position, buffer, n);
    m_position += n;
    return n;
}

uint32_t qMemoryIOStream::Seek(int32_t offset, int32_t origin)
{
    int64_t target = offset;
    if (origin == kSeekCurrent) target = int64_t{m_position} + offset;
    if (origin == kSeekEnd) target = int64_t{m_size} - offset;
    m_position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, m_size));
    return m_position;
}

} // namespace Quarry_lib
