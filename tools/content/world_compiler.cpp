/*
 * Turns a folder of readable text sources into the asset files of a game world. ReadWorldSources
 * parses the texts into a WorldSources, BuildWorld hands that to a WorldBuilder, and WriteWorld
 * puts the resulting images on disk. The builder works in two stages: it first collects cities,
 * stadiums and clubs, whose positions become their ids, then packs them into records that point at
 * each other by id and at names through one shared TextPool. The order of steps therefore matters:
 * the club list must be final before records are packed, and the text tables come after the last
 * name has been added. Generated content comes from generators with fixed seeds, so the order of
 * draws is part of the result.
 */
#include "tools/content/world_compiler.h"

#include "tools/content/archive_packer.h"
#include "tools/content/codepage.h"
#include "tools/content/emblem_pictures.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/string_table_writer.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Table capacities of the game world, and the widths of the ids in the record files.
constexpr uint32_t kMaxCountryId = 127; // a club keeps its country in 7 bits
// The limits are inclusive: a table may hold exactly this many entries, and the next one added
// throws. kMaxClubs also bounds the clubs= field of a division and the large.clubs setting while
// they are parsed.
constexpr int32_t kMaxCities = 673;
constexpr int32_t kMaxStadiums = 1012;
constexpr int32_t kMaxClubs = 1076;
// League ids run from 1 to this; 0 stands for a club that plays in no league.
constexpr uint32_t kMaxLeague = 63;

// Colour names a kit may use (the game matches them without regard to case).
const char* const kKitColourNames[] = {
    "Blue",
    "Cyan",
    "Red",
    "Magenta",
    "Orange",
    "Yellow",
    "White",
    "Black",
    "Green",
    "Purple",
    "Grey",
    "Claret (Dark Red)",
    "Dark Blue",
    "Dark Green",
    "Brown",
    "Gold",
    "Dark Purple",
    "Pink",
    "Blue/Green",
    "Bright Green",
    "Bright Yellow",
    "Bright Pink",
    "Dark Cerise Pink",
    "Blue grey",
    "Metallic Gold",
    "Dark Orange",
    "Off White",
};

// The colour scheme that suits a kit's first colour.
const std::map<std::string, std::string> kSchemeOfColour = {
    {"Blue", "B_blue"},        {"Red", "B-red"},
    {"White", "B_white"},      {"Black", "B_black"},
    {"Green", "B_green"},      {"Orange", "B_orange"},
    {"Yellow", "B-yellow"},    {"Claret (Dark Red)", "B_claret"},
    {"Dark Blue", "B_drkblu"}, {"Cyan", "B_skyblu"},
};

// Kits of generated clubs: shirt, shorts, socks.
const std::vector<std::vector<std::string>> kGeneratedKits = {
    {"Red", "White", "Red"},
    {"Blue", "White", "Blue"},
    {"White", "Black", "White"},
    {"Green", "White", "Green"},
    {"Yellow", "Black", "Yellow"},
    {"Claret (Dark Red)", "Blue", "Claret (Dark Red)"},
    {"Orange", "Black", "Orange"},
    {"Black", "White", "Black"},
    {"Dark Blue", "White", "Dark Blue"},
    {"Cyan", "White", "Cyan"},
};

// One texture name is shared by the records of all clubs; Lay adds it to the text pool once and
// reuses the id.
const char* const kKitTexture = "KIT_PLAIN";

// Keeps empty parts, including a last one: "a|b|" gives "a", "b" and "". An empty text gives no
// parts at all, so callers must check before they read the first.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(Trim(part));
    // getline reports no part after a final separator, so the empty one is added by hand. Without
    // it "a|" would look the same as "a".
    if (!text.empty() && text.back() == separator) parts.push_back({});
    return parts;
}

// The game's Park-Miller step over the seed as it is, so generation is the same everywhere.
class Generator
{
public:
    // The state must stay within 1 to 0x7FFFFFFE, because a state of 0 would multiply to 0 for
    // good. A seed that is a multiple of the modulus therefore starts from 1.
    explicit Generator(uint32_t seed) : m_state(seed % 0x7FFFFFFFu ? seed % 0x7FFFFFFFu : 1) {}
    // Gives a number from 0 to n - 1. The state steps even when n is 0 or 1, so a call costs one
    // draw whatever its range.
    uint32_t Below(uint32_t n)
    {
        // The product is taken in 64 bits, since a 31-bit state times 16807 does not fit in 32.
        // From state 1 the first step gives 16807, so Below(10) returns 7.
        m_state = static_cast<uint32_t>(static_cast<uint64_t>(m_state) * 16807u % 0x7FFFFFFFu);
        return n ? m_state % n : 0;
    }
    // Both ends are included, and low must not be above high or the unsigned difference wraps
    // round. Between(55, 90) asks Below for one of 36 values and adds 55.
    uint32_t Between(uint32_t low, uint32_t high) { return low + Below(high - low + 1); }

private:
    uint32_t m_state;
};

// Lines of a readable source without comments and blank lines, as (line number, key, value).
struct SourceLine
{
    // Counted from 1 over the whole text, blank and comment lines included, so a fault names the
    // line an editor shows.
    int number;
    std::string key;
    std::string value;
};

// Splits at the first colon, so a value may hold further colons. A '#' marks a comment at the
// start of a line but is ordinary text later in it, and an empty value is passed on for the caller
// to judge.
std::vector<SourceLine> KeyLines(const std::string& text, const std::string& sourceName)
{
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t colon = trimmed.find(':');
        // A colon in first place would leave the key empty, so it is refused just like a missing
        // one.
        if (colon == std::string::npos || colon == 0)
            throw Fault(sourceName, number, "expected 'key: value'");
        lines.push_back({number, Trim(trimmed.substr(0, colon)), Trim(trimmed.substr(colon + 1))});
    }
    return lines;
}

// Accepts plain decimal digits from 0 to max. Faults carry the source name and line, so callers
// need no checks of their own on the format or the upper bound, but they must deal with 0
// themselves where it is not allowed.
uint32_t ParseNumber(const std::string& text, const std::string& where, int line, uint32_t max)
{
    // The digit check comes first because std::stoull would take leading spaces, a sign, or digits
    // followed by other text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw Fault(where, line, "'" + text + "' is not a number");
    unsigned long long value = 0;
    try
    {
        value = std::stoull(text);
    }
    catch (const std::exception&)
    {
        throw Fault(where, line, "'" + text + "' is too large");
    }
    // Compared while still 64 bits wide; after the cast a value such as 4294967297 would have
    // become 1 and passed.
    if (value > max) throw Fault(where, line, text + " is above " + std::to_string(max));
    return static_cast<uint32_t>(value);
}

