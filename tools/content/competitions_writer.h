// "competitions.bin": the competition definitions. The 16-byte record-file header, then 48-byte records
// (file values, folder and name text ids, the two display figures in the half-word at 14, and two packed
// words of numbers, country, division, priority and places handed up and down).
//
// The sample world's list is <world source folder>/competitions.txt, compiled by the world compiler so that
// the names share the world's data texts. One block per competition, opened by its number line:
//   competition: 1 | league | country=29 | folder=HARLAND | division=1 | priority=100 | start=8
//                  [| up=N:P] [| down=N:P] [| down.large=N:P] [| large] [| display=A:B]
//       kind "league" or "cup"; up/down: the competition receiving the top / bottom P clubs; down.large
//       replaces down in the large world; "large": only the large world has the competition. A European
//       competition (31, 32) has no country and no folder: its clubs are the common folder's. display: two
//       figures 0..15 that the competition's screens show and nothing else reads (0 and 0 when left out).
//   name: English | fr=... | de=... | it=... | ru=...      (a missing language takes the English name)
//   long: English long name | fr=... ...                   (optional; a missing one takes the short name)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content
{
struct CompetitionNames
{
    std::string english, french, german, italian, russian;
};

struct CompetitionPlaces
{
    uint32_t competition = 0; // 7 bits
    uint32_t places = 0;      // 3 bits
};

struct CompetitionSource
{
    uint32_t number = 0; // 1..67
    bool cup = false;
    uint32_t country = 0; // 7 bits; 0 for none
    std::string folder;   // the data folder; empty for the common folder
    uint32_t division = 0;
    uint32_t priority = 0;   // 7 bits
    uint32_t startMonth = 0; // 4 bits
    CompetitionPlaces up, down, downLarge;
    bool hasDownLarge = false;
    bool largeOnly = false;
    uint32_t display[2] = {}; // 4 bits each
    CompetitionNames name, longName;
};

struct CompetitionRecord
{
    static constexpr uint32_t kSize = 48;

    uint32_t number = 0, country = 0, division = 0, priority = 0, startMonth = 0;
    bool cup = false;
    CompetitionPlaces up, down;
    uint32_t display[2] = {};
    uint16_t folder = 0;
    uint16_t names[5] = {};     // English, French, German, Italian, Russian
    uint16_t longNames[5] = {}; // the same order

    // Throws std::out_of_range naming the field that does not fit.
    std::vector<uint8_t> Pack() const;
};

// A data text id of a name: (text, Russian) -> id. The Russian names are kept in the Cyrillic code page.
using CompetitionTextId = std::function<uint16_t(const std::string& text, bool russian)>;

// Throws std::runtime_error with "name:line: message".
std::vector<CompetitionSource> ParseCompetitionsText(const std::string& text, const std::string& sourceName);

// The records of the competitions of a world (large: the large world's), texts taken through textId.
// Throws std::runtime_error for a number outside 1..67, a number given twice or a field that does not fit.
std::vector<CompetitionRecord> BuildCompetitionRecords(const std::vector<CompetitionSource>& sources,
                                                       bool large, const CompetitionTextId& textId);
std::vector<uint8_t> BuildCompetitionsFile(const std::vector<CompetitionRecord>& records);
} // namespace content
