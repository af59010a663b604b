/*
 * Compiles small country sources into a world image, a map from asset path to file bytes, and
 * decodes those bytes again to check them. Records hold numbers in bit fields and refer to names
 * by text id, so a check usually reads an id from a record and looks it up in the decoded string
 * table. The byte positions in the checks are therefore the file format itself, and a change of
 * layout has to be made in both places. Later tests cover the large scale, the errors for faulty
 * sources and the command-line tool.
 */
#include "content_test_support.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/world_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
// Reads four bytes, lowest first. The checked at() turns a file that is too short into an
// exception, which fails the test, instead of a read past the end.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
}
// The bytes 11 22 read as 0x2211; the bytes are widened to int before the shift, so the high one
// is not lost.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// A record file's records as byte vectors.
std::vector<std::vector<uint8_t>> Records(const std::vector<uint8_t>& file, size_t size)
{
    // The file is a header of 16 bytes, with the record count at byte 8, followed by the records
    // without gaps. These expectations do not stop the function; a file too short to hold the
    // count makes U32 throw.
    EXPECT_GE(file.size(), 16u);
    const uint32_t count = U32(file, 8);
    // The exact size also rules out padding or left-over bytes after the last record.
    EXPECT_EQ(file.size(), 16 + count * size);
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t i = 0; i < count; ++i)
        out.emplace_back(file.begin() + 16 + i * size, file.begin() + 16 + (i + 1) * size);
    return out;
}

// Texts of a compiled string table, by id.
std::vector<std::string> Texts(const content::WorldImage& image, const std::string& stem)
{
    const std::vector<uint8_t>& block = image.files.at(stem + ".SIN");
    const std::vector<uint8_t>& offsets = image.files.at(stem + ".SOF");
    std::vector<std::string> texts;
    // The number of whole offsets gives the number of texts, and each text is copied up to its
    // NUL. Entry n of the result is thus text id n.
    for (size_t at = 0; at + 4 <= offsets.size(); at += 4)
        texts.emplace_back(reinterpret_cast<const char*>(block.data() + U32(offsets, at)));
    return texts;
}

// The division asks for four clubs and only one is listed, so the compiler has to make three more
// from the towns, club words and grounds.
const char kHarland[] =
    "id: 29\n"
    "name: Harland\n"
    "name.fr: Harlande\n"
    "name.ru: Харланд\n"
    "short: HAR\n"
    "folder: HARLAND\n"
    "values: 4 10 120\n"
    "towns: Kest Mar Brom | wick dale ford\n"
    "clubwords: Rovers United Athletic\n"
    "grounds: Park Road\n"
    "division: 1 | clubs=4\n"
    "city: Kestwick\n"
    "stadium: Kestwick Park | city=Kestwick | capacity=41000\n"
    "club: Kestwick Rovers | stadium=Kestwick Park | league=1 | kit=Red, White | balance=24000000\n";

// With neither folder nor division, this country gets no generated clubs and its one club goes to
// the common file.
const char kBrakovia[] = "id: 26\n"
                         "name: Brakovia\n"
                         "short: BRK\n"
                         "city: Brakograd\n"
                         "stadium: Central | city=Brakograd | capacity=34000\n"
                         "club: Dinamo Brakograd | stadium=Central | kit=Blue\n";

// The countries are added as 29, then 26, so a result in id order shows that the compiler sorts
// them. The interface texts leave ids 0 and 2 out on purpose.
content::WorldSources TwoCountries()
{
    content::WorldSources sources;
    sources.countries.push_back(content::ParseCountryText(kHarland, "harland"));
    sources.countries.push_back(content::ParseCountryText(kBrakovia, "brakovia"));
    sources.interfaceTexts["English"] = {{3, "Player"}, {1, "None"}};
    sources.largeClubs = 30;
    return sources;
}
} // namespace