// The first field of a record line, and its "name=value" fields.
struct Fields
{
    std::string first;
    std::map<std::string, std::string> named;
};

// Reads "first | name=value | name=value". The fields may stand in any order, but a name outside
// the allowed list or given twice is a fault, so a misspelt field cannot silently fall back to its
// default. A trailing '|' is a fault too, since it leaves an empty part without '='.
Fields ParseFields(const std::string& value, const std::string& where, int line,
                   std::initializer_list<const char*> allowed)
{
    Fields fields;
    const std::vector<std::string> parts = Split(value, '|');
    fields.first = parts.empty() ? std::string() : parts[0];
    if (fields.first.empty()) throw Fault(where, line, "a name or number is needed first");
    for (size_t i = 1; i < parts.size(); ++i)
    {
        // The first '=' ends the name, so a value may contain others.
        const size_t equals = parts[i].find('=');
        if (equals == std::string::npos)
            throw Fault(where, line, "expected name=value, not '" + parts[i] + "'");
        const std::string name = Trim(parts[i].substr(0, equals));
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }) ==
            allowed.end())
            throw Fault(where, line, "unknown field '" + name + "'");
        if (!fields.named.emplace(name, Trim(parts[i].substr(equals + 1))).second)
            throw Fault(where, line, "field '" + name + "' given twice");
    }
    return fields;
}

