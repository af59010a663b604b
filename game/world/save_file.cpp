/*
 * Hands out the files of a save job and ends them. A temporary file goes to the caller as a plain
 * stream, while the writer that owns it waits in a locked table keyed by that stream. Commit and
 * discard both take the writer out of the table before they use it, so one stream is ended once. A
 * stream opened for reading has no entry there and is ended by the close function.
 */
#include "game/world/save_file.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/file_system.h"
#include "engine/core/heap_registry.h"
#include "engine/core/whole_file.h"
#include "platform/file_replace.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"

namespace
{
// The save stream keeps a plain stream; the writer that owns each temporary is found by it. Saves may run on
// job threads, so the table is guarded.
std::mutex s_writersLock;
std::unordered_map<std::FILE*, std::unique_ptr<platform::WholeFileWriter>> s_writers;

// The entry leaves the table together with its writer, under the lock; the caller then commits or
// discards with the lock free, so other jobs need not wait for the disk.
std::unique_ptr<platform::WholeFileWriter> TakeWriter(std::FILE* file)
{
    std::lock_guard<std::mutex> hold(s_writersLock);
    auto found = s_writers.find(file);
    if (found == s_writers.end()) return nullptr;
    std::unique_ptr<platform::WholeFileWriter> writer = std::move(found->second);
    s_writers.erase(found);
    return writer;
}
} // namespace

std::FILE* SaveFile_OpenForReading(const char* fileName, std::string& failure)
{
    return OpenGameFileForReading(fileName, "rb", failure);
}

std::FILE* SaveFile_OpenTemporary(const char* fileName, std::string& failure)
{
    const auto slot = platform::ResolvePath(fileName, platform::PathUse::Write);
    if (!slot)
    {
        failure = platform::FileFailureText("cannot write", fileName, errno);
        return nullptr;
    }
    auto writer = std::make_unique<platform::WholeFileWriter>();
    if (!writer->Begin(*slot, failure)) return nullptr;
    std::FILE* file = writer->Stream();
    std::lock_guard<std::mutex> hold(s_writersLock);
    s_writers.emplace(file, std::move(writer));
    return file;
}

bool SaveFile_CommitTemporary(std::FILE* file, std::string& failure)
{
    std::unique_ptr<platform::WholeFileWriter> writer = TakeWriter(file);
    // A stream that was already committed or discarded has no entry any more and ends here.
    if (!writer)
    {
        failure = platform::FileFailureText("cannot write", "the save", EBADF);
        return false;
    }
    return writer->Commit(failure);
}

void SaveFile_DiscardTemporary(std::FILE* file)
{
    if (auto writer = TakeWriter(file)) writer->Discard();
}

void SaveFile_Close(std::FILE* file)
{
    cFileSystem::Close(file);
}

cHeap* SaveFile_CompressionHeap()
{
    return g_HeapSlots[HEAP_SLOT_ZIP];
}
