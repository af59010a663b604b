#include "game/world/save_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/heap_registry.h"
#include "platform/file_replace.h"
#include "platform/path_resolver.h"

namespace
{
std::string TemporaryName(const char* fileName)
{
    return std::string(fileName) + ".tmp";
}

// "what name: the system's reason", with errno as the failing call left it.
std::string Because(const char* what, const std::string& name)
{
    return std::string(what) + " " + name + ": " + std::strerror(errno);
}

std::string LinkRefused(const std::string& name)
{
    return name + " is a symbolic link; a save never writes through one";
}
} // namespace

std::FILE* SaveFile_OpenForReading(const char* fileName, std::string& failure)
{
    std::FILE* file = cFileSystem::Open(fileName, "rb");
    if (!file) failure = Because("cannot open", fileName);
    return file;
}

// The temporary file is made new beside the slot and never through a link, so no planted link can steer the
// save's bytes into another file; a temporary left by a save that was cut short is removed first.
std::FILE* SaveFile_OpenTemporary(const char* fileName, std::string& failure)
{
    const std::string temporaryName = TemporaryName(fileName);
    const auto slot = platform::ResolvePath(fileName, platform::PathUse::Write);
    if (!slot)
    {
        failure = Because("cannot write", fileName);
        return nullptr;
    }
    const auto temporary = platform::ResolvePath(temporaryName.c_str(), platform::PathUse::Write);
    if (!temporary)
    {
        failure = Because("cannot write", temporaryName);
        return nullptr;
    }
    if (platform::IsSymbolicLink(*slot))
    {
        failure = LinkRefused(fileName);
        return nullptr;
    }
    if (platform::IsSymbolicLink(*temporary))
    {
        failure = LinkRefused(temporaryName);
        return nullptr;
    }
    if (platform::IsPlainFile(*temporary) && !platform::RemoveFile(*temporary))
    {
        failure = Because("cannot remove the stale", temporaryName);
        return nullptr;
    }
    std::FILE* file = platform::CreateNewFile(*temporary);
    if (!file) failure = Because("cannot create", temporaryName);
    return file;
}

bool SaveFile_CommitTemporary(std::FILE* file, const char* fileName, std::string& failure)
{
    const std::string temporary = TemporaryName(fileName);
    bool written = platform::SyncStream(file);
    if (!written) failure = Because("cannot write", temporary);
    if (std::fclose(file) != 0 && written)
    {
        failure = Because("cannot write", temporary);
        written = false;
    }
    if (written)
    {
        auto source = platform::ResolvePath(temporary.c_str(), platform::PathUse::Read);
        auto target = platform::ResolvePath(fileName, platform::PathUse::Write);
        if (target && platform::IsSymbolicLink(*target))
            failure = LinkRefused(fileName);
        else if (source && target && platform::ReplaceFile(*source, *target))
        {
            // The new name must reach the disk too, or a crash could bring the old file back.
            if (platform::SyncFolderOf(*target)) return true;
            failure = Because("cannot sync the folder of", fileName);
            return false;
        }
        else
            failure = Because(("cannot move " + temporary + " over").c_str(), fileName);
    }
    SaveFile_DiscardTemporary(fileName);
    return false;
}

void SaveFile_DiscardTemporary(const char* fileName)
{
    if (auto temporary = platform::ResolvePath(TemporaryName(fileName).c_str(), platform::PathUse::Read))
        if (platform::IsPlainFile(*temporary)) platform::RemoveFile(*temporary);
}

void SaveFile_Close(std::FILE* file)
{
    cFileSystem::Close(file);
}

cHeap* SaveFile_CompressionHeap()
{
    return g_HeapSlots[HEAP_SLOT_ZIP];
}
