/*
 * Compiles the text list of competitions into the binary definitions in three stages that run in
 * order. ParseCompetitionsText turns each block into a CompetitionSource and reports a bad line by
 * its number. BuildCompetitionRecords picks the competitions of one world and swaps names and
 * folders for text ids through the caller's callback. BuildCompetitionsFile packs the records and
 * puts them behind the record-file header. The stages share no state, so one parsed list can serve
 * both worlds.
 */
#include "tools/content/competitions_writer.h"

#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
constexpr uint32_t kHighestNumber = 67; // the definitions table holds 1..67
constexpr uint32_t kCupKind = 2;        // bits 29-30 of the word at 44

// Carries the position that fault messages quote; the reading loop must raise line before it
// handles a line. source is a reference, so the name has to outlive the parser.
struct Parser
{
    const std::string& source;
    int line = 0;

    std::runtime_error Fault(const std::string& message) const
    {
        return std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
    }

    uint32_t Number(const std::string& text, uint32_t max) const
    {
        // stoul alone would accept a sign, leading spaces or trailing text, so only digits pass.
        // Nine digits reach at most 999999999, which fits 32 bits, so the conversion cannot
        // overflow.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            throw Fault("'" + text + "' is not a number");
        const uint32_t value = static_cast<uint32_t>(std::stoul(text));
        if (value > max) throw Fault(text + " is above " + std::to_string(max));
        return value;
    }

    // "N:P": a competition and a number of places.
    CompetitionPlaces Places(const std::string& text) const
    {
        // Splits at the first colon: "3:2" gives competition 3 and 2 places. In "3:2:1" the second
        // half is "2:1", which Number refuses.
        const size_t colon = text.find(':');
        if (colon == std::string::npos) throw Fault("expected competition:places, not '" + text + "'");
        return {Number(Trim(text.substr(0, colon)), 127), Number(Trim(text.substr(colon + 1)), 7)};
    }

    // The fields after the first of a line: "name=value" pairs and bare words.
    static std::vector<std::string> Parts(const std::string& value)
    {
        // getline yields nothing for an empty value and drops an empty piece after a final bar, so
        // callers must allow for an empty list. An empty piece between two bars is kept, and the
        // callers refuse it because it has no '='.
        std::vector<std::string> parts;
        std::istringstream in(value);
        for (std::string part; std::getline(in, part, '|');)
            parts.push_back(Trim(part));
        return parts;
    }

    // Sets the English name from the first part and the others from language=name pairs. Languages
    // not mentioned keep what they held, normally empty, and the fallback is chosen later in
    // BuildCompetitionRecords.
    void Names(const std::string& value, CompetitionNames& names) const
    {
        const std::vector<std::string> parts = Parts(value);
        if (parts.empty() || parts[0].empty()) throw Fault("a name is needed first");
        names.english = parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
        {
            const size_t equals = parts[i].find('=');
            if (equals == std::string::npos) throw Fault("expected language=name, not '" + parts[i] + "'");
            const std::string language = Trim(parts[i].substr(0, equals));
            const std::string text = Trim(parts[i].substr(equals + 1));
            std::string* target = language == "fr"   ? &names.french
                                  : language == "de" ? &names.german
                                  : language == "it" ? &names.italian
                                  : language == "ru" ? &names.russian
                                                     : nullptr;
            if (!target) throw Fault("unknown language '" + language + "'");
            *target = text;
        }
    }

