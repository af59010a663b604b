// The computer managers of the sample content the build compiles from data/world.
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/people/managers_table.h"
#include "game/world/cities.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"
#include "game/world/record_file.h"
#include "game/world/stadiums.h"
#include "platform/path_resolver.h"
#include "support/sample_world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Runs the sample's loaders on an empty game core, once for each sample root given at the end of
// the file.
class SampleManagers : public SampleRootTest
{
protected:
    void SetUp() override
    {
        SampleRootTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for before going on.
        if (HasFatalFailure()) return;
        g_StringTable = &texts;
        PublishGameOptions(&options);
    }
    void TearDown() override
    {
        // Both globals point at objects of the fixture, so they are cleared before those are
        // destroyed; the next test would otherwise find dangling pointers.
        PublishGameOptions(nullptr);
        g_StringTable = nullptr;
        SampleRootTest::TearDown();
    }

    // The manager index of every club in the sample's club files.
    std::vector<uint32_t> ClubManagerIndexes()
    {
        // The clubs are spread over one file in the root folder and one in each sample folder.
        // They are read as raw records, so this list doesn't depend on cClubs.
        std::vector<std::string> paths = {".\\ASSETS\\CLUBS.BIN"};
        for (const SampleFolder& f : kSampleFolders)
            paths.push_back(std::string(".\\ASSETS\\") + f.folder + "\\CLUBS.BIN");
        std::vector<uint32_t> indexes;
        for (const std::string& path : paths)
        {
            cRecordFile file;
            EXPECT_EQ(file.Load(path.c_str(), 84), 0) << path;
            // The manager index is the low 12 bits of the value: 0x1234 gives 0x234, which is 564.
            for (int32_t i = 0; i < file.GetCount(); ++i)
                indexes.push_back(file.GetRecord(i).U32(8) & 0xFFF);
        }
        return indexes;
    }

    // The tables of an empty game core, which the club records reach.
    cGameCore core;
    cGameOptions options;
    // These are shorthands into core and must stay declared after it, as members are initialised
    // in order of declaration.
    cCountries& countries = core.countries;
    cCities& cities = core.cities;
    cStadiums& stadiums = core.stadiums;
    cClubs& clubs = core.clubs;
    cManagers& managers = core.managers;
};
} // namespace

TEST_P(SampleManagers, EveryClubHasItsOwnManagerAndSomeAreFree)
{
    ASSERT_EQ(managers.LoadBin(nullptr), 0);
    const std::vector<uint32_t> clubs = ClubManagerIndexes();
    // Without clubs the loop below would check nothing and still pass.
    ASSERT_FALSE(clubs.empty());
    std::set<uint32_t> seen;
    for (uint32_t index : clubs)
    {
        EXPECT_NE(managers.Get(static_cast<int32_t>(index)), nullptr) << index;
        // The second member of insert's result is false when the index is already in the set.
        EXPECT_TRUE(seen.insert(index).second) << "manager " << index << " manages two clubs";
    }
    EXPECT_GE(managers.GetCount(), static_cast<int32_t>(clubs.size()) + 50);
    EXPECT_EQ(managers.ListUnemployed(nullptr), managers.GetCount()); // nobody has joined a club yet

    std::set<std::string> names;
    // Indexes start at 1, and the assertion on each one means the table may have no gaps.
    for (int32_t i = 1; i <= managers.GetHighestIndex(); ++i)
    {
        const cManager* m = managers.Get(i);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_STRNE(GetDataText(m->GetFirstNameId()), "") << i;
        EXPECT_STRNE(GetDataText(m->GetSurnameId()), "") << i;
        EXPECT_NE(m->GetCountryRef().index, 0) << i;
        EXPECT_GT(m->GetRating(), 0u) << i;
        // The set keeps one entry per full name. With 101 managers the limit below is 101 * 3 / 4
        // = 75, so at least 76 different names are needed.
        names.insert(std::string(GetDataText(m->GetFirstNameId())) + " " + GetDataText(m->GetSurnameId()));
    }
    // Names vary: most managers can be told apart.
    EXPECT_GT(names.size(), static_cast<size_t>(managers.GetCount()) * 3 / 4);
}

TEST_P(SampleManagers, ClubsTakeTheirManagersAndANewGameSetsThemUp)
{
    // The clubs come last because their records refer to the other tables; ASSERT stops the test
    // at the first load that fails.
    ASSERT_EQ(managers.LoadBin(nullptr), 0);
    ASSERT_EQ(countries.Load(nullptr), 0);
    ASSERT_EQ(cities.LoadBin(nullptr), 0);
    ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
    ASSERT_EQ(clubs.Init(), 0);
    for (const SampleFolder& f : kSampleFolders)
        ASSERT_EQ(clubs.LoadBin((std::string(".\\ASSETS\\") + f.folder).c_str()), 0) << f.folder;
    ASSERT_EQ(clubs.LoadBin(".\\ASSETS"), 0);

    // Must follow the loading of the clubs, since the checks below compare each manager with the
    // club he was given.
    managers.SetUpForNewGame();
    int32_t clubCount = 0;
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = clubs.Get(i);
        // Unlike the managers, the clubs may leave indexes unused, so those present are counted
        // for the check on free managers.
        if (!club) continue;
        ++clubCount;
        const cManager* manager = club->Personnel().GetManagerRef().GetManager();
        ASSERT_NE(manager, nullptr) << i;
        EXPECT_EQ(manager->GetClubRef(), club->GetRef()) << i;
        EXPECT_EQ(club->GetTacticRef(), manager->GetTacticRef()) << i;
        EXPECT_EQ(manager->GetClubQuality(), club->GetRatingByte()) << i;
        EXPECT_EQ(manager->IsInitialised(), 1) << i;
    }
    // Each club takes one manager off the list: 120 managers and 70 clubs would leave 50.
    EXPECT_EQ(managers.GetUnemployedList().GetLength(), managers.GetCount() - clubCount);
}

// GoogleTest allows only letters, digits and underscores in these names, so a root's path can't
// serve as one. The std::string makes the comparison one of text, not of pointers.
INSTANTIATE_TEST_SUITE_P(Scales, SampleManagers,
                         testing::Values(TOLVANE_SAMPLE_ROOT, TOLVANE_SAMPLE_LARGE_ROOT),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param) == TOLVANE_SAMPLE_ROOT ? "Normal" : "Large"; });
