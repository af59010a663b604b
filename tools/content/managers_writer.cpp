/*
 * Turns text sources into the game's table of managers. There are two ways in: an explicit list is
 * parsed straight into records, while name pools are parsed first and then combined with club
 * posts and countries to generate managers. Both end in ManagerRecord values, which are packed to
 * a fixed size and joined into one file. Birth dates are held as minutes since 1 January 1800 on
 * both ways. Generation draws its numbers from a seed made of the manager's id, so equal inputs in
 * equal order give equal managers. Parse errors name the source and mostly the line.
 */
#include "tools/content/managers_writer.h"

#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Limits both the "unemployed" number in the source and the total of employed and unemployed
// managers that GenerateManagers accepts.
constexpr int32_t kTableCapacity = 2995;
// The game starts in 2008; managers are 36 to 64 then.
constexpr int32_t kFirstBirthYear = 1944;
constexpr int32_t kLastBirthYear = 1972;
// Upper bound for the tactic drawn for a generated manager. An explicit list is freer and may give
// any value from 0 to 31, which is what the record's five bits hold.
constexpr uint32_t kFormations = 8;

// Rating percents of a club's manager by league level, and of an unemployed one.
struct RatingRange
{
    uint32_t low, high;
};
// Indexed by league level minus one, so level 1 takes 55 and 85. The number of entries must agree
// with the clamp to 1..5 in GenerateManagers.
constexpr RatingRange kRatingOfLevel[] = {{55, 85}, {45, 70}, {35, 60}, {30, 50}, {20, 45}};
constexpr RatingRange kUnemployedRating = {25, 70};

// A pool that lists the country beats the default pool wherever the two stand in the source,
// because the default is only remembered while the search goes on. The result refers into sources
// and is valid only as long as that object is alive and its pools unchanged.
const ManagerNamePool& PoolOf(const ManagerSources& sources, uint32_t country)
{
    const ManagerNamePool* fallback = nullptr;
    for (const ManagerNamePool& pool : sources.pools)
    {
        if (pool.countries.empty())
            fallback = &pool;
        else if (std::find(pool.countries.begin(), pool.countries.end(), country) != pool.countries.end())
            return pool;
    }
    if (!fallback) throw std::runtime_error("no manager name pool for country " + std::to_string(country));
    return *fallback;
}
} // namespace

std::vector<uint8_t> ManagerRecord::Pack() const
{
    // Starts from zeros, so the bytes between the fields, such as 1 to 3 and 14 to 15, are written
    // as zero.
    std::vector<uint8_t> out(kSize, 0);
    PutLittleEndian(out, 0, FieldBits(tactic, 0, 5, "manager tactic"), 1);
    // Minutes fit 31 bits with room to spare: the last date GameMinutesOfDate accepts, at the end
    // of 2399, is about 316 million, and the field reaches about 2147 million.
    PutLittleEndian(out, 4, FieldBits(birthDate, 0, 31, "manager birth date"));
    PutLittleEndian(out, 8, firstName, 2);
    // Twelve bits hold up to 4095, the same limit ParseManagerListText sets for an id.
    PutLittleEndian(out, 10, FieldBits(id, 0, 12, "manager id"), 2);
    PutLittleEndian(out, 12, surname, 2);
    PutLittleEndian(out, 16, FieldBits(country, 0, 8, "manager country"), 1);
    PutLittleEndian(out, 17, FieldBits(ratingPercent, 0, 7, "manager rating percent"), 1);
    return out;
}

std::vector<uint8_t> BuildManagersFile(const std::vector<ManagerRecord>& records)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const ManagerRecord& record : records)
        packed.push_back(record.Pack());
    return BuildRecordFile(ManagerRecord::kSize, packed);
}

// Minutes from 1 January 1800 to the start of the given day, in the Gregorian calendar. 1 January
// 1960 lies 160 years of 365 days and 38 leap days later, so 58438 days or 84150720 minutes.
uint32_t GameMinutesOfDate(int32_t year, int32_t month, int32_t day)
{
    if (year < 1800 || year > 2399 || month < 1 || month > 12 || day < 1 || day > 31)
        throw std::out_of_range("date outside 1800..2399");
    // Days from the civil calendar, counted from 1 January 1800.
    const auto daysFromCivil = [](int64_t y, int64_t m, int64_t d)
    {
        // January and February are counted with the year before, so a leap day falls at the very
        // end of the counted year and does not shift any month within it.
        y -= m <= 2;
        // Plain division is enough because the checked range keeps y at 1799 or more; a negative
        // year would round the wrong way.
        const int64_t era = y / 400;
        const int64_t yoe = y - era * 400;
        // Day of the year that begins on 1 March, from 0. For 1 March the month term is 0 and the
        // result 0; for 1 January it is 10, and (153 * 10 + 2) / 5 gives 306.
        const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // 146097 is the number of days in 400 Gregorian years, after which the calendar repeats.
        return era * 146097 + doe;
    };
    const int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1800, 1, 1);
    return static_cast<uint32_t>(days * 1440);
}

