#include "tools/content/players_writer.h"

#include "engine/core/random.h"
#include "tools/content/codepage.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// The name generator takes names shorter than 11 characters from nationalities with more than 50 of each.
constexpr size_t kMaxNameLength = 10;
constexpr size_t kMinNames = 51;

constexpr uint32_t kSeed = 20080622;
// Every game starts on 22 June 2008; ages are counted to that day.
constexpr int kStartYear = 2008, kStartMonth = 6, kStartDay = 22;
constexpr uint32_t kMinutesPerDay = 1440;

constexpr int32_t kSmallestSquad = 14; // a team and three substitutes

// Ages as real squads have them: most players 21 to 30, fewer from 31, hardly any past 33, and youths of 16
// to 20 on every club's books (every sixth place of a squad). The oldest are few because the game's own
// rules retire its players from 34 to 38 and bring in youths of 16 to 20 in their slots: a world that started
// with many veterans would lose them all within a season or two and then hold a glut of teenagers.
constexpr uint32_t kFirstSeniorAge = 21;
constexpr uint32_t kYouthEvery = 6;
struct AgeWeight
{
    uint32_t age, weight;
};
constexpr AgeWeight kYouthAges[] = {{16, 1}, {17, 2}, {18, 3}, {19, 3}, {20, 3}};
constexpr AgeWeight kSeniorAges[] = {{21, 8}, {22, 10}, {23, 11}, {24, 11}, {25, 10}, {26, 10}, {27, 9},
                                     {28, 8}, {29, 7},  {30, 6},  {31, 5},  {32, 4},  {33, 1},  {34, 1}};

template <size_t N>
uint32_t DrawAge(SeededDraws& random, const AgeWeight (&profile)[N])
{
    uint32_t total = 0;
    for (const AgeWeight& a : profile)
        total += a.weight;
    uint32_t pick = random.Below(total);
    for (const AgeWeight& a : profile)
    {
        if (pick < a.weight) return a.age;
        pick -= a.weight;
    }
    return profile[N - 1].age;
}
constexpr int32_t kClublessPerFolder = 3;

constexpr uint32_t kGoalkeeper = 5;
constexpr uint32_t kDefenders[] = {8, 7, 1, 3, 2, 4};
constexpr uint32_t kMidfielders[] = {11, 18, 14, 16, 17, 12, 13};
constexpr uint32_t kAttackers[] = {15, 6};

// What a player is good at follows his position: a keeper keeps goal far better than he tackles, a forward
// finishes better than a defender. Each skill is the player's ability moved by his position's offset for it,
// give or take the spread. The groups are those the match engines read, and the skills are named after them
// (the page's and the training types' names): keeping 1, 9, 13, 14 (handling, command, agility, reflexes),
// with 3 and 5 (kicking, throwing) that only keepers have; defending 11, 18, 19 (marking, work rate,
// tackling); finishing 8 and 15 (finishing, shooting); passing 12; technique, crossing and dribbling 2, 6, 7;
// heading 4; pace and stamina 16, 17. Skill 10 (composure), which both the finishing and the defending of the
// engines weigh, and the form (20) stay at the ability for everyone. A player's ability is his worth all
// round: a keeper's is his keeping, a defender defends at it, and a forward's finishing stands well above it,
// his ability being held down by what a forward lacks (tackling, passing). The quick simulator's goals and
// results stay where they were with all skills at the ability (its finishing meets keepers and defenders).
constexpr int32_t kSkillSpread = 8;
struct SkillShape
{
    int32_t offsets[20];
};
struct SkillOffsets
{
    int32_t keeping, defending, finishing, passing, creating, heading, athletic;
};
constexpr int32_t OffsetOf(const SkillOffsets& o, int32_t skill)
{
    switch (skill)
    {
    case 1: case 3: case 5: case 9: case 13: case 14: return o.keeping;
    case 11: case 18: case 19: return o.defending;
    case 8: case 15: return o.finishing;
    case 12: return o.passing;
    case 2: case 6: case 7: return o.creating;
    case 4: return o.heading;
    case 16: case 17: return o.athletic;
    default: return 0;
    }
}
constexpr SkillShape Shape(const SkillOffsets& o)
{
    SkillShape shape{};
    for (int32_t i = 0; i < 20; ++i)
        shape.offsets[i] = OffsetOf(o, i + 1);
    return shape;
}
//                                          keep def  fin  pass create head pace
constexpr SkillShape kKeeperShape = Shape({0, -25, -30, -12, -25, -10, -8});
constexpr SkillShape kDefenderShape = Shape({-40, 0, -10, -4, -8, +6, 0});
constexpr SkillShape kMidfielderShape = Shape({-40, -4, 0, +6, +4, -6, +2});
constexpr SkillShape kAttackerShape = Shape({-40, -18, +15, -4, +2, +4, +2});

