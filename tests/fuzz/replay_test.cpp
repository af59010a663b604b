// Replays the inputs fuzz runs kept (corpus/<loader>/) through their loaders under the test build's
// sanitizers. corpus/known/ holds reproducers of faults not mended yet; they are not replayed.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "harness/fuzz_loaders.h"

namespace
{
namespace fs = std::filesystem;

const fs::path kCorpus = TOLVANE_FUZZ_CORPUS;
// Kept inputs stay small, so the replay stays short under the sanitizers.
constexpr uintmax_t kMaxInputBytes = 64 * 1024;

std::vector<fs::path> FilesOf(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> LoaderNames()
{
    std::vector<std::string> names;
    for (const FuzzLoader& loader : FuzzLoaders())
        names.emplace_back(loader.name);
    return names;
}

class FuzzCorpus : public testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite() { SetFuzzSampleRoot(TOLVANE_SAMPLE_ROOT); }
};
} // namespace

TEST_P(FuzzCorpus, EveryKeptInputLoadsOrIsRefusedCleanly)
{
    const FuzzLoader* loader = FindFuzzLoader(GetParam());
    ASSERT_NE(loader, nullptr);
    for (const fs::path& file : FilesOf(kCorpus / GetParam()))
    {
        SCOPED_TRACE(file.string());
        EXPECT_LE(fs::file_size(file), kMaxInputBytes);
        const std::vector<uint8_t> bytes = ReadAll(file);
        loader->feed(bytes.data(), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzCorpus, testing::ValuesIn(LoaderNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FuzzCorpusFolders, EachNamesALoader)
{
    for (const auto& entry : fs::directory_iterator(kCorpus))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "known")
        {
            EXPECT_NE(FindFuzzLoader(name), nullptr) << "corpus folder without a loader: " << name;
        }
    }
}

// The edited-save form is the save stream's own blocks: a save unpacked and packed again loads the same.
TEST(EditedSave, PacksBlocksTheWayTheSaveStreamReadsThem)
{
    const std::vector<uint8_t> blocks = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 2, 0, 0, 0, 'o', 'k'};
    const std::vector<uint8_t> file = PackEditedSave(blocks.data(), blocks.size());
    EXPECT_EQ(UnpackSave(file), blocks);
    // A length past the end takes what is left.
    const std::vector<uint8_t> cut = {9, 0, 0, 0, 'a', 'b'};
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 'a', 'b'};
    EXPECT_EQ(UnpackSave(PackEditedSave(cut.data(), cut.size())), expected);
}

// The edited saves reach the chunk handlers: the sample game unedited loads, and an edit is its loader's to
// refuse.
TEST(EditedSave, TheUneditedSampleGameLoadsAndACutOneIsRefused)
{
    SetFuzzSampleRoot(TOLVANE_SAMPLE_ROOT);
    // A folder of its own: other runs of this test may share the temporary folder.
    std::string pattern = (fs::path(testing::TempDir()) / "tolvane_edited_save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    auto load = [&](const std::vector<uint8_t>& edits) {
        const std::vector<uint8_t> file = EditSampleSave(edits.data(), edits.size());
        const fs::path path = folder / "EDITED.SAV";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        cHeadlessGame game;
        return game.LoadGame(TOLVANE_SAMPLE_ROOT, path.string());
    };
    EXPECT_EQ(load({}), 0);
    // The stream ends 1,000 bytes into its second block.
    EXPECT_NE(load({3, 1, 0, 0, 0, 0xE8, 0x03, 0, 0}), 0);
    fs::remove_all(folder);
}