// Spreads neighbouring seeds apart: Park-Miller's first draws of seeds 1, 2, 3 ... would march in step.
uint32_t Mix(uint32_t x)
{
    // The shifts and the odd multipliers are each reversible in 32 bits, so two different inputs
    // never give the same result. 0 stays 0, which Generator then turns into 1.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Data texts, one id per distinct encoded text; id 0 is the empty text, so no name has id 0.
class TextPool
{
public:
    // The empty text goes into m_texts but not into m_ids, so the first text added gets id 1 and
    // Add never returns 0.
    TextPool() { m_texts.push_back({}); }
    // Returns the id of a text, adding it when its encoded bytes are new. Ids follow the order of
    // first use, so moving a call changes the ids in the files. The id of a text already present
    // is returned as it is, with the Russian form made when it was first added.
    uint16_t Add(const std::string& utf8, eCodepage codepage)
    {
        const std::string encoded = EncodeText(utf8, codepage);
        const auto found = m_ids.find(encoded);
        if (found != m_ids.end()) return found->second;
        // The next id equals the current size, so 65535 is the last one that can be given out; one
        // more would wrap to 0 in the cast.
        if (m_texts.size() > 0xFFFF) throw std::runtime_error("more data texts than 16-bit ids can name");
        const uint16_t id = static_cast<uint16_t>(m_texts.size());
        m_texts.push_back(encoded);
        // Both vectors grow together, so an id points at the same name in either table. A text
        // already in code page 1251 serves both as it is; the others are encoded a second time in
        // folded form.
        m_russianTexts.push_back(codepage == eCodepage::Cp1251 ? encoded : EncodeFolded(utf8, eCodepage::Cp1251));
        m_ids.emplace(encoded, id);
        return id;
    }
    const std::vector<std::string>& Texts() const { return m_texts; }
    // The same texts as the Russian game shows them: the Russian fonts are code page 1251, which holds no
    // accented Latin letter, so a name such as "Vallée" is kept with its plain letters ("Vallee").
    const std::vector<std::string>& RussianTexts() const { return m_russianTexts; }

private:
    // Keyed by the encoded bytes, not the UTF-8 source, so two spellings that encode alike share
    // one id.
    std::map<std::string, uint16_t> m_ids;
    std::vector<std::string> m_texts;
    // Starts with one empty entry to match the one the constructor puts into m_texts.
    std::vector<std::string> m_russianTexts{std::string()};
};

// Figures of a club and its ground by league level (1 the top division ... 5 non-league).
struct LevelFigures
{
    // Each pair is an inclusive range handed to Generator::Between, so the low figure must not be
    // above the high one.
    uint32_t capacityLow, capacityHigh;
    uint32_t balanceLow, balanceHigh;
    uint32_t gradeLow, gradeHigh;
};
// Entry 0 is level 1. FiguresOfLevel clamps to 1 to 5, so the table must keep five entries, or the
// clamp must change with it.
constexpr LevelFigures kLevels[] = {
    {25000, 60000, 5000000, 30000000, 4, 6}, {12000, 30000, 1000000, 6000000, 3, 4},
    {6000, 15000, 300000, 1500000, 2, 3},    {3000, 8000, 250000, 600000, 1, 2},
    {1000, 4000, 100000, 300000, 0, 1},
};

// Fills one unsigned number into a printf format: "NAT_%03u.PNG" with 7 gives "NAT_007.PNG". The
// result is cut at 63 characters, so a longer path format needs a larger buffer.
std::string Numbered(const char* format, uint32_t number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// A country may have more than five divisions; those from the sixth down use the figures of level
// 5.
const LevelFigures& FiguresOfLevel(int level)
{
    return kLevels[std::clamp(level, 1, 5) - 1];
}

// Returns the spelling of the table rather than the one given, so "dark blue" becomes "Dark Blue".
// The lookup in kSchemeOfColour matches case and depends on this.
std::string KnownColour(const std::string& name, const std::string& where)
{
    for (const char* known : kKitColourNames)
    {
        std::string a = name, b = known;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        if (a == b) return known;
    }
    throw std::runtime_error(where + ": unknown kit colour '" + name + "'");
}

// One world being laid out: names to ids, records in id order.
class WorldBuilder
{
public:
    // Keeps a reference, and the country states point into the same sources, so these must outlive
    // the builder and stay unchanged while it works.
    explicit WorldBuilder(const WorldSources& sources) : m_sources(sources) {}

    // Runs once per builder: checks the countries, collects cities, stadiums and clubs, settles
    // the club order, then packs everything. Any fault in the sources ends it with an exception
    // and no image.
    WorldImage Build(eWorldScale scale)
    {
        std::vector<const WorldCountry*> countries;
        for (const WorldCountry& country : m_sources.countries)
            countries.push_back(&country);
        // Ids of cities, stadiums and clubs follow the country order, so sorting by country id
        // makes them independent of file names. It also puts equal ids side by side for the check
        // below.
        std::sort(countries.begin(), countries.end(),
                  [](const WorldCountry* a, const WorldCountry* b) { return a->id < b->id; });
        std::set<std::string> folders;
        for (size_t i = 0; i < countries.size(); ++i)
        {
            const WorldCountry& c = *countries[i];
            if (c.id == 0 || c.id > kMaxCountryId)
                throw std::runtime_error("country " + std::to_string(c.id) + ": ids run from 1 to 127");
            if (i > 0 && countries[i - 1]->id == c.id)
                throw std::runtime_error("country " + std::to_string(c.id) + " is given twice");
            // Folders are compared in upper case, so "Eng" and "ENG" count as the same one.
            // Countries without a folder are left out, as they share the common club file.
            if (!c.folder.empty() && !folders.insert(Upper(c.folder)).second)
                throw std::runtime_error("data folder " + c.folder + " is given twice");
            // The seed comes from the country's id, not its position, so adding another country
            // does not change where this one's sequence starts. Country 1 starts from 7936.
            m_countries.emplace_back(&c, Generator(c.id * 7919u + 17u));
        }
        // Names of listed towns are taken first, so generated towns never repeat them.
        for (const WorldCountry* c : countries)
            for (const WorldCity& city : c->cities)
                m_townNames.insert(city.name);

        // Must be set before the divisions are filled, since AddListedAndDivisions skips the
        // large-only ones according to it.
        m_large = scale == eWorldScale::Large;
        for (CountryState& state : m_countries)
            AddListedAndDivisions(state);
        // Runs before the extra clubs are added, so first.club can name a club from a country's
        // list or its divisions, but not one of those extras. It must also come before Lay, which
        // turns positions into ids.
        PutFirstClub();
        if (scale == eWorldScale::Large) AddLargeScaleClubs();
        return Lay();
    }

private:
    // The entry at index i has id i + 1; the same holds for m_stadiums and m_clubs.
    struct City
    {
        WorldCity source;
        uint32_t country;
    };
    struct Stadium
    {
        std::string name;
        uint32_t city;
        uint32_t capacity;
        // Id of the club that owns the ground, or 0 as long as no club plays there.
        uint32_t owner = 0;
    };
    // Carries the stadium as an id from 1, and the level and folder copied from the country, so
    // Lay needs no way back to the country's state.
    struct Club
    {
        WorldClub source;
        uint32_t country;
        uint32_t stadium;
        int level;
        std::string folder;
    };
    // A country with its own random sequence and its names. The name maps are per country, so
    // listed cities in two countries may share a name, while within one country a repeat is
    // refused.
    struct CountryState
    {
        CountryState(const WorldCountry* s, Generator g) : source(s), random(g) {}
        const WorldCountry* source;
        Generator random;
        std::map<std::string, uint32_t> cityIds, stadiumIds;
    };

    // Used for comparing folders; the paths of the written files keep the spelling of the source.
    static std::string Upper(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), ::toupper);
        return text;
    }

    std::string Where(const WorldCountry& c) const { return "country " + std::to_string(c.id); }

    // The level is the place of the division in the source, so the order of the division lines
    // matters: the first is level 1. League 0 and a league without a division count as level 5.
    int LevelOfLeague(const WorldCountry& c, uint32_t league) const
    {
        // The large world's lower divisions are clubs of the lowest level: small grounds and squads, so that
        // the players' ids still reach round every club.
        for (size_t i = 0; i < c.divisions.size(); ++i)
            if (c.divisions[i].league == league) return c.divisions[i].largeOnly ? 5 : static_cast<int>(i) + 1;
        return 5;
    }

    // Adds the city and returns its id, which counts from 1 over all countries. The id is worked
    // out as size + 1 before the push and equals the size after it, so the two steps must stay
    // together.
    uint32_t AddCity(CountryState& state, const WorldCity& city)
    {
        if (!state.cityIds.emplace(city.name, static_cast<uint32_t>(m_cities.size() + 1)).second)
            throw std::runtime_error(Where(*state.source) + ": city " + city.name + " is given twice");
        m_cities.push_back({city, state.source->id});
        if (m_cities.size() > static_cast<size_t>(kMaxCities))
            throw std::runtime_error("more than " + std::to_string(kMaxCities) + " cities");
        return static_cast<uint32_t>(m_cities.size());
    }

    // Works like AddCity and returns an id from 1. The ground starts without an owner; AddClub
    // sets that.
    uint32_t AddStadium(CountryState& state, const std::string& name, uint32_t city, uint32_t capacity)
    {
        if (!state.stadiumIds.emplace(name, static_cast<uint32_t>(m_stadiums.size() + 1)).second)
            throw std::runtime_error(Where(*state.source) + ": stadium " + name + " is given twice");
        m_stadiums.push_back({name, city, capacity});
        if (m_stadiums.size() > static_cast<size_t>(kMaxStadiums))
            throw std::runtime_error("more than " + std::to_string(kMaxStadiums) + " stadiums");
        return static_cast<uint32_t>(m_stadiums.size());
    }

    // Checks the league, works out the level and appends the club. The stadium must be an id
    // returned by AddStadium, since it is used as an index without a check.
    void AddClub(CountryState& state, const WorldClub& club, uint32_t stadium)
    {
        const WorldCountry& c = *state.source;
        if (club.league > kMaxLeague)
            throw std::runtime_error(Where(c) + ": club " + club.name + ": league ids run to 63");
        const int level = LevelOfLeague(c, club.league);
        const bool known = std::any_of(c.divisions.begin(), c.divisions.end(),
                                       [&club](const WorldDivision& d) { return d.league == club.league; });
        // League 0 needs no division. For any other league a missing division is an error, as the
        // level and the number of clubs to fill up both depend on it.
        if (club.league != 0 && !known)
            throw std::runtime_error(Where(c) + ": club " + club.name + " plays in league " +
                                     std::to_string(club.league) + ", which the country has no division for");
        m_clubs.push_back({club, c.id, stadium, level, c.folder});
        if (m_clubs.size() > static_cast<size_t>(kMaxClubs))
            throw std::runtime_error("more than " + std::to_string(kMaxClubs) + " clubs");
        Stadium& ground = m_stadiums[stadium - 1];
        // The first club added to a ground owns it, and later ones share it. In a generated town
        // of two clubs that is the first of the pair.
        if (ground.owner == 0) ground.owner = static_cast<uint32_t>(m_clubs.size());
    }

    // Joins a random start and end and claims the name in m_townNames, which all countries share,
    // so a generated name is new to the whole world. Ten starts and ten ends give at most 100
    // towns, fewer if some are already taken.
    std::string NewTownName(CountryState& state)
    {
        const WorldCountry& c = *state.source;
        const size_t starts = c.townStarts.size(), ends = c.townEnds.size();
        if (starts == 0 || ends == 0)
            throw std::runtime_error(Where(c) + ": generated clubs need 'towns: <starts> | <ends>'");
        // Random picks first; a systematic pass finds the last free names of a crowded pool.
        for (int attempt = 0; attempt < 64; ++attempt)
        {
            // The end is drawn first, in a statement of its own: the order of an expression's operands differs
            // between compilers, and the same sources must give the same world with any of them.
            const std::string& end = c.townEnds[state.random.Below(static_cast<uint32_t>(ends))];
            const std::string name = c.townStarts[state.random.Below(static_cast<uint32_t>(starts))] + end;
            // The insert tests and claims the name in one step; a refused name costs two draws and
            // another attempt.
            if (m_townNames.insert(name).second) return name;
        }
        // Goes through the pairs in source order and uses no draws, so the generator stands where
        // the 64 attempts left it.
        for (const std::string& start : c.townStarts)
            for (const std::string& end : c.townEnds)
                if (m_townNames.insert(start + end).second) return start + end;
        throw std::runtime_error(Where(c) + ": the town name pools are used up");
    }

    std::string Pick(CountryState& state, const std::vector<std::string>& words, const char* what)
    {
        // Below(0) returns 0, so without this check an empty list would be read at index 0.
        if (words.empty())
            throw std::runtime_error(Where(*state.source) + ": generated clubs need '" + what + ":'");
        return words[state.random.Below(static_cast<uint32_t>(words.size()))];
    }

    // A town with one ground and one or more clubs of the given league.
    void AddGeneratedTown(CountryState& state, uint32_t league, int clubs)
    {
        const WorldCountry& c = *state.source;
        const std::string town = NewTownName(state);
        // Value E is left at 0, which makes Lay write the country's id there.
        const uint32_t city = AddCity(state, {town, 0, 0});
        const LevelFigures& figures = FiguresOfLevel(LevelOfLeague(c, league));
        // Rounded down to whole hundreds: a draw of 37451 becomes 37400. Capacity is drawn before
        // the ground word, and swapping the two would change the generated towns.
        const uint32_t capacity = state.random.Between(figures.capacityLow, figures.capacityHigh) / 100 * 100;
        const uint32_t stadium =
            AddStadium(state, town + " " + Pick(state, c.groundWords, "grounds"), city, capacity);
        std::set<std::string> words;
        for (int i = 0; i < clubs; ++i)
        {
            std::string word = Pick(state, c.clubWords, "clubwords");
            // Clubs of one town must differ in their second word. The redraws are limited to four
            // times the length of the list, so a list with a single word ends in the error below
            // instead of an endless loop.
            for (size_t tries = 0; words.count(word) && tries < c.clubWords.size() * 4; ++tries)
                word = Pick(state, c.clubWords, "clubwords");
            if (!words.insert(word).second)
                throw std::runtime_error(Where(c) + ": too few club words for " + std::to_string(clubs) +
                                         " clubs in a town");
            WorldClub club;
            club.name = town + " " + word;
            club.league = league;
            // Shirt, shorts and socks are picked as a set, in spellings that KnownColour accepts.
            club.kit = kGeneratedKits[state.random.Below(static_cast<uint32_t>(kGeneratedKits.size()))];
            AddClub(state, club, stadium);
        }
    }

    // Adds the listed cities, stadiums and clubs in that order, because each finds the one before
    // by name, then fills the divisions with generated clubs. Listed entries of a country thus get
    // lower ids than its generated ones.
    void AddListedAndDivisions(CountryState& state)
    {
        const WorldCountry& c = *state.source;
        for (const WorldCity& city : c.cities)
            AddCity(state, city);
        for (const WorldStadium& stadium : c.stadiums)
        {
            const auto city = state.cityIds.find(stadium.city);
            if (city == state.cityIds.end())
                throw std::runtime_error(Where(c) + ": stadium " + stadium.name +
                                         " stands in unknown city '" + stadium.city + "'");
            AddStadium(state, stadium.name, city->second, stadium.capacity);
        }
        // Listed clubs by league. The index operator creates a 0 for a league without listed
        // clubs, so the subtractions below need no lookup check.
        std::map<uint32_t, int32_t> listed;
        for (const WorldClub& club : c.clubs)
        {
            const auto stadium = state.stadiumIds.find(club.stadium);
            if (stadium == state.stadiumIds.end())
                throw std::runtime_error(Where(c) + ": club " + club.name + " plays at unknown stadium '" +
                                         club.stadium + "'");
            AddClub(state, club, stadium->second);
            ++listed[club.league];
        }
        for (const WorldDivision& division : c.divisions)
        {
            if (division.largeOnly)
            {
                // The large world's lower divisions: towns of two clubs, as its other extra clubs.
                if (!m_large) continue;
                // Five clubs to add give towns of two, two and one. If more clubs are listed than
                // the division asks for, the loop does not run and nothing is reported, unlike the
                // normal divisions below.
                for (int32_t left = division.clubs - listed[division.league]; left > 0; left -= 2)
                    AddGeneratedTown(state, division.league, left >= 2 ? 2 : 1);
                continue;
            }
            const int32_t missing = division.clubs - listed[division.league];
            // A normal division has an exact size, so surplus clubs are an error here rather than
            // being dropped.
            if (missing < 0)
                throw std::runtime_error(Where(c) + ": league " + std::to_string(division.league) +
                                         " lists " + std::to_string(listed[division.league]) +
                                         " clubs, more than its " + std::to_string(division.clubs));
            // Normal divisions get a town of its own for each generated club, so these clubs do
            // not share a ground.
            for (int32_t i = 0; i < missing; ++i)
                AddGeneratedTown(state, division.league, 1);
        }
    }

    // The named club trades places with the club at index 1 (the quick game's manager takes club 1), its
    // grounds' owners following.
    void PutFirstClub()
    {
        // Without a first.club setting the club order stays as it was built.
        if (m_sources.firstClub.empty()) return;
        const auto named = std::find_if(m_clubs.begin(), m_clubs.end(),
                                        [this](const Club& c) { return c.source.name == m_sources.firstClub; });
        if (named == m_clubs.end())
            throw std::runtime_error("first.club: there is no club " + m_sources.firstClub);
        const auto index = static_cast<uint32_t>(named - m_clubs.begin() + 1);
        std::swap(m_clubs.front(), *named);
        // With the named club at index 5, grounds owned by 1 now belong to 5 and the other way
        // round; the rest keep their owner. Both cases are decided in one pass, since a second
        // pass would undo the first.
        for (Stadium& ground : m_stadiums)
            if (ground.owner == 1 || ground.owner == index) ground.owner = ground.owner == 1 ? index : 1;
    }

    // Tops the world up to the large.clubs setting with clubs in league 0, hence of level 5. The
    // divisions, large-only ones included, are already counted in m_clubs.
    void AddLargeScaleClubs()
    {
        std::vector<CountryState*> hosts;
        for (CountryState& state : m_countries)
            if (!state.source->folder.empty()) hosts.push_back(&state);
        int32_t missing = m_sources.largeClubs - static_cast<int32_t>(m_clubs.size());
        // A world that is already big enough returns here, so it needs no country with a data
        // folder.
        if (missing <= 0) return;
        if (hosts.empty()) throw std::runtime_error("the large world needs a country with a data folder");
        // Round robin over the hosts, a town of two clubs at a time.
        for (size_t i = 0; missing > 0; i = (i + 1) % hosts.size())
        {
            const int clubs = missing >= 2 ? 2 : 1;
            AddGeneratedTown(*hosts[i], 0, clubs);
            missing -= clubs;
        }
    }

    // Places each text at the index given by its id and leaves gaps empty: ids 3 and 7 make a
    // table of eight entries. The code page depends on the exact language name "Russian".
    static StringTableImage InterfaceTable(const std::string& language,
                                           const std::map<int32_t, std::string>& texts)
    {
        const eCodepage codepage = language == "Russian" ? eCodepage::Cp1251 : eCodepage::Cp1252;
        std::vector<std::string> table;
        // The map is sorted, so its last key is the highest id. An empty map has no last key and
        // yields an empty table.
        if (!texts.empty()) table.resize(static_cast<size_t>(texts.rbegin()->first) + 1);
        for (const auto& [id, text] : texts)
            table[static_cast<size_t>(id)] = EncodeText(text, codepage);
        return BuildStringTable(table);
    }

    // Packs the collected lists into records and files. From here on ids are fixed: the entry at
    // index i is written with id i + 1. Names go into one TextPool along the way, so the order of
    // the sections decides the text ids, and the text tables can be built only after the last
    // section that adds to it.
    WorldImage Lay()
    {
        WorldImage image;
        TextPool texts;
        const uint16_t kitTexture = texts.Add(kKitTexture, eCodepage::Cp1252);

        std::vector<std::vector<uint8_t>> countryRecords, cityRecords, stadiumRecords, commonClubs;
        std::map<std::string, std::vector<std::vector<uint8_t>>> folderClubs;
        for (const CountryState& state : m_countries)
        {
            const WorldCountry& c = *state.source;
            CountryRecord r;
            r.id = c.id;
            r.valueA = c.valueA;
            r.valueB = c.valueB;
            r.valueC = c.valueC;
            r.englishName = texts.Add(c.english, eCodepage::Cp1252);
            // A missing translation falls back to the English name; the pool then returns the id
            // it already has for that text.
            r.frenchName = texts.Add(c.french.empty() ? c.english : c.french, eCodepage::Cp1252);
            r.germanName = texts.Add(c.german.empty() ? c.english : c.german, eCodepage::Cp1252);
            r.italianName = texts.Add(c.italian.empty() ? c.english : c.italian, eCodepage::Cp1252);
            r.russianName = texts.Add(c.russian.empty() ? c.english : c.russian, eCodepage::Cp1251);
            r.shortName = texts.Add(c.shortName, eCodepage::Cp1252);
            // The competition definitions name the folder by a data text.
            if (!c.folder.empty()) texts.Add(c.folder, eCodepage::Cp1252);
            countryRecords.push_back(r.Pack());
            // The index operator creates an empty list, so a country with a folder gets its
            // CLUBS.BIN even if it has no clubs.
            if (!c.folder.empty()) folderClubs[c.folder];
            image.files[Numbered("ASSETS/TEXTURES/FLAGS/NAT_%03u.PNG", c.id)] = BuildCountryFlagPng(c.english);
        }
        for (size_t i = 0; i < m_cities.size(); ++i)
        {
            CityRecord r;
            r.id = static_cast<uint32_t>(i + 1);
            r.name = texts.Add(m_cities[i].source.name, eCodepage::Cp1252);
            r.valueD = m_cities[i].source.valueD;
            // The game reads a city's country from value E.
            r.valueE = m_cities[i].source.valueE ? m_cities[i].source.valueE : m_cities[i].country;
            cityRecords.push_back(r.Pack());
        }
        for (size_t i = 0; i < m_stadiums.size(); ++i)
        {
            StadiumRecord r;
            r.id = static_cast<uint32_t>(i + 1);
            r.city = m_stadiums[i].city;
            r.capacity = m_stadiums[i].capacity;
            r.name = texts.Add(m_stadiums[i].name, eCodepage::Cp1252);
            r.owningClub = m_stadiums[i].owner;
            stadiumRecords.push_back(r.Pack());
        }
        // One manager for every club (the club's manager index names him), then the unemployed ones.
        std::vector<GeneratedManager> managers;
        // Without manager name pools no managers are made, the club records keep their default
        // index and no MANAGERS.BIN is written.
        if (!m_sources.managers.pools.empty())
        {
            std::vector<ManagerPost> posts;
            // Posts are listed in club order, and managers[i] is later taken as the manager of
            // m_clubs[i], so the two orders must match.
            for (const Club& club : m_clubs)
                posts.push_back({club.country, club.level});
            std::vector<uint32_t> countryIds;
            for (const CountryState& state : m_countries)
                countryIds.push_back(state.source->id);
            managers = GenerateManagers(m_sources.managers, posts, countryIds);
        }
        for (size_t i = 0; i < m_clubs.size(); ++i)
        {
            const Club& club = m_clubs[i];
            const std::string where = "club " + club.source.name;
            // Each club draws from its own generator, seeded by its id, so a change in how one
            // club uses its draws leaves the others alone. A club that gets another id also gets
            // other derived figures.
            Generator random(Mix(static_cast<uint32_t>(i + 1)));
            const LevelFigures& figures = FiguresOfLevel(club.level);
            const Stadium& ground = m_stadiums[club.stadium - 1];
            ClubRecord r;
            r.id = static_cast<uint32_t>(i + 1);
            r.clubName = texts.Add(club.source.name, eCodepage::Cp1252);
            r.groundName = texts.Add(ground.name, eCodepage::Cp1252);
            r.kitTexture = kitTexture;
            r.stadium = club.stadium;
            r.city = ground.city;
            r.country = club.country;
            r.league = club.source.league;
            if (!managers.empty()) r.managerIndex = managers[i].record.id;
            // A negative figure means that the source gave none, while 0 is a real value. The
            // derived figure is an argument, so it is drawn even when the given one wins; setting
            // a balance by hand therefore leaves the crowd, attendance and grade as they were.
            const auto figure = [&](int64_t given, uint32_t derived)
            { return given >= 0 ? static_cast<uint32_t>(given) : derived; };
            r.bankBalance = figure(club.source.balance,
                                   random.Between(figures.balanceLow, figures.balanceHigh) / 1000 * 1000);
            // Between 55 and 90 percent of the ground: 30000 places and a draw of 70 give 21000.
            // The product is taken before the division, as dividing first would lose the
            // remainder.
            r.crowdValue = figure(club.source.crowd, ground.capacity * random.Between(55, 90) / 100);
            r.baseAttendance = figure(club.source.attendance, ground.capacity * random.Between(45, 80) / 100);
            r.facilityGrade = figure(club.source.grade, random.Between(figures.gradeLow, figures.gradeHigh));
            // Must come before the loop below, which divides by the number of colours and reads
            // the first one.
            if (club.source.kit.empty()) throw std::runtime_error(where + ": a kit is needed");
            std::vector<std::string> kit;
            for (const std::string& colour : club.source.kit)
                kit.push_back(KnownColour(colour, where));
            // The colours repeat over the codes: with shirt, shorts and socks, codes 0, 1 and 2
            // take one each and any further codes start again with the shirt.
            for (int code = 0; code < ClubRecord::kKitCodeCount; ++code)
                r.kitColourNames[code] = texts.Add(kit[code % kit.size()], eCodepage::Cp1252);
            std::string scheme = club.source.scheme;
            if (scheme.empty())
            {
                // Looked up by the first colour in its table spelling. Colours without a scheme of
                // their own, such as "Pink", get "B_white".
                const auto found = kSchemeOfColour.find(kit[0]);
                scheme = found != kSchemeOfColour.end() ? found->second : "B_white";
            }
            r.schemeName = texts.Add(scheme, eCodepage::Cp1252);
            image.files[Numbered("ASSETS/TEXTURES/BADGES/CB%u.PNG", r.id)] = BuildClubBadgePng(kit);
            // A value too wide for its field shows up when the record is packed; the exception is
            // thrown again with the club's name so the source line can be found.
            try
            {
                (club.folder.empty() ? commonClubs : folderClubs[club.folder]).push_back(r.Pack());
            }
            catch (const std::out_of_range& e)
            {
                throw std::runtime_error(where + ": " + e.what());
            }
        }

        if (!m_sources.playerNames.empty())
        {
            std::vector<PlayerClub> clubs;
            for (size_t i = 0; i < m_clubs.size(); ++i)
                clubs.push_back(
                    {static_cast<uint32_t>(i + 1), m_clubs[i].country, m_clubs[i].level, m_clubs[i].folder});
            // Player names enter the shared pool through the callback, which is why this must run
            // before the text tables are built.
            const PlayersImage players = BuildPlayers(m_sources.playerNames, clubs,
                                                      [&texts](const std::string& name)
                                                      { return texts.Add(name, eCodepage::Cp1252); });
            // An empty folder stands for the common file ASSETS/PLAYERS.BIN; other lists go beside
            // the CLUBS.BIN of their folder.
            for (const auto& [folder, records] : players.folders)
                image.files["ASSETS/" + (folder.empty() ? "" : folder + "/") + "PLAYERS.BIN"] =
                    BuildRecordFile(PlayerRecord::kSize, records);
            image.players = players.players;
            image.reducedSquad = players.reducedSquad;
        }

        image.files["ASSETS/COUNTRIES.BIN"] = BuildRecordFile(CountryRecord::kSize, countryRecords);
        image.files["ASSETS/CITIES.BIN"] = BuildRecordFile(CityRecord::kSize, cityRecords);
        image.files["ASSETS/STADIUMS.BIN"] = BuildRecordFile(StadiumRecord::kSize, stadiumRecords);
        if (!managers.empty())
        {
            std::vector<ManagerRecord> records;
            // Taken by reference because the text ids are stored in the generated records
            // themselves before they are copied for the file.
            for (GeneratedManager& m : managers)
            {
                m.record.firstName = texts.Add(m.firstName, eCodepage::Cp1252);
                m.record.surname = texts.Add(m.surname, eCodepage::Cp1252);
                records.push_back(m.record);
            }
            image.files["ASSETS/MANAGERS.BIN"] = BuildManagersFile(records);
        }
        if (!m_sources.competitions.empty()) image.files["ASSETS/competitions.bin"] = Competitions(texts);
        // The callback lists the ids of a league's clubs in rising order. It reads m_clubs as it
        // stands now, after the first club has been swapped in. The ids fit 16 bits because
        // kMaxClubs is far below 65536.
        if (!m_sources.stageGraph.stages.empty())
            image.files["ASSETS/TOLVANE.COB"] =
                BuildStageGraphFile(m_sources.stageGraph, m_large,
                                    [this](uint32_t league)
                                    {
                                        std::vector<uint16_t> ids;
                                        for (size_t i = 0; i < m_clubs.size(); ++i)
                                            if (m_clubs[i].source.league == league)
                                                ids.push_back(static_cast<uint16_t>(i + 1));
                                        return ids;
                                    });
        if (!m_sources.tactics.empty())
        {
            // Copied because the sources are read-only here. A tactic that already has a text id
            // keeps it; one with id 0 and a name gets an id from the pool.
            std::vector<TacticRecord> tactics = m_sources.tactics;
            for (TacticRecord& tactic : tactics)
                if (tactic.text == 0 && !tactic.name.empty()) tactic.text = texts.Add(tactic.name, eCodepage::Cp1252);
            image.files["ASSETS/TACTICS.BIN"] = BuildTacticsFile(tactics);
        }
        image.files["ASSETS/CLUBS.BIN"] = BuildRecordFile(ClubRecord::kSize, commonClubs);
        image.files["ASSETS/TEXTURES/BADGES/BNOCLUB.PNG"] = BuildNoClubBadgePng();
        for (const auto& [folder, records] : folderClubs)
            image.files["ASSETS/" + folder + "/CLUBS.BIN"] = BuildRecordFile(ClubRecord::kSize, records);
        // No text may be added to the pool after this point, or records would hold ids that the
        // tables do not contain.
        const StringTableImage data = BuildStringTable(texts.Texts());
        image.files["ASSETS/STRING.SIN"] = data.texts;
        image.files["ASSETS/STRING.SOF"] = data.offsets;
        // The Russian game reads its own data table, the same ids with names it can draw (see RussianTexts).
        const StringTableImage russian = BuildStringTable(texts.RussianTexts());
        image.files["ASSETS/Russian/STRING.SIN"] = russian.texts;
        image.files["ASSETS/Russian/STRING.SOF"] = russian.offsets;
        // Interface texts have tables of their own with ids fixed by the sources, so they stay out
        // of the pool.
        for (const auto& [language, entries] : m_sources.interfaceTexts)
        {
            const StringTableImage table = InterfaceTable(language, entries);
            image.files["ASSETS/" + language + "/P_STRING.SIN"] = table.texts;
            image.files["ASSETS/" + language + "/P_STRING.SOF"] = table.offsets;
        }
        image.countries = static_cast<int32_t>(m_countries.size());
        image.cities = static_cast<int32_t>(m_cities.size());
        image.stadiums = static_cast<int32_t>(m_stadiums.size());
        image.clubs = static_cast<int32_t>(m_clubs.size());
        image.managers = static_cast<int32_t>(managers.size());
        return image;
    }

    // A competition's folder must be a country's data folder, so a new game finds its clubs.
    std::vector<uint8_t> Competitions(TextPool& texts) const
    {
        // Checks the folders first, in upper case so that spelling differences do not matter, then
        // builds the file. It adds texts to the pool, so Lay must call it before the text tables
        // are built.
        std::set<std::string> folders;
        for (const CountryState& state : m_countries)
            if (!state.source->folder.empty()) folders.insert(Upper(state.source->folder));
        for (const CompetitionSource& c : m_sources.competitions)
            if (!c.folder.empty() && !folders.count(Upper(c.folder)))
                throw std::runtime_error("competition " + std::to_string(c.number) + ": no country has the folder " +
                                         c.folder);
        return BuildCompetitionsFile(BuildCompetitionRecords(
            m_sources.competitions, m_large, [&texts](const std::string& text, bool russian)
            { return texts.Add(text, russian ? eCodepage::Cp1251 : eCodepage::Cp1252); }));
    }

    // The state below is filled by Build in order and then read by Lay. Only the club list is
    // reordered, in PutFirstClub; cities and stadiums keep the place where they were added.
    const WorldSources& m_sources;
    bool m_large = false;
    std::vector<CountryState> m_countries;
    // Names of all towns in the world, listed and generated, so that NewTownName can refuse
    // repeats across countries.
    std::set<std::string> m_townNames;
    std::vector<City> m_cities;
    std::vector<Stadium> m_stadiums;
    std::vector<Club> m_clubs;
};

