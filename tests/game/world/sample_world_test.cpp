// The world's tables on the sample content the build compiles from data/world.
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "game/world/cities.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/stadiums.h"
#include "platform/path_resolver.h"
#include "support/sample_world.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Each test starts with the countries, cities, stadiums and clubs of one core loaded, and with the
// global string tables and game options pointing at this fixture's members.
class SampleWorld : public SampleRootTest
{
protected:
    void SetUp() override
    {
        SampleRootTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so it has to be
        // looked up here before anything is loaded.
        if (HasFatalFailure()) return;
        ASSERT_EQ(interface.Init(".\\ASSETS\\English\\P_STRING.SIN"), 1);
        // From here to TearDown the globals hold addresses of this fixture's own members.
        g_StringTable = &texts;
        g_LanguageStringTable = &interface;
        PublishGameOptions(&options);

        ASSERT_EQ(countries.Load(nullptr), 0);
        ASSERT_EQ(cities.LoadBin(nullptr), 0);
        ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
        ASSERT_EQ(clubs.Init(), 0);
        for (const SampleFolder& f : kSampleFolders)
            ASSERT_EQ(clubs.LoadBin((std::string(".\\ASSETS\\") + f.folder).c_str()), 0) << f.folder;
        // ASSETS itself brings the clubs of countries without a folder, such as the two of country
        // 26 that NamedRecordsResolve looks up.
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS"), 0);
    }

    void TearDown() override
    {
        // The fixture is destroyed after each test, so the globals are cleared while the members
        // they point at still exist.
        PublishGameOptions(nullptr);
        g_StringTable = nullptr;
        g_LanguageStringTable = nullptr;
        SampleRootTest::TearDown();
    }

    // The parameter is a plain C string: without the std::string the comparison would be between
    // addresses, not texts.
    bool IsLarge() const { return std::string(GetParam()) == TOLVANE_SAMPLE_LARGE_ROOT; }

    cStringTable interface;
    cGameOptions options;
    // The tables of an empty game core, which the club records reach.
    cGameCore core;
    // These are aliases into core, so what is loaded through them is what the records find in the
    // core. They must stay declared below it.
    cCountries& countries = core.countries;
    cCities& cities = core.cities;
    cStadiums& stadiums = core.stadiums;
    cClubs& clubs = core.clubs;
};
} // namespace

TEST_P(SampleWorld, CountriesTheRulesFixAreThereInEveryLanguage)
{
    // A count of 16 and 16 different ids found below together mean that the table holds no other
    // country.
    EXPECT_EQ(countries.GetCount(), 16);
    for (uint32_t id : {29, 34, 36, 45, 76, 82, 64, 71, 94, 26, 83, 65, 61, 9, 69, 73})
    {
        const cCountry* country = countries.Get(static_cast<int32_t>(id));
        ASSERT_NE(country, nullptr) << id;
        // Comparing two bools checks both ways: the six listed ids must be playable and the other
        // ten must not be.
        EXPECT_EQ(country->IsPlayable(),
                  id == 29 || id == 34 || id == 36 || id == 45 || id == 76 || id == 82);
        for (int32_t language = 1; language <= 7; ++language)
            EXPECT_GT(std::string(country->GetNameIn(language)).size(), 2u) << id << " in " << language;
        EXPECT_EQ(std::string(country->GetShortName()).size(), 3u) << id;
    }
    const cCountry* harland = countries.Get(29);
    EXPECT_STREQ(harland->GetNameIn(1), "Harland");
    EXPECT_STREQ(harland->GetNameIn(2), "Harlande");
    EXPECT_STREQ(harland->GetNameIn(6), "\xD5\xE0\xF0\xEB\xE0\xED\xE4"); // code page 1251
    // SetUp published this very object, so the change reaches the list made below without another
    // call.
    options.language = 6;
    RecordRefList byLanguage;
    EXPECT_EQ(countries.ListByLanguage(&byLanguage), 16);
    EXPECT_EQ(byLanguage.Get(0), RecordRef(73, kKindCountry));
}

