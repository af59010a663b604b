// The characteristics files of the people: "CHARACTERISTICS.BIN" (8-byte records, kind and name text),
// "CHAR_BLENDERS.BIN" (8-byte records, the trait weights of a kind) and "CHARACTER_TYPES.BIN" (36-byte
// records, the trait parameters and wages of a character type), each in the record-file frame: a 16-byte
// header with the s32 record count at offset 8, then the records.
//
// Readable form, one record a line, '#' starts a comment:
//
//   characteristic <kind 1..15> name <text index>
//   blend <kind 1..15> weights <w1> <w2> <w3> <w4> <w5> [invert <trait>...]
//   type <row 0..15> factors <f1> .. <f5> bases <b1> .. <b5> wages <level 1> .. <level 8>
//
// Weights and factors are hundredths (0..127); bases 0..63; wages are whole pounds, each level within the
// bits its record gives it (level 1: 16 bits, rising by one bit a level to 23 bits at level 8).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct CharacteristicSource
{
    uint32_t kind = 0;     // 4 bits; 0 makes a record the game skips
    uint32_t nameText = 0; // 16 bits
};

struct BlenderSource
{
    uint32_t kind = 0;                    // 4 bits
    std::array<uint32_t, 5> weights = {}; // traits 1..5, hundredths, 7 bits each
    std::array<bool, 5> invert = {};      // traits 1..5
    bool used = true;                     // an unused record is written but ignored by the game
};

struct CharacterTypeSource
{
    uint32_t type = 0;                    // 4 bits
    std::array<uint32_t, 5> factors = {}; // hundredths, 7 bits each
    std::array<uint32_t, 5> bases = {};   // 6 bits each
    std::array<uint32_t, 8> wages = {};   // levels 1..8
};

struct CharacteristicsSource
{
    std::vector<CharacteristicSource> characteristics;
    std::vector<BlenderSource> blenders;
    std::vector<CharacterTypeSource> types;
};

// Parses the readable form; throws std::runtime_error with "name:line: message", also for a value outside
// its field.
CharacteristicsSource ParseCharacteristicsText(const std::string& text, const std::string& sourceName);

// The whole files. A value that does not fit its field throws std::out_of_range naming the field.
std::vector<uint8_t> BuildCharacteristicsFile(const std::vector<CharacteristicSource>& records);
std::vector<uint8_t> BuildBlendersFile(const std::vector<BlenderSource>& records);
std::vector<uint8_t> BuildCharacterTypesFile(const std::vector<CharacterTypeSource>& records);
} // namespace content
