// Career-event types of the progressor: "PROGRESSOR.BIN" (28-byte records in the record-file frame) and its
// text table "PROGRESSOR.SIN" / ".SOF", one set per language.
//
// Readable form (data/competitions/progressor.txt), one block per type, every type 1..N once and in order:
//
//   # a comment line
//   type 4  merge 2  always weekly monthly season
//     English: League position | From %d to %d in the league.
//     French: Classement | ...
//
// merge 0..3 (0 and 3 a new item for every event, 1 amounts add up, 2 the latest event replaces the item);
// the flag words say when an item is shown. Each language line gives the first and the second text, split
// at the first " | ". A language that lacks a type takes the English texts; English must word every type.
#pragma once

#include "tools/content/codepage.h"
#include "tools/content/string_table_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct ProgressorTypeSource
{
    uint32_t id = 0;
    uint32_t merge = 0; // 2 bits
    bool always = false;
    bool weekly = false;
    bool monthly = false;
    bool season = false;
    // UTF-8 texts by language name: first and second.
    std::map<std::string, std::pair<std::string, std::string>> texts;
};

struct ProgressorFiles
{
    std::vector<uint8_t> records; // "PROGRESSOR.BIN"
    StringTableImage texts;       // "PROGRESSOR.SIN" and ".SOF"
    int32_t fromEnglish = 0;      // types the language lacked
};

// Parses the readable form; throws std::runtime_error with "name:line: message".
std::vector<ProgressorTypeSource> ParseProgressorText(const std::string& text, const std::string& sourceName);

// One 28-byte record for the given text indexes.
std::vector<uint8_t> PackProgressorRecord(const ProgressorTypeSource& type, uint16_t firstText,
                                          uint16_t secondText);

// The files of one language (its texts encoded to the code page); text index 0 is the empty text.
ProgressorFiles BuildProgressorFiles(const std::vector<ProgressorTypeSource>& types,
                                     const std::string& language, eCodepage codepage);

// tolvane-content progressor <progressor.txt> <asset root>: every language's files into
// <asset root>/ASSETS/<Language>. 0, or throws std::runtime_error.
int RunProgressorCommand(const std::vector<std::string>& args);
} // namespace content
