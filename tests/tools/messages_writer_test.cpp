/*
 * Checks the path from readable message sources to packed output: template lines and 'headline |
 * body' lines are parsed apart, then joined by id into the message files. A parse fault carries
 * the source's name and line, while a fault found in the joining names just the id. The tests
 * compare exact wording and bit positions, so a change to either has to be made here too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/content/messages_writer.h"

namespace
{
using namespace content;

TEST(MessagesWriter, TemplateLinesAndRanges)
{
    const std::vector<MessageTemplateSource> templates =
        ParseMessageTemplatesText("# comment\n5-7 1 2 league no-club\n9 3 7 always extra param=300\n", "m");
    ASSERT_EQ(templates.size(), 4u);
    EXPECT_EQ(templates[0].id, 5u);
    EXPECT_EQ(templates[2].id, 7u);
    // The middle id of 5-7 holds the filters as well, so a range line hands its settings on to an
    // id it does not spell out.
    EXPECT_EQ(templates[1].filters, (1u << 4) | (1u << 8));
    EXPECT_EQ(templates[3].param, 300u);
    // The record carries the filters at their own bits.
    const std::vector<uint8_t> record = PackMessageRecord(templates[3], 1, 2);
    const uint32_t w0 = record[0] | record[1] << 8 | record[2] << 16;
    const uint32_t w2 =
        record[8] | record[9] << 8 | record[10] << 16 | static_cast<uint32_t>(record[11]) << 24;
    EXPECT_EQ(w0, 1u | 300u << 1);
    // For the line "9 3 7" the id lies at bit 0, the third number at bit 11 and the class at bit
    // 16.
    EXPECT_EQ(w2, 9u | 7u << 11 | 3u << 16 | 1u << 23);
}

TEST(MessagesWriter, FaultsNameTheLine)
{
    // In the last row but one template 1 lacks its text as well, so the stray text 2 has to be
    // reported first.
    const struct
    {
        const char* templates;
        const char* texts;
        const char* fault;
    } cases[] = {
        {"1 0 0 sometimes\n", "", "m:1: unknown filter 'sometimes'"},
        {"1 0 0\n1 0 0\n", "", "m:2: id 1 is given twice"},
        {"3-2 0 0\n", "", "m:1: bad id or range '3-2'"},
        {"1 4 0\n", "", "m:1: class must be 0..3, not '4'"},
        {"1 0 0\n", "1: no bar\n", "t:1: expected 'headline | body'"},
        {"1 0 0\n", "2: H | B\n", "text 2 has no template"},
        {"1 0 0\n2 0 0\n", "1: H | B\n", "template 2 has no English texts"},
    };
    for (const auto& c : cases)
    {
        try
        {
            // The texts are parsed before the templates, so the rows that expect a template fault
            // need texts that parse.
            const auto texts = ParseMessageTextsText(c.texts, "t");
            BuildMessageFiles(ParseMessageTemplatesText(c.templates, "m"), texts, texts);
            ADD_FAILURE() << "no fault for " << c.fault;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), c.fault);
        }
    }
}

TEST(MessagesWriter, ALanguageTakesTheEnglishTextsItLacks)
{
    const auto templates = ParseMessageTemplatesText("1 0 0\n2 0 0\n", "m");
    const auto english = ParseMessageTextsText("1: One | First\n2: Two | Second\n", "en");
    const auto french = ParseMessageTextsText("1: Un | Premier\n", "fr");
    const MessageFiles files = BuildMessageFiles(templates, french, english);
    // Counts the texts taken over: French has id 1 and lacks id 2, so one.
    EXPECT_EQ(files.fromEnglish, 1);
    const std::string block(files.texts.texts.begin(), files.texts.texts.end());
    EXPECT_NE(block.find("Premier"), std::string::npos);
    EXPECT_NE(block.find("Second"), std::string::npos);
    EXPECT_EQ(block.find("First"), std::string::npos);
}
} // namespace
