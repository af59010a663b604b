#pragma once
// Replacing a file as a whole: a new version is written beside it and moved over it in one step, so a
// reader (or a crash) sees either the old file or the complete new one. Paths are native paths that have
// already been through the path resolver. Every failing call leaves errno set.

#include <cstdio>
#include <string>

namespace platform
{

// Pushes a stream's buffered bytes to the disk; false when any of them could not be written.
bool SyncStream(std::FILE* stream);
// Moves source over target (rename(2): atomic on one file system); false on failure.
bool ReplaceFile(const std::string& source, const std::string& target);
// Removes a file; false on failure (a missing file included).
bool RemoveFile(const std::string& path);
// Creates a file that did not exist, for writing: never through a symbolic link, never over a file that is
// there already. Null on failure (EEXIST for anything at the path, a link included).
std::FILE* CreateNewFile(const std::string& path);
// Whether the path itself (not what it points to) is a symbolic link.
bool IsSymbolicLink(const std::string& path);
// Whether the path itself is a regular file (a link to one is not).
bool IsPlainFile(const std::string& path);
// Pushes the folder holding the path to the disk, so a rename in it outlives a crash; false on failure.
bool SyncFolderOf(const std::string& path);

} // namespace platform
