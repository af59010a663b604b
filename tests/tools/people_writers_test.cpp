// The disclosers' and computer managers' writers: record bits, the readable sources and their faults.
#include "tools/content/disclosers_writer.h"
#include "tools/content/managers_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace
{
// Reads four bytes with the lowest first. The at() call throws on a record that is too short
// instead of reading past its end.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
}

// Every id with need=0 0 0 0, and the given line in place of its id's.
std::string DisclosersSource(int replaced = 0, const std::string& line = "")
{
    std::string text = "# sample\n";
    for (int id = 1; id <= 91; ++id)
        text += id == replaced ? line + "\n" : std::to_string(id) + ": value | need=0 0 0 0\n";
    return text;
}

// Takes the parse as a function so that it throws inside the try. Only a runtime_error counts as a
// fault of the source; another exception type escapes and fails the test.
void ExpectFault(const std::function<void()>& parse, const std::string& part)
{
    try
    {
        parse();
        ADD_FAILURE() << "no fault for " << part;
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}
} // namespace

TEST(DisclosersWriter, SourceFieldsLandAtTheirBits)
{
    const auto records = content::ParseDisclosersText(
        DisclosersSource(14,
                         "14: rating | need=1 2 3 4 | scale=1000000 | scaled | groups=1 3 | summary=DEF MID"),
        "d.txt");
    const std::vector<uint8_t> file = content::BuildDisclosersFile(records);
    ASSERT_EQ(file.size(), 16u + 91 * 12);
    EXPECT_EQ(U32(file, 8), 91u);
    // Records stand in id order behind a 16-byte header, 12 bytes each, so id 14 starts at 16 + 13
    // * 12 = 172.
    const size_t at = 16 + 13 * 12;
    EXPECT_EQ(U32(file, at), 1u | 1000000u << 1 | 1u << 31);
    // The four need values take three bits each from bit 17 on, which is why the parser refuses a
    // value above 7.
    EXPECT_EQ(U32(file, at + 4), 1u << 17 | 2u << 20 | 3u << 23 | 4u << 26 | 1u << 30);
    EXPECT_EQ(U32(file, at + 8), 2u | 8u);
    EXPECT_EQ(U32(file, 16), 0u);
}

TEST(DisclosersWriter, FaultsOfTheSourceAreNamed)
{
    // The returned function keeps its own copy of the text, so it does not depend on how long the
    // caller's string lives.
    const auto parse = [](const std::string& text)
    { return [text] { content::ParseDisclosersText(text, "d.txt"); }; };
    // The empty line is skipped as such; the fault is the gap it leaves, since ids 1 to 91 must
    // all be given.
    ExpectFault(parse(DisclosersSource(5, "")), "id 5 is missing");
    ExpectFault(parse(DisclosersSource(5, "4: again | need=0 0 0 0")), "given twice");
    ExpectFault(parse(DisclosersSource(5, "5: x | need=0 8 0 0")), "above 7");
    ExpectFault(parse(DisclosersSource(5, "5: x | scale=3")), "need=");
    ExpectFault(parse(DisclosersSource(5, "5: x | need=0 0 0 0 | summary=WING")), "WING");
    ExpectFault(parse(DisclosersSource() + "92: x | need=0 0 0 0\n"), "above 91");
    // A wrong number of records is the caller's mistake and not the source's, hence the different
    // exception type.
    EXPECT_THROW(content::BuildDisclosersFile(std::vector<content::DiscloserRecord>(90)),
                 std::invalid_argument);
}

TEST(ManagersWriter, RecordsListsAndGeneration)
{
    const auto list = content::ParseManagerListText(
        "manager: 4095 | first=7 | surname=8 | country=29 | rating=127 | tactic=31 | born=1800-01-02\n",
        "m.txt");
    ASSERT_EQ(list.size(), 1u);
    const std::vector<uint8_t> record = list[0].Pack();
    EXPECT_EQ(record[0], 31);
    // The day after 1800-01-01 is stored as 1440, the number of minutes in a day.
    EXPECT_EQ(U32(record, 4), 1440u);
    // The first name's number fills the low half and the id starts at bit 16; 4095 is the largest
    // id the parser takes.
    EXPECT_EQ(U32(record, 8), 7u | 4095u << 16);
    EXPECT_EQ(U32(record, 12), 8u);
    EXPECT_EQ(record[16], 29);
    EXPECT_EQ(record[17], 127);
    ExpectFault([] { content::ParseManagerListText("manager: 4096 | first=1\n", "m.txt"); }, "above 4095");
    ExpectFault([] { content::ParseManagerListText("manager: 1 | born=2001-02-31x\n", "m.txt"); }, "YYYY");

    const content::ManagerSources sources =
        content::ParseManagerNamesText("unemployed: 3\npool: 29\nfirst: Alan Brian\nsurnames: Ashby\npool: "
                                       "default\nfirst: Emil\nsurnames: Falk\n",
                                       "n.txt");
    // Two clubs and the three unemployed of the source give five managers, numbered from 1 with
    // the clubs' first.
    const auto managers = content::GenerateManagers(sources, {{29, 1}, {36, 5}}, {29, 36});
    ASSERT_EQ(managers.size(), 5u);
    for (size_t i = 0; i < managers.size(); ++i)
        EXPECT_EQ(managers[i].record.id, i + 1);
    EXPECT_EQ(managers[0].surname, "Ashby");
    EXPECT_EQ(managers[1].firstName, "Emil"); // country 36 draws from the default pool
    // The second number of a club's pair steers the rating: 1 gives at least 55 and 5 at most 45.
    EXPECT_GE(managers[0].record.ratingPercent, 55u);
    EXPECT_LE(managers[1].record.ratingPercent, 45u);
    EXPECT_EQ(managers[3].record.country, 36u); // the unemployed take the countries in turn
    // The same club gives the same birth date when the other club is left out, so generation has
    // to be repeatable and must not depend on the clubs that follow.
    EXPECT_EQ(content::GenerateManagers(sources, {{29, 1}}, {29})[0].record.birthDate,
              managers[0].record.birthDate);
    ExpectFault([] { content::ParseManagerNamesText("pool: 29\nfirst: A\n", "n.txt"); }, "surnames");
    // Only the pool of country 29 is handed over. Without a default pool country 36 has no names
    // to draw from, which has to be a fault.
    ExpectFault(
        [&] {
            content::GenerateManagers(content::ManagerSources{0, {sources.pools[0]}}, {{36, 1}}, {});
        },
        "country 36");
}
