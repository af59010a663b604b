// Asset loading: every asset is read whole, either as a loose file under the loose-file root or from the
// asset archives (a world archive and the current language's locale archive, searched first). An archive is
// an r2 index ("<folder><platform><code>.R2") of hashed folder and file names and a data file (".R2F").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class cHeap;
class cR2File;

// Data offset and size of an archived file, as found by cWadSystem::Find.
struct sWadEntry
{
    uint32_t offset = 0;
    uint32_t size = 0;
};

class cWadSystem
{
public:
    enum : int
    {
        kMaxFilesPerFolder = 4999,
        kMaxPath = 256,
    };

    // The one instance, built on first use.
    static cWadSystem* Get();

    // Reads the world index and opens its data file, then the locale's; 1 when all four succeeded.
    int Open(int platformId, int languageId, const char* archiveFolder, const char* looseRoot);
    // Replaces the locale archive with the given language's; 1 when its data file is open.
    int ReopenLocale(int languageId);
    // Closes both archives and returns to the initial state.
    void Reset();

    // Looks a normalised path up, the locale archive first; the entry is overwritten by the next Find.
    const sWadEntry* Find(const char* normalisedPath);
    // 1 when a loose file of the path has a length above 0 or its normalised path is archived; sets the last
    // size.
    int Exists(const char* path);
    int ExistsWithSize(const char* path, uint32_t* size);
    // The index keeps hashes only, so no folder can be listed: always 0.
    int FindInFolder(const char* folder, const char* text, char* outName);

    uint32_t GetLastSize() const { return m_lastSize; }
    void SetLastSize(uint32_t size) { m_lastSize = size; }
    const char* GetLooseRoot() const { return m_looseRoot; }
    void SetLooseRoot(const char* root);
    const char* GetArchiveFolder() const { return m_archiveFolder; }
    int IsOpen() const { return m_open; }
    int GetPlatformId() const { return m_platformId; }
    int GetLanguageId() const { return m_languageId; }
    int GetIndexPlatform() const { return m_indexPlatform; }
    int GetIndexLocale() const { return m_indexLocale; }
    int GetIndexQuantized() const { return m_indexQuantized; }
    // The data file of the archive in which the last Find succeeded.
    std::FILE* GetSelectedDataFile() const { return m_selected; }

    // Hash of folder and file names in the index: 0 for the empty text.
    static uint32_t HashName(const char* text);

    cWadSystem();
    ~cWadSystem();
    cWadSystem(const cWadSystem&) = delete;
    cWadSystem& operator=(const cWadSystem&) = delete;

private:
    struct Entry
    {
        uint32_t hash, offset, size;
    };
    struct Folder
    {
        uint32_t hash;
        std::vector<Entry> entries;
    };
    using Index = std::vector<Folder>;

    int OpenLocale(cR2File& tree);
    void ReadIndex(cR2File& tree, Index& index);
    static const Entry* Lookup(const Index& index, const char* path);
    void CloseFiles();

    int m_open = 0;
    Index m_worldIndex, m_localeIndex;
    std::FILE* m_worldData = nullptr;
    std::FILE* m_localeData = nullptr;
    std::FILE* m_selected = nullptr;
    uint32_t m_lastSize = 0;
    char m_looseRoot[kMaxPath] = {};
    char m_archiveFolder[kMaxPath] = {};
    int m_platformId = 1;
    int m_languageId = 1;
    int m_indexQuantized = 0;
    int m_indexLocale = 1;
    int m_indexPlatform = 1;
    sWadEntry m_found;
};

// The normal form of an asset path as the archives store it: lower case, '\' separated, no drive, no leading
// separator, no "." segments, no folder named after the current language. Returns 1, or 0 with an empty
// output for a null or empty path, a path with a ".." segment, or one that does not fit outSize.
int NormaliseAssetPath(const char* path, char* out, size_t outSize = cWadSystem::kMaxPath);

// Tries the path's file name in each asset folder; 1 with the first hit's normalised path and folder.
int FindInAssetFolders(const char* path, char* outPath, char* outFolder, uint32_t* size);

// Tries the platform-specific variants of a loose path; 1 with the first that exists.
int FindPlatformVariant(const char* path, char* outPath, void* unused, uint32_t* size);

// Reads a loose file wholly; null when it is missing, empty, refused or cannot be read whole. With a buffer,
// bufferSize must hold the file. Without one the result is allocated from the heap (or new[] without a heap)
// and belongs to the caller. The file's size is left in cWadSystem::GetLastSize (0 on failure).
uint8_t* LoadLooseFile(const char* path, void* buffer = nullptr, cHeap* heap = nullptr,
                       uint32_t bufferSize = 0);

// Reads an asset wholly, as a loose file first when looseFirst is set, else (or when there is none) from the
// archives. Ownership and size as for LoadLooseFile.
uint8_t* LoadAssetFile(const char* path, void* buffer = nullptr, cHeap* heap = nullptr, int looseFirst = 1,
                       uint32_t bufferSize = 0);