TEST(WorldCompiler, RecordFieldsLandAtTheirBits)
{
    // Distinct values in neighbouring fields make a wrong shift or an overlap visible. Several
    // fill their field: 63 takes all six bits between city and stadium.
    content::ClubRecord club;
    club.id = 2047;
    club.managerIndex = 5;
    club.stadium = 1012;
    club.city = 673;
    club.badgeCellPlus1 = 63;
    club.country = 127;
    club.league = 20;
    club.kitColourNames[0] = 0x1111;
    club.kitColourNames[8] = 0x2222;
    club.clubName = 0x3333;
    const std::vector<uint8_t> bytes = club.Pack();
    ASSERT_EQ(bytes.size(), content::ClubRecord::kSize);
    EXPECT_EQ(U32(bytes, 8), 2047u << 12 | 5u);
    // One word holds three fields: the city in bits 0 to 9, the badge cell plus one in bits 10 to
    // 15, and the stadium from bit 16.
    EXPECT_EQ(U32(bytes, 76), 1012u << 16 | 63u << 10 | 673u);
    EXPECT_EQ(U32(bytes, 80), 20u << 14 | 127u);
    // The colour names are not stored in the order of their kit codes: code 0 lies at byte 46 but
    // code 8 at byte 20.
    EXPECT_EQ(U16(bytes, 46), 0x1111); // kit code 0
    EXPECT_EQ(U16(bytes, 20), 0x2222); // kit code 8
    EXPECT_EQ(U16(bytes, 70), 0x3333);

    content::StadiumRecord stadium;
    stadium.id = 7;
    stadium.city = 9;
    stadium.capacity = 0x1FFFF;
    stadium.name = 0xABCD;
    stadium.owningClub = 12;
    const std::vector<uint8_t> s = stadium.Pack();
    // The capacity of 17 one bits starts just above the ten bits of the city, so neither may spill
    // into the other.
    EXPECT_EQ(U32(s, 0), 0x1FFFFu << 10 | 9u);
    EXPECT_EQ(U32(s, 4), 0xABCDu << 10 | 7u);
    EXPECT_EQ(U32(s, 8), 12u);

    // A value wider than its field is refused, never cut.
    content::CountryRecord country;
    // 256 needs nine bits and the id field has eight; cut to fit, it would turn into country 0.
    country.id = 256;
    EXPECT_THROW(country.Pack(), std::out_of_range);
    content::CityRecord city;
    city.id = 1024;
    EXPECT_THROW(city.Pack(), std::out_of_range);
    // A record of 7 bytes in a file of 8-byte records would shift the ones after it, so the writer
    // refuses the size.
    EXPECT_THROW(content::BuildRecordFile(8, {std::vector<uint8_t>(7)}), std::invalid_argument);
}

