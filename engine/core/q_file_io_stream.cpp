/*
 * Adapts one platform file handle to the stream interface: Open stores the handle, the other
 * operations pass it on, and Close clears it. Destroying a stream that still holds a handle only
 * logs a message and leaves the file open, so the handle has to be given up first.
 */
#include "quarry/io/q_file_io_stream.h"

#include "engine/core/q_log.h"
#include "engine/core/q_platform_file.h"

namespace Quarry_lib
{

qFileIOStream::~qFileIOStream()
{
    if (m_file == nullptr) return;
    qLog_Printf("qFileIOStream::~qFileIOStream(): File handle still active, use Detach() or Close()\n");
}

bool qFileIOStream::Open(const char* path, int32_t access, int32_t disposition)
{
    m_file = qPlatform_FileOpen(path, access, disposition);
    return m_file != nullptr;
}

int32_t qFileIOStream::Close()
{
    int32_t result = qPlatform_FileClose(m_file);
    // Cleared whatever the close returned, so the destructor does not report a handle that has
    // been given up.
    m_file = nullptr;
    return result;
}

bool qFileIOStream::IsReadable()
{
    return (qPlatform_FileGetAccessMode(m_file) & qFILE_READ) != 0;
}

bool qFileIOStream::IsWritable()
{
    return (qPlatform_FileGetAccessMode(m_file) & qFILE_WRITE) != 0;
}

uint32_t qFileIOStream::Read(void* buffer, uint32_t count)
{
    return qPlatform_FileRead(m_file, buffer, count);
}

uint32_t qFileIOStream::Write(const void* buffer, uint32_t count)
{
    return qPlatform_FileWrite(m_file, buffer, count);
}

uint32_t qFileIOStream::Seek(int32_t offset, int32_t origin)
{
    return qPlatform_FileSeek(m_file, offset, origin);
}

uint32_t qFileIOStream::Tell()
{
    return qPlatform_FileTell(m_file);
}

uint32_t qFileIOStream::Length()
{
    return qPlatform_FileLength(m_file);
}

} // namespace Quarry_lib