    CompetitionSource Competition(const std::string& value) const
    {
        const std::vector<std::string> parts = Parts(value);
        CompetitionSource c;
        // A missing number becomes an empty string, so Number reports it like any other bad
        // number. The limit here is only what 7 bits hold; the range 1..67 is checked when the
        // records are built.
        c.number = Number(parts.empty() ? std::string() : parts[0], 127);
        // cup is false by default, so it cannot tell a league from a forgotten kind; this flag
        // can.
        bool kindGiven = false;
        for (size_t i = 1; i < parts.size(); ++i)
        {
            const std::string& part = parts[i];
            if (part == "league" || part == "cup")
            {
                c.cup = part == "cup";
                kindGiven = true;
                continue;
            }
            if (part == "large")
            {
                c.largeOnly = true;
                continue;
            }
            const size_t equals = part.find('=');
            if (equals == std::string::npos) throw Fault("unknown word '" + part + "'");
            const std::string name = Trim(part.substr(0, equals));
            const std::string field = Trim(part.substr(equals + 1));
            if (name == "country")
                c.country = Number(field, 127);
            else if (name == "folder")
                c.folder = field;
            else if (name == "division")
                c.division = Number(field, 7);
            else if (name == "priority")
                c.priority = Number(field, 127);
            else if (name == "start")
                c.startMonth = Number(field, 12);
            else if (name == "up")
                c.up = Places(field);
            else if (name == "down")
                c.down = Places(field);
            else if (name == "display")
            {
                const size_t colon = field.find(':');
                if (colon == std::string::npos) throw Fault("expected display=first:second, not '" + field + "'");
                c.display[0] = Number(Trim(field.substr(0, colon)), 15);
                c.display[1] = Number(Trim(field.substr(colon + 1)), 15);
            }
            else if (name == "down.large")
            {
                c.downLarge = Places(field);
                // Marks the field as given, because 0:0 is a legal value that takes away the large
                // world's places down.
                c.hasDownLarge = true;
            }
            else
                throw Fault("unknown field '" + name + "'");
        }
        if (!kindGiven) throw Fault("competition " + std::to_string(c.number) + " needs 'league' or 'cup'");
        return c;
    }
};

// The name of a language, or the fallback when it is not given.
const std::string& Or(const std::string& text, const std::string& fallback)
{
    // Returns one of its arguments by reference, so both must outlive the use of the result.
    return text.empty() ? fallback : text;
}
} // namespace

std::vector<uint8_t> CompetitionRecord::Pack() const
{
    // Starting from zeros gives the bytes not written below, 0..11, 26..27 and 38..39, a fixed
    // value.
    std::vector<uint8_t> out(kSize, 0);
    PutLittleEndian(out, 12, folder, 2);
    PutLittleEndian(out, 14,
                    FieldBits(display[0], 0, 4, "first display number") |
                        FieldBits(display[1], 4, 4, "second display number"),
                    2);
    for (int i = 0; i < 5; ++i)
    {
        PutLittleEndian(out, 16 + 2 * static_cast<size_t>(i), names[i], 2);
        PutLittleEndian(out, 28 + 2 * static_cast<size_t>(i), longNames[i], 2);
    }
    // For competition 1 of country 29 with nothing handed up or down, this is 29 << 7 | 1 << 14 =
    // 0x4E80. FieldBits throws when a value is wider than its field, so one number cannot spill
    // into its neighbour.
    PutLittleEndian(out, 40,
                    FieldBits(down.competition, 0, 7, "down competition") |
                        FieldBits(country, 7, 7, "country") | FieldBits(number, 14, 7, "competition number") |
                        FieldBits(up.competition, 21, 7, "up competition"));
    // A league starting in month 8 with priority 100 and division 1 gives 8 | 100 << 4 | 1 << 11 =
    // 0xE48. A cup adds 2 << 29, which sets bit 30. Bits 14..16 stay zero.
    PutLittleEndian(out, 44,
                    FieldBits(startMonth, 0, 4, "start month") | FieldBits(priority, 4, 7, "priority") |
                        FieldBits(division, 11, 3, "division") | FieldBits(up.places, 17, 3, "places up") |
                        FieldBits(down.places, 20, 3, "places down") |
                        FieldBits(cup ? kCupKind : 0, 29, 2, "kind"));
    return out;
}

