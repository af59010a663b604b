/*
 * Reads tactics from text, one a line, and packs each into a fixed-size bit record for the record
 * file. ParseTacticsText checks ranges and duplicates and runs Pack once on each record as a
 * trial, so a value too wide for its bits is reported with its source line. BuildTacticsFile packs
 * the records again for output and relies on the parser for the range and duplicate checks.
 */
#include "tools/content/tactics_writer.h"

#include "game/clubs/tactic_bin_layout.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <sstream>
#include <stdexcept>

namespace content
{
// The layout table drives the packing: each entry of kFields names a target, a place, a word, a
// shift and a width. A new kind of target needs its own case here, otherwise its value stays 0.
std::vector<uint8_t> TacticRecord::Pack() const
{
    // The words must start at zero because the fields are ORed in; bits that no field covers stay
    // zero.
    uint32_t words[tactic_bin::kWordCount] = {};
    for (const tactic_bin::Field& f : tactic_bin::kFields)
    {
        uint32_t value = 0;
        const char* what = "tactic field";
        switch (f.target)
        {
        case tactic_bin::kName:
            value = text, what = "tactic name text";
            break;
        case tactic_bin::kFormation:
            value = formation, what = "tactic formation id";
            break;
        case tactic_bin::kCode:
            value = codes[static_cast<size_t>(f.place)], what = "tactic position code";
            break;
        case tactic_bin::kInstruction1:
            value = instruction1[static_cast<size_t>(f.place)], what = "tactic instruction 1";
            break;
        case tactic_bin::kInstruction2:
            value = instruction2[static_cast<size_t>(f.place)], what = "tactic instruction 2";
            break;
        case tactic_bin::kInstruction3:
            value = instruction3[static_cast<size_t>(f.place)], what = "tactic instruction 3";
            break;
        }
        words[f.word] |= FieldBits(value, f.shift, f.width, what);
    }
    std::vector<uint8_t> out(kSize, 0);
    for (int w = 0; w < tactic_bin::kWordCount; ++w)
        PutLittleEndian(out, 4 * static_cast<size_t>(w), words[w]);
    return out;
}

std::vector<uint8_t> BuildTacticsFile(const std::vector<TacticRecord>& records)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const TacticRecord& record : records)
        packed.push_back(record.Pack());
    return BuildRecordFile(TacticRecord::kSize, packed);
}

std::vector<TacticRecord> ParseTacticsText(const std::string& text, const std::string& sourceName)
{
    std::vector<TacticRecord> records;
    // Indexed directly by formation id, so 26 slots cover 1..25 and slot 0 stays unused.
    std::vector<bool> seen(26, false);
    std::istringstream in(text);
    int number = 0;
    // Returns the exception instead of throwing it, so callers write "throw fault(...)". It
    // captures number by reference and so reports the line being read at that moment.
    const auto fault = [&](const std::string& message)
    { return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + message); };
    const auto parseNumber = [&](const std::string& word)
    {
        // Only digits pass, which rules out signs, and nine of them (at most 999999999) always fit
        // in 32 bits.
        if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
            throw fault("'" + word + "' is not a number");
        return static_cast<uint32_t>(std::stoul(word));
    };
    const auto parseEleven = [&](const std::string& value, std::array<uint32_t, TacticRecord::kPlaces>& out)
    {
        const std::vector<std::string> words = Words(value);
        if (words.size() != out.size()) throw fault("eleven numbers expected, one per place");
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = parseNumber(words[i]);
    };
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw fault("expected '<formation id>: <name> | codes=...'");
        TacticRecord record;
        record.formation = parseNumber(Trim(line.substr(0, colon)));
        // This check must stay ahead of the lookup in seen, which would otherwise be indexed out
        // of range.
        if (record.formation < 1 || record.formation > 25) throw fault("formation ids run 1..25");
        if (seen[record.formation]) throw fault("formation " + std::to_string(record.formation) + " given twice");
        seen[record.formation] = true;

        std::istringstream fields(line.substr(colon + 1));
        std::string field;
        // The part before the first '|' is the name. Only the first colon of the line was used as
        // separator, so a name may contain colons but no '|'.
        std::getline(fields, field, '|');
        record.name = Trim(field);
        bool haveCodes = false;
        while (std::getline(fields, field, '|'))
        {
            field = Trim(field);
            const size_t eq = field.find('=');
            if (eq == std::string::npos) throw fault("'" + field + "' is not name=value");
            const std::string key = Trim(field.substr(0, eq)), value = field.substr(eq + 1);
            // A key given twice overwrites its earlier value. Instructions left out keep the zeros
            // of the new record.
            if (key == "codes")
            {
                parseEleven(value, record.codes);
                haveCodes = true;
            }
            else if (key == "i1")
                parseEleven(value, record.instruction1);
            else if (key == "i2")
                parseEleven(value, record.instruction2);
            else if (key == "i3")
                parseEleven(value, record.instruction3);
            else if (key == "text")
                record.text = parseNumber(Trim(value));
            else
                throw fault("unknown field '" + key + "'");
        }
        // Codes default to zero, so without this flag a missing list would be reported as a wrong
        // goalkeeper code.
        if (!haveCodes) throw fault("codes= is missing");
        if (record.codes[0] != 5) throw fault("place 0 is the goalkeeper's (code 5)");
        for (uint32_t code : record.codes)
            if (code < 1 || code > 18) throw fault("position codes run 1..18");
        try
        {
            // The packed bytes are dropped; only the width check counts. For example text=70000
            // passes parseNumber but exceeds 16 bits (65535), and the exception becomes a fault
            // with the line number.
            record.Pack();
        }
        catch (const std::out_of_range& e)
        {
            throw fault(e.what());
        }
        records.push_back(record);
    }
    return records;
}
} // namespace content
