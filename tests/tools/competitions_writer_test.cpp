/*
 * Tests the compiler that turns the competition list into packed records, first by checking bit
 * positions in the built file, then by feeding it lists it must refuse. In both, text is parsed
 * and then built for the normal or the large world through a callback that supplies text ids.
 * Those ids come from a small map, so expectations look an id up by its text instead of fixing a
 * number.
 */
#include "tools/content/competitions_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace
{
// Text ids handed out in order of first use.
struct Texts
{
    std::map<std::string, uint16_t> ids;
    // The returned function captures this, so the object must outlive every use of the callback.
    content::CompetitionTextId Callback()
    {
        // emplace leaves an existing key alone, so a repeated text gets its first id back. The
        // size is taken before the insertion, which makes the first id 1 and keeps 0 from being
        // handed out.
        return [this](const std::string& text, bool)
        { return ids.emplace(text, ids.size() + 1).first->second; };
    }
};

// Reads a little-endian word inside one record: record 1, offset 44 with 48-byte records starts at
// 16 + 48 + 44 = 108. The top byte is widened to unsigned first, because shifting it as an int
// could reach the sign bit.
uint32_t Word(const std::vector<uint8_t>& file, size_t record, size_t offset)
{
    const size_t at = 16 + record * content::CompetitionRecord::kSize + offset;
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}
} // namespace

TEST(CompetitionsWriter, CompilesTheListIntoPackedRecords)
{
    const std::string source =
        "# two divisions and a cup\n"
        "competition: 2 | league | country=29 | folder=HARLAND | division=2 | priority=90 "
        "| start=8 | up=1:3 | down.large=3:2\n"
        "name: Second | fr=Deuxieme\n"
        "competition: 3 | league | country=29 | folder=HARLAND | division=3 | large\n"
        "name: Third\n"
        "competition: 40 | cup | country=29 | folder=HARLAND | priority=95 | display=15:7\n"
        "name: Cup\n"
        "long: The Cup\n";
    const std::vector<content::CompetitionSource> parsed = content::ParseCompetitionsText(source, "list");
    ASSERT_EQ(parsed.size(), 3u);

    Texts texts;
    const std::vector<content::CompetitionRecord> normal =
        content::BuildCompetitionRecords(parsed, false, texts.Callback());
    ASSERT_EQ(normal.size(), 2u) << "the large world's division stays out";
    const std::vector<uint8_t> file = content::BuildCompetitionsFile(normal);
    ASSERT_EQ(file.size(), 16u + 2 * 48);
    // The country 29 sits from bit 7. In the word after it, the start 8 takes the low four bits
    // and the priority 90 follows from bit 4, giving 8 + 90 * 16 = 1448 before the higher fields
    // are added.
    EXPECT_EQ(Word(file, 0, 40), 0u | 29u << 7 | 2u << 14 | 1u << 21);
    EXPECT_EQ(Word(file, 0, 44), 8u | 90u << 4 | 2u << 11 | 3u << 17);
    EXPECT_EQ(Word(file, 1, 44) >> 29, 2u) << "a cup";
    // Two 4-bit figures share the upper half of the word: 15 + 7 * 16 = 127.
    EXPECT_EQ(Word(file, 1, 12) >> 16, 15u | 7u << 4) << "the display figures after the folder name";
    EXPECT_EQ(Word(file, 0, 12) >> 16, 0u) << "none given: 0 and 0";
    EXPECT_EQ(normal[0].names[1], texts.ids.at("Deuxieme"));
    EXPECT_EQ(normal[0].names[2], texts.ids.at("Second")) << "a missing language takes the English name";
    EXPECT_EQ(normal[0].longNames[0], texts.ids.at("Second")) << "a missing long name takes the short one";
    EXPECT_EQ(normal[1].longNames[3], texts.ids.at("The Cup"));

    const std::vector<content::CompetitionRecord> large =
        content::BuildCompetitionRecords(parsed, true, texts.Callback());
    ASSERT_EQ(large.size(), 3u);
    // "3:2" reads as competition, then places. Its target, competition 3, exists only in the large
    // build.
    EXPECT_EQ(large[0].down.competition, 3u);
    EXPECT_EQ(large[0].down.places, 2u);
}

TEST(CompetitionsWriter, RefusesWhatTheGameCannotRead)
{
    Texts texts;
    const auto build = [&](const std::string& source)
    {
        // Parsing and building run together, so a bad list passes the test whichever stage throws.
        return content::BuildCompetitionRecords(content::ParseCompetitionsText(source, "list"), false,
                                                texts.Callback());
    };
    const char* bad[] = {
        "competition: 68 | league\nname: A\n",                               // beyond the table
        "competition: 0 | cup\nname: A\n",                                   // no number
        "competition: 5 | league\nname: A\ncompetition: 5 | cup\nname: B\n", // twice
        "competition: 5 | league\n",                                         // no name
        "competition: 5\nname: A\n",                                         // no kind
        "name: A\n",                                                         // before a competition
        "competition: 5 | league | up=3\nname: A\n",                         // places missing
        "competition: 5 | league | division=9\nname: A\n",                   // 3 bits
        "competition: 5 | league | colour=red\nname: A\n",
        "competition: 5 | league | display=16:0\nname: A\n",                // 4 bits
        "competition: 5 | league | display=3\nname: A\n",                   // the second figure missing
    };
    for (const char* source : bad)
        EXPECT_THROW(build(source), std::runtime_error) << source;
}