// Reads "key: value" lines in order. The "first" and "surnames" lines belong to the latest "pool"
// line above them, so the order of lines matters; "unemployed" may stand anywhere, and a later one
// replaces an earlier one.
ManagerSources ParseManagerNamesText(const std::string& text, const std::string& sourceName)
{
    ManagerSources sources;
    std::istringstream in(text);
    int number = 0;
    // Captures the line counter by reference, so the message carries the line being read when the
    // error is raised.
    const auto fault = [&](const std::string& message)
    { return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + message); };
    // Country ids of all pools so far, which keeps a country from being claimed twice.
    std::set<uint32_t> pooled;
    bool haveDefault = false;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw fault("expected 'key: value'");
        const std::string key = Trim(line.substr(0, colon));
        const std::vector<std::string> words = Words(line.substr(colon + 1));
        const auto number32 = [&](const std::string& word, uint32_t max)
        {
            // At most nine digits, so the largest value is 999999999 and neither stoul nor the
            // cast to 32 bits can overflow. A sign is refused as well, since only digits pass.
            if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
                throw fault("'" + word + "' is not a number");
            const uint32_t value = static_cast<uint32_t>(std::stoul(word));
            if (value > max) throw fault(word + " is above " + std::to_string(max));
            return value;
        };
        if (key == "unemployed")
        {
            if (words.size() != 1) throw fault("unemployed is one number");
            sources.unemployed = static_cast<int32_t>(number32(words[0], kTableCapacity));
        }
        else if (key == "pool")
        {
            ManagerNamePool pool;
            if (words.size() == 1 && words[0] == "default")
            {
                // A default pool is one whose country list stays empty; PoolOf recognises it by
                // that alone. This is why a pool line without any word is an error and not a
                // default.
                if (haveDefault) throw fault("the default pool is given twice");
                haveDefault = true;
            }
            else
            {
                if (words.empty()) throw fault("a pool names its country ids or 'default'");
                for (const std::string& word : words)
                {
                    const uint32_t country = number32(word, 255);
                    // The insert fails for an id already seen, whether in an earlier pool or on
                    // this same line.
                    if (country == 0 || !pooled.insert(country).second)
                        throw fault("country " + word + " is 0 or in two pools");
                    pool.countries.push_back(country);
                }
            }
            sources.pools.push_back(pool);
        }
        else if (key == "first" || key == "surnames")
        {
            if (sources.pools.empty()) throw fault("names come after 'pool:'");
            // Names are appended, so a pool may spread them over several lines. A name repeated in
            // the source stays in the list twice and is drawn more often.
            std::vector<std::string>& names =
                key == "first" ? sources.pools.back().firstNames : sources.pools.back().surnames;
            names.insert(names.end(), words.begin(), words.end());
        }
        else
            throw fault("unknown key '" + key + "'");
    }
    // Can be checked only at the end, as a pool's names follow its own line. GenerateManagers
    // relies on it when it draws an index below the size of each list.
    for (const ManagerNamePool& pool : sources.pools)
        if (pool.firstNames.empty() || pool.surnames.empty())
            throw std::runtime_error(sourceName + ": every pool needs first names and surnames");
    return sources;
}

