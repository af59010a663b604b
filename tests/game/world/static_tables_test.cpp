// Countries, cities and stadiums: loading their record files, refusing bad ones, and the country queries.
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Builds small record files in a scratch folder, loads them into the tables of an empty game core
// and checks what the tables answer afterwards. A test packs its records with the content writers,
// writes them under ASSETS, calls the table's loader and reads the result back through the
// getters. Names go one step further: a record holds a text id, and PublishDataTexts supplies the
// string for it. The language in the shared options selects which country name is read, and a test
// that loads a table twice clears it in between.
class StaticTables : public WorldTablesTest
{
};

// Returns the file as bytes instead of writing it, so a test can damage the content before it
// reaches the disk.
std::vector<uint8_t> Packed(const std::vector<content::CountryRecord>& records)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const auto& r : records)
        packed.push_back(r.Pack());
    return content::BuildRecordFile(content::CountryRecord::kSize, packed);
}
} // namespace

TEST_F(StaticTables, CountriesLoadFieldByField)
{
    content::CountryRecord harland = Country(29);
    // 31, 127 and 0xFFFF are 5, 7 and 16 set bits, so a field read too narrow would come back
    // smaller.
    harland.valueA = 31;
    harland.valueB = 127;
    harland.valueC = 0xFFFF;
    // A different id for every name, so that two languages swapped in the file or in the getter
    // would show.
    harland.englishName = 1;
    harland.frenchName = 2;
    harland.germanName = 3;
    harland.italianName = 4;
    harland.russianName = 5;
    harland.shortName = 6;
    content::CountryRecord blank = Country(0, 9); // id 0: no country, whatever else it holds
    WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {harland, blank, Country(144)});

    ASSERT_EQ(countries.Load(nullptr), 0);
    EXPECT_STREQ(countries.GetName(), "Countries");
    // Countries 29 and 144; the record with id 0 is passed over without failing the load.
    EXPECT_EQ(countries.GetCount(), 2);
    // Ids index the slots directly: 0 to 144 makes 145 slots, however few records are loaded.
    EXPECT_EQ(countries.GetSlotCount(), 145);
    const cCountry* c = countries.Get(29);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRef(), RecordRef(29, kKindCountry));
    EXPECT_EQ(c->GetUnreadValue5(), 31u);
    EXPECT_EQ(c->GetUnreadValue7(), 127u);
    EXPECT_EQ(c->GetUnreadValue16(), 0xFFFFu);
    EXPECT_EQ(c->GetFlags(), 0x6u);
    EXPECT_EQ(c->GetShortNameId(), 6);
    // Name ids by game language (cLocale numbering): Dutch, Spanish and World read the English one.
    const uint16_t expected[] = {1, 1, 2, 3, 4, 1, 5, 1};
    for (int32_t language = 0; language < 8; ++language)
        EXPECT_EQ(c->GetNameId(language), expected[language]) << "language " << language;
    EXPECT_NE(countries.Get(144), nullptr);
}

TEST_F(StaticTables, NamesFollowTheGameLanguage)
{
    PublishDataTexts({{1, "Harland"}, {2, "Harlande"}, {3, "Harlandien"}, {4, "Harlandia"}, {5, "Kharland"}});
    content::CountryRecord r = Country(29);
    r.englishName = 1;
    r.frenchName = 2;
    r.germanName = 3;
    r.italianName = 4;
    r.russianName = 5;
    WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {r});
    // A folder prefix ending in a backslash leads to the same file that nullptr finds in the other
    // tests.
    ASSERT_EQ(countries.Load(".\\"), 0);
    const char* expected[] = {"Harland",   "Harland", "Harlande", "Harlandien",
                              "Harlandia", "Harland", "Kharland", "Harland"};
    for (int32_t language = 0; language < 8; ++language)
    {
        // Changed after the load and without another one: GetName has to choose the text id when
        // it is called, from the options the fixture published by address.
        options.language = language;
        EXPECT_STREQ(countries.Get(29)->GetName(), expected[language]) << "language " << language;
    }
}

