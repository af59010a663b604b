#pragma once
// One running copy of the program: the first copy holds an exclusive lock (flock) on "tolvane.lock" in the
// per-user runtime folder and listens on the Unix socket "tolvane.sock" beside it. A later copy fails to
// take the lock, sends "raise" to the socket and waits a short while for the answer; the running copy answers
// "raised" from its main loop and brings its window to the front.

#include <cstdint>
#include <string>

namespace platform
{

class SingleInstance
{
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result
    {
        kHeld,      // this is the only copy: the lock is held (and the socket listens when it can)
        kOtherCopy, // another copy holds the lock
        kUnusable,  // the lock file cannot be made or locked for another reason (the reason in error)
    };
    Result Acquire(const std::string& folder, std::string* error = nullptr);
    bool IsHeld() const { return m_lock >= 0; }
    // Serves the requests waiting on the socket without blocking; true when one of them asked to raise.
    bool PollRaise();
    void Release();

    // The second copy's side: asks the copy that holds the folder's lock to raise its window, waiting at most
    // the time given for the answer. True when it answered.
    static bool AskToRaise(const std::string& folder, int32_t timeoutMs);

private:
    int m_lock = -1;
    int m_listener = -1;
    std::string m_socketPath;
};

// "$XDG_RUNTIME_DIR", else "/tmp/tolvane-<uid>" (made private to the user when it does not exist); empty when
// there is no folder of the user's own to use.
std::string DefaultRuntimeFolder();

} // namespace platform
