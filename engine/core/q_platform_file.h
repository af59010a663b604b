#pragma once
// The engine's file functions. Paths are game paths and go through the path resolver. Read-only files are
// memory-mapped whole; files opened with write access are plain descriptor files.

#include <cstdint>

namespace Quarry_lib
{

enum : std::int32_t
{
    qFILE_READ = 1,
    qFILE_WRITE = 2,
};

// Creation dispositions: 0 picks one from the access (open-existing for read, create-always for write,
// open-always for read-write); 1 create-new, 2 create-always, 3 open-existing, 4 open-always.

// Owned by the caller from qPlatform_FileOpen until qPlatform_FileClose.
struct qPlatformFile
{
    int handle;               // plain files; -1 for mapped files
    std::int32_t flags;       // as passed to open
    std::int32_t disposition; // as passed to open
    const void* view;         // mapped files: the whole file; null for plain files
    std::uint8_t mapped;      // 1 for a memory-mapped (read-only) file
    std::uint32_t size;       // mapped files: size at open
    std::uint32_t position;   // mapped files: read position, 0..size
};

qPlatformFile* qPlatform_FileOpen(const char* path, std::int32_t flags, std::int32_t disposition);
std::int32_t qPlatform_FileClose(qPlatformFile* file);
std::uint32_t qPlatform_FileRead(qPlatformFile* file, void* buffer, std::uint32_t count);
std::uint32_t qPlatform_FileWrite(qPlatformFile* file, const void* buffer, std::uint32_t count);
// origin 0 start, 1 current, 2 end; gives the new position, 0 for any other origin or a failure.
std::uint32_t qPlatform_FileSeek(qPlatformFile* file, std::int32_t distance, std::int32_t origin);
std::uint32_t qPlatform_FileTell(qPlatformFile* file);
std::uint32_t qPlatform_FileLength(qPlatformFile* file);
std::int32_t qPlatform_FileGetAccessMode(qPlatformFile* file);
// 1 when the path exists and is not a directory.
std::int32_t qPlatform_FileExists(const char* path);

} // namespace Quarry_lib
