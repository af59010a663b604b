/*
 * Reads characteristics, blends and character types from one-line records and packs each kind into
 * its own file. Parsing sorts the lines into three lists, keeping their order and any repeated
 * kinds. Each builder places the values of a record into 32-bit words by bit position, and a
 * shared step turns the words into little-endian bytes inside the record-file frame. The builders
 * also serve the parser, which builds every record once on its own to check its ranges.
 */
#include "tools/content/characteristics_writer.h"

#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Places value in bits first .. first + count - 1 of word, refusing a value that would be cut.
void Field(uint32_t& word, int first, int count, uint32_t value, const char* name)
{
    // A shift by 32 would be undefined, hence the separate full mask. For 7 bits the mask is 127,
    // so a weight of 128 throws. The value is only ORed in, so the target bits must still be zero;
    // the builders start each record from zeroed words and write each field once.
    const uint32_t mask = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
    if (value > mask)
        throw std::out_of_range(std::string(name) + " " + std::to_string(value) + " does not fit");
    word |= value << first;
}

// The array has room for nine words, the longest record here, and shorter records use only the
// first wordCount. recordSize must be at least 4 * wordCount; the callers pass 8 with 2 and 36
// with 9.
std::vector<uint8_t> Frame(uint32_t recordSize, const std::vector<std::array<uint32_t, 9>>& words,
                           size_t wordCount)
{
    std::vector<std::vector<uint8_t>> records;
    for (const std::array<uint32_t, 9>& record : words)
    {
        std::vector<uint8_t> bytes(recordSize, 0);
        for (size_t w = 0; w < wordCount; ++w)
            PutLittleEndian(bytes, 4 * w, record[w]);
        records.push_back(std::move(bytes));
    }
    return BuildRecordFile(recordSize, records);
}

// Reads "<count> numbers" after a group name.
void ReadNumbers(std::istringstream& in, uint32_t* out, size_t count, const std::string& group)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Reading into a signed 64-bit value lets a minus sign or a number above 32 bits be seen
        // and refused, where an unsigned 32-bit read would turn -1 into 4294967295.
        long long value = -1;
        if (!(in >> value) || value < 0 || value > 0xFFFFFFFFll)
            throw std::runtime_error(group + " takes " + std::to_string(count) + " numbers of 0 or more");
        out[i] = static_cast<uint32_t>(value);
    }
}

void ParseLine(const std::string& line, CharacteristicsSource& source)
{
    std::istringstream in(line);
    std::string keyword;
    // A blank line, or one that held only a comment, adds no record.
    if (!(in >> keyword)) return;
    uint32_t id = 0;
    ReadNumbers(in, &id, 1, keyword);
    std::string group;
    if (keyword == "characteristic")
    {
        CharacteristicSource record;
        record.kind = id;
        if (!(in >> group) || group != "name") throw std::runtime_error("characteristic needs name <text>");
        ReadNumbers(in, &record.nameText, 1, group);
        BuildCharacteristicsFile({record}); // a value too wide for its field is this line's fault
        source.characteristics.push_back(record);
    }
    else if (keyword == "blend")
    {
        BlenderSource record;
        record.kind = id;
        if (!(in >> group) || group != "weights") throw std::runtime_error("blend needs weights");
        ReadNumbers(in, record.weights.data(), 5, group);
        // The invert group is optional; without it all five flags stay false.
        if (in >> group)
        {
            if (group != "invert") throw std::runtime_error("unknown group '" + group + "'");
            uint32_t trait = 0;
            while (in >> trait)
            {
                if (trait < 1 || trait > 5) throw std::runtime_error("invert takes traits 1 to 5");
                // Traits count from 1 in the text and from 0 in the array, so "invert 2" sets
                // invert[1]. Naming a trait twice changes nothing.
                record.invert[trait - 1] = true;
            }
            // Running out of line also fails the read, so the end-of-file flag tells that ending
            // from a stop at a word, as in "invert 2 x".
            if (!in.eof()) throw std::runtime_error("invert takes traits 1 to 5");
        }
        BuildBlendersFile({record});
        source.blenders.push_back(record);
    }
    else if (keyword == "type")
    {
        CharacterTypeSource record;
        record.type = id;
        bool haveFactors = false, haveBases = false, haveWages = false;
        // Groups may come in any order, and a repeated one overwrites the earlier numbers. Each
        // flag is set only after its whole group has been read.
        while (in >> group)
        {
            if (group == "factors")
                ReadNumbers(in, record.factors.data(), 5, group), haveFactors = true;
            else if (group == "bases")
                ReadNumbers(in, record.bases.data(), 5, group), haveBases = true;
            else if (group == "wages")
                ReadNumbers(in, record.wages.data(), 8, group), haveWages = true;
            else
                throw std::runtime_error("unknown group '" + group + "'");
        }
        if (!haveFactors || !haveBases || !haveWages)
            throw std::runtime_error("type needs factors, bases and wages");
        // A level 1 wage of 70000 passes the number reading but needs 17 bits where the record has
        // 16, so it throws here, while the line number is still known.
        BuildCharacterTypesFile({record});
        source.types.push_back(record);
    }
    else
        throw std::runtime_error("unknown record '" + keyword + "'");
    std::string rest;
    // The group loops end on a failed read, and a failed stream refuses further reads until
    // cleared. This catches surplus words: "characteristic 3 name 12 13" stops at "13".
    if (in.clear(), in >> rest) throw std::runtime_error("unexpected '" + rest + "'");
}
} // namespace

