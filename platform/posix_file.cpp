/*
 * Wraps the POSIX file calls so that callers get a plain result, with -1, null, false or an empty
 * optional for failure and errno left to tell the reason. Opens, reads and writes go on after an
 * interrupting signal, so callers need not handle EINTR from them. An open that only reads an
 * existing file passes through the check for a regular file, and the whole-file read builds on
 * that open and on the looped read. Nothing is kept between calls: a descriptor or view handed out
 * belongs to the caller until it is closed or unmapped.
 */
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

// A device, pipe or socket leaves both kind flags false, so not being a folder does not make
// something a regular file.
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
    // The POSIX flavour returns 0 and writes its text into the buffer, so the buffer counts only
    // on that result.
    return result == 0 ? buffer : "Unknown error";
}
// The GNU flavour returns the text itself, which may be a constant string outside the buffer, so
// the buffer must not be read here.
[[maybe_unused]] const char* PickError(const char* result, const char*)
{
    return result;
}

} // namespace

// Whatever makes stat fail gives nothing, a folder on the way that may not be searched as well as
// a missing file; errno tells them apart.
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

    // The disposition is checked before the file system is touched, so an unknown number cannot
    // create or truncate anything.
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

    // A plain read of what is there must meet a regular file, never wait on a FIFO.
    if (!write && disposition == kOpenExisting) return OpenRegularForReading(path);
    int fd;
    // The mode 0666 matters only when the call creates the file, and the process umask takes bits
    // away: with umask 022 a new file gets 0644.
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool CloseFile(int fd)
{
    // Not retried on EINTR: Linux has released the descriptor by then, and a second close could
    // hit the same number just given to another thread.
    return ::close(fd) == 0;
}

// Returns less than count only at the end of the file: with 6 bytes left and a count of 10, the
// first read gives 6, the next gives 0, and the result is 6. A count of 0 returns 0 without a
// read.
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
        // A short write goes on where it stopped: if 60 of 100 bytes are taken, the next call
        // starts at in + 60 with 40 to go.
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

// Returns the new position counted from the start of the file, whichever origin was given; a
// distance of 0 from origin 1 therefore asks for the current position.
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

// The size should not reach past the file's content: touching a page wholly beyond the end raises
// SIGBUS instead of returning an error.
const void* MapReadOnly(int fd, std::size_t size)
{
    if (size == 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // mmap reports failure as MAP_FAILED, which is not null; it is turned into null here so that
    // callers and Unmap need to test for only one value.
    return view == MAP_FAILED ? nullptr : view;
}

// Takes the size that was mapped, since munmap works on an address range and a smaller size could
// leave pages behind. A null view is ignored.
void Unmap(const void* view, std::size_t size)
{
    if (view) ::munmap(const_cast<void*>(view), size);
}

int OpenRegularForReading(const std::string& path)
{
    int fd;
    // O_NOCTTY keeps a terminal opened by its path from becoming the controlling terminal of the
    // process.
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    // Holds the errno value to report, 0 while the file is acceptable. It is set aside because the
    // close on the refusal path may overwrite errno.
    int refusal = 0;
    if (::fstat(fd, &st) != 0)
        refusal = errno;
    else if (S_ISDIR(st.st_mode))
        refusal = EISDIR;
    else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        refusal = ESPIPE;
    else if (!S_ISREG(st.st_mode))
        refusal = ENODEV;
    else
    {
        // Reads of a regular file never block; the flag goes so later calls see the ordinary file.
        const int flags = ::fcntl(fd, F_GETFL);
        // Only O_NONBLOCK is masked out of the flags just read; the other status flags stay as
        // they were.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) refusal = errno;
    }
    if (refusal == 0) return fd;
    ::close(fd);
    errno = refusal;
    return -1;
}

// On failure content may hold the part read so far, so it is to be used only when the result is
// true.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& failure, std::uint64_t maxBytes)
{
    content.clear();
    const int fd = OpenRegularForReading(path);
    if (fd < 0)
    {
        // Saved first because building the text may change errno, and Profile::Load tells a
        // missing file from an unreadable one by it.
        const int err = errno;
        failure = FileFailureText("cannot read", path, err);
        errno = err;
        return false;
    }
    char chunk[16384];
    std::int64_t got;
    while ((got = ReadFile(fd, chunk, sizeof chunk)) > 0)
    {
        content.append(chunk, static_cast<std::size_t>(got));
        // Checked after the append, so exactly maxBytes is still accepted. With a limit of 20000,
        // chunks of 16384 and 3616 pass, while one byte more gives EFBIG.
        if (content.size() > maxBytes)
        {
            errno = EFBIG;
            got = -1;
            break;
        }
    }
    // Taken before the close can change it; it means something only when got is -1, as 0 is the
    // normal end of the file.
    const int err = errno;
    ::close(fd);
    if (got == 0) return true;
    failure = FileFailureText("cannot read", path, err);
    errno = err;
    return false;
}

std::string ErrorText(int err)
{
    // The common reasons in the program's own words; the C library's (lower-cased) for the rest.
    switch (err)
    {
    case 0: return "failed for a reason the system did not give";
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "the disk quota is used up";
    case EISDIR: return "is a folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOENT: return "no such file or folder";
    case EROFS: return "the file system is read-only";
    case EEXIST: return "already exists";
    case ELOOP: return "is a symbolic link, which is never followed here";
    case ESPIPE: return "is a pipe, not a file";
    case ENODEV: return "is a device, not a file";
    case ENAMETOOLONG: return "the name is too long";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case EIO: return "the device reported an input/output error";
    case EFBIG: return "the file is too large";
    case EBUSY:
    case ETXTBSY: return "the file is busy";
    case EXDEV: return "the file and its temporary are on different file systems";
    default: break;
    }
    char buffer[256] = {};
    std::string text = PickError(::strerror_r(err, buffer, sizeof buffer), buffer);
    // Lowers the first letter only, so the text can follow "NAME: " in a sentence: "Invalid
    // argument" becomes "invalid argument".
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string FileFailureText(std::string_view step, std::string_view name, int err)
{
    std::string text(step);
    text += ' ';
    text += name;
    text += ": ";
    text += ErrorText(err);
    return text;
}

} // namespace platform
