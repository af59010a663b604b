/*
 * Checks the player side of the content tools in four steps: packing one record into bits, parsing
 * name lists, staffing clubs from those lists, and writing the result into a whole world build.
 * Packed bytes are read back through U32 and Unpack, whose shifts are spelled out here apart from
 * Pack, so a field that moves in the writer fails here. The generated lists from NamesText feed
 * the parser, and the parsed lists feed the squad and world tests. The squad test shares one text
 * table between its builds, so later builds meet names that are already stored.
 */
#include "tools/content/players_writer.h"
#include "tools/content/world_compiler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace
{
// Reads four bytes with the lowest first: 02 E8 00 00 gives 0xE802. The at() call throws on a
// short buffer, so a truncated record ends the test instead of reading past its end.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
}

// The eleven words of a packed record.
std::vector<uint32_t> Words(const content::PlayerRecord& r)
{
    const std::vector<uint8_t> bytes = r.Pack();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return. A wrong size is therefore recorded and the loop still runs.
    EXPECT_EQ(bytes.size(), content::PlayerRecord::kSize);
    std::vector<uint32_t> words;
    for (size_t at = 0; at < bytes.size(); at += 4)
        words.push_back(U32(bytes, at));
    return words;
}

// A list of n generated names of each kind ("F1".."Fn", "S1".."Sn").
std::string NamesText(uint32_t country, int n, const std::string& extra = {})
{
    // The country number is part of each name, so lists of two countries share none: country 29
    // gives F29x1, S29x1 and so on. The extra text goes in as whole lines after the lists, where a
    // second "first:" line adds to the first one.
    std::string text = "# names\ncountry: " + std::to_string(country) + "\nfirst:";
    for (int i = 1; i <= n; ++i)
        text += " F" + std::to_string(country) + "x" + std::to_string(i);
    text += "\nsurname:";
    for (int i = 1; i <= n; ++i)
        text += " S" + std::to_string(country) + "x" + std::to_string(i);
    return text + "\n" + extra;
}

struct PackedPlayer
{
    uint32_t id, club, country, position, squadNumber;
    bool keep, mark;
};

// The values must stand in the order of PackedPlayer's members, as the braces fill them by
// position. Offsets count bytes, so word 4 is at 16 and word 7 at 28. The shift binds tighter than
// the mask: with word 4 at 0xE802, the low eleven bits give club 2, and 0xE802 >> 11 gives country
// 29.
PackedPlayer Unpack(const std::vector<uint8_t>& r)
{
    return {
        U32(r, 8) >> 17,         U32(r, 16) & 0x7FF,   U32(r, 16) >> 11 & 0xFF,    U32(r, 28) >> 15 & 0x1F,
        U32(r, 36) >> 14 & 0x7F, (U32(r, 8) & 1) != 0, (U32(r, 28) >> 14 & 1) != 0};
}
} // namespace

