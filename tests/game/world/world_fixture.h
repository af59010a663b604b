#pragma once
// The world's static tables on record files that the content compiler's writers build, in a scratch folder
// that is the path root for the test; the tables are an empty game core's, which the resolvers and the club
// records reach.

#include "game/world/cities.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/stadiums.h"
#include "support/game_text_tables.h"
#include "tools/content/record_file_writer.h"

#include <string>
#include <vector>

class WorldTablesTest : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        PublishGameOptions(&options);
    }

    void TearDown() override
    {
        PublishGameOptions(nullptr);
        GameTextTablesTest::TearDown();
    }

    // A record file under the scratch root from packed records (relative path with '/').
    template <class Record> void WriteRecords(const std::string& relative, const std::vector<Record>& records)
    {
        std::vector<std::vector<uint8_t>> packed;
        for (const Record& r : records)
            packed.push_back(r.Pack());
        WriteBytes(relative, content::BuildRecordFile(Record::kSize, packed));
    }

    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        MakeFile(relative, std::string(bytes.begin(), bytes.end()));
    }

    static content::CountryRecord Country(uint32_t id, uint16_t english = 0)
    {
        content::CountryRecord r;
        r.id = id;
        r.englishName = r.frenchName = r.germanName = r.italianName = r.russianName = english;
        return r;
    }
    static content::CityRecord City(uint32_t id, uint16_t name = 0, uint32_t country = 0)
    {
        content::CityRecord r;
        r.id = id;
        r.name = name;
        r.valueE = country;
        return r;
    }
    static content::StadiumRecord Stadium(uint32_t id, uint32_t city = 0, uint32_t name = 0,
                                          uint32_t owner = 0)
    {
        content::StadiumRecord r;
        r.id = id;
        r.city = city;
        r.name = name;
        r.capacity = 20000;
        r.owningClub = owner;
        return r;
    }
    static content::ClubRecord Club(uint32_t id, uint32_t country = 0, uint32_t stadium = 0,
                                    uint16_t name = 0)
    {
        content::ClubRecord r;
        r.id = id;
        r.country = country;
        r.stadium = stadium;
        r.clubName = name;
        r.bankBalance = 1000000;
        return r;
    }

    cGameCore core;
    cGameOptions options;
    cCountries& countries = core.countries;
    cCities& cities = core.cities;
    cStadiums& stadiums = core.stadiums;
    cClubs& clubs = core.clubs;
};
