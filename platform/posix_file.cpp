#include "platform/posix_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

FileStatus ToStatus(const struct stat& st)
{
    FileStatus s;
    s.isDirectory = S_ISDIR(st.st_mode);
    s.isRegular = S_ISREG(st.st_mode);
    s.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return s;
}

// strerror_r comes in two flavours; overloads pick whichever the C library declares.
[[maybe_unused]] const char* PickError(int result, const char* buffer)
{
    return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* PickError(const char* result, const char*)
{
    return result;
}

} // namespace

std::optional<FileStatus> StatPath(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return ToStatus(st);
}

std::optional<FileStatus> StatFile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return ToStatus(st);
}

int OpenFile(const std::string& path, bool read, bool write, int disposition)
{
    int flags = O_CLOEXEC;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;

    switch (disposition)
    {
    case kCreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case kCreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case kOpenExisting:
        break;
    case kOpenAlways:
        flags |= O_CREAT;
        break;
    default:
        errno = EINVAL;
        return -1;
    }

    int fd;
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool CloseFile(int fd)
{
    return ::close(fd) == 0;
}

std::int64_t ReadFile(int fd, void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        ssize_t n = ::read(fd, out + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t WriteFile(int fd, const void* buffer, std::size_t count)
{
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        ssize_t n = ::write(fd, in + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

int SeekWhence(int origin)
{
    switch (origin)
    {
    case 0:
        return SEEK_SET;
    case 1:
        return SEEK_CUR;
    case 2:
        return SEEK_END;
    default:
        return -1;
    }
}

std::int64_t SeekFile(int fd, std::int64_t distance, int origin)
{
    const int whence = SeekWhence(origin);
    if (whence < 0)
    {
        errno = EINVAL;
        return -1;
    }
    off_t pos = ::lseek(fd, static_cast<off_t>(distance), whence);
    return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

const void* MapReadOnly(int fd, std::size_t size)
{
    if (size == 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    return view == MAP_FAILED ? nullptr : view;
}

void Unmap(const void* view, std::size_t size)
{
    if (view) ::munmap(const_cast<void*>(view), size);
}

std::string ErrorText(int err)
{
    char buffer[256] = {};
    return PickError(::strerror_r(err, buffer, sizeof buffer), buffer);
}

} // namespace platform
