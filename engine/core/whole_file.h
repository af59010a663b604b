#pragma once
// Game files opened and written with their failures in words. Paths are game paths and go through the path
// resolver, as for cFileSystem.

#include <cstddef>
#include <cstdio>
#include <string>

// Opens a game file for reading (mode "rb" or "r") only when it is a regular file: a folder, a FIFO or a
// device is refused at once, never waited on. Null with failure "cannot open PATH: REASON".
std::FILE* OpenGameFileForReading(const char* path, const char* mode, std::string& failure);

// Writes size bytes as the whole new content of the game file at path (platform::WholeFileWriter): a crash or
// a second writer leaves the old file or one whole new one, and a link is never written through. 1, or 0 with
// the reason in failure when given.
int WriteGameFileWhole(const char* path, const void* bytes, std::size_t size, std::string* failure = nullptr);
