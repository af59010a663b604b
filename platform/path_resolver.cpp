#include "platform/path_resolver.h"

#include "platform/posix_file.h"

#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <vector>

namespace platform
{

namespace
{

std::mutex g_rootMutex;
std::string g_root;
std::string g_saveFolder;

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder == ".") return std::string(name);
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

bool Fits(const std::optional<FileStatus>& status, bool needFolder)
{
    return status && (!needFolder || status->isDirectory);
}

// The case variant of name in folder; the byte-wise smallest when there are several.
std::optional<std::string> FindCaseVariant(const std::string& folder, std::string_view name, bool needFolder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir))
    {
        std::string_view candidate = entry->d_name;
        if (!EqualsIgnoringCase(candidate, name) || (best && candidate >= *best)) continue;
        if (needFolder && !Fits(StatPath(Join(folder, candidate)), true)) continue;
        best = std::string(candidate);
    }
    ::closedir(dir);
    return best;
}

std::optional<std::string> Fail(int err)
{
    errno = err;
    return std::nullopt;
}

} // namespace

void SetPathRoot(std::string_view root)
{
    std::string r(root);
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(r);
}

std::string GetPathRoot()
{
    std::lock_guard lock(g_rootMutex);
    return g_root;
}

void SetSaveFolder(std::string_view folder)
{
    std::string f(folder);
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    std::lock_guard lock(g_rootMutex);
    g_saveFolder = std::move(f);
}

std::string GetSaveFolder()
{
    std::lock_guard lock(g_rootMutex);
    return g_saveFolder;
}

std::optional<std::string> ResolvePath(const char* path, PathUse use, PathScope scope)
{
    if (!path || !*path) return Fail(EINVAL);

    std::string_view rest = path;
    bool hasDrive = rest.size() >= 2 && rest[1] == ':' &&
                    ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (hasDrive) rest.remove_prefix(2);
    bool absolute = !hasDrive && !rest.empty() && (rest[0] == '/' || rest[0] == '\\');
    if (absolute && scope != PathScope::Native) return Fail(EACCES);

    std::vector<std::string_view> segments;
    while (!rest.empty())
    {
        std::size_t cut = rest.find_first_of("/\\");
        std::string_view segment = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return Fail(EACCES);
        segments.push_back(segment);
    }

    std::string base = absolute ? std::string(1, '/') : GetPathRoot();
    if (!absolute && !segments.empty() && segments.front() == kSaveFolderSegment)
        if (std::string saves = GetSaveFolder(); !saves.empty())
        {
            base = std::move(saves);
            segments.erase(segments.begin());
        }
    if (base.empty()) base.push_back('.');
    if (segments.empty()) return use == PathUse::Read ? std::optional<std::string>(base) : Fail(EISDIR);

    // Most paths are written as they are on disk: one stat settles them.
    std::string exact = base;
    for (std::string_view segment : segments)
        exact = Join(exact, segment);
    if (StatPath(exact)) return exact;

    std::string current = base;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        bool last = i + 1 == segments.size();
        std::string candidate = Join(current, segments[i]);
        if (Fits(StatPath(candidate), !last))
        {
            current = std::move(candidate);
            continue;
        }
        if (auto variant = FindCaseVariant(current, segments[i], !last))
        {
            current = Join(current, *variant);
            continue;
        }
        if (last && use == PathUse::Write)
        {
            current = std::move(candidate);
            continue;
        }
        return Fail(ENOENT);
    }
    return current;
}

} // namespace platform
