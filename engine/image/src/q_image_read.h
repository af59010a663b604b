// Small reading helpers the picture loaders share.
#pragma once

#include "quarry/io/q_io_stream.h"

#include <cstdint>

namespace Quarry_lib::image_read
{

inline uint16_t LE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t LE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline bool ReadAll(qIOStream* stream, void* buffer, uint64_t count)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (count > 0)
    {
        const uint32_t step = count < 0x40000000u ? static_cast<uint32_t>(count) : 0x40000000u;
        if (stream->Read(out, step) != step) return false;
        out += step;
        count -= step;
    }
    return true;
}

// Bytes from the stream's position to its end.
inline uint64_t BytesLeft(qIOStream* stream)
{
    const uint32_t position = stream->Tell();
    const uint32_t length = stream->Length();
    return length > position ? length - position : 0;
}

// Seeks to an absolute position; false when the stream does not land there.
inline bool SeekTo(qIOStream* stream, uint64_t position)
{
    if (position > 0x7FFFFFFFu) return false;
    return stream->Seek(static_cast<int32_t>(position), qIOStream::kSeekStart) == position;
}

} // namespace Quarry_lib::image_read