TEST(WorldCompiler, BuildsTheTreeWithGeneratedClubsInOrder)
{
    const content::WorldImage image = content::BuildWorld(TwoCountries(), content::eWorldScale::Normal);
    EXPECT_EQ(image.countries, 2);
    EXPECT_EQ(image.clubs, 5); // Brakovia's one, then Harland's listed club and three generated ones
    // The sources list two cities and two stadiums; the other three of each are made along with
    // the generated clubs.
    EXPECT_EQ(image.cities, 5);
    EXPECT_EQ(image.stadiums, 5);

    const std::vector<std::string> texts = Texts(image, "ASSETS/STRING");
    // Text 0 is kept empty, so a name id of 0 reads as no text.
    EXPECT_EQ(texts.at(0), "");

    // Countries in id order; the Russian name is code page 1251, names default to the English one.
    const auto countries = Records(image.files.at("ASSETS/COUNTRIES.BIN"), content::CountryRecord::kSize);
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(U32(countries[0], 0) >> 21, 26u);
    EXPECT_EQ(U32(countries[1], 0) >> 21 & 0xFF, 29u);
    // The low five bits hold the first number of the source's "values" line.
    EXPECT_EQ(U32(countries[1], 0) & 0x1F, 4u);
    EXPECT_EQ(texts.at(U16(countries[1], 8)), "Harlande");
    EXPECT_EQ(texts.at(U16(countries[1], 10)), "Harland"); // German: not given
    EXPECT_EQ(texts.at(U16(countries[1], 16)), "\xD5\xE0\xF0\xEB\xE0\xED\xE4");
    EXPECT_EQ(texts.at(U16(countries[1], 18)), "HAR");

    // Clubs of a country with a folder go to its folder, the others to the common file.
    const auto common = Records(image.files.at("ASSETS/CLUBS.BIN"), content::ClubRecord::kSize);
    const auto harland = Records(image.files.at("ASSETS/HARLAND/CLUBS.BIN"), content::ClubRecord::kSize);
    ASSERT_EQ(common.size(), 1u);
    ASSERT_EQ(harland.size(), 4u);
    EXPECT_EQ(texts.at(U16(common[0], 70)), "Dinamo Brakograd");
    // Bits 14 to 19 hold the league; a club listed without one gets 0.
    EXPECT_EQ(U32(common[0], 80) >> 14 & 63, 0u);
    EXPECT_EQ(texts.at(U16(harland[0], 70)), "Kestwick Rovers");
    // The balance starts at bit 3, above three bits that belong to something else.
    EXPECT_EQ(U32(harland[0], 0) >> 3, 24000000u);
    EXPECT_EQ(texts.at(U16(harland[0], 66)), "Kestwick Park");
    EXPECT_EQ(texts.at(U16(harland[0], 46)), "Red");   // kit code 0
    EXPECT_EQ(texts.at(U16(harland[0], 56)), "White"); // kit code 1
    EXPECT_EQ(texts.at(U16(harland[0], 58)), "Red");   // kit code 2: the colours in turn
    // The upper half of this word is a text id too, so it is shifted down before the lookup.
    EXPECT_EQ(texts.at(U32(harland[0], 72) >> 16), "B-red");
    std::set<std::string> names;
    for (size_t i = 0; i < harland.size(); ++i)
    {
        // Country 26 comes first and its one club takes id 1, so the clubs of country 29 run from
        // 2 to 5.
        EXPECT_EQ(U32(harland[i], 8) >> 12, i + 2) << "ids follow the country order";
        // Comparing the whole word also shows that the bits besides country and league are zero.
        // Generated clubs get the league of their division, just like the listed one.
        EXPECT_EQ(U32(harland[i], 80), 1u << 14 | 29u);
        names.insert(texts.at(U16(harland[i], 70)));
    }
    // A set drops duplicates, so four entries mean that no generated name repeats another or the
    // listed one.
    EXPECT_EQ(names.size(), 4u);

    // Each stadium names its first club as owner; a city keeps its country in value E.
    const auto stadiums = Records(image.files.at("ASSETS/STADIUMS.BIN"), content::StadiumRecord::kSize);
    // Stadium 0 is the one of country 26, so stadium 1 is Kestwick Park, and its owner is club 2,
    // Kestwick Rovers.
    EXPECT_EQ(U32(stadiums[1], 8), 2u);
    EXPECT_EQ(U32(stadiums[1], 0) >> 10, 41000u);
    const auto cities = Records(image.files.at("ASSETS/CITIES.BIN"), content::CityRecord::kSize);
    EXPECT_EQ(U32(cities[0], 0) & 0xFF, 26u);
    EXPECT_EQ(U32(cities[1], 0) & 0xFF, 29u);

    // The table reaches up to the highest id given, 3, and the ids without a text are filled with
    // empty ones.
    const std::vector<std::string> english = Texts(image, "ASSETS/English/P_STRING");
    EXPECT_EQ(english, (std::vector<std::string>{"", "None", "", "Player"}));

    // The same sources always give the same bytes.
    EXPECT_EQ(content::BuildWorld(TwoCountries(), content::eWorldScale::Normal).files, image.files);
}