TEST(PlayersWriter, EveryFieldLandsOnItsOwnBits)
{
    struct Case
    {
        const char* field;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(content::PlayerRecord&);
        size_t word; // index of the u32
        uint32_t bits;
    };
    // Each field is set to the largest value it can hold, so its lowest and highest bits are both
    // seen. Country 0xFF, for instance, starts at bit 11 above the club and gives 0xFF << 11 =
    // 0x7F800.
    const Case cases[] = {
        {"database flag", [](content::PlayerRecord& r) { r.databaseFlag = true; }, 0, 1},
        {"birth date", [](content::PlayerRecord& r) { r.birthMinutes = 0x7FFFFFFF; }, 0, 0xFFFFFFFE},
        {"keep", [](content::PlayerRecord& r) { r.keep = true; }, 2, 1},
        {"first name", [](content::PlayerRecord& r) { r.firstName = 0xFFFF; }, 2, 0x1FFFE},
        {"id", [](content::PlayerRecord& r) { r.id = 0x7FFF; }, 2, 0xFFFE0000},
        {"surname", [](content::PlayerRecord& r) { r.surname = 0xFFFF; }, 3, 0xFFFF},
        {"known as", [](content::PlayerRecord& r) { r.knownAs = 0xFFFF; }, 3, 0xFFFF0000},
        {"club", [](content::PlayerRecord& r) { r.club = 0x7FF; }, 4, 0x7FF},
        {"country", [](content::PlayerRecord& r) { r.country = 0xFF; }, 4, 0x7F800},
        {"mark", [](content::PlayerRecord& r) { r.mark = true; }, 7, 1u << 14},
        {"position", [](content::PlayerRecord& r) { r.position = 0x1F; }, 7, 0x1Fu << 15},
        {"ability", [](content::PlayerRecord& r) { r.ability = 0x7F; }, 9, 0x7F},
        {"squad number", [](content::PlayerRecord& r) { r.squadNumber = 0x7F; }, 9, 0x7Fu << 14},
    };
    for (const Case& c : cases)
    {
        // A fresh record packs to zeros, which is why the words other than the field's own are
        // expected to be 0. Going through all of them also catches a field that spills into its
        // neighbour.
        content::PlayerRecord r;
        c.set(r);
        const std::vector<uint32_t> words = Words(r);
        for (size_t w = 0; w < words.size(); ++w)
            EXPECT_EQ(words[w], w == c.word ? c.bits : 0u) << c.field << " word " << w;
    }

    // Skill n: its word and first bit.
    const std::pair<size_t, int> skills[20] = {
        {5, 0}, {5, 7},  {5, 14}, {6, 0}, {5, 21}, {6, 13}, {6, 20}, {7, 0},   {7, 7},   {7, 20},
        {8, 7}, {8, 14}, {8, 21}, {9, 7}, {9, 21}, {10, 0}, {10, 7}, {10, 14}, {10, 21}, {4, 19}};
    // The index counts from 0 while the message counts skills from 1. The last one, skill 20, sits
    // apart from the rest in word 4, on bits 19 to 25 just above the country.
    for (size_t s = 0; s < 20; ++s)
    {
        content::PlayerRecord r;
        r.skills[s] = 0x7F;
        const std::vector<uint32_t> words = Words(r);
        for (size_t w = 0; w < words.size(); ++w)
            EXPECT_EQ(words[w], w == skills[s].first ? 0x7Fu << skills[s].second : 0u)
                << "skill " << s + 1 << " word " << w;
    }

    // One past the largest value: 0x8000 needs a sixteenth bit where the id has fifteen, and 128
    // an eighth where a skill has seven. Pack must throw, since the extra bit would otherwise land
    // in another field or be lost.
    content::PlayerRecord tooBig;
    tooBig.id = 0x8000;
    EXPECT_THROW(tooBig.Pack(), std::out_of_range);
    // Clears the id, which would otherwise still cause the throw and hide whether the skill is
    // checked.
    tooBig = {};
    tooBig.skills[19] = 128;
    EXPECT_THROW(tooBig.Pack(), std::out_of_range);
}