const SkillShape& ShapeOf(uint32_t position)
{
    if (position == kGoalkeeper) return kKeeperShape;
    if (std::find(std::begin(kDefenders), std::end(kDefenders), position) != std::end(kDefenders))
        return kDefenderShape;
    if (std::find(std::begin(kAttackers), std::end(kAttackers), position) != std::end(kAttackers))
        return kAttackerShape;
    return kMidfielderShape;
}

// Ability range of a squad by club level (1 top division .. 5 outside the leagues).
struct AbilityRange
{
    uint32_t low, high;
};
constexpr AbilityRange kAbilityOfLevel[] = {{52, 80}, {44, 70}, {38, 62}, {34, 56}, {26, 50}};

void AddNames(std::vector<std::string>& to, std::set<std::string>& seen, const std::string& words,
              const std::string& where, int line)
{
    std::istringstream in(words);
    for (std::string name; in >> name;)
    {
        if (EncodeText(name, eCodepage::Cp1252).size() > kMaxNameLength)
            throw Fault(where, line, "'" + name + "' is longer than 10 characters");
        if (!seen.insert(name).second) throw Fault(where, line, "'" + name + "' is given twice");
        to.push_back(name);
    }
}

// Positions of a squad of n, goalkeepers first.
std::vector<uint32_t> SquadPositions(int32_t n)
{
    const int32_t keepers = n >= 20 ? 3 : 2;
    const int32_t attackers = (n * 18 + 50) / 100;
    const int32_t defenders = (n - keepers - attackers) / 2;
    const int32_t midfielders = n - keepers - attackers - defenders;
    std::vector<uint32_t> positions(static_cast<size_t>(keepers), kGoalkeeper);
    for (int32_t i = 0; i < defenders; ++i)
        positions.push_back(kDefenders[i % std::size(kDefenders)]);
    for (int32_t i = 0; i < midfielders; ++i)
        positions.push_back(kMidfielders[i % std::size(kMidfielders)]);
    for (int32_t i = 0; i < attackers; ++i)
        positions.push_back(kAttackers[i % std::size(kAttackers)]);
    return positions;
}

class PlayerMaker
{
public:
    PlayerMaker(const std::vector<PlayerNameList>& lists,
                const std::function<uint16_t(const std::string&)>& addText)
        : m_addText(addText), m_start(GameMinutesOf(kStartYear, kStartMonth, kStartDay))
    {
        for (const PlayerNameList& list : lists)
        {
            if (!m_lists.emplace(list.country, &list).second)
                throw std::runtime_error("country " + std::to_string(list.country) + " has two name lists");
            m_knownAsLeft[list.country] = list.knownAs;
        }
    }

    bool HasList(uint32_t country) const { return m_lists.count(country) != 0; }

    // Mostly the club's own country; now and then another nationality with a list.
    uint32_t Nationality(SeededDraws& random, uint32_t home)
    {
        if (m_lists.size() < 2 || random.Below(100) < 85) return home;
        for (;;)
        {
            auto it = m_lists.begin();
            std::advance(it, random.Below(static_cast<uint32_t>(m_lists.size())));
            if (it->first != home) return it->first;
        }
    }

