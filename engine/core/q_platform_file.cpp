#include "engine/core/q_platform_file.h"

#include "engine/core/q_log.h"
#include "engine/core/q_memory.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace Quarry_lib
{

namespace
{

// Reports a null or closed record under the caller's name; false when the record must not be used.
bool CheckRecord(const qPlatformFile* file, const char* function)
{
    if (!file)
    {
        qLog_Printf("%s: Invalid file handle (NULL)\n", function);
        return false;
    }
    if (file->mapped ? file->view == nullptr : file->handle == -1)
    {
        qLog_Printf("%s: Invalid file handle (corrupt)\n", function);
        return false;
    }
    return true;
}

qPlatformFile* NewRecord(int handle, std::int32_t flags, std::int32_t disposition)
{
    void* storage = qPlatform_MemAlloc(0, sizeof(qPlatformFile));
    if (!storage) return nullptr;
    return new (storage) qPlatformFile{handle, flags, disposition, nullptr, 0, 0, 0};
}

} // namespace

qPlatformFile* qPlatform_FileOpen(const char* path, std::int32_t flags, std::int32_t disposition)
{
    std::int32_t access = flags & (qFILE_READ | qFILE_WRITE);
    if (!path || access == 0) return nullptr;
    std::int32_t creation = disposition;
    if (creation == 0)
        creation = access == qFILE_READ    ? platform::kOpenExisting
                   : access == qFILE_WRITE ? platform::kCreateAlways
                                           : platform::kOpenAlways;
    if (creation < platform::kCreateNew || creation > platform::kOpenAlways) return nullptr;

    bool mayCreate = creation != platform::kOpenExisting;
    auto native = platform::ResolvePath(path, mayCreate ? platform::PathUse::Write : platform::PathUse::Read);
    if (!native)
    {
        qPlatform_LogSystemError("qPlatform_FileOpen");
        return nullptr;
    }
    int fd = platform::OpenFile(*native, access & qFILE_READ, access & qFILE_WRITE, creation);
    if (fd < 0)
    {
        // A folder is no file to map, as an empty file is not: neither is an error worth a line.
        if (errno == EISDIR && !(access & qFILE_WRITE)) return nullptr;
        qPlatform_LogSystemError("qPlatform_FileOpen");
        return nullptr;
    }

    if (access & qFILE_WRITE)
    {
        qPlatformFile* file = NewRecord(fd, flags, disposition);
        if (!file) platform::CloseFile(fd);
        return file;
    }

    // Read-only: map the whole file. An empty file cannot be mapped; nor can a folder or a file whose size
    // does not fit the record.
    auto status = platform::StatFile(fd);
    const void* view = nullptr;
    if (status && status->isRegular && status->size > 0 &&
        status->size <= std::numeric_limits<std::uint32_t>::max())
        view = platform::MapReadOnly(fd, static_cast<std::size_t>(status->size));
    platform::CloseFile(fd);
    if (!view) return nullptr;
    qPlatformFile* file = NewRecord(-1, flags, disposition);
    if (!file)
    {
        platform::Unmap(view, static_cast<std::size_t>(status->size));
        return nullptr;
    }
    file->view = view;
    file->mapped = 1;
    file->size = static_cast<std::uint32_t>(status->size);
    return file;
}

std::int32_t qPlatform_FileClose(qPlatformFile* file)
{
    if (!CheckRecord(file, "qPlatform_FileClose")) return 0;
    std::int32_t result = 1;
    if (file->mapped)
    {
        platform::Unmap(file->view, file->size);
        file->view = nullptr;
    }
    else
    {
        if (!platform::CloseFile(file->handle))
        {
            qPlatform_LogSystemError("qPlatform_FileClose");
            result = 0;
        }
        file->handle = -1;
    }
    file->~qPlatformFile();
    qPlatform_MemFree(file);
    return result;
}

std::uint32_t qPlatform_FileRead(qPlatformFile* file, void* buffer, std::uint32_t count)
{
    if (!CheckRecord(file, "qPlatform_FileRead") || !buffer || count == 0) return 0;
    if (file->mapped)
    {
        std::uint32_t n = std::min(count, file->size - file->position);
        std::memcpy(buffer, static_cast<const char*>(file->view) + file->position, n);
        file->position += n;
        return n;
    }
    std::int64_t n = platform::ReadFile(file->handle, buffer, count);
    if (n < 0)
    {
        qPlatform_LogSystemError("qPlatform_FileRead");
        return 0;
    }
    return static_cast<std::uint32_t>(n);
}

std::uint32_t qPlatform_FileWrite(qPlatformFile* file, const void* buffer, std::uint32_t count)
{
    if (!CheckRecord(file, "qPlatform_FileWrite") || !buffer || count == 0 || file->mapped) return 0;
    std::int64_t n = platform::WriteFile(file->handle, buffer, count);
    if (n < 0)
    {
        qPlatform_LogSystemError("qPlatform_FileWrite");
        return 0;
    }
    return static_cast<std::uint32_t>(n);
}

std::uint32_t qPlatform_FileSeek(qPlatformFile* file, std::int32_t distance, std::int32_t origin)
{
    if (!CheckRecord(file, "qPlatform_FileSeek") || origin < 0 || origin > 2) return 0;
    if (file->mapped)
    {
        // Kept within the file at both ends, so a read never leaves the view.
        std::int64_t from = origin == 0 ? 0 : origin == 1 ? file->position : file->size;
        std::int64_t target = std::clamp<std::int64_t>(from + distance, 0, file->size);
        file->position = static_cast<std::uint32_t>(target);
        return file->position;
    }
    std::int64_t pos = platform::SeekFile(file->handle, distance, origin);
    if (pos < 0)
    {
        qPlatform_LogSystemError("qPlatform_FileSeek");
        return 0;
    }
    return static_cast<std::uint32_t>(pos);
}

std::uint32_t qPlatform_FileTell(qPlatformFile* file)
{
    if (!CheckRecord(file, "qPlatform_FileTell")) return 0;
    if (file->mapped) return file->position;
    std::int64_t pos = platform::SeekFile(file->handle, 0, 1);
    if (pos < 0)
    {
        qPlatform_LogSystemError("qPlatform_FileTell");
        return 0;
    }
    return static_cast<std::uint32_t>(pos);
}

std::uint32_t qPlatform_FileLength(qPlatformFile* file)
{
    if (!CheckRecord(file, "qPlatform_FileLength")) return 0;
    if (file->mapped) return file->size;
    auto status = platform::StatFile(file->handle);
    if (!status)
    {
        qPlatform_LogSystemError("qPlatform_FileLength");
        return 0;
    }
    return static_cast<std::uint32_t>(status->size);
}

std::int32_t qPlatform_FileGetAccessMode(qPlatformFile* file)
{
    if (!CheckRecord(file, "qPlatform_FileGetAccessMode")) return 0;
    return file->flags;
}

std::int32_t qPlatform_FileExists(const char* path)
{
    auto native = platform::ResolvePath(path, platform::PathUse::Read);
    if (!native) return 0;
    auto status = platform::StatPath(*native);
    return status && !status->isDirectory ? 1 : 0;
}

} // namespace Quarry_lib
