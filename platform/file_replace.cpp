#include "platform/file_replace.h"

#include "platform/posix_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix()
{
    std::uint8_t bytes[kSuffixLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes))
    {
        // Uniqueness matters, not secrecy: O_EXCL catches a clash and another name is drawn.
        static thread_local std::minstd_rand fallback(static_cast<unsigned>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16)));
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(fallback());
    }
    std::string suffix;
    for (std::uint8_t byte : bytes)
        suffix += kSuffixLetters[byte % kSuffixLetters.size()];
    return suffix;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

// Removes the temporaries of target left by writers that died. One is taken only when it is a regular file,
// nobody holds its lock and it has not been written for the stale age; the name is checked to still be that
// file before it goes, so a writer that renamed its temporary meanwhile loses nothing.
void RemoveStaleTemporaries(const std::string& folder, const std::string& targetName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir))
    {
        if (!IsWriterTemporaryOf(entry->d_name, targetName)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            now - held.st_mtime >= WholeFileWriter::kStaleTemporaryAge && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Why the target may not be replaced (a link is never written through; only a regular file is replaced), or
// empty.
std::string TargetRefusal(const std::string& target)
{
    struct stat status;
    if (::lstat(target.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : FileFailureText("cannot write", target, errno);
    if (S_ISLNK(status.st_mode)) return FileFailureText("refused to write", target, ELOOP);
    if (S_ISDIR(status.st_mode)) return FileFailureText("cannot write", target, EISDIR);
    // A FIFO, socket or device is no file to keep a game in: renaming over it would drop it silently, as
    // reading one is refused.
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return FileFailureText("refused to write", target, ESPIPE);
    if (!S_ISREG(status.st_mode)) return FileFailureText("refused to write", target, ENODEV);
    return {};
}

} // namespace

bool IsWriterTemporaryOf(std::string_view name, std::string_view targetName)
{
    if (targetName.empty() || name.size() != targetName.size() + kTemporaryMark.size() + kSuffixLength)
        return false;
    if (name.substr(0, targetName.size()) != targetName ||
        name.substr(targetName.size(), kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : name.substr(targetName.size() + kTemporaryMark.size()))
        if (kSuffixLetters.find(c) == std::string_view::npos) return false;
    return true;
}

bool WholeFileWriter::Begin(const std::string& target, std::string& failure, unsigned mode)
{
    Discard();
    failure = TargetRefusal(target);
    if (!failure.empty()) return false;
    RemoveStaleTemporaries(FolderOf(target), NameOf(target));

    constexpr int kTries = 16;
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < kTries && fd < 0; ++attempt)
    {
        temporary = target + std::string(kTemporaryMark) + RandomSuffix();
        // O_EXCL with O_NOFOLLOW: nothing already at the name, a planted link included, is ever opened.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
    {
        failure = FileFailureText("cannot create a temporary file beside", target, errno);
        return false;
    }
    // Held until the rename, so no other writer's clean-up takes this file for a dead writer's; the mode is set
    // exactly, whatever the umask.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, mode & 0777) != 0 || !(m_stream = ::fdopen(fd, "wb")))
    {
        failure = FileFailureText("cannot prepare a temporary file beside", target, errno);
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    }
    m_target = target;
    m_temporary = temporary;
    return true;
}

bool WholeFileWriter::Commit(std::string& failure)
{
    if (!m_stream)
    {
        failure = FileFailureText("cannot write", m_target.empty() ? "a file" : m_target, EBADF);
        return false;
    }
    bool done = false;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        failure = FileFailureText("cannot write", m_target, errno);
    else if (::fsync(::fileno(m_stream)) != 0)
        failure = FileFailureText("cannot write", m_target, errno);
    else if (failure = TargetRefusal(m_target); !failure.empty())
        ;
    else if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        failure = FileFailureText("cannot replace", m_target, errno);
    else if (!SyncFolder(FolderOf(m_target)))
    {
        // The new file is in place; only its survival of a crash is in doubt.
        failure = FileFailureText("wrote, but cannot sync the folder of", m_target, errno);
        m_temporary.clear();
    }
    else
    {
        m_temporary.clear();
        done = true;
    }
    Discard();
    return done;
}

void WholeFileWriter::Discard()
{
    if (!m_stream) return;
    // Removed while still locked: a name of ours is never unlinked once another writer could own it.
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    std::fclose(m_stream);
    m_stream = nullptr;
    m_temporary.clear();
}

bool WriteWholeFile(const std::string& target, std::string_view bytes, std::string& failure, unsigned mode)
{
    WholeFileWriter writer;
    if (!writer.Begin(target, failure, mode)) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), writer.Stream()) != bytes.size())
    {
        failure = FileFailureText("cannot write", target, errno);
        return false;
    }
    return writer.Commit(failure);
}

} // namespace platform
