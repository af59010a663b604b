// "DISCLOSERS.BIN": the knowledge each value of a player needs before a screen shows it for a player of
// another club. The 16-byte record-file header, then the records of ids 1..91, 12 bytes each.
//
// Readable source, one id a line ('#' starts a comment line), every id 1..91 exactly once:
//   <id>: <label> | need=ATT DEF GK MID [| scale=N] [| scaled] [| groups=1 2 3] [| summary=ATT DEF GK MID]
// need: the knowledge level 0..7 each position category needs (6 and 7 hide the value for good);
// scale: the value's scale maximum; scaled: the value can be shown as a percent of it; groups: the
// knowledge-summary groups the id belongs to; summary: the categories whose summary counts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct DiscloserRecord
{
    static constexpr uint32_t kSize = 12;
    static constexpr int32_t kCount = 91;

    bool group1 = false, group2 = false, group3 = false;
    uint32_t scaleMax = 0; // 23 bits
    // Knowledge thresholds 0..7 by category.
    uint32_t needAtt = 0, needDef = 0, needGk = 0, needMid = 0;
    bool scaled = false;
    bool countsAtt = false, countsDef = false, countsGk = false, countsMid = false;

    // Throws std::out_of_range naming the field that does not fit.
    std::vector<uint8_t> Pack() const;
};

// The whole file of exactly 91 records (ids 1..91 in order); throws std::invalid_argument otherwise.
std::vector<uint8_t> BuildDisclosersFile(const std::vector<DiscloserRecord>& records);

// The records of ids 1..91 from the readable source; throws std::runtime_error "name:line: message".
std::vector<DiscloserRecord> ParseDisclosersText(const std::string& text, const std::string& sourceName);
} // namespace content
