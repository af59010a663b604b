// The container and field description compiler: records and name tables, and the refusals.
#include "content_test_support.h"
#include "tools/content/fields_writer.h"

#include <gtest/gtest.h>

namespace
{

// at() throws on a file that is too short instead of reading past its end, so a truncated image
// fails the test cleanly.
uint32_t Word(const std::vector<uint8_t>& file, size_t at)
{
    return uint32_t{file.at(at)} | uint32_t{file.at(at + 1)} << 8 | uint32_t{file.at(at + 2)} << 16 |
           uint32_t{file.at(at + 3)} << 24;
}

TEST(FieldsWriterTest, RecordsCarryTheNumbersAndFlagsAndTheNamesSitAtTheirNumbers)
{
    const content::FieldsImage image = content::BuildFieldsFiles(content::ParseFieldsText(
        "# sample\ncontainer 3 Numbers\ncontainer 45 Last\nfield 3.12 Balance compare-value list\n"
        "field 45.1178 Final query compare-text\n",
        "fields.txt"));
    ASSERT_EQ(image.containers.size(), 16u + 2 * 8);
    EXPECT_EQ(Word(image.containers, 8), 2u);
    // The container number takes the low six bits of its record. 45 is the highest number
    // accepted, as 46 is refused below.
    EXPECT_EQ(Word(image.containers, 16 + 8) & 0x3F, 45u);
    ASSERT_EQ(image.fields.size(), 16u + 2 * 12);
    // The shift binds tighter than the mask, so this takes eleven bits from bit 16. The second
    // field record starts at 16 + 12 = 28.
    EXPECT_EQ(Word(image.fields, 16 + 4) >> 16 & 0x7FF, 12u);
    EXPECT_EQ(Word(image.fields, 16 + 8), 1u << 9 | 1u << 12);
    EXPECT_EQ(Word(image.fields, 28 + 4) >> 16 & 0x7FF, 1178u);
    EXPECT_EQ(Word(image.fields, 28 + 8), 1u << 10 | 1u << 7);
    // One offset per field number; field 12's name at its own.
    ASSERT_EQ(image.fieldOffsets.size(), 4u * 1179);
    const uint32_t at = Word(image.fieldOffsets, 4 * 12);
    // Building the string from a bare pointer relies on a zero byte after each name in the text
    // block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.fieldTexts.data() + at)), "Balance");
    EXPECT_EQ(image.containerOffsets.size(), 4u * 46);
}

TEST(FieldsWriterTest, SourcesThatNameNoPlaceInTheTablesAreRefused)
{
    // Besides numbers out of range and repeats, a field is refused when its container was not
    // declared earlier, and when its number is already taken in another container: field numbers
    // are shared by all containers.
    const char* faults[] = {
        "container 0 None",          "container 46 Over",          "container 3 A\ncontainer 3 B",
        "field 3.12 Unknown",        "container 3 A\nfield 3.69 Unbound", "container 3 A\nfield 3.1179 Over",
        "container 3 A\ncontainer 4 B\nfield 3.12 X\nfield 4.12 Y", "container 3 A\nfield 3.12 X shiny",
        "something else",
    };
    for (const char* text : faults)
        EXPECT_THROW(content::ParseFieldsText(text, "fields.txt"), std::runtime_error) << text;
}

TEST(FieldsWriterTest, TheCommandWritesTheSixFiles)
{
    const std::filesystem::path scratch = content_test::ScratchFolder();
    content_test::WriteFile(scratch / "fields.txt", "container 19 FrontEnd\nfield 19.424 Toggle compare-value\n");
    const content_test::RunResult run =
        content_test::RunContentTool({"fields", (scratch / "fields.txt").string(), (scratch / "ASSETS").string()},
                                     scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* name : {"N_CONT.BIN", "N_CONT.SIN", "N_CONT.SOF", "N_FIELD.BIN", "N_FIELD.SIN", "N_FIELD.SOF"})
        EXPECT_TRUE(std::filesystem::exists(scratch / "ASSETS" / name)) << name;
    // The line is well formed, but container 1 is never declared.
    content_test::WriteFile(scratch / "bad.txt", "field 1.1 X\n");
    EXPECT_NE(content_test::RunContentTool({"fields", (scratch / "bad.txt").string(), scratch.string()}, scratch)
                  .status,
              0);
}

} // namespace
