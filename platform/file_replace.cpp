#include "platform/file_replace.h"

#include <cstdio>
#include <unistd.h>

namespace platform
{

bool SyncStream(std::FILE* stream)
{
    if (!stream || std::fflush(stream) != 0) return false;
    return ::fsync(::fileno(stream)) == 0;
}

bool ReplaceFile(const std::string& source, const std::string& target)
{
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

} // namespace platform