TEST_F(StaticTables, BadRecordFilesAreRefusedWithTheirCodes)
{
    const std::vector<uint8_t> good = Packed({Country(29), Country(34)});
    std::vector<uint8_t> cutShort = good;
    cutShort.resize(good.size() - 1); // the count promises one byte more than there is
    std::vector<uint8_t> hugeCount = good;
    // The count is little-endian in bytes 8 to 11, so this sets its top byte: 2 records become
    // 0x40000002, or 1,073,741,826.
    hugeCount[11] = 0x40; // a count of about a billion records
    std::vector<uint8_t> negativeCount = good;
    // The sign bit: 0x80000002 read as a signed 32-bit count is -2,147,483,646.
    negativeCount[11] = 0x80;

    struct Case
    {
        const char* what;
        // The three loaders are lambdas of different types; std::function lets them share one
        // column.
        std::function<int32_t()> load;
        const char* file;
        std::vector<uint8_t> bytes; // empty: no file
        int32_t result;
        int32_t count; // records in the table afterwards
    };
    // Each loader answers its result and leaves the table's record count in `count`.
    int32_t count = 0;
    // `count` is captured by reference because the loop compares it after the call. It is filled
    // in after a failed load too, which shows how many records went in before the refusal.
    const auto loadCountries = [this, &count]
    {
        const int32_t result = countries.Load(nullptr);
        count = countries.GetCount();
        return result;
    };
    const auto loadCities = [this, &count]
    {
        const int32_t result = cities.LoadBin(nullptr);
        count = cities.GetCount();
        return result;
    };
    const auto loadStadiums = [this, &count]
    {
        const int32_t result = stadiums.LoadBin(nullptr);
        count = stadiums.GetCount();
        return result;
    };
    // Does for cities what Packed does for countries; stadiumFile below does it for stadiums.
    const auto cityFile = [](std::vector<content::CityRecord> records)
    {
        std::vector<std::vector<uint8_t>> packed;
        for (const auto& r : records)
            packed.push_back(r.Pack());
        return content::BuildRecordFile(content::CityRecord::kSize, packed);
    };
    const auto stadiumFile = [](std::vector<content::StadiumRecord> records)
    {
        std::vector<std::vector<uint8_t>> packed;
        for (const auto& r : records)
            packed.push_back(r.Pack());
        return content::BuildRecordFile(content::StadiumRecord::kSize, packed);
    };
    // A missing file answers 13 for countries and stadiums but 21 for cities, while bad content
    // answers 4 for all three. Records ahead of the bad one stay: with 29 followed by 145 the
    // result is 4 and the count 1. A file with no records loads with 0, but twelve zero bytes are
    // refused, so a count of zero alone does not make a header valid.
    const Case cases[] = {
        {"countries missing", loadCountries, "ASSETS/OTHER.BIN", good, 13, 0},
        {"countries cut short", loadCountries, "ASSETS/COUNTRIES.BIN", cutShort, 4, 0},
        {"countries huge count", loadCountries, "ASSETS/COUNTRIES.BIN", hugeCount, 4, 0},
        {"countries negative count", loadCountries, "ASSETS/COUNTRIES.BIN", negativeCount, 4, 0},
        {"countries header only", loadCountries, "ASSETS/COUNTRIES.BIN", std::vector<uint8_t>(12, 0), 4, 0},
        {"countries none", loadCountries, "ASSETS/COUNTRIES.BIN", Packed({}), 0, 0},
        {"country repeated", loadCountries, "ASSETS/COUNTRIES.BIN", Packed({Country(29), Country(29)}), 4, 1},
        {"country above 144", loadCountries, "ASSETS/COUNTRIES.BIN", Packed({Country(29), Country(145)}), 4,
         1},
        {"cities missing", loadCities, "ASSETS/OTHER.BIN", cityFile({City(1)}), 21, 0},
        {"city above 673", loadCities, "ASSETS/CITIES.BIN", cityFile({City(1), City(674)}), 4, 1},
        {"city id 0 skipped", loadCities, "ASSETS/CITIES.BIN", cityFile({City(0, 5, 9), City(2)}), 0, 1},
        {"stadiums missing", loadStadiums, "ASSETS/OTHER.BIN", stadiumFile({Stadium(1)}), 13, 0},
        {"stadium repeated", loadStadiums, "ASSETS/STADIUMS.BIN", stadiumFile({Stadium(3), Stadium(3)}), 4,
         1},
        {"stadium above 1012", loadStadiums, "ASSETS/STADIUMS.BIN", stadiumFile({Stadium(1013)}), 4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the previous row's file. The "missing" rows depend on this: they write
        // OTHER.BIN, and a leftover COUNTRIES.BIN would be loaded instead.
        std::filesystem::remove_all(m_root / "ASSETS");
        MakeFile(c.file, std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(c.load(), c.result);
        // A refused record is never left half made.
        EXPECT_EQ(count, c.count);
        // The tables outlive a row. Without this, country 29 left by "country repeated" would make
        // the 29 of the next row a duplicate.
        countries.Clear();
        cities.Clear();
        stadiums.Clear();
    }
}

TEST_F(StaticTables, CitiesAndStadiumsKeepTheirLinks)
{
    PublishDataTexts({{1, "Kestwick"}, {2, "Kestwick Park"}});
    content::CityRecord kestwick = City(5, 1, 29);
    // Three different bytes, so a lost or swapped byte in the 24-bit value changes the result.
    kestwick.valueD = 0xABCDEF;
    WriteRecords<content::CityRecord>("ASSETS/CITIES.BIN", {kestwick});
    // Stadium 7 stands in city 5, takes text 2 as its name and belongs to club 12.
    content::StadiumRecord park = Stadium(7, 5, 2, 12);
    // 17 set bits, 131,071; kept in 16 bits it would come back as 65,535.
    park.capacity = 0x1FFFF;
    WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {park, Stadium(8)});
    ASSERT_EQ(cities.LoadBin(nullptr), 0);
    ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
    EXPECT_STREQ(cities.GetName(), "Cities");
    EXPECT_STREQ(stadiums.GetName(), "Stadiums");

    const cCity* city = cities.Get(5);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->GetRef(), RecordRef(5, kKindCity));
    EXPECT_STREQ(city->GetName(), "Kestwick");
    EXPECT_EQ(city->GetUnreadValue24(), 0xABCDEFu);
    // No countries are loaded in this test, so the reference must come from the stored id without
    // a lookup. The same goes for club 12 below.
    EXPECT_EQ(city->GetCountryRef(), RecordRef(29, kKindCountry));
    EXPECT_TRUE(city->IsLoaded());

    const cStadium* s = stadiums.Get(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRef(), RecordRef(7, kKindStadium));
    EXPECT_EQ(s->GetCityRef(), RecordRef(5, kKindCity));
    EXPECT_EQ(s->GetCapacity(), 0x1FFFF);
    EXPECT_EQ(s->GetOwningClubRef(), RecordRef(12, kKindClub));
    EXPECT_STREQ(s->GetName(), "Kestwick Park");
    // City and club bits of 0 leave the references empty.
    EXPECT_FALSE(stadiums.Get(8)->GetCityRef().IsSet());
    EXPECT_FALSE(stadiums.Get(8)->GetOwningClubRef().IsSet());
}

