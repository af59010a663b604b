#pragma once
// Thin wrappers over the POSIX file calls the engine's file layer needs. Paths here are native paths that
// have already been through the path resolver. Every failing call leaves errno set.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// Creation dispositions, numbered as the engine passes them.
enum FileDisposition : int
{
    kCreateNew = 1,    // fails when the file exists
    kCreateAlways = 2, // creates or truncates
    kOpenExisting = 3, // fails when the file is missing
    kOpenAlways = 4,   // opens, creating the file when missing
};

struct FileStatus
{
    bool isDirectory = false;
    bool isRegular = false;
    std::uint64_t size = 0;
};

// Status of a path (symbolic links followed); nothing when it does not exist.
std::optional<FileStatus> StatPath(const std::string& path);

// open(2) with read/write access and a disposition (1..4); -1 on failure.
int OpenFile(const std::string& path, bool read, bool write, int disposition);
std::optional<FileStatus> StatFile(int fd);
bool CloseFile(int fd);

// Whole transfers: retried on interruption and short counts; -1 on failure (bytes done are lost to the caller
// only on a hard error).
std::int64_t ReadFile(int fd, void* buffer, std::size_t count);
std::int64_t WriteFile(int fd, const void* buffer, std::size_t count);
// The SEEK_ value of an origin 0 start, 1 current, 2 end; -1 for any other origin.
int SeekWhence(int origin);
// origin as for SeekWhence; -1 on failure.
std::int64_t SeekFile(int fd, std::int64_t distance, int origin);

// Read-only private view of the first size bytes of the file; null on failure. The view outlives the fd.
const void* MapReadOnly(int fd, std::size_t size);
void Unmap(const void* view, std::size_t size);

// Opens an existing file for reading only when it is a regular file. The open does not block (a FIFO without
// a writer would hang it for ever) and the kind is checked on the open file, so nothing can be swapped in
// between. -1 on failure with errno set; what is not a regular file leaves EISDIR for a folder, ESPIPE for a
// pipe or socket and ENODEV for a device, which ErrorText turns into what the thing is.
int OpenRegularForReading(const std::string& path);

// The whole content of a regular file (opened as OpenRegularForReading does) of at most maxBytes; false with
// failure "cannot read PATH: REASON" otherwise, errno kept for the caller (EFBIG for a file too large).
bool ReadWholeFile(const std::string& path, std::string& content, std::string& failure,
                   std::uint64_t maxBytes = UINT64_MAX);

// The reason of a failed file call in words ("no space left on the device", "is a folder", "permission
// denied"), for an errno value; never "Success" and never a bare number (thread-safe).
std::string ErrorText(int err);
// "STEP NAME: REASON", the one way a failed file operation is told: "cannot open saves/a.sav: is a folder".
std::string FileFailureText(std::string_view step, std::string_view name, int err);

} // namespace platform
