/*
 * Packs a world folder and one folder per language into pairs of files, an .R2 index and an .R2F
 * data file. For each tree PackArchives has the files collected, checked and sorted, then laid
 * out, then indexed; the disk is written after every tree has passed. All steps share the order of
 * the entry list: offsets, index groups and the joined data agree only while nobody reorders it in
 * between. Input that the index could not represent is refused with an exception naming the file.
 */
#include "tools/content/archive_packer.h"

#include "engine/core/wad_system.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace content
{
namespace
{
// The order carries the ids: a platform's id is its position plus 1, so PC is 1 and WII is 7. A
// new name also needs the loop bound in PlatformIdOf raised.
const char* const kPlatformNames[] = {"PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"};
// Here the position itself is the id, with WOR, the world archive, as 0.
const char* const kLanguageCodes[] = {"WOR", "ENG", "FRE", "GER", "ITA", "SPA", "RUS", "DUT"};
// Folder segments of these names are dropped from asset paths while that language is current.
const char* const kLanguageFolders[] = {"world",   "english", "french",  "german",
                                        "italian", "spanish", "russian", "dutch"};

// Changes A to Z alone, whatever the locale; the bytes of other letters stay as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

[[noreturn]] void Refuse(const fs::path& path, const std::string& why)
{
    throw std::runtime_error(path.string() + ": " + why);
}

// Refuses a name that could be stored but not found again. The segment must not be empty, since
// its first and last characters are read. position counts from the packed root, with 0 for the
// topmost segment.
void CheckSegment(const fs::path& path, const std::string& segment, bool isFolder, size_t position)
{
    if (segment.find('\\') != std::string::npos) Refuse(path, "a backslash in a name cannot be stored");
    const std::string blanks = " \t\r\n";
    if (blanks.find(segment.front()) != std::string::npos || blanks.find(segment.back()) != std::string::npos)
        Refuse(path, "a name starting or ending with a blank cannot be found");
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
    // control characters.
    for (char c : segment)
        if (uint8_t(c) < 0x20) Refuse(path, "control character in a name");
    if (!isFolder && segment.find("[SYSTEM]") != std::string::npos)
        Refuse(path, "a file named with [SYSTEM] is skipped by the index reader");
    // The topmost folder is exempt: english/a.txt passes, ui/english/a.txt is refused, and so is
    // ui/English/a.txt because the comparison ignores case.
    if (isFolder && position > 0)
        for (const char* language : kLanguageFolders)
            if (Lower(segment) == language)
                Refuse(path, "a folder named after a language is dropped from asset paths");
}
} // namespace

// Returns 0 for an unknown name, which is free because the ids start at 1. Case matters.
int PlatformIdOf(const std::string& name)
{
    for (int i = 0; i < 7; ++i)
        if (name == kPlatformNames[i]) return i + 1;
    return 0;
}

// Returns -1 for an unknown code, since 0 already means WOR.
int LanguageIdOf(const std::string& code)
{
    for (int i = 0; i < 8; ++i)
        if (code == kLanguageCodes[i]) return i;
    return -1;
}

// Returns the non-empty files below root with lower-case paths, sorted by folder and then name,
// their offsets not yet set. The first file that breaks a rule ends the whole run with an
// exception. Empty files are reported through skipped, which may be null.
std::vector<ArchiveEntry> CollectArchiveFiles(const fs::path& root, std::vector<std::string>* skipped)
{
    if (!fs::is_directory(root)) Refuse(root, "not a folder");
    std::vector<ArchiveEntry> entries;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root))
    {
        if (item.is_directory()) continue;
        const fs::path& path = item.path();
        if (!item.is_regular_file()) Refuse(path, "not a regular file");
        const fs::path relative = fs::relative(path, root);
        std::vector<std::string> segments;
        for (const fs::path& part : relative)
            segments.push_back(part.string());
        for (size_t i = 0; i < segments.size(); ++i)
            CheckSegment(path, segments[i], i + 1 < segments.size(), i);
        ArchiveEntry entry;
        // UI/Icons/A.png becomes folder ui\icons and name a.png; a file directly in the root has
        // an empty folder.
        for (size_t i = 0; i + 1 < segments.size(); ++i)
        {
            if (i) entry.folder += '\\';
            entry.folder += Lower(segments[i]);
        }
        entry.name = Lower(segments.back());
        entry.source = path;
        const uintmax_t size = item.file_size();
        if (size > 0xFFFFFFFFu) Refuse(path, "larger than 4 GiB");
        entry.size = uint32_t(size);
        // The extra 1 is for the backslash that BuildArchiveIndex puts in front of the folder
        // name.
        if (entry.name.size() > 255 || entry.folder.size() + 1 > 255)
            Refuse(path, "name longer than 255 characters");
        // Counts the path as folder, backslash and name: ui\icons and a.png give 8 + 1 + 5 = 14.
        // Without a folder there is no backslash to count.
        if ((entry.folder.empty() ? 0 : entry.folder.size() + 1) + entry.name.size() >=
            size_t(cWadSystem::kMaxPath))
            Refuse(path, "asset path longer than 255 characters");
        // Comes after the name checks, so an empty file with a bad name is still refused.
        if (entry.size == 0)
        {
            if (skipped) skipped->push_back(path.string() + ": empty, not indexed");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Brings the files of a folder together, which the loop below and BuildArchiveIndex need to
    // see where a folder begins. It also makes the result independent of the order in which the
    // disk lists the files.
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry& a, const ArchiveEntry& b)
              { return a.folder != b.folder ? a.folder < b.folder : a.name < b.name; });

    // The index keeps hashes only: a clash would make one of the two files unreachable.
    std::map<uint32_t, std::string> folderHashes;
    // Holds pointers into entries, which must therefore not grow or move from here on. It is
    // emptied at each new folder, because equal file hashes in different folders do no harm.
    std::map<uint32_t, const ArchiveEntry*> fileHashes;
    size_t inFolder = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ArchiveEntry& e = entries[i];
        if (i == 0 || e.folder != entries[i - 1].folder)
        {
            const uint32_t h = cWadSystem::HashName(e.folder.c_str());
            // After sorting, each folder name arrives here once, so a hash already present belongs
            // to a different folder.
            auto [it, fresh] = folderHashes.emplace(h, e.folder);
            if (!fresh) Refuse(e.source, "folder hash clashes with folder '" + it->second + "'");
            fileHashes.clear();
            inFolder = 0;
        }
        if (++inFolder > size_t(cWadSystem::kMaxFilesPerFolder))
            Refuse(e.source, "more than 4999 files in one folder");
        auto [it, fresh] = fileHashes.emplace(cWadSystem::HashName(e.name.c_str()), &e);
        // Names are already lower-case, so A.png and a.png in one folder end up here as the same
        // name.
        if (!fresh)
            Refuse(e.source, it->second->name == e.name
                                 ? "a file of the same name (ignoring case) exists"
                                 : "file hash clashes with '" + it->second->name + "'");
    }
    return entries;
}

