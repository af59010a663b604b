#pragma once
// Replacing a file as a whole: every file the program writes whole (saves, slot files, settings, reports)
// goes through WholeFileWriter, so a reader, a crash or a second writer of the same file sees either the old
// file or one complete new one. Paths are native paths that have already been through the path resolver.
//
// Each writer has a temporary of its own beside the target ("NAME.tmp-XXXXXXXX", made with O_CREAT|O_EXCL|
// O_NOFOLLOW), holds an flock on it while writing, and renames it over the target once written and synced;
// the folder is synced after. Two writers of one file therefore never touch each other's bytes: the last
// rename wins and both report true. A temporary that no process holds and that has not been written for
// kStaleTemporaryAge seconds is the remains of a writer that died and is removed when the next writer starts.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform
{

class WholeFileWriter
{
public:
    // A temporary younger than this may belong to a writer that has not locked it yet.
    static constexpr int kStaleTemporaryAge = 600;

    WholeFileWriter() = default;
    ~WholeFileWriter() { Discard(); }
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Makes the temporary for target with the given permission bits (0644, or 0600 for private files). False
    // with the failure in words when the target is a symbolic link or a folder or the temporary cannot be
    // made.
    bool Begin(const std::string& target, std::string& failure, unsigned mode = 0644);
    // The temporary's stream, between Begin and Commit or Discard.
    std::FILE* Stream() const { return m_stream; }
    // Flushes and syncs the temporary, moves it over the target and syncs the folder. On failure the target
    // is left as it was, the temporary is removed and failure says which step failed and why.
    bool Commit(std::string& failure);
    // Drops an unfinished temporary (nothing after Commit).
    void Discard();

private:
    std::FILE* m_stream = nullptr;
    std::string m_target;
    std::string m_temporary;
};

// Writes bytes as the whole new content of target; false with the failure in words.
bool WriteWholeFile(const std::string& target, std::string_view bytes, std::string& failure,
                    unsigned mode = 0644);

// Whether name is a temporary WholeFileWriter makes for a target named targetName (file names, no folders).
bool IsWriterTemporaryOf(std::string_view name, std::string_view targetName);

} // namespace platform
