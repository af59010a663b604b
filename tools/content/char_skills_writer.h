// Character-skill types: "CHARACTER_SKILLS.BIN" (16-byte records in the record-file frame) and its text table
// "CHARACTER_SKILLS.SIN" / ".SOF" (names, descriptions and icon base names).
//
// Readable form, one block per type:
//
//   # a comment line
//   skill 12                          the type id, 1..62, each once
//     name: Set-piece coaching
//     description: Drills for corners and free kicks.
//     icon: s_setp                    small icon base name ("s_..."); the big one swaps the first letter
//     kind: coach                     none player scout board commercial manager coach physio press, or 0..11
//     characteristics: 3 5            two characteristic kinds 0..7 (0 = none)
//     people: coaches scouts          players coaches physios commercial managers scouts
//     positions: DEF MID              DEF MID ATT GK GK2
//     training: 1 4                   training groups 1..4
//     flag16: 1                       the record bit copied into flag bit 16
//
// Keys may come in any order; only "skill" and "name" are required. Text index 0 is the empty text.
#pragma once

#include "tools/content/codepage.h"
#include "tools/content/string_table_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct CharSkillTypeSource
{
    // Bits of the record's last word (w12).
    static constexpr uint32_t kTraining1 = 1u << 0;
    static constexpr uint32_t kCommercialManagers = 1u << 1;
    static constexpr uint32_t kCoaches = 1u << 2;
    static constexpr uint32_t kDEF = 1u << 3;
    static constexpr uint32_t kComputerManagers = 1u << 4;
    static constexpr uint32_t kATT = 1u << 5;
    static constexpr uint32_t kMID = 1u << 6;
    static constexpr uint32_t kPhysios = 1u << 7;
    static constexpr uint32_t kPlayers = 1u << 8;
    static constexpr uint32_t kScouts = 1u << 9;
    static constexpr uint32_t kGK = 1u << 10;
    static constexpr uint32_t kGK2 = 1u << 11;
    static constexpr uint32_t kTraining4 = 1u << 12;
    static constexpr uint32_t kTraining2 = 1u << 13;
    static constexpr uint32_t kFlag16 = 1u << 14;

    uint32_t id = 0;              // 6 bits; 0 writes a record the game skips
    uint32_t kindCode = 0;        // 4 bits
    uint32_t characteristic1 = 0; // 3 bits
    uint32_t characteristic2 = 0; // 3 bits
    std::string name;             // encoded texts
    std::string description;
    std::string icon;
    uint32_t bits = 0;      // the w12 bits above
    bool training3 = false; // w0 bit 0
};

struct CharSkillFiles
{
    std::vector<uint8_t> records; // "CHARACTER_SKILLS.BIN"
    StringTableImage texts;       // "CHARACTER_SKILLS.SIN" and ".SOF"
};

// Parses the readable form; throws std::runtime_error with "name:line: message".
std::vector<CharSkillTypeSource> ParseCharSkillsText(const std::string& text, const std::string& sourceName,
                                                     eCodepage codepage = eCodepage::Cp1252);

// A language's names and descriptions (blocks of "skill", "name" and "description", parsed as above) put in
// place of the types' own; throws std::runtime_error naming the source for a type it does not word.
void ApplyCharSkillTexts(std::vector<CharSkillTypeSource>& types, const std::vector<CharSkillTypeSource>& texts,
                         const std::string& sourceName);

// One 16-byte record for the given text indexes; throws std::out_of_range for a field that does not fit.
std::vector<uint8_t> PackCharSkillRecord(const CharSkillTypeSource& type, uint16_t nameText,
                                         uint16_t descriptionText, uint16_t iconText);

// The records in the given order (equal texts share an index) and their text table.
CharSkillFiles BuildCharSkillFiles(const std::vector<CharSkillTypeSource>& types);
} // namespace content