// Places the files end to end without padding: sizes 10, 5 and 7 get offsets 0, 10 and 15. The sum
// is kept in 64 bits so that it cannot wrap before it is compared with the 32-bit limit.
void LayOutArchive(std::vector<ArchiveEntry>& entries)
{
    uint64_t offset = 0;
    for (ArchiveEntry& e : entries)
    {
        if (offset + e.size > 0xFFFFFFFFull) Refuse(e.source, "the archive data passes 4 GiB");
        e.offset = uint32_t(offset);
        offset += e.size;
    }
}

// Writes one group per folder and inside it one group per file with size and offset. The entries
// must be sorted by folder and laid out already; a folder split into two runs would get two
// groups. Files in the root go into the group named by a lone backslash.
R2Writer BuildArchiveIndex(const std::vector<ArchiveEntry>& entries, int platformId, int languageId)
{
    R2Writer writer("root");
    writer.AddInt("WAD_PLATFORM", platformId);
    writer.AddInt("WAD_LOCALE", languageId);
    writer.AddInt("WAD_QUANTIZED", 0);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ArchiveEntry& e = entries[i];
        if (i == 0 || e.folder != entries[i - 1].folder)
        {
            if (i != 0) writer.EndGroup();
            writer.BeginGroup("\\" + e.folder);
        }
        writer.BeginGroup(e.name);
        writer.AddInt("usize", int32_t(e.size));
        writer.AddData("FILE", e.offset);
        writer.EndGroup();
    }
    // The loop closes a folder when the next one begins, so the last one is still open here,
    // unless there were no entries.
    if (!entries.empty()) writer.EndGroup();
    return writer;
}