    // A player of the given age on 22 June 2008. Within one club no two share a surname while the list has
    // one left unused there: a squad page full of namesakes reads as a fault.
    PlayerRecord Make(SeededDraws& random, uint32_t country, uint32_t position, AbilityRange ability,
                      uint32_t age, std::set<uint16_t>& clubSurnames)
    {
        const PlayerNameList& names = *m_lists.at(country);
        PlayerRecord r;
        r.databaseFlag = true;
        r.country = country;
        r.position = position;
        r.firstName =
            m_addText(names.firstNames[random.Below(static_cast<uint32_t>(names.firstNames.size()))]);
        const uint32_t surnames = static_cast<uint32_t>(names.surnames.size());
        for (uint32_t tries = 0; tries < surnames; ++tries)
        {
            r.surname = m_addText(names.surnames[random.Below(surnames)]);
            if (clubSurnames.insert(r.surname).second) break;
        }
        std::vector<std::string>& knownAs = m_knownAsLeft[country];
        if (!knownAs.empty() && random.OneIn(12))
        {
            const size_t pick = random.Below(static_cast<uint32_t>(knownAs.size()));
            r.knownAs = m_addText(knownAs[pick]);
            knownAs.erase(knownAs.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        // The game counts a year as 365 days, so the player is exactly that old to it.
        const uint32_t days = age * 365 + random.Below(365);
        r.birthMinutes = m_start - days * kMinutesPerDay;
        // A youth has not reached the level of his club's seniors yet; he grows towards his peak in the game.
        const uint32_t youthGap = age < kFirstSeniorAge ? (kFirstSeniorAge - age) * 3 : 0;
        r.ability = std::max<uint32_t>(20, random.Between(ability.low, ability.high) - youthGap);
        const SkillShape& shape = ShapeOf(position);
        for (size_t i = 0; i < r.skills.size(); ++i)
        {
            const int32_t v = static_cast<int32_t>(r.ability) + shape.offsets[i] +
                              static_cast<int32_t>(random.Below(2 * kSkillSpread + 1)) - kSkillSpread;
            r.skills[i] = static_cast<uint8_t>(std::clamp(v, 1, 99));
        }
        return r;
    }

private:
    std::map<uint32_t, const PlayerNameList*> m_lists;
    std::map<uint32_t, std::vector<std::string>> m_knownAsLeft;
    const std::function<uint16_t(const std::string&)>& m_addText;
    uint32_t m_start;
};

} // namespace

PlayerNameList ParsePlayerNamesText(const std::string& text, const std::string& sourceName)
{
    PlayerNameList list;
    std::set<std::string> firsts, surnames, knownAs;
    bool haveCountry = false;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw Fault(sourceName, number, "expected 'key: value'");
        const std::string key = line.substr(start, line.find_last_not_of(" \t", colon - 1) + 1 - start);
        const std::string value = line.substr(colon + 1);
        if (key == "country")
        {
            std::istringstream v(value);
            unsigned long id = 0;
            std::string rest;
            if (!(v >> id) || (v >> rest) || id == 0 || id > 255)
                throw Fault(sourceName, number, "a country id is 1..255");
            list.country = static_cast<uint32_t>(id);
            haveCountry = true;
        }
        else if (key == "first")
            AddNames(list.firstNames, firsts, value, sourceName, number);
        else if (key == "surname")
            AddNames(list.surnames, surnames, value, sourceName, number);
        else if (key == "knownas")
            AddNames(list.knownAs, knownAs, value, sourceName, number);
        else
            throw Fault(sourceName, number, "unknown key '" + key + "'");
    }
    if (!haveCountry) throw Fault(sourceName, 1, "a name list needs 'country:'");
    if (list.firstNames.size() < kMinNames || list.surnames.size() < kMinNames)
        throw Fault(sourceName, number,
                    "a name list needs more than 50 first names and more than 50 surnames (has " +
                        std::to_string(list.firstNames.size()) + " and " +
                        std::to_string(list.surnames.size()) + ")");
    return list;
}

std::vector<uint8_t> PlayerRecord::Pack() const
{
    std::vector<uint8_t> bytes(kSize, 0);
    PutLittleEndian(bytes, 0, (databaseFlag ? 1u : 0u) | FieldBits(birthMinutes, 1, 31, "birth date"));
    PutLittleEndian(bytes, 8,
          (keep ? 1u : 0u) | FieldBits(firstName, 1, 16, "first name") | FieldBits(id, 17, 15, "player id"));
    PutLittleEndian(bytes, 12, FieldBits(surname, 0, 16, "surname") | FieldBits(knownAs, 16, 16, "known-as name"));
    const auto skill = [this](int n, int shift)
    {
        static const char* const names[kSkillCount] = {
            "skill 1",  "skill 2",  "skill 3",  "skill 4",  "skill 5",  "skill 6",  "skill 7",
            "skill 8",  "skill 9",  "skill 10", "skill 11", "skill 12", "skill 13", "skill 14",
            "skill 15", "skill 16", "skill 17", "skill 18", "skill 19", "skill 20"};
        return FieldBits(skills[static_cast<size_t>(n - 1)], shift, 7, names[n - 1]);
    };
    PutLittleEndian(bytes, 16, FieldBits(club, 0, 11, "club") | FieldBits(country, 11, 8, "country") | skill(20, 19));
    PutLittleEndian(bytes, 20, skill(1, 0) | skill(2, 7) | skill(3, 14) | skill(5, 21));
    PutLittleEndian(bytes, 24, skill(4, 0) | skill(6, 13) | skill(7, 20));
    PutLittleEndian(bytes, 28,
          skill(8, 0) | skill(9, 7) | (mark ? 1u << 14 : 0u) | FieldBits(position, 15, 5, "position") |
              skill(10, 20));
    PutLittleEndian(bytes, 32, skill(11, 7) | skill(12, 14) | skill(13, 21));
    PutLittleEndian(bytes, 36,
          FieldBits(ability, 0, 7, "ability") | skill(14, 7) | FieldBits(squadNumber, 14, 7, "squad number") |
              skill(15, 21));
    PutLittleEndian(bytes, 40, skill(16, 0) | skill(17, 7) | skill(18, 14) | skill(19, 21));
    return bytes;
}

uint32_t GameMinutesOf(int year, int month, int day)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    const sys_days first{std::chrono::year{1800} / 1 / 1};
    return static_cast<uint32_t>((date - first).count()) * kMinutesPerDay;
}

