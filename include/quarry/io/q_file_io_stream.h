// The engine byte stream over a file of the platform layer (read-only files are memory-mapped).
#pragma once

#include "quarry/io/q_io_stream.h"

#include <cstdint>

namespace Quarry_lib
{

struct qPlatformFile;

class qFileIOStream : public qIOStream
{
public:
    qFileIOStream() = default;
    qFileIOStream(const qFileIOStream&) = delete;
    qFileIOStream& operator=(const qFileIOStream&) = delete;
    // A stream still open warns in the log and leaves its file open: users close the stream before it goes.
    ~qFileIOStream() override;

    // Access bit 0 read, bit 1 write; disposition as the platform layer takes it (0: the usual one for the
    // access). A file already open in this stream is not closed first.
    bool Open(const char* path, int32_t access, int32_t disposition);
    int32_t Close();
    bool IsOpen() const { return m_file != nullptr; }

    bool IsReadable() override;
    bool IsWritable() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    uint32_t Length() override;

private:
    qPlatformFile* m_file = nullptr;
};

} // namespace Quarry_lib
