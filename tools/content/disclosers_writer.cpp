/*
 * Turns the readable list of disclosers into a binary file of fixed size. ParseDisclosersText
 * fills one record for each id, in id order whatever the order of the lines, and refuses gaps and
 * repeats. BuildDisclosersFile packs those records into three words each and adds the record-file
 * header. The id is not stored in a record, so its place in the list is its identity and the order
 * must be kept between the two calls.
 */
#include "tools/content/disclosers_writer.h"

#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
} // namespace

std::vector<uint8_t> DiscloserRecord::Pack() const
{
    std::vector<uint8_t> out(kSize, 0);
    // FieldBits checks each value against its width at shift 0, and the shift outside moves it
    // into place. A scale of 100 with group 1 gives 100 << 1 | 1 = 201.
    const uint32_t word0 =
        (group1 ? 1u : 0u) | FieldBits(scaleMax, 0, 23, "discloser scale") << 1 | (group3 ? 1u << 31 : 0u);
    // Levels 1 2 3 4 in the order ATT DEF GK MID give 0x11A20000: 1 << 17, 2 << 20, 3 << 23 and 4
    // << 26.
    const uint32_t word1 = (group2 ? 1u : 0u) | FieldBits(needAtt, 0, 3, "discloser ATT need") << 17 |
                           FieldBits(needDef, 0, 3, "discloser DEF need") << 20 |
                           FieldBits(needGk, 0, 3, "discloser GK need") << 23 |
                           FieldBits(needMid, 0, 3, "discloser MID need") << 26 | (scaled ? 1u << 30 : 0u);
    const uint32_t word2 =
        (countsAtt ? 1u : 0u) | (countsDef ? 2u : 0u) | (countsGk ? 4u : 0u) | (countsMid ? 8u : 0u);
    PutLittleEndian(out, 0, word0);
    PutLittleEndian(out, 4, word1);
    PutLittleEndian(out, 8, word2);
    return out;
}

std::vector<uint8_t> BuildDisclosersFile(const std::vector<DiscloserRecord>& records)
{
    // One record too few or too many would leave ids without a record or records without an id, as
    // the position alone tells them apart.
    if (records.size() != static_cast<size_t>(DiscloserRecord::kCount))
        throw std::invalid_argument("DISCLOSERS.BIN holds exactly 91 records");
    std::vector<std::vector<uint8_t>> packed;
    for (const DiscloserRecord& record : records)
        packed.push_back(record.Pack());
    return BuildRecordFile(DiscloserRecord::kSize, packed);
}

std::vector<DiscloserRecord> ParseDisclosersText(const std::string& text, const std::string& sourceName)
{
    std::vector<DiscloserRecord> records(DiscloserRecord::kCount);
    std::vector<bool> seen(DiscloserRecord::kCount, false);
    std::istringstream in(text);
    int number = 0;
    // Captures by reference, so the message quotes the value number has when the fault is raised.
    const auto fault = [&](const std::string& message)
    { return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + message); };
    const auto parseNumber = [&](const std::string& word, uint32_t max)
    {
        // At most nine digits keep the value below 2^32, so stoul cannot overflow; signs and
        // spaces are refused.
        if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
            throw fault("'" + word + "' is not a number");
        const uint32_t value = static_cast<uint32_t>(std::stoul(word));
        if (value > max) throw fault(word + " is above " + std::to_string(max));
        return value;
    };
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw fault("expected '<id>: <label> | ...'");
        // The upper limit is the record count, so with 0 refused next, id - 1 stays within 0..90
        // for both lists.
        const uint32_t id = parseNumber(Trim(line.substr(0, colon)), DiscloserRecord::kCount);
        if (id == 0) throw fault("ids run from 1 to 91");
        if (seen[id - 1]) throw fault("id " + std::to_string(id) + " is given twice");
        seen[id - 1] = true;
        DiscloserRecord& r = records[id - 1];
        // All four levels may be 0, so the record itself cannot show whether need was given.
        bool haveNeed = false;
        std::istringstream fields(line.substr(colon + 1));
        std::string field;
        // The label is read only to step past it. If nothing follows the colon this read fails,
        // the loop below does not run, and the line is refused for lacking need.
        std::getline(fields, field, '|'); // the label
        while (std::getline(fields, field, '|'))
        {
            field = Trim(field);
            const size_t equals = field.find('=');
            // Without '=' the position is npos and substr takes the whole field, which is how the
            // bare word scaled gets its name.
            const std::string name = Trim(field.substr(0, equals));
            const std::vector<std::string> values =
                equals == std::string::npos ? std::vector<std::string>() : Words(field.substr(equals + 1));
            if (name == "scaled" && equals == std::string::npos)
                r.scaled = true;
            else if (name == "need")
            {
                if (values.size() != 4) throw fault("need is four levels: ATT DEF GK MID");
                r.needAtt = parseNumber(values[0], 7);
                r.needDef = parseNumber(values[1], 7);
                r.needGk = parseNumber(values[2], 7);
                r.needMid = parseNumber(values[3], 7);
                haveNeed = true;
            }
            else if (name == "scale")
            {
                if (values.size() != 1) throw fault("scale is one number");
                // 0x7FFFFF is 8388607, the largest value the 23-bit field holds.
                r.scaleMax = parseNumber(values[0], 0x7FFFFF);
            }
            else if (name == "groups")
                for (const std::string& g : values)
                {
                    const uint32_t group = parseNumber(g, 3);
                    // parseNumber has already capped the value at 3, so once 0 is refused the last
                    // choice below can only be group 3.
                    if (group == 0) throw fault("groups are 1, 2 and 3");
                    (group == 1 ? r.group1 : group == 2 ? r.group2 : r.group3) = true;
                }
            else if (name == "summary")
                for (const std::string& c : values)
                {
                    if (c == "ATT")
                        r.countsAtt = true;
                    else if (c == "DEF")
                        r.countsDef = true;
                    else if (c == "GK")
                        r.countsGk = true;
                    else if (c == "MID")
                        r.countsMid = true;
                    else
                        throw fault("unknown category '" + c + "'");
                }
            else
                throw fault("unknown field '" + field + "'");
        }
        if (!haveNeed) throw fault("every id needs need=");
    }
    // Repeats were refused on their own lines; this finds the gaps and reports the lowest missing
    // id, with no line number since no line is at fault.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) throw std::runtime_error(sourceName + ": id " + std::to_string(i + 1) + " is missing");
    return records;
}
} // namespace content
