#include "platform/single_instance.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{

constexpr char kRequest[] = "raise";
constexpr char kAnswer[] = "raised";

// False when the path does not fit a socket address.
bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr) *error = text + ": " + std::strerror(errno);
}

} // namespace

SingleInstance::~SingleInstance()
{
    Release();
}

SingleInstance::Result SingleInstance::Acquire(const std::string& folder, std::string* error)
{
    Release();
    const std::string lockPath = folder + "/tolvane.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
    {
        SetError(error, "cannot open " + lockPath);
        return Result::kUnusable;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0)
    {
        // Only a lock someone holds means a running copy; a file system without locks is no copy at all.
        const bool held = errno == EWOULDBLOCK;
        SetError(error, held ? "another copy holds " + lockPath : "cannot lock " + lockPath);
        ::close(lock);
        return held ? Result::kOtherCopy : Result::kUnusable;
    }
    m_lock = lock;
    // Holding the lock makes any socket left at the path a dead copy's: it is replaced.
    m_socketPath = folder + "/tolvane.sock";
    sockaddr_un address;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener >= 0 && SocketAddress(m_socketPath, address))
    {
        ::unlink(m_socketPath.c_str());
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener, 4) == 0)
        {
            m_listener = listener;
            return Result::kHeld;
        }
    }
    // Without the socket this copy still runs alone; a later copy just cannot raise it.
    if (listener >= 0) ::close(listener);
    m_socketPath.clear();
    return Result::kHeld;
}

bool SingleInstance::PollRaise()
{
    if (m_listener < 0) return false;
    bool raise = false;
    for (;;)
    {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        // The request is a few bytes sent right after connecting; wait for it briefly and never block the loop
        // for longer.
        char buffer[16] = {};
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, 50) == 1)
        {
            const ssize_t got = ::recv(client, buffer, sizeof buffer - 1, MSG_DONTWAIT);
            if (got == static_cast<ssize_t>(sizeof kRequest - 1) && std::memcmp(buffer, kRequest, got) == 0)
            {
                raise = true;
                ::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        ::close(client);
    }
    return raise;
}

void SingleInstance::Release()
{
    if (m_listener >= 0)
    {
        ::close(m_listener);
        ::unlink(m_socketPath.c_str());
    }
    m_listener = -1;
    m_socketPath.clear();
    if (m_lock >= 0) ::close(m_lock); // closing drops the lock; the file stays for the next copy
    m_lock = -1;
}

bool SingleInstance::AskToRaise(const std::string& folder, int32_t timeoutMs)
{
    sockaddr_un address;
    if (!SocketAddress(folder + "/tolvane.sock", address)) return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(socket, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1))
    {
        std::string got;
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd wait{socket, POLLIN, 0};
            if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) != 1) break;
            char buffer[16];
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
            if (got.size() >= sizeof kAnswer - 1) break;
        }
        answered = got == kAnswer;
    }
    ::close(socket);
    return answered;
}

std::string DefaultRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return runtime;
    const std::string folder = "/tmp/tolvane-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // A folder someone else made under that name must not hold our lock and socket.
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return {};
    return folder;
}

} // namespace platform