// Reads lines such as "manager: 12 | first=3 | country=44". The id comes first and is required;
// the other fields may follow in any order, and those left out keep the record's defaults.
std::vector<ManagerRecord> ParseManagerListText(const std::string& text, const std::string& sourceName)
{
    std::vector<ManagerRecord> records;
    std::istringstream in(text);
    int number = 0;
    const auto fault = [&](const std::string& message)
    { return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + message); };
    const auto parse = [&](const std::string& word, uint32_t max)
    {
        if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
            throw fault("'" + word + "' is not a number");
        // Up to ten digits were let through, which can exceed 32 bits, so the value is compared
        // with the limit in the wider type before it is narrowed.
        const unsigned long long value = std::stoull(word);
        if (value > max) throw fault(word + " is above " + std::to_string(max));
        return static_cast<uint32_t>(value);
    };
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || Trim(line.substr(0, colon)) != "manager")
            throw fault("expected 'manager: <id> | ...'");
        std::istringstream fields(line.substr(colon + 1));
        std::string field;
        std::getline(fields, field, '|');
        ManagerRecord r;
        r.id = parse(Trim(field), 4095);
        // Birth date of a manager whose line has no "born" field.
        r.birthDate = GameMinutesOfDate(1960, 1, 1);
        while (std::getline(fields, field, '|'))
        {
            const size_t equals = field.find('=');
            if (equals == std::string::npos) throw fault("expected name=value, not '" + Trim(field) + "'");
            const std::string name = Trim(field.substr(0, equals));
            const std::string value = Trim(field.substr(equals + 1));
            if (name == "first")
                r.firstName = static_cast<uint16_t>(parse(value, 0xFFFF));
            else if (name == "surname")
                r.surname = static_cast<uint16_t>(parse(value, 0xFFFF));
            else if (name == "country")
                r.country = parse(value, 255);
            else if (name == "rating")
                r.ratingPercent = parse(value, 127);
            else if (name == "tactic")
                r.tactic = parse(value, 31);
            else if (name == "born")
            {
                if (value.size() != 10 || value[4] != '-' || value[7] != '-')
                    throw fault("born is YYYY-MM-DD");
                // Only the range error of GameMinutesOfDate is reworded with the line number. A
                // part that is not a number throws the fault from parse, a runtime_error, which
                // passes this handler with its own message.
                try
                {
                    r.birthDate = GameMinutesOfDate(static_cast<int32_t>(parse(value.substr(0, 4), 9999)),
                                                    static_cast<int32_t>(parse(value.substr(5, 2), 99)),
                                                    static_cast<int32_t>(parse(value.substr(8, 2), 99)));
                }
                catch (const std::out_of_range&)
                {
                    throw fault("born: no such date in 1800..2399");
                }
            }
            else
                throw fault("unknown field '" + name + "'");
        }
        records.push_back(r);
    }
    return records;
}

std::vector<GeneratedManager> GenerateManagers(const ManagerSources& sources,
                                               const std::vector<ManagerPost>& posts,
                                               const std::vector<uint32_t>& countries)
{
    // A negative number of unemployed counts as none.
    const size_t total = posts.size() + static_cast<size_t>(std::max(sources.unemployed, 0));
    if (total > static_cast<size_t>(kTableCapacity))
        throw std::runtime_error("more than " + std::to_string(kTableCapacity) + " managers");
    // The list of countries is used with a modulo below, so it must not be empty once there are
    // unemployed managers to place.
    if (sources.unemployed > 0 && countries.empty())
        throw std::runtime_error("unemployed managers need a country");
    std::vector<GeneratedManager> managers;
    // A name is used once while the pool has names left.
    std::set<std::string> used;
    for (size_t i = 0; i < total; ++i)
    {
        // Ids run from 1 in the order of the posts, with the unemployed after them. Reordering the
        // posts therefore changes ids and, through the seed, the managers too.
        const uint32_t id = static_cast<uint32_t>(i + 1);
        const bool employed = i < posts.size();
        // The unemployed go round the countries in turn: with three posts and two countries, i =
        // 3, 4, 5 take countries 0, 1, 0.
        const uint32_t country =
            employed ? posts[i].country : countries[(i - posts.size()) % countries.size()];
        // Levels outside 1..5 take the nearest range, so 0 is treated as 1 and 9 as 5.
        const RatingRange range =
            employed ? kRatingOfLevel[std::clamp(posts[i].level, 1, 5) - 1] : kUnemployedRating;
        // Each manager gets a generator of its own, seeded from the id alone; the product wraps at
        // 32 bits, which unsigned arithmetic defines. Name attempts use draws from it too, so a
        // clash with an earlier name also changes this manager's rating, tactic and birth date.
        SeededDraws draws(id * 2654435761u + 97u);
        const ManagerNamePool& pool = PoolOf(sources, country);
        GeneratedManager m;
        // Bounded because a small pool can run out: two first names and two surnames make four
        // names, and a fifth manager has to repeat one. After 16 attempts the last name drawn is
        // kept.
        for (int attempt = 0; attempt < 16; ++attempt)
        {
            m.firstName = pool.firstNames[draws.Below(static_cast<uint32_t>(pool.firstNames.size()))];
            m.surname = pool.surnames[draws.Below(static_cast<uint32_t>(pool.surnames.size()))];
            if (used.insert(m.firstName + " " + m.surname).second) break;
        }
        m.record.id = id;
        m.record.country = country;
        m.record.ratingPercent = draws.Between(range.low, range.high);
        m.record.tactic = draws.Between(1, kFormations);
        // Drawn one by one, day first: the order of a call's arguments differs between compilers, and the
        // same sources must give the same world with any of them.
        const auto day = static_cast<int32_t>(draws.Between(1, 28));
        const auto month = static_cast<int32_t>(draws.Between(1, 12));
        const auto year = static_cast<int32_t>(draws.Between(kFirstBirthYear, kLastBirthYear));
        // Days are drawn only up to 28, so any month and year make a real date.
        m.record.birthDate = GameMinutesOfDate(year, month, day);
        managers.push_back(m);
    }
    return managers;
}
} // namespace content
