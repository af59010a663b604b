/*
 * Looks up fuzz loaders by name in a fixed table and gives the feed functions their shared
 * surroundings: a temporary folder for input files, paths relative to the file system's root, and
 * the sample content's location. A feeder typically writes its bytes with WriteScratchFile, turns
 * the result into a game path with GamePath and hands that to the loader. SetFuzzSampleRoot has to
 * run before a feeder that asks for SampleRoot.
 */
#include "harness/fuzz_loaders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/system.h"
#include "harness/fuzz_support.h"
#include "platform/path_resolver.h"

namespace
{
constexpr FuzzLoader kLoaders[] = {
    {"r2", fuzz::FeedR2},
    {"archive", fuzz::FeedArchive},
    {"string_table", fuzz::FeedStringTable},
    {"char_map", fuzz::FeedCharMap},
    {"iff", fuzz::FeedIff},
    {"zip", fuzz::FeedZip},
    {"record_file", fuzz::FeedRecordFile},
    {"clubs", fuzz::FeedClubs},
    {"players", fuzz::FeedPlayers},
    {"managers", fuzz::FeedManagers},
    {"save", fuzz::FeedSave},
    {"edited_save", fuzz::FeedEditedSave},
    {"image", fuzz::FeedImage},
    {"tactics", fuzz::FeedTactics},
    {"messages", fuzz::FeedMessages},
    {"standing", fuzz::FeedStanding},
    {"scene", fuzz::FeedScene},
    {"settings", fuzz::FeedSettings},
    {"slot_file", fuzz::FeedSlotFile},
    {"input_script", fuzz::FeedInputScript},
    {"page", fuzz::FeedPage},
    {"flow", fuzz::FeedFlow},
    {"font", fuzz::FeedFont},
    {"field_descriptions", fuzz::FeedFieldDescriptions},
    {"sound_list", fuzz::FeedSoundList},
};

std::string s_sampleRoot;

class Scratch
{
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
    }
    ~Scratch()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};
} // namespace

std::span<const FuzzLoader> FuzzLoaders()
{
    return kLoaders;
}

const FuzzLoader* FindFuzzLoader(std::string_view name)
{
    for (const FuzzLoader& loader : kLoaders)
        if (name == loader.name) return &loader;
    return nullptr;
}

void SetFuzzSampleRoot(const std::string& nativeRoot)
{
    // Made absolute here, so a later change of working directory does not move it.
    s_sampleRoot = std::filesystem::absolute(nativeRoot).lexically_normal().string();
}

namespace fuzz
{

const std::string& ScratchFolder()
{
    // Destroyed at normal exit only; an abort or a trap leaves the folder behind.
    static Scratch scratch;
    return scratch.folder;
}

std::string WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size)
{
    // An absolute argument would replace the scratch folder in this join.
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes first, so the check below also sees late write errors such as a full disk.
    out.close();
    if (!out) std::abort(); // a harness that cannot write its input tests nothing
    return path.string();
}

std::string GamePath(const std::string& native)
{
    // "/tmp/a/../b" becomes "tmp/b": dot segments are resolved textually, then the leading slash
    // goes.
    return std::filesystem::absolute(native).lexically_normal().relative_path().string();
}

void UseFileSystemRoot()
{
    static const bool started = [] {
        GetSystem().Init();
        return true;
    }();
    (void)started;
    // Set again on every call, unlike the one-time Init above.
    platform::SetPathRoot("/");
}

const std::string& SampleRoot()
{
    if (s_sampleRoot.empty()) std::abort(); // SetFuzzSampleRoot first
    return s_sampleRoot;
}

} // namespace fuzz
