// The sample world: countries with their cities, stadiums and clubs, compiled from readable sources into the
// asset tree the game core reads:
//
//   ASSETS/STRING.SIN, STRING.SOF       data texts (every name below)
//   ASSETS/Russian/STRING.SIN, .SOF     the same texts, ids and order for the Russian game: a Latin letter code
//                                       page 1251 lacks is written with its plain letters ("Vallée" "Vallee")
//   ASSETS/COUNTRIES.BIN, CITIES.BIN, STADIUMS.BIN
//   ASSETS/CLUBS.BIN                    clubs of the countries without a data folder
//   ASSETS/<folder>/CLUBS.BIN           clubs of a country with a data folder (the playable leagues)
//   ASSETS/PLAYERS.BIN, ASSETS/<folder>/PLAYERS.BIN   the players of those clubs (when there are name lists)
//   ASSETS/<Language>/P_STRING.SIN/SOF  interface texts of each language
//
// Source folder:
//   world.txt                 settings of the whole world ("large.clubs: N", "first.club: NAME")
//   countries/*.txt           one file per country (grammar below)
//   interface/<Language>.txt  interface texts, "id: text" a line, ids in any order with gaps (gaps are empty)
//   players/*.txt             name lists of the players, one per nationality (players_writer.h)
//   managers.txt              name pools of the computer managers (managers_writer.h); when present, every
//                             club gets a manager of its own and ASSETS/MANAGERS.BIN is written
//   competitions.txt          the competition definitions (competitions_writer.h); when present,
//                             ASSETS/competitions.bin is written
//   stages.txt                the graph of competition stages (stage_graph_writer.h); when present,
//                             ASSETS/TOLVANE.COB is written
//
// Country file, one "key: value" a line, '#' starts a comment line; fields after the first are separated by
// '|', and named fields are "name=value":
//   id: 29                                   country id (1..127: clubs keep it in 7 bits)
//   name: Harland                            English name (also World, Spanish and Dutch)
//   name.fr: ... / name.de: ... / name.it: ... / name.ru: ...   (default: the English name)
//   short: HAR                               short name shown beside the flag
//   folder: HARLAND                          data folder of the country's leagues (optional)
//   values: 3 12 100                         small value A, small value B, value C (optional)
//   towns: Kest Mar ... | wick dale ...      name pools of generated towns: start | end
//   clubwords: Rovers United ...             generated club names: <town> <word>
//   grounds: Park Road ...                   generated ground names: <town> <word>
//   division: 1 | clubs=20 [| scale=large]   a league (competition id) and its size; generated clubs fill it
//                                            (scale=large: only in the large world, two clubs to a town)
//   city: Kestwick [| d=N | e=N]                 value E: the city's country id unless given
//   stadium: Kestwick Park | city=Kestwick | capacity=38000
//   club: Kestwick Rovers | stadium=Kestwick Park | league=1 | kit=Red, White | scheme=B-red
//         [| balance=N | crowd=N | attendance=N | grade=N]
//
// Ids are given in order: countries by id, and within a country its listed records, then the generated
// ones. Generation is seeded by the country id, so the same sources always give the same files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/content/competitions_writer.h"
#include "tools/content/players_writer.h"
#include "tools/content/managers_writer.h"
#include "tools/content/stage_graph_writer.h"
#include "tools/content/tactics_writer.h"

namespace content
{
enum class eWorldScale
{
    Normal,
    // Non-league clubs are added to the countries with a data folder, two to a town and ground, until the
    // world holds the "large.clubs" count.
    Large,
};

bool ParseWorldScale(const std::string& text, eWorldScale& out);

struct WorldCity
{
    std::string name;
    uint32_t valueD = 0;
    uint32_t valueE = 0;
};

struct WorldStadium
{
    std::string name;
    std::string city;
    uint32_t capacity = 0;
};

struct WorldClub
{
    std::string name;
    std::string stadium;
    uint32_t league = 0;
    std::vector<std::string> kit; // kit colour names; the sixteen kit codes take them in turn
    std::string scheme;           // colour scheme name; derived from the first kit colour when empty
    // Negative: derived from the club's league level.
    int64_t balance = -1;
    int64_t crowd = -1;
    int64_t attendance = -1;
    int64_t grade = -1;
};

struct WorldDivision
{
    uint32_t league = 0;
    int32_t clubs = 0;
    // Only the large world has it ("scale=large"), filled with towns of two clubs.
    bool largeOnly = false;
};

struct WorldCountry
{
    uint32_t id = 0;
    std::string english, french, german, italian, russian;
    std::string shortName;
    std::string folder;
    uint32_t valueA = 0, valueB = 0, valueC = 0;
    std::vector<std::string> townStarts, townEnds, clubWords, groundWords;
    std::vector<WorldDivision> divisions;
    std::vector<WorldCity> cities;
    std::vector<WorldStadium> stadiums;
    std::vector<WorldClub> clubs;
};

struct WorldSources
{
    std::vector<WorldCountry> countries;
    // Interface texts by language folder name ("English", "Russian" ...), then by id.
    std::map<std::string, std::map<int32_t, std::string>> interfaceTexts;
    int32_t largeClubs = 1040;
    // The club that takes index 1 (trading places with the club laid there); empty: the order as laid.
    std::string firstClub;
    // Without name lists the world has no players.
    std::vector<PlayerNameList> playerNames;
    // Computer managers; no pools: no managers.
    ManagerSources managers;
    // No competitions: no competitions.bin.
    std::vector<CompetitionSource> competitions;
    // No stages: no TOLVANE.COB.
    StageGraphSource stageGraph;
    // The database tactics; their names go into the data table. None: no TACTICS.BIN.
    std::vector<TacticRecord> tactics;
};

// Parsers of the readable forms; they throw std::runtime_error with "name:line: message".
WorldCountry ParseCountryText(const std::string& text, const std::string& sourceName);
std::map<int32_t, std::string> ParseInterfaceText(const std::string& text, const std::string& sourceName);
void ParseWorldSettings(const std::string& text, const std::string& sourceName, WorldSources& sources);
WorldSources ReadWorldSources(const std::filesystem::path& folder);

struct WorldImage
{
    // Relative paths with '/' separators ("ASSETS/COUNTRIES.BIN") and their bytes.
    std::map<std::string, std::vector<uint8_t>> files;
    int32_t countries = 0, cities = 0, stadiums = 0, clubs = 0, managers = 0;
    int32_t players = 0;
    // The squad size of the clubs outside the leagues when the player ids could not hold full squads.
    int32_t reducedSquad = 0;
};

// Generates the bulk, gives the ids and lays out every file; throws std::runtime_error on a fault of the
// sources (an unknown stadium, city or colour, a duplicate id, a table over its capacity ...).
WorldImage BuildWorld(const WorldSources& sources, eWorldScale scale);

// Writes every file under the asset root (each atomically); returns the paths written.
std::vector<std::filesystem::path> WriteWorld(const WorldImage& image,
                                              const std::filesystem::path& assetRoot);
} // namespace content