TEST_F(StaticTables, FlagCellsAndFixedCountrySets)
{
    WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN",
                                         {Country(1), Country(11), Country(29), Country(34), Country(64)});
    ASSERT_EQ(countries.Load(nullptr), 0);
    int32_t atlas = 0;
    FlagUV uv;
    EXPECT_EQ(countries.Get(1)->GetFlagUV(&atlas, &uv), 1);
    EXPECT_EQ(atlas, 3);
    // Cells are 25 by 15 texels on a 256-texel sheet, ten to a row, and a country's cell is its id
    // less one. Country 1 has cell 0, which spans 0 to 25 across and 0 to 15 down.
    EXPECT_FLOAT_EQ(uv.left, 0.0f);
    EXPECT_FLOAT_EQ(uv.top, 0.0f);
    EXPECT_FLOAT_EQ(uv.right, 25.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.bottom, 15.0f / 256.0f);
    countries.Get(11)->GetFlagUV(&atlas, &uv); // the first cell of the second row
    EXPECT_FLOAT_EQ(uv.left, 0.0f);
    EXPECT_FLOAT_EQ(uv.top, 15.0f / 256.0f);
    // Left is 8 * 25 = 200, and bottom is the end of the third row, 3 * 15 = 45.
    countries.Get(29)->GetFlagUV(&atlas, &uv); // cell 28: column 8, row 2
    EXPECT_FLOAT_EQ(uv.left, 200.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.bottom, 45.0f / 256.0f);

    // Neither set contains the other: 29 is in both, 34 is playable but no home nation, and 64 is
    // the reverse.
    EXPECT_TRUE(countries.Get(29)->IsPlayable());
    EXPECT_TRUE(countries.Get(29)->IsHomeNation());
    EXPECT_TRUE(countries.Get(34)->IsPlayable());
    EXPECT_FALSE(countries.Get(34)->IsHomeNation());
    EXPECT_FALSE(countries.Get(64)->IsPlayable());
    EXPECT_TRUE(countries.Get(64)->IsHomeNation());

    RecordRefList playable;
    // Static, so it needs no loaded table: 36, 45, 76 and 82 are listed although this test has no
    // records for them.
    EXPECT_EQ(cCountries::ListPlayable(&playable), 6);
    EXPECT_EQ(playable.GetCapacity(), 6);
    const uint32_t ids[] = {29, 34, 36, 45, 76, 82};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(playable.GetRaw(i), ids[i]); // plain ids, no kind
    // Without a list to fill the answer is 0, not the size of the set.
    EXPECT_EQ(cCountries::ListPlayable(nullptr), 0);

    RecordRefList flagged;
    EXPECT_EQ(countries.ListFlagged(&flagged), 0);
    // Marked in descending order, so finding 29 before 64 below shows that the list runs by id and
    // not by the order of marking.
    countries.Get(64)->SetPlayed(true);
    countries.Get(29)->SetPlayed(true);
    EXPECT_EQ(countries.ListFlagged(&flagged), 2);
    // The room is larger than the result, so callers must go by the returned count.
    EXPECT_EQ(flagged.GetCapacity(), 20);
    EXPECT_EQ(flagged.Get(0), RecordRef(29, kKindCountry));
    EXPECT_EQ(flagged.Get(1), RecordRef(64, kKindCountry));
    EXPECT_EQ(countries.ListFlaggedUserFirst(&flagged), 2); // no user: the same order
}

