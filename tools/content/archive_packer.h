// Asset archives: an r2 index (".R2") naming each file's data offset and size by hashed folder and file name,
// and a data file (".R2F") holding the files' bytes back to back.
//
// Index layout written here (the reader takes groups in document order):
//   root { int WAD_PLATFORM, int WAD_LOCALE, int WAD_QUANTIZED,
//          group "\folder\path" { group "file.ext" { int usize = N  data FILE = offset } ... } ... }
// Files at the top of the tree go in the folder group "\" (the empty folder). The first group after the
// root's keys is always a folder group, as the reader requires.
#pragma once

#include "tools/content/r2_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content
{
struct ArchiveEntry
{
    std::string folder; // lower case, '\' separated, no leading '\'; empty at the top of the tree
    std::string name;   // lower case file name
    std::filesystem::path source;
    uint32_t size = 0;
    uint32_t offset = 0; // set when the data file is laid out
};

// Files under root, sorted by folder and name, with every name checked against what the index reader can find
// (case, length, hashes, the per-folder limit). Empty files are left out (the reader does not index them) and
// reported in skipped. Throws std::runtime_error naming the offending path.
std::vector<ArchiveEntry> CollectArchiveFiles(const std::filesystem::path& root,
                                              std::vector<std::string>* skipped = nullptr);

// Gives each entry its offset in the data file; throws when the data would pass 4 GiB.
void LayOutArchive(std::vector<ArchiveEntry>& entries);

// The index tree of laid-out entries.
R2Writer BuildArchiveIndex(const std::vector<ArchiveEntry>& entries, int platformId, int languageId);

struct PackRequest
{
    std::string platform = "PC";        // platform name as in the archive file names
    std::filesystem::path outputFolder; // where "<platform>WOR.R2" etc. are written
    std::filesystem::path worldRoot;    // language-independent assets
    std::vector<std::pair<std::string, std::filesystem::path>>
        locales; // language code ("ENG") and its assets
};

// Writes the world archive and each locale archive. The world index's blocks are padded to the largest locale
// index's, because the reader loads each locale index into the blocks that the world index sized.
// Returns the paths written; throws std::runtime_error on any fault.
std::vector<std::filesystem::path> PackArchives(const PackRequest& request,
                                                std::vector<std::string>* skipped = nullptr);

// 1..7 for the platform names "PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"; 0 otherwise.
int PlatformIdOf(const std::string& name);
// 0..7 for the language codes "WOR", "ENG", "FRE", "GER", "ITA", "SPA", "RUS", "DUT"; -1 otherwise.
int LanguageIdOf(const std::string& code);

// Writes bytes to a temporary file beside path and renames it over path, so a failure leaves no partial file.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
} // namespace content