// The Russian game draws with code page 1251, which holds no accented Latin letter: its own data table keeps
// such names with their plain letters, at the same ids, and the Cyrillic names as they are.
TEST(WorldCompiler, TheRussianDataTableKeepsAccentedNamesReadable)
{
    content::WorldSources sources = TwoCountries();
    // The sharp s and the OE ligature each turn into two letters, so the two tables differ in text
    // lengths and offsets while the ids have to stay the same.
    sources.countries[0].clubs[0].name = "Étoile Vallée Straße Œuvre";
    const content::WorldImage image = content::BuildWorld(sources, content::eWorldScale::Normal);
    const std::vector<std::string> common = Texts(image, "ASSETS/STRING");
    const std::vector<std::string> russian = Texts(image, "ASSETS/Russian/STRING");
    // The loop below indexes both tables with one counter, so a difference in size has to end the
    // test here.
    ASSERT_EQ(russian.size(), common.size());

    const auto harland = Records(image.files.at("ASSETS/HARLAND/CLUBS.BIN"), content::ClubRecord::kSize);
    const uint16_t name = U16(harland[0], 70);
    // The letter e after \xE9 and \xDF is written as \x65 because a plain e would be read as one
    // more hex digit of the escape.
    EXPECT_EQ(common.at(name), "\xC9toile Vall\xE9\x65 Stra\xDF\x65 \x8Cuvre");
    EXPECT_EQ(russian.at(name), "Etoile Vallee Strasse OEuvre");
    const auto countries = Records(image.files.at("ASSETS/COUNTRIES.BIN"), content::CountryRecord::kSize);
    EXPECT_EQ(russian.at(U16(countries[1], 16)), "\xD5\xE0\xF0\xEB\xE0\xED\xE4"); // Харланд
    for (size_t i = 0; i < common.size(); ++i)
    {
        // Where char is signed, an accented byte is negative and would pass as below 0x80; the
        // cast prevents that.
        const bool plain =
            std::all_of(common[i].begin(), common[i].end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
        if (plain)
        {
            EXPECT_EQ(russian[i], common[i]) << "a plain text is the same in both: " << i;
        }
    }
}

TEST(WorldCompiler, LargeScaleAddsNonLeagueClubsInPairs)
{
    content::WorldSources sources = TwoCountries();
    // Each generated town joins a start to an end, so six starts and three ends give 18 towns
    // instead of nine. The stock has to last for 25 extra clubs, since running out of names is an
    // error.
    sources.countries[0].townStarts = {"Kest", "Mar", "Brom", "Ald", "Wen", "Hol"};
    const content::WorldImage normal = content::BuildWorld(sources, content::eWorldScale::Normal);
    const content::WorldImage large = content::BuildWorld(sources, content::eWorldScale::Large);
    EXPECT_EQ(large.clubs, 30);
    // Two extra clubs share a stadium and an odd one gets its own: 30 - 5 = 25 clubs need (25 + 1)
    // / 2 = 13 stadiums.
    EXPECT_EQ(large.stadiums - normal.stadiums, (30 - normal.clubs + 1) / 2);
    // The normal world's clubs keep their ids and names; the extra clubs come after them, without a league.
    const auto small = Records(normal.files.at("ASSETS/HARLAND/CLUBS.BIN"), content::ClubRecord::kSize);
    const auto big = Records(large.files.at("ASSETS/HARLAND/CLUBS.BIN"), content::ClubRecord::kSize);
    const std::vector<std::string> smallTexts = Texts(normal, "ASSETS/STRING");
    const std::vector<std::string> bigTexts = Texts(large, "ASSETS/STRING");
    // 30 clubs in the world, less the one of country 26 in the common file.
    ASSERT_EQ(big.size(), 29u);
    for (size_t i = 0; i < small.size(); ++i)
    {
        // The word at byte 8 holds the club id and the one at byte 76 its stadium, badge and city.
        // Names are compared as texts, each through its own table, because the text ids may differ
        // between the two worlds.
        EXPECT_EQ(U32(big[i], 8), U32(small[i], 8));
        EXPECT_EQ(U32(big[i], 76), U32(small[i], 76));
        EXPECT_EQ(bigTexts.at(U16(big[i], 70)), smallTexts.at(U16(small[i], 70)));
    }
    EXPECT_EQ(U32(big.back(), 80) >> 14, 0u);
}

TEST(WorldCompiler, FaultsOfTheSourcesAreNamed)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Faults that one source shows by itself: missing or unknown keys, values out of range, and
    // lines without the expected form.
    const Case parseCases[] = {
        {"name: X\n", "needs 'id:'"},
        {"id: 200\nname: X\n", "above 127"},
        {"id: 3\nname: X\nfolder: A B\n", "folder name"},
        {"id: 3\nname: X\ncolour: red\n", "unknown key 'colour'"},
        {"id: 3\nname: X\nstadium: S | capacity=10\n", "needs city="},
        {"id: 3\nname: X\nclub: C | stadium=S | kit=Red | owner=me\n", "unknown field 'owner'"},
        {"id: 3\nname: X\nclub: C | stadium=S | kit=Red | grade=9\n", "above 7"},
        {"id: 3\nname: X\ndivision: 0 | clubs=4\n", "no league"},
        {"id: 3\nname: X\nhello\n", "key: value"},
    };
    for (const Case& c : parseCases)
    {
        try
        {
            content::ParseCountryText(c.text, "src");
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 only tests the start, so the message has to begin with the
            // name of the source.
            EXPECT_EQ(std::string(e.what()).rfind("src:", 0), 0u) << e.what();
        }
    }

    // These sources parse without error; the fault shows only when names are looked up or clubs
    // are generated. In the "used up" case, one start and one end give a single town for two
    // clubs.
    const Case buildCases[] = {
        {"id: 3\nname: X\nclub: C | stadium=Nowhere | kit=Red\n", "unknown stadium 'Nowhere'"},
        {"id: 3\nname: X\nstadium: S | city=Nowhere\n", "unknown city 'Nowhere'"},
        {"id: 3\nname: X\ncity: T\nstadium: S | city=T\nclub: C | stadium=S | kit=Mauve\n",
         "unknown kit colour"},
        {"id: 3\nname: X\ncity: T\nstadium: S | city=T\nclub: C | stadium=S | kit=Red | league=4\n",
         "no division"},
        {"id: 3\nname: X\ndivision: 1 | clubs=2\n", "towns"},
        {"id: 3\nname: X\ntowns: A | b\nclubwords: FC\ngrounds: Park\ndivision: 1 | clubs=2\n", "used up"},
        {"id: 3\nname: X\ncity: T\ncity: T\n", "given twice"},
    };
    for (const Case& c : buildCases)
    {
        content::WorldSources sources;
        // Parsing stays outside the try block, so a parse error fails the test instead of passing
        // for the expected build error.
        sources.countries.push_back(content::ParseCountryText(c.text, "src"));
        try
        {
            content::BuildWorld(sources, content::eWorldScale::Normal);
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // Each source is valid alone; the clash of id 3 appears only when both are built into one
    // world.
    content::WorldSources twice;
    twice.countries.push_back(content::ParseCountryText("id: 3\nname: X\n", "a"));
    twice.countries.push_back(content::ParseCountryText("id: 3\nname: Y\n", "b"));
    EXPECT_THROW(content::BuildWorld(twice, content::eWorldScale::Normal), std::runtime_error);
}

TEST(WorldCompiler, CommandWritesTheAssetTree)
{
    const fs::path scratch = content_test::ScratchFolder();
    content_test::WriteFile(scratch / "src/world.txt", "large.clubs: 12\n");
    content_test::WriteFile(scratch / "src/countries/029.txt", kHarland);
    content_test::WriteFile(scratch / "src/countries/026.txt", kBrakovia);
    content_test::WriteFile(scratch / "src/interface/Russian.txt", "# kinds\n226: Игрок\n");

    const content_test::RunResult run = content_test::RunContentTool(
        {"world", "--scale", "large", (scratch / "src").string(), (scratch / "out").string()}, scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* file :
         {"ASSETS/COUNTRIES.BIN", "ASSETS/CITIES.BIN", "ASSETS/STADIUMS.BIN", "ASSETS/CLUBS.BIN",
          "ASSETS/HARLAND/CLUBS.BIN", "ASSETS/STRING.SIN", "ASSETS/STRING.SOF", "ASSETS/Russian/P_STRING.SIN",
          "ASSETS/Russian/P_STRING.SOF"})
        EXPECT_TRUE(fs::exists(scratch / "out" / file)) << file;
    const std::vector<uint8_t> clubs = content_test::ReadFile(scratch / "out/ASSETS/HARLAND/CLUBS.BIN");
    // Byte 8 of the header is the record count, so the number of clubs can be read without
    // decoding the records.
    EXPECT_EQ(U32(clubs, 8), 11u); // 12 in the world, one of them Brakovia's
    const std::vector<uint8_t> russian = content_test::ReadFile(scratch / "out/ASSETS/Russian/P_STRING.SIN");
    // The UTF-8 source text has to arrive as five bytes of code page 1251. They are searched for
    // anywhere in the block, whatever offset id 226 has.
    EXPECT_NE(std::string(russian.begin(), russian.end()).find("\xC8\xE3\xF0\xEE\xEA"), std::string::npos);

    // The broken file joins two good countries, so the run below shows that one bad source stops
    // the whole build.
    content_test::WriteFile(scratch / "src/countries/bad.txt", "id: 3\n");
    const content_test::RunResult bad = content_test::RunContentTool(
        {"world", (scratch / "src").string(), (scratch / "out2").string()}, scratch);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.errors.find("needs 'name:'"), std::string::npos) << bad.errors;
    // The good countries must not leave a partly written tree behind.
    EXPECT_FALSE(fs::exists(scratch / "out2/ASSETS/COUNTRIES.BIN"));
    // A wrong command line exits with 2, a fault in the sources with 1.
    EXPECT_EQ(content_test::RunContentTool({"world", "--scale", "huge", "a", "b"}, scratch).status, 2);
}
