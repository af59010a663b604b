// The two compiled sample roots come from the same sources: the same files, differing only where the scale of
// the world (countries' clubs and players, cities, stadiums, their managers and names) changes them; the
// large one fills the players table's database ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "game/clubs/club.h"
#include "game/people/players.h"
#include "game/world/record_file.h"
#include "platform/path_resolver.h"

namespace
{
namespace fs = std::filesystem;

// Relative path ("ASSETS/English/P_STRING.SIN") to bytes.
std::map<std::string, std::string> FilesOf(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The files whose content the world's scale decides.
// One badge a club: the large world has more of them.
bool IsClubBadge(const std::string& path)
{
    return path.rfind("ASSETS/TEXTURES/BADGES/CB", 0) == 0;
}

bool ScaleDecides(const std::string& path)
{
    // The large world adds lower divisions to the competitions, and their stages; the tactics' names take
    // their ids in the data table after the world's own texts.
    static const std::set<std::string> names = {"CLUBS.BIN",    "PLAYERS.BIN", "CITIES.BIN",       "STADIUMS.BIN",
                                                "MANAGERS.BIN", "STRING.SIN",  "STRING.SOF",       "competitions.bin",
                                                "TOLVANE.COB",  "TACTICS.BIN"};
    return names.count(fs::path(path).filename().string()) != 0 || IsClubBadge(path);
}

// Record count and the ids of every "PLAYERS.BIN" and "CLUBS.BIN" under a root.
struct Counts
{
    std::set<uint32_t> playerIds;
    int32_t players = 0, clubs = 0;
};

Counts CountsOf(const fs::path& root)
{
    Counts counts;
    platform::SetPathRoot(root.string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        const std::string name = entry.path().filename().string();
        if (name != "PLAYERS.BIN" && name != "CLUBS.BIN") continue;
        const std::string path = ".\\" + fs::relative(entry.path(), root).generic_string();
        cRecordFile file;
        if (name == "CLUBS.BIN")
        {
            EXPECT_EQ(file.Load(path.c_str(), cClub::kBinRecordSize), 0) << path;
            counts.clubs += file.GetCount();
            continue;
        }
        EXPECT_EQ(file.Load(path.c_str(), cPlayers::kBinRecordSize), 0) << path;
        for (int32_t i = 0; i < file.GetCount(); ++i)
        {
            cRecordReader record = file.GetRecord(i);
            counts.playerIds.insert(cPlayers::IdOfRecord(record));
            ++counts.players;
        }
    }
    platform::SetPathRoot("");
    return counts;
}
} // namespace

TEST(SampleRoots, BothScalesHoldTheSameFilesFromTheSameSources)
{
    const std::map<std::string, std::string> normal = FilesOf(TOLVANE_SAMPLE_ROOT),
                                             large = FilesOf(TOLVANE_SAMPLE_LARGE_ROOT);
    std::set<std::string> normalNames, largeNames;
    for (const auto& [path, bytes] : normal)
        if (!IsClubBadge(path)) normalNames.insert(path);
    for (const auto& [path, bytes] : large)
        if (!IsClubBadge(path)) largeNames.insert(path);
    EXPECT_EQ(normalNames, largeNames);
    // The content a new game needs beside the world, in both.
    for (const char* path :
         {"ASSETS/English/CHARACTER_SKILLS.BIN", "ASSETS/English/CHARACTERISTICS.BIN",
          "ASSETS/CHARACTER_TYPES.BIN", "ASSETS/CHAR_BLENDERS.BIN", "ASSETS/DISCLOSERS.BIN"})
        EXPECT_TRUE(large.count(path)) << path;

    for (const auto& [path, bytes] : normal)
    {
        const auto other = large.find(path);
        if (other == large.end() || ScaleDecides(path)) continue;
        EXPECT_TRUE(bytes == other->second) << path << " differs between the scales";
    }
}

TEST(SampleRoots, TheLargeWorldFillsTheDatabasePlayerIds)
{
    const Counts large = CountsOf(TOLVANE_SAMPLE_LARGE_ROOT);
    EXPECT_GE(large.clubs, 1000);
    EXPECT_EQ(large.players, cPlayers::kDatabaseRange);
    ASSERT_EQ(large.playerIds.size(), size_t{cPlayers::kDatabaseRange});
    EXPECT_EQ(*large.playerIds.begin(), 1u);
    EXPECT_EQ(*large.playerIds.rbegin(), uint32_t{cPlayers::kDatabaseRange});

    const Counts normal = CountsOf(TOLVANE_SAMPLE_ROOT);
    EXPECT_LT(normal.clubs, large.clubs);
    EXPECT_LT(normal.players, large.players);

    // Every club of either world has its badge, from the first to the last.
    for (const auto& [root, clubs] : {std::pair{TOLVANE_SAMPLE_ROOT, normal.clubs}, {TOLVANE_SAMPLE_LARGE_ROOT, large.clubs}})
    {
        const fs::path badges = fs::path(root) / "ASSETS" / "TEXTURES" / "BADGES";
        EXPECT_TRUE(fs::exists(badges / "CB1.PNG")) << root;
        EXPECT_TRUE(fs::exists(badges / ("CB" + std::to_string(clubs) + ".PNG"))) << root;
        EXPECT_FALSE(fs::exists(badges / ("CB" + std::to_string(clubs + 1) + ".PNG"))) << root;
    }
}