TEST_P(SampleWorld, EveryPlayableCountryHasTwoDivisionsOfClubsWithGrounds)
{
    // The normal world's number is exact, so adding a club to the sample sources means changing it
    // here; the large world has only a floor.
    if (IsLarge())
        EXPECT_GE(clubs.GetCount(), 1000);
    else
        EXPECT_EQ(clubs.GetCount(), 223);
    EXPECT_LE(cities.GetCount(), cCities::kCapacity);
    EXPECT_LE(stadiums.GetCount(), cStadiums::kCapacity);

    for (const SampleFolder& f : kSampleFolders)
    {
        const cCountry* country = countries.Get(static_cast<int32_t>(f.country));
        // Room for as many clubs as the whole table can hold, so one country's list fits whatever
        // its size.
        RecordRefList list(cClubs::kCapacity);
        const int32_t count = country->ListClubs(&list, 0);
        std::map<uint16_t, int32_t> byLeague;
        for (int32_t i = 0; i < list.GetLength(); ++i)
        {
            const cClub* club = list.Get(i).GetClub();
            ASSERT_NE(club, nullptr);
            // A club with league index 0 counts towards no division here.
            if (club->GetLeagueRef().index) ++byLeague[club->GetLeagueRef().index];
        }
        // The large world adds lower divisions.
        if (IsLarge())
            EXPECT_GE(byLeague.size(), 3u) << f.folder;
        else
            EXPECT_EQ(byLeague.size(), 2u) << f.folder;
        for (const auto& [league, clubsInLeague] : byLeague)
            EXPECT_GE(clubsInLeague, 10) << f.folder << " league " << league;
        // Two divisions of at least ten clubs already give this 20.
        EXPECT_GE(count, 20) << f.folder;
    }

    // Every club plays at a stadium of its own country's city, and every ground has an owner.
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = clubs.Get(i);
        ASSERT_NE(club, nullptr) << "club ids run without gaps: " << i;
        SCOPED_TRACE(club->GetName());
        EXPECT_TRUE(club->IsActive());
        const cStadium* ground = club->GetRef().StadiumOf();
        ASSERT_NE(ground, nullptr);
        // Club and ground must share a city, and that city must lie in the club's country, so a
        // wrong link on either side shows.
        EXPECT_EQ(ground->GetCityRef(), club->GetCityRef());
        EXPECT_EQ(club->GetCityRef().CountryOf(), club->GetRef().CountryOf());
        // Only the presence of an owner is asked for, not that it is this club.
        EXPECT_NE(ground->GetRef().ClubOf(), nullptr);
        EXPECT_GT(ground->GetCapacity(), 0);
        EXPECT_GE(club->GetBankBalance(), 250000);
    }
}

TEST_P(SampleWorld, NamedRecordsResolve)
{
    // A reference is just an index and a kind, so each call below follows a link from record 1 to
    // its country, city, stadium or league.
    const RecordRef rovers(1, kKindClub);
    char name[64];
    rovers.GetName(name, sizeof name);
    EXPECT_STREQ(name, "Kestwick Rovers");
    EXPECT_EQ(rovers.CountryOf(), countries.Get(29));
    rovers.CityOf()->GetRef().GetName(name, sizeof name);
    EXPECT_STREQ(name, "Kestwick");
    rovers.StadiumOf()->GetRef().GetName(name, sizeof name);
    EXPECT_STREQ(name, "Kestwick Park");
    EXPECT_EQ(rovers.GetClub()->GetLeagueRef(), RecordRef(1, kKindLeague));
    EXPECT_EQ(rovers.GetClub()->GetKitColour(0), 4); // "Red"
    // Clubs of countries without a folder come from the common file.
    RecordRefList brakovian(8);
    EXPECT_EQ(countries.Get(26)->ListClubs(&brakovian, 0), 2);
    brakovian.Get(0).GetName(name, sizeof name);
    EXPECT_STREQ(name, "Lokomotiv Brakograd");
    // The file's first club traded places with the first club of the world: it lies at index 3, listed second.
    EXPECT_EQ(brakovian.Get(1), RecordRef(3, kKindClub));
    brakovian.Get(1).GetName(name, sizeof name);
    EXPECT_STREQ(name, "Dinamo Brakograd");
    EXPECT_STREQ(RecordRef(1, kKindStadium).GetKindName(), "Stadium");
}

// The suffix comes from the position in the list, not from the path, so the normal root has to
// stay first.
INSTANTIATE_TEST_SUITE_P(Scales, SampleWorld, testing::Values(TOLVANE_SAMPLE_ROOT, TOLVANE_SAMPLE_LARGE_ROOT),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return info.index == 0 ? std::string("Normal") : std::string("Large"); });