// Writes to a temporary file in the same folder and renames it over the target, so a failed write
// leaves an existing file as it was. The process id in the name keeps two packers running at once
// from sharing a temporary file.
void WriteFileAtomically(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    const fs::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the rest of the data, so the stream is tested afterwards; a full disk
        // may show up just here.
        out.close();
        if (!out)
        {
            // With an error code, remove does not throw on a failed deletion, and the caller gets
            // the write error.
            std::error_code ignored;
            fs::remove(temporary, ignored);
            Refuse(path, "cannot be written");
        }
    }
    fs::rename(temporary, path);
}

namespace
{
// Reads exactly the size noted when the file was collected. A file that has become shorter is
// refused, because the offsets of those after it rest on the old size.
std::vector<uint8_t> ReadWhole(const fs::path& path, uint32_t expected)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(expected);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(expected));
    if (!in || in.gcount() != std::streamsize(expected)) Refuse(path, "changed or unreadable while packing");
    return bytes;
}

// Joins the files in list order, which is what makes the offsets from LayOutArchive true. The
// whole archive is held in memory until it is written.
void WriteData(const fs::path& path, const std::vector<ArchiveEntry>& entries)
{
    std::vector<uint8_t> data;
    for (const ArchiveEntry& e : entries)
    {
        const std::vector<uint8_t> bytes = ReadWhole(e.source, e.size);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    WriteFileAtomically(path, data);
}
} // namespace

std::vector<fs::path> PackArchives(const PackRequest& request, std::vector<std::string>* skipped)
{
    const int platformId = PlatformIdOf(request.platform);
    if (platformId == 0) throw std::runtime_error("unknown platform '" + request.platform + "'");
    struct Archive
    {
        std::string code;
        int languageId;
        std::vector<ArchiveEntry> entries;
        R2Writer index;
    };
    std::vector<Archive> archives;
    // The world tree goes first and so becomes archives[0], which the size loop and the writing
    // loop below rely on.
    std::vector<std::pair<std::string, fs::path>> trees = {{"WOR", request.worldRoot}};
    trees.insert(trees.end(), request.locales.begin(), request.locales.end());
    for (const auto& [code, root] : trees)
    {
        const int languageId = LanguageIdOf(code);
        // WOR is accepted for the first tree alone; given again among the locales, it is refused
        // like an unknown code.
        if (languageId < 0 || (languageId == 0 && !archives.empty()))
            throw std::runtime_error("unknown language code '" + code + "'");
        for (const Archive& a : archives)
            if (a.code == code) throw std::runtime_error("language " + code + " given twice");
        std::vector<ArchiveEntry> entries = CollectArchiveFiles(root, skipped);
        // Must come before the index is built, since the index stores the offsets.
        LayOutArchive(entries);
        R2Writer index = BuildArchiveIndex(entries, platformId, languageId);
        archives.push_back({code, languageId, std::move(entries), std::move(index)});
    }

    R2BlockSizes largest;
    // Starts at 1 to leave out the world archive. Each block gets its own maximum: names 40 and 60
    // with strings 100 and 70 give 60 and 100, even though no single language has both.
    for (size_t i = 1; i < archives.size(); ++i)
    {
        const R2BlockSizes s = archives[i].index.Sizes();
        largest.names = std::max(largest.names, s.names);
        largest.strings = std::max(largest.strings, s.strings);
        largest.nodes = std::max(largest.nodes, s.nodes);
    }

    fs::create_directories(request.outputFolder);
    std::vector<fs::path> written;
    for (size_t i = 0; i < archives.size(); ++i)
    {
        // Platform PC and code ENG give PCENG.R2 and PCENG.R2F.
        const fs::path base = request.outputFolder / (request.platform + archives[i].code);
        const fs::path indexPath = base.string() + ".R2", dataPath = base.string() + ".R2F";
        // The data goes first: if it cannot be written, no new index appears that describes it.
        WriteData(dataPath, archives[i].entries);
        // The world index alone is finished with the largest language sizes; the language indexes
        // get zeros.
        WriteFileAtomically(indexPath, archives[i].index.Finish(i == 0 ? largest : R2BlockSizes{}));
        written.push_back(indexPath);
        written.push_back(dataPath);
    }
    return written;
}
} // namespace content
