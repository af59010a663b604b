/*
 * Opens, measures, reads and writes game files through C stdio, and edits path strings in caller
 * buffers. A game path is first resolved to a native one, and only then opened, checked or written
 * through the platform layer. Plain read modes share one opener that can also explain a failure in
 * words; the class's own Open drops that text and answers null. Existence and length queries go
 * through the same Open, so they agree with it on what can be read. The path helpers touch no file
 * and share the bounded copy and the separator and dot searches. The only state kept is the last
 * measured length.
 */
#include "engine/core/file_system.h"
#include "engine/core/whole_file.h"

#include "platform/file_replace.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{

// Copies text into out when it fits with its terminator; out is left empty otherwise.
bool CopyBounded(std::string_view text, char* out, std::size_t outSize)
{
    if (outSize == 0) return false;
    // The terminator needs a byte too: 255 characters fit a 256-byte buffer, 256 do not.
    if (text.size() >= outSize)
    {
        out[0] = '\0';
        return false;
    }
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

std::size_t LastSeparator(std::string_view path)
{
    return path.find_last_of("\\/");
}

// The dot an extension starts at: the path's last dot, npos without one. A dot followed by a separator is a
// relative folder's (".\data"), not an extension's.
std::size_t ExtensionDot(std::string_view path)
{
    // "save.dat" gives 4. In "..\data" the last dot is at 1 with a separator behind it, so the
    // answer is npos.
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (dot + 1 < path.size() && (path[dot + 1] == '\\' || path[dot + 1] == '/')))
        return std::string_view::npos;
    return dot;
}

} // namespace

// Failure text is written only when null is returned; on success the caller's string keeps its old
// content. The caller closes the returned stream.
std::FILE* OpenGameFileForReading(const char* path, const char* mode, std::string& failure)
{
    const auto fail = [&](int err) -> std::FILE* {
        failure = platform::FileFailureText("cannot open", path ? path : "a file", err);
        return nullptr;
    };
    // An empty mode fails the 'r' test as well. Modes with '+' are refused because this path opens
    // for reading only.
    if (!path || !mode || mode[0] != 'r' || std::strchr(mode, '+') != nullptr) return fail(EINVAL);
    auto native = platform::ResolvePath(path, platform::PathUse::Read);
    if (!native) return fail(errno);
    const int fd = platform::OpenRegularForReading(*native);
    if (fd < 0) return fail(errno);
    // On success the stream owns the descriptor, and fclose closes both. On failure the descriptor
    // is still ours to close.
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream)
    {
        // errno is saved first because closing the descriptor may overwrite it.
        const int err = errno;
        platform::CloseFile(fd);
        return fail(err);
    }
    return stream;
}

// Null bytes are accepted when size is 0, which passes an empty content on to the writer. The
// failure string is optional and is left untouched on success.
int WriteGameFileWhole(const char* path, const void* bytes, std::size_t size, std::string* failure)
{
    std::string why;
    if (!path || (!bytes && size > 0))
        why = platform::FileFailureText("cannot write", path ? path : "a file", EINVAL);
    else if (auto native = platform::ResolvePath(path, platform::PathUse::Write); !native)
        why = platform::FileFailureText("cannot write", path, errno);
    else if (platform::WriteWholeFile(*native, {static_cast<const char*>(bytes), size}, why))
        return 1;
    if (failure) *failure = why;
    return 0;
}

std::FILE* cFileSystem::Open(const char* path, const char* mode)
{
    if (!path || !mode || !*mode) return nullptr;
    // "r+" counts as reading when the path is resolved, but it skips the read-only opener below
    // and reaches fopen.
    const bool reading = mode[0] == 'r';
    if (reading && std::strchr(mode, '+') == nullptr)
    {
        std::string ignored;
        return OpenGameFileForReading(path, mode, ignored);
    }
    auto native = platform::ResolvePath(path, reading ? platform::PathUse::Read : platform::PathUse::Write);
    if (!native) return nullptr;
    // A path without a status is let through, so "wb" can create a file that does not exist yet.
    auto status = platform::StatPath(*native);
    if (status && status->isDirectory) return nullptr;
    return std::fopen(native->c_str(), mode);
}

void cFileSystem::Close(std::FILE* stream)
{
    if (stream) std::fclose(stream);
}

std::size_t cFileSystem::Read(void* buffer, std::size_t size, std::size_t count, std::FILE* stream)
{
    if (!buffer || size == 0 || count == 0 || !stream) return 0;
    return std::fread(buffer, size, count, stream);
}

std::size_t cFileSystem::Write(const void* buffer, std::size_t size, std::size_t count, std::FILE* stream)
{
    if (!buffer || size == 0 || count == 0 || !stream) return 0;
    return std::fwrite(buffer, size, count, stream);
}

