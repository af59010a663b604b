/*
 * Finds and loads game assets, either as loose files under a root folder or from two archives, the
 * world one and the one of a language. Open reads both archive indexes into lists of folder and
 * file-name hashes and keeps the data streams open. Find searches the locale index before the
 * world index and selects the stream that holds the hit, and the load functions then read from
 * that stream. All of them share one archive system object whose last size, selected stream and
 * found entry are overwritten by later lookups, so they must be used straight after the call that
 * set them.
 */
#include "engine/core/wad_system.h"

#include "engine/core/file_system.h"
#include "engine/core/heap.h"
#include "engine/core/r2_file.h"
#include "engine/core/r2_node.h"
#include "engine/core/system.h"
#include "platform/posix_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace
{
// Asset folders tried, in order, for a path whose file is not where it was asked for.
const char* const kAssetFolders[] = {
    "TEXTURES\\",           "FONTS\\",         "OBJECTS\\",        "MENUS\\",           "TEXTURES\\BG",
    "TEXTURES\\PROGRESSOR", "TEXTURES\\SCOUT", "TEXTURES\\SKILLS", "TEXTURES\\BADGES",  "TEXTURES\\FACILITY",
    "TEXTURES\\FLAGS",      "TEXTURES\\KITS",  "TEXTURES\\FACES",  "TEXTURES\\PITCHES",
};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string LowerText(const char* text)
{
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool CopyBounded(const std::string& text, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0) return false;
    // Text that does not fit is not cut short: the output becomes empty and the answer false. A
    // length equal to outSize fails too, as the NUL needs the last byte.
    if (text.size() >= outSize)
    {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The index runs one past the end so that the last segment is stored too. Doubled separators
    // give empty segments, which the callers drop.
    for (size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\' || path[i] == '/')
        {
            out.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

bool IsDrive(const std::string& segment)
{
    return segment.size() == 2 && segment[1] == ':' &&
           ((segment[0] >= 'a' && segment[0] <= 'z') || (segment[0] >= 'A' && segment[0] <= 'Z'));
}

// The loose file a game path names, relative to the loose-file root: ".\" and the root's own prefix are
// dropped. A path that climbs (".." segments) or is absolute is refused.
bool LooseRelativePath(const char* path, const char* root, std::string& out)
{
    if (path == nullptr || path[0] == 0) return false;
    const std::string text = path;
    if (text[0] == '\\' || text[0] == '/') return false;
    std::vector<std::string> parts;
    for (const std::string& s : Segments(text))
    {
        if (s == "..") return false;
        if (!s.empty() && s != ".") parts.push_back(s);
    }
    if (!parts.empty() && IsDrive(parts.front())) return false;
    std::vector<std::string> rootParts;
    for (const std::string& s : Segments(root ? root : ""))
        if (!s.empty() && s != ".") rootParts.push_back(s);
    // The strict comparison leaves at least one segment after the prefix is dropped. With root
    // "DATA\", the path ".\data\FONTS\a.fnt" becomes "FONTS\a.fnt", while "DATA" alone stays as it
    // is. Case is ignored for the prefix and kept in the result.
    if (!rootParts.empty() && parts.size() > rootParts.size())
    {
        bool under = true;
        for (size_t i = 0; i < rootParts.size() && under; ++i)
            under = strcasecmp(parts[i].c_str(), rootParts[i].c_str()) == 0;
        if (under) parts.erase(parts.begin(), parts.begin() + rootParts.size());
    }
    if (parts.empty()) return false;
    out.clear();
    for (const std::string& s : parts)
    {
        if (!out.empty()) out += '\\';
        out += s;
    }
    return true;
}

// The game path of a loose file under the root.
std::string UnderRoot(const char* root, const std::string& relative)
{
    if (root == nullptr || root[0] == 0) return relative;
    std::string path = root;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    return path + relative;
}

uint32_t LooseLength(const std::string& gamePath)
{
    return GetSystem().files.GetLength(gamePath.c_str());
}

// Buffers for the caller: from its heap (64-byte aligned, tagged "WSFL") or new[].
uint8_t* AllocateAssetBuffer(uint32_t size, cHeap* heap)
{
    // The caller owns the result and must release it the way it was obtained: through the same
    // heap, or with delete[] when heap is null.
    if (heap != nullptr) return static_cast<uint8_t*>(heap->Alloc(size, 64, "WSFL"));
    return new (std::nothrow) uint8_t[size];
}

void FreeAssetBuffer(uint8_t* buffer, cHeap* heap)
{
    if (heap != nullptr)
        heap->Free(buffer);
    else
        delete[] buffer;
}

uint64_t StreamLength(std::FILE* file)
{
    if (file == nullptr) return 0;
    const std::optional<platform::FileStatus> status = platform::StatFile(fileno(file));
    return status ? status->size : 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------

cWadSystem* cWadSystem::Get()
{
    static cWadSystem instance;
    return &instance;
}

cWadSystem::cWadSystem() = default;

cWadSystem::~cWadSystem()
{
    CloseFiles();
}

// Rolling hash with a multiplier that changes at each character; both wrap at 32 bits, and the top
// bit is cleared at the end. "a" gives 97 and "ab" gives 15167409. Null and empty text both give
// 0, so a file without a folder is looked up under folder hash 0.
uint32_t cWadSystem::HashName(const char* text)
{
    if (text == nullptr) return 0;
    uint32_t a = 63689, h = 0;
    for (const char* p = text; *p != 0; ++p)
    {
        h = h * a + uint32_t(int32_t(static_cast<signed char>(*p)));
        a *= 378551;
    }
    return h & 0x7FFFFFFFu;
}

void cWadSystem::CloseFiles()
{
    cFileSystem::Close(m_worldData);
    cFileSystem::Close(m_localeData);
    m_worldData = m_localeData = m_selected = nullptr;
}

void cWadSystem::Reset()
{
    CloseFiles();
    m_worldIndex.clear();
    m_localeIndex.clear();
    m_open = 0;
    m_lastSize = 0;
    m_looseRoot[0] = 0;
    m_archiveFolder[0] = 0;
    m_platformId = 1;
    m_languageId = 1;
    m_indexQuantized = 0;
    m_indexLocale = 1;
    m_indexPlatform = 1;
    m_found = {};
}

void cWadSystem::SetLooseRoot(const char* root)
{
    CopyBounded(root ? root : "", m_looseRoot, sizeof(m_looseRoot));
}

int cWadSystem::Open(int platformId, int languageId, const char* archiveFolder, const char* looseRoot)
{
    // Whatever was open is dropped first, so a failed Open does not leave the former archives in
    // use. m_open becomes 1 once both archives are in place; if just the locale fails, the world
    // index and stream stay and Find still answers from them.
    CloseFiles();
    m_worldIndex.clear();
    m_localeIndex.clear();
    m_open = 0;
    m_platformId = platformId;
    m_languageId = languageId;
    if (archiveFolder == nullptr || !CopyBounded(archiveFolder, m_archiveFolder, sizeof(m_archiveFolder)))
        return 0;
    SetLooseRoot(looseRoot);

    // The folder must bring its own trailing separator, as none is added: folder "ARC\" and
    // platform name "PC" give "ARC\PCWOR.R2" for the index and "ARC\PCWOR.R2F" for the data.
    const std::string base =
        std::string(m_archiveFolder) + GetSystem().platform.GetPlatformName(m_platformId) + "WOR";
    cR2File tree;
    if (!tree.Load((base + ".R2").c_str())) return 0;
    ReadIndex(tree, m_worldIndex);
    tree.Close();
    m_worldData = cFileSystem::Open((base + ".R2F").c_str(), "rb");
    m_selected = m_worldData;
    if (m_worldData == nullptr)
    {
        // Entries of an archive whose data cannot be read must not be found.
        m_worldIndex.clear();
        return 0;
    }
    // The locale index is loaded into the blocks the world index sized (the packer pads the world index).
    if (!OpenLocale(tree)) return 0;
    m_open = 1;
    return 1;
}

int cWadSystem::OpenLocale(cR2File& tree)
{
    const std::string base = std::string(m_archiveFolder) +
                             GetSystem().platform.GetPlatformName(m_platformId) +
                             GetSystem().locale.GetLanguageCode(m_languageId);
    if (!tree.Load((base + ".R2").c_str())) return 0;
    ReadIndex(tree, m_localeIndex);
    tree.Close();
    m_localeData = cFileSystem::Open((base + ".R2F").c_str(), "rb");
    if (m_localeData == nullptr)
    {
        // Entries of an archive whose data cannot be read must not be found.
        m_localeIndex.clear();
        return 0;
    }
    return 1;
}

int cWadSystem::ReopenLocale(int languageId)
{
    // The selection has to move off the locale stream before that is closed, or it would point at
    // a closed file. If the new language cannot be opened, the locale index stays empty and
    // lookups fall back to the world index.
    if (m_selected == m_localeData) m_selected = m_worldData;
    cFileSystem::Close(m_localeData);
    m_localeData = nullptr;
    m_localeIndex.clear();
    m_languageId = languageId;
    cR2File tree;
    if (!OpenLocale(tree)) return 0;
    m_open = 1;
    return 1;
}

// Walks the tree node by node as a small state machine: a group name with a separator opens a
// folder, another group name, "[SYSTEM]" aside, opens a file, and the values that follow describe
// that file. Entries collect in scratch and are stored with their folder when the next folder
// starts or the walk ends.
void cWadSystem::ReadIndex(cR2File& tree, Index& index)
{
    index.clear();
    cR2Iterator root;
    root.SetFile(&tree);
    root.Rewind();
    cR2Node key;
    key.SetFile(&tree);
    // These three settings are read again for each index, so after a full Open they hold what the
    // locale index gave.
    root.FindChild("WAD_PLATFORM", key);
    key.GetInt(m_indexPlatform, 1);
    root.FindChild("WAD_LOCALE", key);
    key.GetInt(m_indexLocale, 1);
    root.FindChild("WAD_QUANTIZED", key);
    key.GetInt(m_indexQuantized, 0);

    cR2NodeStream* stream = tree.GetNodeStream();
    if (stream == nullptr) return;
    cR2Node cursor;
    cursor.SetFile(&tree);
    stream->NextGroup(cursor);
    bool inFolder = false, inFile = false;
    uint32_t folderHash = 0;
    std::string fileName;
    std::vector<Entry> scratch;
    auto flush = [&]
    {
        // Must run before folderHash changes, since scratch belongs to the folder in progress. A
        // folder without entries is not stored.
        if (inFolder && !scratch.empty()) index.push_back({folderHash, scratch});
        scratch.clear();
    };
    while (!cursor.GetEnd())
    {
        if (cursor.GetNode() != nullptr && cursor.GetKind() == kR2KindGroupStart)
        {
            const char* name = cursor.GetName();
            if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr)
            {
                flush();
                // "\TEXTURES\BG" becomes "textures\bg". Lower case and no leading separator match
                // what NormaliseAssetPath makes of a requested path.
                std::string folder = LowerText(name[0] == '\\' ? name + 1 : name);
                folder.resize(std::min<size_t>(folder.size(), 255));
                folderHash = HashName(folder.c_str());
                inFolder = true;
                inFile = false;
            }
            else if (std::strstr(name, "[SYSTEM]") != nullptr)
                inFile = false; // its keys describe no file
            else
            {
                inFile = true;
                fileName.clear();
                for (const char* p = name; *p != 0; ++p)
                    if (*p != '/' && *p != '\\') fileName += Lower(*p);
                const size_t first = fileName.find_first_not_of(" \t\r\n");
                const size_t last = fileName.find_last_not_of(" \t\r\n");
                fileName =
                    first == std::string::npos ? std::string() : fileName.substr(first, last - first + 1);
                fileName.resize(std::min<size_t>(fileName.size(), 255));
            }
        }
        // The size must come before the data in the same run of values: "usize" 500 followed by
        // "FILE" makes an entry of 500 bytes, while a "FILE" with no size before it finds pending
        // at 0 and is skipped.
        int32_t pending = 0;
        while (!cursor.GetEnd() && cursor.GetNode() != nullptr && cursor.GetKind() == kR2KindValue)
        {
            const char* name = cursor.GetName();
            if (std::strcmp(name, "usize") == 0)
                cursor.GetInt(pending, 0);
            else if (std::strcmp(name, "FILE") == 0)
            {
                if (cursor.GetType() != kR2TypeData) break;
                uint32_t offset = 0;
                cursor.GetData(offset, 0);
                // Sizes in an index are therefore above 0, which lets ExistsWithSize use 0 for not
                // found. Files past kMaxFilesPerFolder are left out.
                if (pending > 0 && inFolder && inFile && scratch.size() < size_t(kMaxFilesPerFolder))
                    scratch.push_back({HashName(fileName.c_str()), offset, uint32_t(pending)});
            }
            stream->NextNode(cursor);
        }
        // Keys after a file group's end belong to no file.
        if (!cursor.GetEnd() && cursor.GetNode() != nullptr && cursor.GetKind() == kR2KindGroupEnd)
            inFile = false;
        stream->NextNode(cursor);
    }
    flush();
}

// Compares hashes only and folds no case, so the path must already be normalised.
// "textures\flags\x.png" is searched as folder "textures\flags" and file "x.png".
const cWadSystem::Entry* cWadSystem::Lookup(const Index& index, const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    const char* other = std::strrchr(path, '/');
    if (other > slash) slash = other;
    const std::string folder = slash ? std::string(path, slash) : std::string();
    const uint32_t folderHash = HashName(folder.c_str());
    const uint32_t fileHash = HashName(slash ? slash + 1 : path);
    for (const Folder& f : index)
    {
        if (f.hash != folderHash) continue;
        // The first folder of that hash decides.
        for (const Entry& e : f.entries)
            if (e.hash == fileHash) return &e;
        return nullptr;
    }
    return nullptr;
}

// The locale archive is asked first, so a localised asset hides the world asset of the same path.
// A hit also leaves m_selected on the stream that its offset refers to. The result points at
// m_found and holds until the next Find.
const sWadEntry* cWadSystem::Find(const char* normalisedPath)
{
    m_found = {};
    if (normalisedPath == nullptr) return nullptr;
    m_selected = m_localeData;
    const Entry* entry = Lookup(m_localeIndex, normalisedPath);
    if (entry == nullptr)
    {
        m_selected = m_worldData;
        entry = Lookup(m_worldIndex, normalisedPath);
    }
    if (entry == nullptr) return nullptr;
    m_found.offset = entry->offset;
    m_found.size = entry->size;
    return &m_found;
}

int cWadSystem::Exists(const char* path)
{
    return ExistsWithSize(path, nullptr);
}

int cWadSystem::ExistsWithSize(const char* path, uint32_t* size)
{
    // A loose file wins over an archived one, and a path refused as a loose path is still looked
    // up in the archives. On a miss m_lastSize and size are written as well, with 0.
    uint32_t found = 0;
    std::string relative;
    if (LooseRelativePath(path, m_looseRoot, relative)) found = LooseLength(UnderRoot(m_looseRoot, relative));
    if (found == 0)
    {
        char normal[kMaxPath];
        if (NormaliseAssetPath(path, normal, sizeof(normal)))
            if (const sWadEntry* entry = Find(normal)) found = entry->size;
    }
    m_lastSize = found;
    if (size) *size = found;
    return found != 0;
}

int cWadSystem::FindInFolder(const char* /*folder*/, const char* /*text*/, char* /*outName*/)
{
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------

int NormaliseAssetPath(const char* path, char* out, size_t outSize)
{
    if (out != nullptr && outSize > 0) out[0] = 0;
    if (path == nullptr || path[0] == 0 || out == nullptr || outSize == 0) return 0;
    // Whole segments: "/" separates like "\" (the path resolver's rule, so one file has one name), a
    // climbing ".." is refused, and only a segment that is the language's name is dropped, never a part of one.
    std::vector<std::string> parts;
    for (const std::string& s : Segments(LowerText(path)))
    {
        if (s == "..") return 0;
        if (!s.empty() && s != ".") parts.push_back(s);
    }
    if (!parts.empty() && IsDrive(parts.front())) parts.erase(parts.begin());
    // Localised assets are stored without their language folder: assets\english\x is assets\x.
    const std::string language = LowerText(GetSystem().locale.GetLanguageName(cLocale::kCurrent));
    std::string joined;
    // The first segment is kept even if it equals the language name. With the language "english",
    // "C:\Assets/English/Menu.png" becomes "assets\menu.png".
    for (size_t i = 0; i < parts.size(); ++i)
        if (i == 0 || parts[i] != language)
        {
            if (!joined.empty()) joined += '\\';
            joined += parts[i];
        }
    if (joined.empty()) return 0;
    return CopyBounded(joined, out, outSize) ? 1 : 0;
}

// Drops the folder of the path and tries the bare file name in the asset folders in turn; the
// first hit wins. Both outputs must have room for cWadSystem::kMaxPath bytes.
int FindInAssetFolders(const char* path, char* outPath, char* outFolder, uint32_t* size)
{
    if (path == nullptr || outPath == nullptr || outFolder == nullptr) return 0;
    const char* name = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    for (const char* folder : kAssetFolders)
    {
        // Folders that already end in a separator give a doubled one here; it vanishes when the
        // path is split and empty segments are dropped.
        const std::string candidate = std::string(folder) + "\\" + name;
        if (cWadSystem::Get()->ExistsWithSize(candidate.c_str(), size))
        {
            CopyBounded(folder, outFolder, cWadSystem::kMaxPath);
            return NormaliseAssetPath(candidate.c_str(), outPath, cWadSystem::kMaxPath);
        }
    }
    return 0;
}

int FindPlatformVariant(const char* path, char* outPath, void* /*unused*/, uint32_t* size)
{
    if (path == nullptr || outPath == nullptr) return 0;
    const std::string text = path;
    const size_t slash = text.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash);
    const std::string name = LowerText(text.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    const std::string platform = GetSystem().platform.GetPlatformName(cPlatform::kCurrent);
    const bool png = name.find(".png") != std::string::npos;
    const std::string lead = folder.empty() ? std::string() : folder + "\\";
    // For "menus\a.png" on a platform named "PC" the order is "menus\nonfs8\a.png",
    // "menus\PC\a.png", "menus\PC\nonfs8\a.png"; a name without ".png" has just the platform
    // candidate. The test accepts archived files too, so a hit need not be a loose file.
    std::vector<std::string> candidates;
    if (png) candidates.push_back(lead + "nonfs8\\" + name);
    candidates.push_back(lead + platform + "\\" + name);
    if (png) candidates.push_back(lead + platform + "\\nonfs8\\" + name);
    for (const std::string& candidate : candidates)
        if (cWadSystem::Get()->ExistsWithSize(candidate.c_str(), size))
            return CopyBounded(candidate, outPath, cWadSystem::kMaxPath) ? 1 : 0;
    return 0;
}

namespace
{
// Reads count bytes at offset of a stream into buffer (allocated when null); null on any shortfall.
uint8_t* ReadWhole(std::FILE* file, uint64_t offset, uint32_t count, void* buffer, uint32_t bufferSize,
                   cHeap* heap)
{
    // The sum is made in 64 bits, so a large offset cannot wrap past the check, and nothing is
    // allocated for an entry that runs beyond the file.
    if (file == nullptr || offset + count > StreamLength(file)) return nullptr;
    if (buffer != nullptr && bufferSize < count) return nullptr;
    uint8_t* out = buffer ? static_cast<uint8_t*>(buffer) : AllocateAssetBuffer(count, heap);
    if (out == nullptr) return nullptr;
    if (!cFileSystem::Seek(file, long(offset), 0) || cFileSystem::Read(out, 1, count, file) != count)
    {
        if (buffer == nullptr) FreeAssetBuffer(out, heap);
        return nullptr;
    }
    return out;
}
} // namespace

uint8_t* LoadLooseFile(const char* path, void* buffer, cHeap* heap, uint32_t bufferSize)
{
    cWadSystem* wad = cWadSystem::Get();
    wad->SetLastSize(0);
    std::string relative;
    if (!LooseRelativePath(path, wad->GetLooseRoot(), relative)) return nullptr;
    uint32_t length = LooseLength(UnderRoot(wad->GetLooseRoot(), relative));
    if (length == 0)
    {
        char variant[cWadSystem::kMaxPath];
        if (!FindPlatformVariant(relative.c_str(), variant, nullptr, nullptr) ||
            !LooseRelativePath(variant, wad->GetLooseRoot(), relative))
        {
            // The variant search goes through ExistsWithSize, which sets the last size, so it has
            // to be zeroed again.
            wad->SetLastSize(0);
            return nullptr;
        }
        length = LooseLength(UnderRoot(wad->GetLooseRoot(), relative));
        if (length == 0) // the variant is only archived
        {
            wad->SetLastSize(0);
            return nullptr;
        }
    }
    std::FILE* file = cFileSystem::Open(UnderRoot(wad->GetLooseRoot(), relative).c_str(), "rb");
    uint8_t* out = ReadWhole(file, 0, length, buffer, bufferSize, heap);
    cFileSystem::Close(file);
    wad->SetLastSize(out ? length : 0);
    return out;
}

// Tries the loose file first if asked to, then the archives under the normalised path, and the
// asset folders if nothing has that path. Afterwards the last size is the length of the returned
// data, or 0 with a null result.
uint8_t* LoadAssetFile(const char* path, void* buffer, cHeap* heap, int looseFirst, uint32_t bufferSize)
{
    cWadSystem* wad = cWadSystem::Get();
    if (path == nullptr)
    {
        wad->SetLastSize(0);
        return nullptr;
    }
    if (looseFirst)
        if (uint8_t* loose = LoadLooseFile(path, buffer, heap, bufferSize)) return loose;
    char normal[cWadSystem::kMaxPath];
    if (!NormaliseAssetPath(path, normal, sizeof(normal)))
    {
        wad->SetLastSize(0);
        return nullptr;
    }
    if (!wad->Exists(normal))
    {
        char hit[cWadSystem::kMaxPath], folder[cWadSystem::kMaxPath];
        if (!FindInAssetFolders(normal, hit, folder, nullptr))
        {
            wad->SetLastSize(0);
            return nullptr;
        }
        std::memcpy(normal, hit, sizeof(normal));
    }
    // Exists tells only that something is there, so Find runs again for the offset and the stream.
    // Exists also counts loose files, so Find can still answer null here.
    const sWadEntry* entry = wad->Find(normal);
    wad->SetLastSize(0);
    if (entry == nullptr) return nullptr;
    const sWadEntry found = *entry;
    uint8_t* out = ReadWhole(wad->GetSelectedDataFile(), found.offset, found.size, buffer, bufferSize, heap);
    wad->SetLastSize(out ? found.size : 0);
    return out;
}
