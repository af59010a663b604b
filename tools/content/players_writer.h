// The database players: "PLAYERS.BIN" of every country folder that has clubs, generated with a fixed seed
// from readable name lists, one list per nationality:
//
//   # Harland: names of its players.
//   country: 29                    the nationality (country id)
//   first: James Thomas ...        first names, on as many lines as needed
//   surname: Ashworth Benning ...  surnames, likewise
//   knownas: Tiko ...              single names a few players are known by (optional)
//
// A list holds more than 50 distinct first names and more than 50 distinct surnames, each shorter than 11
// characters: the game's name generator learns its pools from the loaded players and takes only such names,
// and only from a nationality with more than 50 of each.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct PlayerNameList
{
    uint32_t country = 0;
    std::vector<std::string> firstNames, surnames, knownAs;
};

// Throws std::runtime_error with "name:line: message" for a fault of the list.
PlayerNameList ParsePlayerNamesText(const std::string& text, const std::string& sourceName);

// "PLAYERS.BIN", 44 bytes. A field that does not fit its bits throws std::out_of_range naming it.
struct PlayerRecord
{
    static constexpr uint32_t kSize = 44;
    static constexpr int kSkillCount = 20;
    // The ids the players table keeps for database players.
    static constexpr uint32_t kMaxId = 17007;

    uint32_t id = 0;           // 15 bits, the player's table index
    bool databaseFlag = false; // word 0 bit 0
    uint32_t birthMinutes = 0; // 31 bits, game minutes since 1 January 1800
    bool keep = false;         // created even without a club
    uint16_t firstName = 0;    // data-text ids
    uint16_t surname = 0;
    uint16_t knownAs = 0;     // 0 none
    uint32_t club = 0;        // 11 bits, 0 none
    uint32_t country = 0;     // 8 bits
    bool mark = false;        // a recent arrival: his club leaves him out of its squad reviews for a while
    uint32_t position = 0;    // 5 bits, the position code
    uint32_t ability = 0;     // 7 bits
    uint32_t squadNumber = 0; // 7 bits
    std::array<uint8_t, kSkillCount> skills = {}; // skills 1..20, 7 bits each

    std::vector<uint8_t> Pack() const;
};

// A club as the squads are made for it.
struct PlayerClub
{
    uint32_t id = 0;
    uint32_t country = 0;
    // 1 for a top division, 2 the next ...; 5 for a club outside the leagues.
    int level = 5;
    // The data folder whose "CLUBS.BIN" holds it ("" for ASSETS itself).
    std::string folder;
};

struct PlayersImage
{
    // The records of each data folder ("" for ASSETS itself), in id order.
    std::map<std::string, std::vector<std::vector<uint8_t>>> folders;
    int32_t players = 0;
    int32_t clubless = 0;
    // The smaller squad of the clubs outside the leagues when the ids would not hold full squads (some of
    // them have one more, so that every id is used), else 0.
    int32_t reducedSquad = 0;
};

// Squads of 22 to 26 for every club (goalkeepers, defenders, midfielders and attackers), mostly of the club's
// own nationality, and three clubless players kept for each folder of a country with a data folder. Ids run
// from 1 in club order, the clubless last. When that would pass idLimit, the clubs outside the leagues get
// smaller squads, 14 at the least, that use up all idLimit ids. addText answers the data-text id of a name.
// Throws std::runtime_error when a country with clubs has no name list or the ids cannot hold the squads.
PlayersImage BuildPlayers(const std::vector<PlayerNameList>& lists, const std::vector<PlayerClub>& clubs,
                          const std::function<uint16_t(const std::string&)>& addText,
                          int32_t idLimit = static_cast<int32_t>(PlayerRecord::kMaxId));

// Game minutes since 1 January 1800 of a date (proleptic Gregorian).
uint32_t GameMinutesOf(int year, int month, int day);
} // namespace content
