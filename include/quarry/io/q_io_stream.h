// The engine's abstract byte stream: one loader serves files on disk and data in memory alike.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

class qSerialStream;

class qIOStream
{
public:
    enum Origin : int32_t
    {
        kSeekStart = 0,
        kSeekCurrent = 1,
        kSeekEnd = 2,
    };

    virtual ~qIOStream() = default;
    virtual bool IsReadable() = 0;
    virtual bool IsWritable() = 0;
    // Number of bytes actually read or written.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // The new position.
    virtual uint32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t Length() = 0;

    // The value a serialisation stream keeps for key (the version a class was written in), -1 when absent.
    static int32_t FindPointerIndex(const qSerialStream& stream, const void* key);
};

} // namespace Quarry_lib
