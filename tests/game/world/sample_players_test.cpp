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

#include <chrono>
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
    uint32_t birthMinutes, ability;
    uint32_t skills[21]; // 1..20
};

// Whole years on the day every game starts, 22 June 2008, as the game counts them (525,600 minutes a year).
uint32_t AgeAtStart(uint32_t birthMinutes)
{
    using namespace std::chrono;
    const auto start = sys_days{year{2008} / 6 / 22} - sys_days{year{1800} / 1 / 1};
    return (static_cast<uint32_t>(start.count()) * 1440 - birthMinutes) / 525600;
}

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
            SamplePlayer p{w8 >> 17, w16 & 0x7FF, w16 >> 11 & 0xFF, w28 >> 15 & 0x1F, w8 >> 1 & 0xFFFF,
                           w12 & 0xFFFF, w12 >> 16, (w8 & 1) != 0, (w28 >> 14 & 1) != 0, folder,
                           r.U32(0) >> 1, r.U32(36) & 0x7F, {}};
            // Skill n: its word and first bit, as the players file lays them out.
            static constexpr uint32_t kAt[21][2] = {{0, 0},   {20, 0},  {20, 7},  {20, 14}, {24, 0},  {20, 21}, {24, 13},
                                                    {24, 20}, {28, 0},  {28, 7},  {28, 20}, {32, 7},  {32, 14}, {32, 21},
                                                    {36, 7},  {36, 21}, {40, 0},  {40, 7},  {40, 14}, {40, 21}, {16, 19}};
            for (uint32_t n = 1; n <= 20; ++n)
                p.skills[n] = r.U32(kAt[n][0]) >> kAt[n][1] & 0x7F;
            players.push_back(p);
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

// The match engines read a keeper's keeping from skills 1, 9, 13 and 14 (the page's handling, command, agility
// and reflexes), a shot from 15 and 8 (shooting, finishing) and a tackle from 19, 18 and 11 (tackling, work
// rate, marking): the sample's players are made by those lines, so a keeper keeps and a forward finishes.
TEST_P(SamplePlayers, SkillsFollowThePositionThatTheEnginesReadThemFor)
{
    int keepers = 0, handyKeepers = 0, forwards = 0, finishingForwards = 0, defenders = 0, tacklingDefenders = 0;
    for (const std::string& folder : Folders())
        for (const SamplePlayer& p : ReadPlayers(folder))
        {
            const int32_t category = GetPositionCategory(static_cast<int32_t>(p.position));
            const uint32_t* s = p.skills;
            if (category == kPositionCategoryGK)
            {
                ++keepers;
                handyKeepers += s[1] > s[15] && s[14] > s[8] && (s[1] + s[9] + s[13] + s[14]) / 4 > s[19];
            }
            else if (category == kPositionCategoryATT)
            {
                ++forwards;
                finishingForwards += s[8] > s[19] && (s[15] + s[8]) / 2 > s[14];
            }
            else if (category == kPositionCategoryDEF)
            {
                ++defenders;
                tacklingDefenders += (s[19] + s[18] + s[11]) / 3 > (s[15] + s[8]) / 2 && s[19] > s[13];
            }
        }
    ASSERT_GT(keepers, 100);
    ASSERT_GT(forwards, 100);
    ASSERT_GT(defenders, 100);
    EXPECT_GE(handyKeepers * 100, keepers * 98);
    EXPECT_GE(finishingForwards * 100, forwards * 98);
    EXPECT_GE(tacklingDefenders * 100, defenders * 95);
}

// Squads as real ones: most players 21 to 30, fewer from 31, hardly any from 34, youths on every club's books
// and no two players of one club with the same surname.
TEST_P(SamplePlayers, SquadsHaveTheAgesAndNamesOfRealOnes)
{
    std::map<uint32_t, int> youths;
    std::map<uint32_t, std::set<uint32_t>> surnames;
    int players = 0, prime = 0, thirties = 0, veterans = 0, namesakes = 0;
    double ages = 0;
    for (const std::string& folder : Folders())
        for (const SamplePlayer& p : ReadPlayers(folder))
        {
            const uint32_t age = AgeAtStart(p.birthMinutes);
            ASSERT_GE(age, 16u) << p.id;
            ASSERT_LE(age, 35u) << p.id;
            ++players;
            ages += age;
            prime += age >= 21 && age <= 30;
            thirties += age >= 31 && age <= 33;
            veterans += age >= 34;
            if (p.club == 0) continue;
            youths[p.club] += age <= 20;
            namesakes += !surnames[p.club].insert(p.surname).second;
        }
    ASSERT_GT(players, 0);
    EXPECT_NEAR(ages / players, 25.5, 1.0);
    EXPECT_GE(prime * 100, players * 65);
    EXPECT_GE(thirties * 100, players * 5);
    EXPECT_LE(thirties * 100, players * 15);
    EXPECT_LE(veterans * 100, players * 3);
    for (const auto& [club, n] : youths)
        EXPECT_GE(n, 2) << "club " << club;
    EXPECT_EQ(namesakes, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, SamplePlayers,
                         testing::Values(TOLVANE_SAMPLE_ROOT, TOLVANE_SAMPLE_LARGE_ROOT),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return info.index == 0 ? std::string("Normal") : std::string("Large"); });