// Opened in binary, so line ends arrive as they are in the file and a '\r' may stand before the
// '\n'. An empty file gives an empty text rather than an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with ASCII ranges, so the locale has no say. Dots, slashes and spaces are refused
// because the name becomes a directory in the asset paths.
bool IsFolderName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) {
                                            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                                   (c >= '0' && c <= '9') || c == '_';
                                        });
}
} // namespace

// Matches the exact lower-case words; on any other text it returns false and leaves out unchanged.
bool ParseWorldScale(const std::string& text, eWorldScale& out)
{
    if (text == "normal")
        out = eWorldScale::Normal;
    else if (text == "large")
        out = eWorldScale::Large;
    else
        return false;
    return true;
}

// Reads one country. Lines may come in any order: names that refer to a city or stadium are looked
// up later, in AddListedAndDivisions. Of a key with a single value the last line wins, while
// division, city, stadium and club lines add up.
WorldCountry ParseCountryText(const std::string& text, const std::string& sourceName)
{
    WorldCountry c;
    bool haveId = false;
    for (const SourceLine& l : KeyLines(text, sourceName))
    {
        const std::string& v = l.value;
        const auto fields = [&](std::initializer_list<const char*> allowed)
        { return ParseFields(v, sourceName, l.number, allowed); };
        // Gives a field's number, or the fallback when the field is absent. A field that is
        // present but empty is a fault, not a fallback.
        const auto named = [&](const Fields& f, const char* name, uint32_t max, uint32_t otherwise)
        {
            const auto found = f.named.find(name);
            return found == f.named.end() ? otherwise : ParseNumber(found->second, sourceName, l.number, max);
        };
        if (l.key == "id")
        {
            c.id = ParseNumber(v, sourceName, l.number, kMaxCountryId);
            haveId = true;
        }
        else if (l.key == "name")
            c.english = v;
        else if (l.key == "name.fr")
            c.french = v;
        else if (l.key == "name.de")
            c.german = v;
        else if (l.key == "name.it")
            c.italian = v;
        else if (l.key == "name.ru")
            c.russian = v;
        else if (l.key == "short")
            c.shortName = v;
        else if (l.key == "folder")
        {
            if (!IsFolderName(v))
                throw Fault(sourceName, l.number, "a folder name is letters, digits and '_'");
            c.folder = v;
        }
        else if (l.key == "values")
        {
            const std::vector<std::string> words = Words(v);
            if (words.size() != 3) throw Fault(sourceName, l.number, "values are A B C");
            c.valueA = ParseNumber(words[0], sourceName, l.number, 31);
            c.valueB = ParseNumber(words[1], sourceName, l.number, 127);
            c.valueC = ParseNumber(words[2], sourceName, l.number, 65535);
        }
        else if (l.key == "towns")
        {
            // Both parts are needed, but either may be empty; NewTownName reports an empty pool,
            // and only if a town has to be generated.
            const std::vector<std::string> parts = Split(v, '|');
            if (parts.size() != 2) throw Fault(sourceName, l.number, "towns are '<starts> | <ends>'");
            c.townStarts = Words(parts[0]);
            c.townEnds = Words(parts[1]);
        }
        else if (l.key == "clubwords")
            c.clubWords = Words(v);
        else if (l.key == "grounds")
            c.groundWords = Words(v);
        else if (l.key == "division")
        {
            const Fields f = fields({"clubs", "scale"});
            WorldDivision d;
            d.league = ParseNumber(f.first, sourceName, l.number, kMaxLeague);
            if (d.league == 0) throw Fault(sourceName, l.number, "league 0 means no league");
            // Without clubs= the size is 0, so a normal division that has listed clubs is later
            // refused as overfull.
            d.clubs = static_cast<int32_t>(named(f, "clubs", kMaxClubs, 0));
            if (const auto scale = f.named.find("scale"); scale != f.named.end())
            {
                if (scale->second != "large") throw Fault(sourceName, l.number, "scale=large is the only scale");
                d.largeOnly = true;
            }
            c.divisions.push_back(d);
        }
        else if (l.key == "city")
        {
            const Fields f = fields({"d", "e"});
            // Value E left out or 0 makes Lay use the country's own id.
            c.cities.push_back({f.first, named(f, "d", 0xFFFFFF, 0), named(f, "e", 0xFF, 0)});
        }
        else if (l.key == "stadium")
        {
            const Fields f = fields({"city", "capacity"});
            const auto city = f.named.find("city");
            if (city == f.named.end()) throw Fault(sourceName, l.number, "a stadium needs city=");
            c.stadiums.push_back({f.first, city->second, named(f, "capacity", 0x1FFFF, 10000)});
        }
        else if (l.key == "club")
        {
            const Fields f =
                fields({"stadium", "league", "kit", "scheme", "balance", "crowd", "attendance", "grade"});
            WorldClub club;
            club.name = f.first;
            const auto stadium = f.named.find("stadium");
            if (stadium == f.named.end()) throw Fault(sourceName, l.number, "a club needs stadium=");
            club.stadium = stadium->second;
            club.league = named(f, "league", kMaxLeague, 0);
            const auto kit = f.named.find("kit");
            if (kit == f.named.end()) throw Fault(sourceName, l.number, "a club needs kit=");
            // The number of colours and their names are not checked here. An empty "kit=" gives no
            // parts and an unknown colour passes, and Lay refuses both with the club's name.
            club.kit = Split(kit->second, ',');
            if (const auto scheme = f.named.find("scheme"); scheme != f.named.end())
                club.scheme = scheme->second;
            // Returns -1 for an absent field so that it differs from a given 0; Lay derives a
            // figure for the negative ones. The type is 64 bits and signed to hold both -1 and
            // every allowed value.
            const auto optional = [&](const char* name, uint32_t max) -> int64_t
            { return f.named.count(name) ? static_cast<int64_t>(named(f, name, max, 0)) : -1; };
            club.balance = optional("balance", 0x3FFFFFF);
            club.crowd = optional("crowd", 0x3FFFF);
            club.attendance = optional("attendance", 0x1FFFF);
            club.grade = optional("grade", 7);
            c.clubs.push_back(club);
        }
        else
            throw Fault(sourceName, l.number, "unknown key '" + l.key + "'");
    }
    if (!haveId || c.id == 0) throw Fault(sourceName, 1, "a country needs 'id:' from 1");
    if (c.english.empty()) throw Fault(sourceName, 1, "a country needs 'name:'");
    return c;
}

