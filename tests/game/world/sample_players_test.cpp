// The sample world's "PLAYERS.BIN" files, read as the game reads record files: one per folder with clubs,
// player ids unique across folders, names that resolve in the data texts, squads that make a team and its
// bench, and enough names of each nationality for the name generator.
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "game/people/positions.h"
#include "game/world/clubs_table.h"
#include "game/world/record_file.h"
#include "platform/path_resolver.h"
#include "support/sample_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kRecordSize = 44;
constexpr uint32_t kMaxDatabaseId = 17007;

struct SamplePlayer
{
    uint32_t id, club, country, position, firstName, surname, knownAs;
    bool keep, mark;
    std::string folder;
};

class SamplePlayers : public SampleRootTest
{
protected:
    bool IsLarge() const { return std::string(GetParam()) == TOLVANE_SAMPLE_LARGE_ROOT; }

    // The folders that load clubs: the playable countries' and ASSETS itself ("").
    static std::vector<std::string> Folders()
    {
        std::vector<std::string> folders;
        for (const SampleFolder& f : kSampleFolders)
            folders.push_back(f.folder);
        folders.push_back("");
        return folders;
    }

    static std::string PathIn(const std::string& folder, const char* file)
    {
        return ".\\ASSETS\\" + (folder.empty() ? std::string() : folder + "\\") + file;
    }

    // Club ids of a folder's "CLUBS.BIN".
    static std::set<uint32_t> ClubsOf(const std::string& folder)
    {
        cRecordFile file;
        EXPECT_EQ(file.Load(PathIn(folder, "CLUBS.BIN").c_str(), 84), 0) << folder;
        std::set<uint32_t> ids;
        for (int32_t i = 0; i < file.GetCount(); ++i)
        {
            cRecordReader r = file.GetRecord(i);
            ids.insert(cClubs::IdOfRecord(r));
        }
        return ids;
    }

    std::vector<SamplePlayer> ReadPlayers(const std::string& folder)
    {
        cRecordFile file;
        EXPECT_EQ(file.Load(PathIn(folder, "PLAYERS.BIN").c_str(), kRecordSize), 0) << folder;
        std::vector<SamplePlayer> players;
        for (int32_t i = 0; i < file.GetCount(); ++i)
        {
            cRecordReader r = file.GetRecord(i);
            const uint32_t w8 = r.U32(8), w12 = r.U32(12), w16 = r.U32(16), w28 = r.U32(28);
            players.push_back({w8 >> 17, w16 & 0x7FF, w16 >> 11 & 0xFF, w28 >> 15 & 0x1F, w8 >> 1 & 0xFFFF,
                               w12 & 0xFFFF, w12 >> 16, (w8 & 1) != 0, (w28 >> 14 & 1) != 0, folder});
        }
        return players;
    }

    bool Resolves(uint32_t id) const
    {
        const char* text = texts.GetString(static_cast<int>(id));
        return id != 0 && text && *text;
    }
};
} // namespace

TEST_P(SamplePlayers, EveryFolderWithClubsHasItsSquadsUnderUniqueIds)
{
    std::set<uint32_t> ids;
    std::map<uint32_t, std::map<int32_t, int>> categoriesOfClub;
    std::map<std::string, int> freeAgents;
    int32_t total = 0;
    for (const std::string& folder : Folders())
    {
        SCOPED_TRACE(folder);
        const std::set<uint32_t> clubs = ClubsOf(folder);
        ASSERT_FALSE(clubs.empty());
        for (const SamplePlayer& p : ReadPlayers(folder))
        {
            ++total;
            EXPECT_GE(p.id, 1u);
            EXPECT_LE(p.id, kMaxDatabaseId);
            EXPECT_TRUE(ids.insert(p.id).second) << "id " << p.id << " twice";
            EXPECT_TRUE(Resolves(p.firstName) && Resolves(p.surname)) << p.id;
            EXPECT_TRUE(p.knownAs == 0 || Resolves(p.knownAs)) << p.id;
            EXPECT_NE(p.country, 0u);
            if (p.club == 0)
            {
                // Only kept players come without a club, and those of them without the mark start listed.
                EXPECT_TRUE(p.keep) << p.id;
                if (!p.mark) ++freeAgents[folder];
                continue;
            }
            EXPECT_TRUE(clubs.count(p.club)) << "club " << p.club << " of player " << p.id;
            ++categoriesOfClub[p.club][GetPositionCategory(static_cast<int32_t>(p.position))];
        }
        for (uint32_t club : clubs)
            EXPECT_TRUE(categoriesOfClub.count(club)) << "club " << club << " has no players";
    }
    for (const SampleFolder& f : kSampleFolders)
        EXPECT_GE(freeAgents[f.folder], 1) << f.folder;

    for (const auto& [club, categories] : categoriesOfClub)
    {
        SCOPED_TRACE(club);
        int squad = 0;
        for (const auto& [category, count] : categories)
            squad += count;
        EXPECT_LE(squad, 26);
        EXPECT_GE(squad, IsLarge() ? 14 : 22);
        EXPECT_EQ(categories.count(kPositionCategoryNone), 0u);
        EXPECT_GE(categories.at(kPositionCategoryGK), 2);
        EXPECT_GE(categories.at(kPositionCategoryDEF), 4);
        EXPECT_GE(categories.at(kPositionCategoryMID), 4);
        EXPECT_GE(categories.at(kPositionCategoryATT), 2);
    }
    EXPECT_GE(total, IsLarge() ? 15000 : 5000);
}

TEST_P(SamplePlayers, EachNationalityWithClubsGivesTheNameGeneratorMoreThanFiftyNames)
{
    std::map<uint32_t, std::set<uint32_t>> firstNames, surnames;
    std::set<uint32_t> clubCountries;
    for (const std::string& folder : Folders())
        for (const SamplePlayer& p : ReadPlayers(folder))
        {
            if (p.club) clubCountries.insert(p.country);
            // The generator takes names shorter than 11 characters of players without a known-as name.
            if (p.knownAs) continue;
            if (std::strlen(texts.GetString(static_cast<int>(p.firstName))) < 11)
                firstNames[p.country].insert(p.firstName);
            if (std::strlen(texts.GetString(static_cast<int>(p.surname))) < 11)
                surnames[p.country].insert(p.surname);
        }
    EXPECT_GE(clubCountries.size(), 9u);
    for (const SampleFolder& f : kSampleFolders)
    {
        EXPECT_GT(firstNames[f.country].size(), 50u) << f.folder;
        EXPECT_GT(surnames[f.country].size(), 50u) << f.folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SamplePlayers,
                         testing::Values(TOLVANE_SAMPLE_ROOT, TOLVANE_SAMPLE_LARGE_ROOT),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return info.index == 0 ? std::string("Normal") : std::string("Large"); });
