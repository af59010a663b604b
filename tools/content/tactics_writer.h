// "TACTICS.BIN": the game's database tactics, one 24-byte record per formation in the bit layout of
// game/clubs/tactic_bin_layout.h, after the 16-byte record-file header.
//
// Readable source, one tactic a line ('#' starts a comment line), fields separated by '|':
//   <formation id 1..25>: <name> | codes=c0 .. c10 [| i1=...] [| i2=...] [| i3=...] [| text=N]
// codes: the position code of each of the eleven places (place 0 the goalkeeper's, code 5); i1, i2, i3: the
// three instructions of each place (eleven numbers each, 0 when left out); text: the data-text id of the
// name (0 when left out; the name itself is for the reader).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct TacticRecord
{
    static constexpr uint32_t kSize = 24;
    static constexpr int kPlaces = 11;

    uint32_t formation = 0; // 5 bits
    uint32_t text = 0;      // 16 bits
    std::string name;
    std::array<uint32_t, kPlaces> codes = {};
    std::array<uint32_t, kPlaces> instruction1 = {}, instruction2 = {}, instruction3 = {};

    // Throws std::out_of_range naming the field that does not fit its bits.
    std::vector<uint8_t> Pack() const;
};

// The whole file, records in the given order.
std::vector<uint8_t> BuildTacticsFile(const std::vector<TacticRecord>& records);

// The tactics of the readable source; throws std::runtime_error "name:line: message" for a formation id
// outside 1..25 or given twice, a goalkeeper missing from place 0, or a malformed field.
std::vector<TacticRecord> ParseTacticsText(const std::string& text, const std::string& sourceName);
} // namespace content