// Reads "id: text" lines without KeyLines, since spaces in an interface text matter and must
// survive. The trimmed copy serves only to find blank and comment lines. Ids may come in any order
// and with gaps.
std::map<int32_t, std::string> ParseInterfaceText(const std::string& text, const std::string& sourceName)
{
    std::map<int32_t, std::string> texts;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        // The text is kept up to the end of the line, so a carriage return would otherwise become
        // part of it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw Fault(sourceName, number, "expected 'id: text'");
        const int32_t id =
            static_cast<int32_t>(ParseNumber(Trim(line.substr(0, colon)), sourceName, number, 65535));
        std::string body = line.substr(colon + 1);
        // Drops just the one space after the colon: "12:  Hello" gives the text " Hello" with its
        // own leading space.
        if (!body.empty() && body[0] == ' ') body.erase(0, 1);
        if (!texts.emplace(id, body).second)
            throw Fault(sourceName, number, "id " + std::to_string(id) + " twice");
    }
    return texts;
}

// Changes only the settings named in the text and leaves the other members of sources as they
// were.
void ParseWorldSettings(const std::string& text, const std::string& sourceName, WorldSources& sources)
{
    for (const SourceLine& l : KeyLines(text, sourceName))
    {
        if (l.key == "large.clubs")
            sources.largeClubs = static_cast<int32_t>(ParseNumber(l.value, sourceName, l.number, kMaxClubs));
        else if (l.key == "first.club")
            sources.firstClub = l.value;
        else
            throw Fault(sourceName, l.number, "unknown key '" + l.key + "'");
    }
}

