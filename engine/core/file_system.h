#pragma once
// The core library's file services over C stdio streams. Every function accepts null arguments and refuses
// them. Paths are game paths and go through the path resolver.
//
// The path helpers write into caller buffers of kPathSize bytes unless told another size; a result that does
// not fit is refused rather than cut, so a cut path never names another file.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class cFileSystem
{
public:
    static constexpr std::size_t kPathSize = 256;

    // Forgets the last length measured (start-up and reset of the core system).
    void Reset() { m_lastLength = 0; }
    std::uint32_t GetLastLength() const { return m_lastLength; }

    // mode as for fopen ("rb", "wb", ...); null when the path cannot be resolved or opened, or names a
    // folder.
    static std::FILE* Open(const char* path, const char* mode);
    static void Close(std::FILE* stream);
    // Items transferred; 0 without touching the stream when buffer, size, count or stream is missing.
    static std::size_t Read(void* buffer, std::size_t size, std::size_t count, std::FILE* stream);
    static std::size_t Write(const void* buffer, std::size_t size, std::size_t count, std::FILE* stream);
    // origin 0 start, 1 current, 2 end; 1 on success, 0 on failure.
    static int Seek(std::FILE* stream, long offset, int origin);
    // 1 when the path names a file that can be opened for reading.
    static int Exists(const char* path);
    // The file's length in bytes, also kept as the last length; 0 when it cannot be opened.
    std::uint32_t GetLength(const char* path);

    // Copies at most destinationSize - 1 characters and terminates; gives destination.
    static char* CopyPath(const char* source, char* destination, std::size_t destinationSize = kPathSize);
    // out = the text after the last "\" or "/" (the whole path without either); 1, or 0 for a null or empty
    // path.
    static int GetFileName(const char* path, char* out, std::size_t outSize = kPathSize);
    // out = the text before the last "\", or without one before the last "/" (empty without either); 1, or 0
    // with out "Error" for a null or empty path.
    static int GetDirectory(const char* path, char* out, std::size_t outSize = kPathSize);
    // Replaces the text after the path's last dot in place, or adds an extension ("%s.%s") when there is no dot
    // or the last is a relative folder's (".\"). 1, or 0 (path unchanged) for a null or empty path.
    static int SetExtension(char* path, const char* extension, std::size_t pathSize = kPathSize);
    // out = path without the text from its last dot on: 1; without a dot, out = path and 0.
    static int RemoveExtension(const char* path, char* out, std::size_t outSize = kPathSize);

private:
    std::uint32_t m_lastLength = 0;
};
