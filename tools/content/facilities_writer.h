// "NG_FACILITIES.BIN" with its text table "NG_FACILITIES.SIN" / ".SOF", one set per language folder: the
// facility types of the clubs' training, medical, business and stadium centres.
//
// Readable source ('#' starts a comment line):
//
//   type <id 1..88>: <training|medical|business|stadium> level=<1..8> price=<money> days=<build days>
//        life=<lifetime 1..127> size=<size> weights=<w1> <w2> <w3> <w4> <w5> [alt] [extra=N] [e=N] [f=0|1]
//        [g=N] [h=0|1]
//   (one line; weights and extra are hundredths, 0..127)
//   [<Language>]                      the texts of one language folder, until the next section
//   grades: <eight grade words, level 1 first, separated by '|'>
//   level: <the level text; {level} stands for the level>
//   <category>: <name> | <alternative name> | <second text> | <fourth text> | <fifth text>
//
// A name holds {grade} (the type's grade word) and, for stadiums, {size} (the capacity). A type marked "alt"
// takes its category's alternative name. The third text is the type's picture name, written for every
// language alike: its category's word and its level ("medical4": "TEXTURES\FACILITY\MEDICAL4.PNG" and
// "MEDICAL4_2.PNG"). Every language named must give every text; texts shared by several
// types are stored once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/codepage.h"

namespace content
{
struct FacilityRecord
{
    static constexpr uint32_t kSize = 32;

    uint32_t id = 0;         // 7 bits, 1..88
    uint32_t category = 0;   // 3 bits
    uint32_t level = 0;      // 4 bits
    uint32_t price = 0;      // 27 bits
    uint32_t buildDays = 0;  // 10 bits
    uint32_t lifetime = 0;   // 7 bits
    uint32_t size = 0;       // 18 bits
    std::array<uint32_t, 5> weights = {}; // weights 1..5, 7 bits each
    uint32_t extra = 0;      // 7 bits
    uint32_t valueE = 0;     // 7 bits
    uint32_t flagF = 0;      // 1 bit
    uint32_t valueG = 0;     // 4 bits
    uint32_t flagH = 0;      // 1 bit
    // Text ids in the language's table.
    uint32_t name = 0, second = 0, third = 0, fourth = 0, fifth = 0; // 16 bits each
    bool alternative = false;

    // Throws std::out_of_range naming the field that does not fit its bits.
    std::vector<uint8_t> Pack() const;
};

struct FacilityLanguage
{
    std::string folder;                 // "English" ..
    std::array<std::string, 8> grades;  // level 1..8
    std::string level;                  // "{level}" pattern
    // By category 1..4 (index 0 unused): name, alternative name, second, fourth and fifth texts.
    std::array<std::array<std::string, 5>, 5> category;
};

struct FacilitySource
{
    std::vector<FacilityRecord> types;
    std::vector<FacilityLanguage> languages;
};

// Throws std::runtime_error "name:line: message" for a malformed line, an id outside 1..88 or given twice, a
// category, level or lifetime out of range, or a language that lacks a text.
FacilitySource ParseFacilitiesText(const std::string& text, const std::string& sourceName);

struct FacilityLanguageFiles
{
    std::string folder;
    std::vector<uint8_t> bin, sin, sof;
};

// One language's files: its texts laid out (index 0 empty) and the types' text ids set to them.
FacilityLanguageFiles BuildFacilityFiles(const FacilitySource& source, const FacilityLanguage& language,
                                         eCodepage codepage);

// tolvane-content facilities <source> <asset root>: every language's files under <root>/ASSETS/<Language>.
int RunFacilitiesCommand(const std::vector<std::string>& args);
} // namespace content
