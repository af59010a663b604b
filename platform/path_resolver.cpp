#include "platform/path_resolver.h"

#include "platform/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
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

// A folder's entries by their folded names, each name's variants in byte order with whether it is a folder.
// The game asks for most files in capitals that the disk holds in small letters, and looks for many in
// several folders in turn, so a start alone would read and stat the same folders thousands of times. A
// listing is trusted for a second after it was read or checked; then it is kept while the folder stays the
// same one with the same change time. A path resolved for writing drops its folder's listing, so what the
// program writes it finds at once.
struct FolderEntry
{
    std::string name;
    int8_t folder = -1; // 1 a folder, 0 not, -1 unknown (a link, or a file system that does not say)
};

struct FolderListing
{
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::chrono::steady_clock::time_point checked;
    std::unordered_map<std::string, std::vector<FolderEntry>> variants;
};

std::mutex g_listingMutex;
std::unordered_map<std::string, FolderListing> g_listings;
// Plenty for the content's folders; a run that wanders through more starts the cache again.
constexpr std::size_t kMostListings = 512;
constexpr auto kTrusted = std::chrono::seconds(1);

std::string Folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = FoldCase(c);
    return out;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::vector<FolderEntry> VariantsIn(const FolderListing& listing, const std::string& key)
{
    const auto found = listing.variants.find(key);
    return found != listing.variants.end() ? found->second : std::vector<FolderEntry>{};
}

// The entries of folder whose names fold to name's, from the kept listing or read anew; nothing when the
// folder cannot be read.
std::optional<std::vector<FolderEntry>> CaseVariants(const std::string& folder, std::string_view name)
{
    const std::string key = Folded(name);
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(g_listingMutex);
        const auto kept = g_listings.find(folder);
        if (kept != g_listings.end() && now - kept->second.checked < kTrusted) return VariantsIn(kept->second, key);
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    // A folder changed within the last two seconds may change again within its clock's step unseen: its
    // listing is read each time until it settles.
    const bool settled = ::time(nullptr) - st.st_mtim.tv_sec > 2;
    std::lock_guard lock(g_listingMutex);
    auto kept = g_listings.find(folder);
    if (kept != g_listings.end() && settled && kept->second.device == st.st_dev && kept->second.inode == st.st_ino &&
        SameTime(kept->second.changed, st.st_mtim))
    {
        kept->second.checked = now;
        return VariantsIn(kept->second, key);
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    FolderListing listing{st.st_dev, st.st_ino, st.st_mtim, now, {}};
    while (const dirent* entry = ::readdir(dir))
    {
        const int8_t isFolder = entry->d_type == DT_DIR ? 1 : entry->d_type == DT_REG ? 0 : -1;
        listing.variants[Folded(entry->d_name)].push_back({entry->d_name, isFolder});
    }
    ::closedir(dir);
    for (auto& [folded, entries] : listing.variants)
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    std::vector<FolderEntry> out = VariantsIn(listing, key);
    if (settled)
    {
        if (g_listings.size() >= kMostListings) g_listings.clear();
        g_listings[folder] = std::move(listing);
    }
    else if (kept != g_listings.end())
        g_listings.erase(kept);
    return out;
}

void ForgetListing(const std::string& folder)
{
    std::lock_guard lock(g_listingMutex);
    g_listings.erase(folder);
}

bool IsFolder(const std::string& folder, const FolderEntry& entry)
{
    return entry.folder == 1 || (entry.folder == -1 && Fits(StatPath(Join(folder, entry.name)), true));
}

// The entry of folder that name stands for: itself when it is there, else its byte-wise smallest case variant
// (a folder where one is needed); nothing when there is none, and also when the folder cannot be read.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name, bool needFolder)
{
    const std::optional<std::vector<FolderEntry>> entries = CaseVariants(folder, name);
    if (!entries) return std::nullopt;
    for (const FolderEntry& entry : *entries)
        if (entry.name == name && (!needFolder || IsFolder(folder, entry))) return entry.name;
    for (const FolderEntry& entry : *entries)
        if (!needFolder || IsFolder(folder, entry)) return entry.name;
    return std::nullopt;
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
        if (last && use == PathUse::Write) ForgetListing(current);
        if (auto entry = FindEntry(current, segments[i], !last))
        {
            current = Join(current, *entry);
            continue;
        }
        // A folder that cannot be listed, or an entry made since its listing was read.
        if (std::string candidate = Join(current, segments[i]); Fits(StatPath(candidate), !last))
        {
            current = std::move(candidate);
            continue;
        }
        if (last && use == PathUse::Write)
        {
            current = Join(current, segments[i]);
            continue;
        }
        return Fail(ENOENT);
    }
    return current;
}

} // namespace platform