TEST(PlayersWriter, NameListsAndTheirFaults)
{
    // 51 names of a kind is the smallest number accepted, as the 50 in the fault list below is
    // refused. The known-as line is split at the blank into two entries.
    const content::PlayerNameList list =
        content::ParsePlayerNamesText(NamesText(29, 51, "knownas: Tiko Nené\n"), "l");
    EXPECT_EQ(list.country, 29u);
    EXPECT_EQ(list.firstNames.size(), 51u);
    EXPECT_EQ(list.surnames.size(), 51u);
    EXPECT_EQ(list.knownAs, (std::vector<std::string>{"Tiko", "Nené"}));

    // Most rows change one thing in a list that would otherwise parse, so the fault can come only
    // from that change. "Abcdefghijk" has eleven letters, one over the limit.
    const std::pair<std::string, const char*> faults[] = {
        {NamesText(29, 50), "more than 50"},
        {NamesText(29, 51, "first: F29x7\n"), "'F29x7' is given twice"},
        {NamesText(29, 51, "surname: Abcdefghijk\n"), "longer than 10"},
        {NamesText(29, 51, "nickname: Bo\n"), "unknown key 'nickname'"},
        {NamesText(0, 51), "country id is 1..255"},
        {"first: A\nsurname: B\n", "needs 'country:'"},
        {NamesText(29, 51, "first: Ł\n"), ""}, // not in code page 1252
    };
    for (const auto& [text, message] : faults)
    {
        try
        {
            content::ParsePlayerNamesText(text, "names.txt");
            ADD_FAILURE() << "accepted: " << message;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(PlayersWriter, SquadsForEveryClubAndAFewKeptFreeAgents)
{
    const std::vector<content::PlayerNameList> lists = {
        content::ParsePlayerNamesText(NamesText(29, 60), "a"),
        content::ParsePlayerNamesText(NamesText(26, 55), "b")};
    // The ids must run from 1 in this order, because the checks below find a club as clubs[id -
    // 1]. Clubs 2 and 3 are the league clubs; 1 and 4, with 5 as their third value, stand outside
    // the leagues.
    const std::vector<content::PlayerClub> clubs = {
        {1, 26, 5, ""}, {2, 29, 1, "HARLAND"}, {3, 29, 2, "HARLAND"}, {4, 29, 5, "HARLAND"}};
    std::map<uint16_t, std::string> texts;
    // Gives a name its id, reusing the old one when the text is already there. Ids start at 1 and
    // nothing is removed, so size + 1 is always free: two new names get 1 and 2, and the first one
    // asked for again gets 1.
    const auto addText = [&texts](const std::string& name)
    {
        for (const auto& [id, text] : texts)
            if (text == name) return id;
        const uint16_t id = static_cast<uint16_t>(texts.size() + 1);
        texts[id] = name;
        return id;
    };
    const content::PlayersImage image = content::BuildPlayers(lists, clubs, addText);
    ASSERT_EQ(image.folders.size(), 2u);
    EXPECT_EQ(image.clubless, 3);
    EXPECT_EQ(image.reducedSquad, 0);

    std::set<uint32_t> ids;
    std::map<uint32_t, int> squad, keepers, home;
    int kept = 0, keptMarked = 0;
    for (const auto& [folder, records] : image.folders)
        for (const std::vector<uint8_t>& bytes : records)
        {
            const PackedPlayer p = Unpack(bytes);
            // The set spans both folders, so an id used in two different files counts as a
            // duplicate too.
            EXPECT_TRUE(ids.insert(p.id).second) << p.id;
            // Bit 0 of this word is the keep flag, hence the shift by one before the first name's
            // sixteen bits.
            EXPECT_TRUE(texts.count(static_cast<uint16_t>(U32(bytes, 8) >> 1 & 0xFFFF)));
            EXPECT_TRUE(texts.count(static_cast<uint16_t>(U32(bytes, 12) & 0xFFFF)));
            // Club 0 marks a free agent. He must be dealt with before the lines below, where club
            // - 1 would wrap round and index far outside the list.
            if (p.club == 0)
            {
                EXPECT_EQ(folder, "HARLAND");
                EXPECT_TRUE(p.keep);
                EXPECT_EQ(p.country, 29u);
                ++kept;
                keptMarked += p.mark;
                continue;
            }
            EXPECT_EQ(folder, clubs[p.club - 1].folder) << p.id;
            ++squad[p.club];
            keepers[p.club] += p.position == 5;
            home[p.club] += p.country == clubs[p.club - 1].country;
            EXPECT_GE(p.squadNumber, 1u);
            EXPECT_LE(p.squadNumber, 99u);
        }
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(keptMarked, 1);
    EXPECT_EQ(static_cast<int32_t>(ids.size()), image.players);
    EXPECT_EQ(*ids.begin(), 1u);
    // The ids are distinct, so a lowest of 1 and a highest equal to their number leave no room for
    // a gap.
    EXPECT_EQ(*ids.rbegin(), ids.size()) << "ids run without gaps";
    for (uint32_t club = 1; club <= 4; ++club)
    {
        EXPECT_GE(squad[club], 22) << club;
        EXPECT_LE(squad[club], 26) << club;
        EXPECT_EQ(keepers[club], 3) << club;
        // More than half without dividing: a squad of 22 needs at least 12 players from the club's
        // own country.
        EXPECT_GT(home[club] * 2, squad[club]) << "mostly the club's own nationals";
    }

    // What a player is good at follows his position: on average over the squads, keepers keep goal, forwards
    // finish and defenders tackle better for their ability than the others.
    enum Line
    {
        kKeeper,
        kDefender,
        kForward,
        // Serves both as the number of named lines and as the index of a further group, the
        // midfielders. That is why the arrays below have kLines + 1 places.
        kLines
    };
    const auto lineOf = [](uint32_t position)
    {
        // The order of the tests matters: 5 and 6 are also at most 8, so keeper and forward must
        // be picked out before the defenders. Position 6 gives a forward, 7 a defender and 10 a
        // midfielder.
        return position == 5                     ? kKeeper
               : position == 15 || position == 6 ? kForward
               : position <= 8                   ? kDefender
                                                 : kLines;
    };
    double keeping[kLines + 1] = {}, finishing[kLines + 1] = {}, tackling[kLines + 1] = {};
    int count[kLines + 1] = {};
    for (const auto& [folder, records] : image.folders)
        for (const std::vector<uint8_t>& bytes : records)
        {
            const int line = lineOf(Unpack(bytes).position);
            const int ability = static_cast<int>(U32(bytes, 36) & 0x7F);
            // Adds the distance from the player's ability, so strong and weak squads can be
            // averaged together: skill 90 at ability 70 adds 20, skill 50 takes 20 away. The casts
            // to int let the difference go below zero.
            keeping[line] += static_cast<int>(U32(bytes, 28) >> 7 & 0x7F) - ability;   // skill 9
            finishing[line] += static_cast<int>(U32(bytes, 28) & 0x7F) - ability;      // skill 8
            tackling[line] += static_cast<int>(U32(bytes, 40) >> 21 & 0x7F) - ability; // skill 19
            ++count[line];
        }
    for (int line = 0; line <= kLines; ++line)
    {
        // Stops here on an empty group, which would have no average to compare.
        ASSERT_GT(count[line], 0) << line;
        keeping[line] /= count[line];
        finishing[line] /= count[line];
        tackling[line] /= count[line];
    }
    EXPECT_GT(keeping[kKeeper], keeping[kDefender] + 20);
    EXPECT_GT(keeping[kKeeper], keeping[kForward] + 20);
    EXPECT_GT(finishing[kForward], finishing[kDefender] + 10);
    EXPECT_GT(finishing[kForward], finishing[kLines] + 5) << "midfielders";
    EXPECT_GT(tackling[kDefender], tackling[kForward] + 10);
    EXPECT_GT(tackling[kDefender], tackling[kKeeper] + 10);

    // The same sources always give the same players.
    std::map<uint16_t, std::string> before = texts;
    // The text table is already filled, so equal records need every name to find its old id, and
    // the unchanged table shows that no new name was drawn.
    EXPECT_EQ(content::BuildPlayers(lists, clubs, addText).folders, image.folders);
    EXPECT_EQ(texts, before);

    // When the ids run short, the clubs outside the leagues get smaller squads, down to 14.
    const int32_t league = squad[2] + squad[3];
    // The last argument limits the ids. After the league squads and three free agents, 30 remain
    // for the two other clubs, which makes 15 each, and all of them are used.
    const content::PlayersImage tight = content::BuildPlayers(lists, clubs, addText, league + 3 + 2 * 15);
    EXPECT_EQ(tight.reducedSquad, 15);
    EXPECT_EQ(tight.players, league + 3 + 2 * 15);
    // Here 26 ids remain, 13 for each club and so below the least squad of 14. The build must
    // throw rather than go lower.
    EXPECT_THROW(content::BuildPlayers(lists, clubs, addText, league + 3 + 2 * 13), std::runtime_error);

    // A club of a nationality without a list cannot be staffed.
    EXPECT_THROW(content::BuildPlayers({lists[0]}, clubs, addText), std::runtime_error);
}

TEST(PlayersWriter, TheWorldCompilerPutsThePlayersBesideTheClubsWithNamesInTheDataTexts)
{
    content::WorldSources sources;
    sources.countries.push_back(
        content::ParseCountryText("id: 29\nname: Harland\nshort: HAR\nfolder: HARLAND\n"
                                  "city: Kestwick\n"
                                  "stadium: Kestwick Park | city=Kestwick\n"
                                  "club: Kestwick Rovers | stadium=Kestwick Park | kit=Red\n",
                                  "harland"));
    sources.countries.push_back(
        content::ParseCountryText("id: 26\nname: Brakovia\nshort: BRK\n", "brakovia"));
    // Built before any names are added, as the base to compare with: no name lists means no
    // players and no file for them.
    const content::WorldImage without = content::BuildWorld(sources, content::eWorldScale::Normal);
    EXPECT_EQ(without.players, 0);
    EXPECT_EQ(without.files.count("ASSETS/HARLAND/PLAYERS.BIN"), 0u);

    sources.playerNames.push_back(content::ParsePlayerNamesText(NamesText(29, 51), "harland names"));
    const content::WorldImage image = content::BuildWorld(sources, content::eWorldScale::Normal);
    // Only folders with clubs get players; the club and country texts keep their ids.
    EXPECT_EQ(image.files.count("ASSETS/PLAYERS.BIN"), 0u);
    const std::vector<uint8_t>& file = image.files.at("ASSETS/HARLAND/PLAYERS.BIN");
    // The header is 16 bytes long and holds the player count at byte 8.
    EXPECT_EQ(static_cast<int32_t>(U32(file, 8)), image.players);
    // Identical bytes show that the players' names took text ids after the existing ones. Had they
    // been put in between, the ids stored for the clubs would have moved.
    EXPECT_EQ(image.files.at("ASSETS/HARLAND/CLUBS.BIN"), without.files.at("ASSETS/HARLAND/CLUBS.BIN"));

    const std::vector<uint8_t>& block = image.files.at("ASSETS/STRING.SIN");
    const std::vector<uint8_t>& offsets = image.files.at("ASSETS/STRING.SOF");
    // Looks a text up in two steps: the offsets file holds four bytes for each id, and the offset
    // found there leads to a zero-terminated text in the block. Id 3, for example, reads its
    // offset at byte 12.
    const auto text = [&](uint32_t id)
    { return std::string(reinterpret_cast<const char*>(block.data() + U32(offsets, 4 * id))); };
    // The first record follows the header and takes 44 bytes, its eleven words.
    const std::vector<uint8_t> first(file.begin() + 16, file.begin() + 16 + 44);
    // Only the start of the name is compared, as the number after it depends on which name was
    // drawn.
    EXPECT_EQ(text(U32(first, 8) >> 1 & 0xFFFF).substr(0, 4), "F29x");
    EXPECT_EQ(text(U32(first, 12) & 0xFFFF).substr(0, 4), "S29x");
}