// Only the countries folder is required; each of the other files and folders is skipped if absent,
// which leaves its part of the sources at the default. A parse fault in any of them ends the whole
// read.
WorldSources ReadWorldSources(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    WorldSources sources;
    const fs::path settings = folder / "world.txt";
    if (fs::exists(settings)) ParseWorldSettings(ReadText(settings), settings.string(), sources);
    std::vector<fs::path> paths;
    const fs::path countries = folder / "countries";
    if (!fs::is_directory(countries)) throw std::runtime_error(countries.string() + ": no such folder");
    for (const fs::directory_entry& entry : fs::directory_iterator(countries))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") paths.push_back(entry.path());
    // directory_iterator gives no fixed order. Sorting makes the first reported fault the same on
    // each machine; the player lists below are sorted too, since they are passed on in this order.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths)
        sources.countries.push_back(ParseCountryText(ReadText(path), path.string()));
    const fs::path players = folder / "players";
    if (fs::is_directory(players))
    {
        std::vector<fs::path> lists;
        for (const fs::directory_entry& entry : fs::directory_iterator(players))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") lists.push_back(entry.path());
        std::sort(lists.begin(), lists.end());
        for (const fs::path& path : lists)
            sources.playerNames.push_back(ParsePlayerNamesText(ReadText(path), path.string()));
    }
    const fs::path managers = folder / "managers.txt";
    if (fs::exists(managers)) sources.managers = ParseManagerNamesText(ReadText(managers), managers.string());
    const fs::path competitions = folder / "competitions.txt";
    if (fs::exists(competitions))
        sources.competitions = ParseCompetitionsText(ReadText(competitions), competitions.string());
    const fs::path stages = folder / "stages.txt";
    if (fs::exists(stages)) sources.stageGraph = ParseStageGraphText(ReadText(stages), stages.string());
    const fs::path tactics = folder / "tactics.txt";
    if (fs::exists(tactics)) sources.tactics = ParseTacticsText(ReadText(tactics), tactics.string());
    const fs::path interface = folder / "interface";
    if (fs::is_directory(interface))
        for (const fs::directory_entry& entry : fs::directory_iterator(interface))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
            // The file's name without ".txt" is the language, and later the directory under
            // ASSETS: "French.txt" ends up in ASSETS/French. These entries need no sorting, as
            // they are stored by language.
            const std::string language = entry.path().stem().string();
            if (!IsFolderName(language))
                throw std::runtime_error(entry.path().string() + ": not a language name");
            sources.interfaceTexts[language] =
                ParseInterfaceText(ReadText(entry.path()), entry.path().string());
        }
    return sources;
}

// A fresh builder is used for each call, so nothing carries over from one world to the next, for
// example between a normal and a large build.
WorldImage BuildWorld(const WorldSources& sources, eWorldScale scale)
{
    return WorldBuilder(sources).Build(scale);
}

// Writes the files below assetRoot, creating directories as needed, and returns their paths in the
// order written. The set as a whole is not atomic: if an exception stops the loop, the files
// written before it stay in place.
std::vector<std::filesystem::path> WriteWorld(const WorldImage& image, const std::filesystem::path& assetRoot)
{
    std::vector<std::filesystem::path> written;
    for (const auto& [relative, bytes] : image.files)
    {
        const std::filesystem::path path = assetRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFileAtomically(path, bytes);
        written.push_back(path);
    }
    return written;
}
} // namespace content