std::vector<CompetitionSource> ParseCompetitionsText(const std::string& text, const std::string& sourceName)
{
    std::vector<CompetitionSource> competitions;
    Parser parser{sourceName};
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);)
    {
        ++parser.line;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only the first colon separates key from value, so the colons inside up=3:2 or
        // display=1:2 stay in the value.
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) throw parser.Fault("expected 'key: value'");
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        if (key == "competition")
            competitions.push_back(parser.Competition(value));
        else if (competitions.empty())
            throw parser.Fault("'" + key + "' before the first 'competition:'");
        else if (key == "name")
            parser.Names(value, competitions.back().name);
        else if (key == "long")
            parser.Names(value, competitions.back().longName);
        else
            throw parser.Fault("unknown key '" + key + "'");
    }
    // Checked after the loop because a block's name line comes after its number line. Names
    // refuses an empty English name, so this catches a block without a name line.
    for (const CompetitionSource& c : competitions)
        if (c.name.english.empty())
            throw std::runtime_error(sourceName + ": competition " + std::to_string(c.number) +
                                     " has no name");
    return competitions;
}

std::vector<CompetitionRecord> BuildCompetitionRecords(const std::vector<CompetitionSource>& sources,
                                                       bool large, const CompetitionTextId& textId)
{
    std::vector<CompetitionRecord> records;
    std::set<uint32_t> numbers;
    for (const CompetitionSource& c : sources)
    {
        // Skipped before anything else, so a competition left out of this world claims no number
        // and asks for no text ids.
        if (c.largeOnly && !large) continue;
        const std::string where = "competition " + std::to_string(c.number);
        if (c.number == 0 || c.number > kHighestNumber)
            throw std::runtime_error(where + ": numbers run from 1 to " + std::to_string(kHighestNumber));
        if (!numbers.insert(c.number).second) throw std::runtime_error(where + " is given twice");
        CompetitionRecord r;
        r.number = c.number;
        r.cup = c.cup;
        r.country = c.country;
        r.division = c.division;
        r.priority = c.priority;
        r.startMonth = c.startMonth;
        r.up = c.up;
        r.down = large && c.hasDownLarge ? c.downLarge : c.down;
        r.display[0] = c.display[0];
        r.display[1] = c.display[1];
        // An empty folder is stored as 0 without asking textId for an id.
        r.folder = c.folder.empty() ? 0 : textId(c.folder, false);
        const CompetitionNames& n = c.name;
        const CompetitionNames& l = c.longName;
        // With "Cup | de=Pokal" the five names are Cup, Cup, Pokal, Cup, Cup. The pointers lead
        // into c, which lives through the loop body.
        const std::string* shorts[5] = {&n.english, &Or(n.french, n.english), &Or(n.german, n.english),
                                        &Or(n.italian, n.english), &Or(n.russian, n.english)};
        const std::string* longs[5] = {&l.english, &l.french, &l.german, &l.italian, &l.russian};
        for (int i = 0; i < 5; ++i)
        {
            r.names[i] = textId(*shorts[i], i == 4);
            // A missing long name takes the English long name, and only without that the short
            // name of the same language. Index 4 passes true even when the text is an English
            // fallback, since the slot belongs to the Russian texts.
            r.longNames[i] = textId(Or(*longs[i], Or(l.english, *shorts[i])), i == 4);
        }
        records.push_back(r);
    }
    return records;
}

std::vector<uint8_t> BuildCompetitionsFile(const std::vector<CompetitionRecord>& records)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const CompetitionRecord& r : records)
    {
        // Pack names only the field that does not fit; the competition number is added here, where
        // it is known.
        try
        {
            packed.push_back(r.Pack());
        }
        catch (const std::out_of_range& e)
        {
            throw std::runtime_error("competition " + std::to_string(r.number) + ": " + e.what());
        }
    }
    return BuildRecordFile(CompetitionRecord::kSize, packed);
}
} // namespace content