PlayersImage BuildPlayers(const std::vector<PlayerNameList>& lists, const std::vector<PlayerClub>& clubs,
                          const std::function<uint16_t(const std::string&)>& addText, int32_t idLimit)
{
    PlayerMaker maker(lists, addText);
    PlayersImage image;

    // Squad sizes first, so the ids can be checked before anything is made.
    std::vector<int32_t> sizes;
    std::vector<SeededDraws> randoms;
    int32_t leaguePlayers = 0, outside = 0, total = 0;
    std::map<std::string, uint32_t> folderCountry;
    for (const PlayerClub& club : clubs)
    {
        if (!maker.HasList(club.country))
            throw std::runtime_error("club " + std::to_string(club.id) + ": country " +
                                     std::to_string(club.country) + " has no name list");
        randoms.emplace_back(kSeed ^ club.id * 2654435761u);
        sizes.push_back(static_cast<int32_t>(randoms.back().Between(22, 26)));
        total += sizes.back();
        if (club.level >= 5)
            ++outside;
        else
            leaguePlayers += sizes.back();
        if (!club.folder.empty()) folderCountry.emplace(club.folder, club.country);
    }
    const int32_t clubless = static_cast<int32_t>(folderCountry.size()) * kClublessPerFolder;
    if (total + clubless > idLimit)
    {
        const int32_t room = idLimit - leaguePlayers - clubless;
        const int32_t size = outside ? std::min<int32_t>(22, room / outside) : 0;
        if (size < kSmallestSquad)
            throw std::runtime_error(std::to_string(clubs.size()) + " clubs need more than the " +
                                     std::to_string(idLimit) + " player ids");
        // The ids left over go one at a time to those clubs in turn, none above its full squad, so that
        // every id is used (their full squads need more than the room).
        const std::vector<int32_t> full = sizes;
        for (size_t i = 0; i < clubs.size(); ++i)
            if (clubs[i].level >= 5) sizes[i] = size;
        for (int32_t left = room - size * outside; left > 0;)
            for (size_t i = 0; i < clubs.size() && left > 0; ++i)
                if (clubs[i].level >= 5 && sizes[i] < full[i])
                {
                    ++sizes[i];
                    --left;
                }
        image.reducedSquad = size;
    }

    uint32_t nextId = 1;
    const auto store = [&](PlayerRecord& r, const std::string& folder)
    {
        r.id = nextId++;
        image.folders[folder].push_back(r.Pack());
        ++image.players;
    };
    for (size_t i = 0; i < clubs.size(); ++i)
    {
        const PlayerClub& club = clubs[i];
        SeededDraws& random = randoms[i];
        // The club's own strength within its level.
        const AbilityRange range = kAbilityOfLevel[std::clamp(club.level, 1, 5) - 1];
        const uint32_t third = (range.high - range.low) / 3;
        const uint32_t shift = random.Below(third + 1);
        const AbilityRange squad = {range.low + shift, range.high - third + shift};
        // The keepers wear 1, 13 and 25; the others take the free numbers from 2 on, with now and then a gap.
        static constexpr uint32_t kKeeperNumbers[] = {1, 13, 25};
        size_t keepers = 0;
        uint32_t next = 2, place = 0;
        std::set<uint16_t> surnames;
        for (uint32_t position : SquadPositions(sizes[i]))
        {
            const uint32_t country = maker.Nationality(random, club.country);
            const bool youth = ++place % kYouthEvery == 0;
            const uint32_t age = youth ? DrawAge(random, kYouthAges) : DrawAge(random, kSeniorAges);
            PlayerRecord r = maker.Make(random, country, position, squad, age, surnames);
            r.club = club.id;
            r.mark = random.OneIn(25);
            if (position == kGoalkeeper && keepers < std::size(kKeeperNumbers))
                r.squadNumber = kKeeperNumbers[keepers++];
            else
            {
                while (next == 13 || next == 25)
                    ++next;
                r.squadNumber = next++;
                if (next > 12 && next < 60 && random.OneIn(5)) next += random.Between(1, 4);
            }
            store(r, club.folder);
        }
    }
    // Players without a club whom the game keeps: free agents, the last of each folder with the mark.
    for (const auto& [folder, country] : folderCountry)
    {
        SeededDraws random(kSeed ^ Fnv1a(folder));
        std::set<uint16_t> surnames;
        for (int32_t n = 0; n < kClublessPerFolder; ++n)
        {
            const uint32_t age = DrawAge(random, kSeniorAges);
            PlayerRecord r = maker.Make(random, country, n == 0 ? kGoalkeeper : kMidfielders[n], kAbilityOfLevel[2],
                                        age, surnames);
            r.keep = true;
            r.mark = n == kClublessPerFolder - 1;
            store(r, folder);
            ++image.clubless;
        }
    }
    return image;
}
} // namespace content