int cFileSystem::Seek(std::FILE* stream, long offset, int origin)
{
    // The origin is translated before use; a negative result marks an origin with no stdio
    // counterpart and is refused like a null stream.
    const int whence = platform::SeekWhence(origin);
    if (!stream || whence < 0) return 0;
    return std::fseek(stream, offset, whence) == 0 ? 1 : 0;
}

// Tests by really opening the file, so one that is present but may not be read answers 0.
int cFileSystem::Exists(const char* path)
{
    std::FILE* stream = Open(path, "rb");
    if (!stream) return 0;
    std::fclose(stream);
    return 1;
}

std::uint32_t cFileSystem::GetLength(const char* path)
{
    // Cleared first so that a failed measurement leaves 0 rather than the length of an earlier
    // file.
    m_lastLength = 0;
    std::FILE* stream = Open(path, "rb");
    if (!stream) return 0;
    auto status = platform::StatFile(fileno(stream));
    std::fclose(stream);
    if (!status) return 0;
    // Longer files are held at the largest 32-bit value: a 5 GiB file reports 4294967295 instead
    // of a wrapped remainder.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    m_lastLength = static_cast<std::uint32_t>(status->size < kMax ? status->size : kMax);
    return m_lastLength;
}

// Unlike the other path helpers this one cuts a long source to fit. A null source gives an empty
// string. The two buffers must not overlap, as memcpy does the copying.
char* cFileSystem::CopyPath(const char* source, char* destination, std::size_t destinationSize)
{
    if (!destination || destinationSize == 0) return destination;
    std::size_t length = source ? strnlen(source, destinationSize - 1) : 0;
    if (length) std::memcpy(destination, source, length);
    destination[length] = '\0';
    return destination;
}

// A path ending in a separator, such as "data\", gives an empty name and still answers 1. A null
// or empty path leaves out untouched; a name that does not fit leaves it empty.
int cFileSystem::GetFileName(const char* path, char* out, std::size_t outSize)
{
    if (!out || !path || !*path) return 0;
    std::string_view p = path;
    std::size_t separator = LastSeparator(p);
    std::string_view name = separator == std::string_view::npos ? p : p.substr(separator + 1);
    return CopyBounded(name, out, outSize) ? 1 : 0;
}

int cFileSystem::GetDirectory(const char* path, char* out, std::size_t outSize)
{
    if (!out) return 0;
    // Written before path is looked at, so each later refusal leaves this text behind. For the
    // same reason out must not be the buffer that holds path.
    CopyBounded("Error", out, outSize);
    if (!path || !*path) return 0;
    std::string_view p = path;
    // The last backslash ends the folder; a slash only in a path without backslashes.
    std::size_t separator = p.find_last_of('\\');
    // "a/b\c/d.txt" gives "a/b", since the backslash wins over the later slash; "a/b/c.txt" gives
    // "a/b".
    if (separator == std::string_view::npos) separator = p.find_last_of('/');
    std::string_view folder =
        separator == std::string_view::npos ? std::string_view() : p.substr(0, separator);
    // Tested here because CopyBounded would empty out on a misfit and lose the "Error" text.
    if (folder.size() >= outSize) return 0;
    CopyBounded(folder, out, outSize);
    return 1;
}

// The extension is passed without its dot, which is written here. It must not point into path,
// because the text is copied over path's tail.
int cFileSystem::SetExtension(char* path, const char* extension, std::size_t pathSize)
{
    if (!path || !*path || !extension || pathSize == 0) return 0;
    std::size_t length = strnlen(path, pathSize);
    if (length == pathSize) return 0; // not terminated within its buffer
    std::string_view p(path, length);
    std::size_t dot = ExtensionDot(p);
    std::size_t stem = dot == std::string_view::npos ? length : dot;
    std::size_t extensionLength = std::strlen(extension);
    // Counts stem, dot and extension, with one byte more for the terminator: "save.dat" with "bak"
    // needs 4 + 1 + 3 = 8 characters, so pathSize must be at least 9. Nothing has been changed yet
    // when this refuses.
    if (stem + 1 + extensionLength >= pathSize) return 0;
    path[stem] = '.';
    // The extra byte copies the extension's terminator, which also ends the path when the new
    // extension is shorter.
    std::memcpy(path + stem + 1, extension, extensionLength + 1);
    return 1;
}

// An answer of 0 covers three cases: a null path (out empty), a path without a dot (out holds the
// whole path if it fits) and a result too long for out (out empty).
int cFileSystem::RemoveExtension(const char* path, char* out, std::size_t outSize)
{
    if (!out) return 0;
    if (!path)
    {
        CopyBounded("", out, outSize);
        return 0;
    }
    std::string_view p = path;
    const std::size_t dot = p.find_last_of('.');
    if (dot == std::string_view::npos)
    {
        CopyBounded(p, out, outSize);
        return 0;
    }
    return CopyBounded(p.substr(0, dot), out, outSize) ? 1 : 0;
}
