#pragma once
// Maps the game's Windows-style paths onto the Linux file system.
//
// Game paths use backslashes, ".\" prefixes, sometimes a drive letter, and letter case that need not match
// the files on disk. ResolvePath turns such a path into a native path under the path root:
//   - "\" and "/" both separate; empty and "." segments are dropped;
//   - a leading drive ("C:", "C:\") stands for the root: the game has no drives of its own;
//   - each segment that does not exist as written is matched case-insensitively (ASCII) against the entries
//   of
//     its folder; an exact match always wins, and among several case variants the byte-wise smallest is taken
//     so the choice does not depend on directory order;
//   - any ".." segment is refused, and so is an absolute path ("/x", "\x") unless the scope allows native
//     absolute paths.
// Every file open of the engine goes through here.
//
// On failure nothing is returned and errno tells why: EINVAL for a null or empty path, EACCES for a refused
// path, ENOENT for a missing file or folder, EISDIR for a write path that names no file.

#include <optional>
#include <string>
#include <string_view>

namespace platform
{

enum class PathUse
{
    Read,  // the file or folder must exist
    Write, // the file may be new: its folder must exist, and a new file keeps the name as given
};

enum class PathScope
{
    Root,   // relative to the path root; absolute paths are refused (game assets, saves, logs)
    Native, // also accepts an absolute native path as given (tools, per-user folders)
};

// The folder that relative game paths are taken from. Empty (the default) means the current working
// directory, looked up at each resolution. The root itself is a native path and is used as written. Set it at
// start-up, before other threads open files.
void SetPathRoot(std::string_view root);
std::string GetPathRoot();

std::optional<std::string> ResolvePath(const char* path, PathUse use, PathScope scope = PathScope::Root);

// The user's own folder for saved games, apart from the (possibly read-only) content: while it is set, a game
// path whose first segment is kSaveFolderSegment resolves in it. Empty (the default): such a path is an
// ordinary one under the root. Set it at start-up, like the root.
inline constexpr std::string_view kSaveFolderSegment = "$SAVES";
void SetSaveFolder(std::string_view folder);
std::string GetSaveFolder();

} // namespace platform