CharacteristicsSource ParseCharacteristicsText(const std::string& text, const std::string& sourceName)
{
    CharacteristicsSource source;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number matches the line in the source.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // A comment may start anywhere in the line, which is possible because names are given as
        // text indexes, not as words.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        try
        {
            ParseLine(line, source);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return source;
}

std::vector<uint8_t> BuildCharacteristicsFile(const std::vector<CharacteristicSource>& records)
{
    std::vector<std::array<uint32_t, 9>> words;
    for (const CharacteristicSource& r : records)
    {
        std::array<uint32_t, 9> w = {};
        Field(w[0], 0, 4, r.kind, "characteristic kind");
        Field(w[1], 0, 16, r.nameText, "name text");
        words.push_back(w);
    }
    return Frame(8, words, 2);
}

std::vector<uint8_t> BuildBlendersFile(const std::vector<BlenderSource>& records)
{
    std::vector<std::array<uint32_t, 9>> words;
    for (const BlenderSource& r : records)
    {
        // The traits are not in order: weight 2 lies in the second word beside the kind, apart
        // from the other four. Kind 3 with weight 2 at 20, used and without inverts, gives 3 | 20
        // << 4 | 1 << 11 = 2371 there. Parsed records always have used set, since the text form
        // has no word for it.
        std::array<uint32_t, 9> w = {};
        Field(w[0], 0, 1, r.invert[4], "invert 5");
        Field(w[0], 1, 7, r.weights[4], "weight 5");
        Field(w[0], 8, 7, r.weights[3], "weight 4");
        Field(w[0], 15, 7, r.weights[2], "weight 3");
        Field(w[0], 22, 7, r.weights[0], "weight 1");
        Field(w[1], 0, 4, r.kind, "blender kind");
        Field(w[1], 4, 7, r.weights[1], "weight 2");
        Field(w[1], 11, 4, r.used ? 1 : 0, "used");
        Field(w[1], 15, 1, r.invert[3], "invert 4");
        Field(w[1], 16, 1, r.invert[2], "invert 3");
        Field(w[1], 17, 1, r.invert[0], "invert 1");
        Field(w[1], 18, 1, r.invert[1], "invert 2");
        words.push_back(w);
    }
    return Frame(8, words, 2);
}

std::vector<uint8_t> BuildCharacterTypesFile(const std::vector<CharacterTypeSource>& records)
{
    std::vector<std::array<uint32_t, 9>> words;
    for (const CharacterTypeSource& r : records)
    {
        // Wage fields widen by one bit a level, from 16 bits (at most 65535) at level 1 to 23 bits
        // (at most 8388607) at level 8. Wages, factors and bases are scattered over the nine
        // words, so a moved field must be checked against its neighbours in the same word.
        std::array<uint32_t, 9> w = {};
        Field(w[0], 0, 4, r.type, "character type");
        Field(w[0], 4, 23, r.wages[7], "wage at level 8");
        Field(w[1], 0, 6, r.bases[4], "base 5");
        Field(w[1], 6, 22, r.wages[6], "wage at level 7");
        Field(w[2], 0, 7, r.factors[4], "factor 5");
        Field(w[2], 7, 6, r.bases[3], "base 4");
        Field(w[3], 0, 21, r.wages[5], "wage at level 6");
        Field(w[3], 21, 7, r.factors[3], "factor 4");
        Field(w[4], 0, 7, r.factors[2], "factor 3");
        Field(w[4], 7, 20, r.wages[4], "wage at level 5");
        Field(w[5], 0, 6, r.bases[2], "base 3");
        Field(w[5], 6, 19, r.wages[3], "wage at level 4");
        Field(w[6], 0, 16, r.wages[0], "wage at level 1");
        Field(w[7], 0, 18, r.wages[2], "wage at level 3");
        Field(w[7], 18, 7, r.factors[0], "factor 1");
        Field(w[7], 25, 6, r.bases[0], "base 1");
        Field(w[8], 0, 17, r.wages[1], "wage at level 2");
        Field(w[8], 17, 7, r.factors[1], "factor 2");
        Field(w[8], 24, 6, r.bases[1], "base 2");
        words.push_back(w);
    }
    return Frame(36, words, 9);
}
} // namespace content
