#include "game/world/save_file.h"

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
} // namespace

std::FILE* SaveFile_OpenForReading(const char* fileName)
{
    return cFileSystem::Open(fileName, "rb");
}

std::FILE* SaveFile_OpenTemporary(const char* fileName)
{
    return cFileSystem::Open(TemporaryName(fileName).c_str(), "wb");
}

bool SaveFile_CommitTemporary(std::FILE* file, const char* fileName)
{
    std::string temporary = TemporaryName(fileName);
    bool written = platform::SyncStream(file);
    written = std::fclose(file) == 0 && written;
    if (written)
    {
        auto source = platform::ResolvePath(temporary.c_str(), platform::PathUse::Read);
        auto target = platform::ResolvePath(fileName, platform::PathUse::Write);
        if (source && target && platform::ReplaceFile(*source, *target)) return true;
    }
    SaveFile_DiscardTemporary(fileName);
    return false;
}

void SaveFile_DiscardTemporary(const char* fileName)
{
    if (auto temporary = platform::ResolvePath(TemporaryName(fileName).c_str(), platform::PathUse::Read))
        platform::RemoveFile(*temporary);
}

void SaveFile_Close(std::FILE* file)
{
    cFileSystem::Close(file);
}

cHeap* SaveFile_CompressionHeap()
{
    return g_HeapSlots[HEAP_SLOT_ZIP];
}