TEST_F(StaticTables, CountriesByLanguageStartWithTheFixedOrder)
{
    // Names that differ after the first byte, and one whose first byte is above 127.
    PublishDataTexts({{1, "Zorvia"}, {2, "\xC4lmark"}, {3, "Abbeny"}, {4, "Abbenx"}, {5, "Marvessa"}});
    WriteRecords<content::CountryRecord>(
        "ASSETS/COUNTRIES.BIN",
        {Country(2, 1), Country(3, 2), Country(29, 5), Country(69, 3), Country(73, 4), Country(100, 5)});
    ASSERT_EQ(countries.Load(nullptr), 0);

    options.language = 6; // Russian: 73 first; 69 is not in its fixed order
    RecordRefList list;
    // The room equals the number of loaded countries, six here. The fixed order uses it all up, so
    // 2, 3, 69 and 100 get no place though they are loaded.
    EXPECT_EQ(countries.ListByLanguage(&list), 6);
    ASSERT_EQ(list.GetCapacity(), 6);
    // The fixed order fills the room whether or not its countries exist.
    const uint16_t expected[] = {73, 29, 34, 36, 45, 82};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(list.Get(i), RecordRef(expected[i], kKindCountry)) << i;

    // With room for the rest: the others by name, byte by byte and unsigned.
    WriteRecords<content::CountryRecord>(
        "ASSETS/COUNTRIES.BIN",
        {Country(2, 1),   Country(3, 2),   Country(29, 5),  Country(69, 3),  Country(73, 4),
         Country(100, 5), Country(101, 1), Country(102, 1), Country(103, 1), Country(104, 1),
         Country(105, 1), Country(106, 1), Country(107, 1), Country(108, 1), Country(109, 1),
         Country(110, 1), Country(111, 1), Country(112, 1), Country(113, 1), Country(114, 1)});
    // Needed before the second load, since an id already in the table is refused as repeated with
    // code 4.
    countries.Clear();
    ASSERT_EQ(countries.Load(nullptr), 0);
    EXPECT_EQ(countries.ListByLanguage(&list), 20);
    // 15 fixed ids, then the five that are left: 69 "Abbeny", 100 "Marvessa", 2 "Zorvia", 101 "Zorvia"...
    EXPECT_EQ(list.Get(14), RecordRef(9, kKindCountry));
    // 73 "Abbenx" would sort ahead of 69, but the Russian fixed order has already placed it.
    EXPECT_EQ(list.Get(15), RecordRef(69, kKindCountry));
    EXPECT_EQ(list.Get(16), RecordRef(100, kKindCountry));
    // 2 shares the name "Zorvia" with 101 to 114; the lowest id goes first.
    EXPECT_EQ(list.Get(17), RecordRef(2, kKindCountry));

    // Kind 0: the comparison finds its countries by id alone. 99 is not loaded and stands for a
    // missing one.
    RecordRef a(3, 0), b(69, 0), none(99, 0);
    // As a signed char 0xC4 would be -60 and sort before 'A', which is 65; unsigned it is 196.
    EXPECT_EQ(CompareCountriesByName(&a, &b), 1); // 0xC4 sorts after 'A'
    EXPECT_EQ(CompareCountriesByName(&b, &a), -1);
    EXPECT_EQ(CompareCountriesByName(&a, &a), 0);
    EXPECT_EQ(CompareCountriesByName(&none, &b), -1); // missing countries first
    RecordRef x(73, 0); // "Abbenx" before "Abbeny": they differ in the last byte
    EXPECT_EQ(CompareCountriesByName(&x, &b), -1);
}
