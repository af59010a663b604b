/*
 * Exercises the people-data compiler at three levels: parsing readable text into records, refusing
 * malformed lines by file name and line number, and running the content tool on real files. The
 * first two tests stay in memory; the command test writes its input to a scratch folder and judges
 * the outputs by size alone. Expected sizes are spelled as 16 bytes of header plus the record
 * sizes, so a change of record layout has to be matched here.
 */
#include "tools/content/characteristics_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content_test_support.h"

namespace
{
TEST(CharacteristicsWriter, ParsesTheReadableForm)
{
    // The full-line comment, the trailing comment and the blank line must yield no record. The
    // type line gives wages, bases, factors, while the command test gives factors, bases, wages,
    // so the parser can't depend on one group order.
    const content::CharacteristicsSource source =
        content::ParseCharacteristicsText("# comment\n"
                                          "characteristic 4 name 12   # trailing comment\n"
                                          "\n"
                                          "blend 4 weights 1 2 3 4 127 invert 5 2\n"
                                          "blend 5 weights 0 0 0 0 0\n"
                                          "type 8 wages 1 2 3 4 5 6 7 8 bases 63 0 0 0 1 factors 9 8 7 6 5\n",
                                          "people.txt");
    ASSERT_EQ(source.characteristics.size(), 1u);
    EXPECT_EQ(source.characteristics[0].kind, 4u);
    EXPECT_EQ(source.characteristics[0].nameText, 12u);
    ASSERT_EQ(source.blenders.size(), 2u);
    EXPECT_EQ(source.blenders[0].weights, (std::array<uint32_t, 5>{1, 2, 3, 4, 127}));
    // Traits count from 1 and may come in any order: "invert 5 2" sets indices 4 and 1.
    EXPECT_EQ(source.blenders[0].invert, (std::array<bool, 5>{false, true, false, false, true}));
    // Weights that are all zero still make a used blender, so the flag can't be derived from the
    // weights.
    EXPECT_TRUE(source.blenders[1].used);
    ASSERT_EQ(source.types.size(), 1u);
    EXPECT_EQ(source.types[0].type, 8u);
    EXPECT_EQ(source.types[0].factors, (std::array<uint32_t, 5>{9, 8, 7, 6, 5}));
    EXPECT_EQ(source.types[0].bases[0], 63u);
    EXPECT_EQ(source.types[0].wages[7], 8u);

    const std::vector<uint8_t> file = content::BuildCharacterTypesFile(source.types);
    ASSERT_EQ(file.size(), 16u + 36u);
    EXPECT_EQ(file[8], 1); // record count at offset 8
}

TEST(CharacteristicsWriter, BadLinesNameTheirLine)
{
    // Bases of 64 and weights of 128 are refused here while 63 and 127 parse in the test above,
    // which pins both limits. Wages are tried at 65536 (2 to the 16th) for level 1 but at 8388608
    // (2 to the 23rd) for level 8.
    const struct
    {
        const char* line;
        const char* message;
    } cases[] = {
        {"characteristic 16 name 1", "does not fit"},
        {"characteristic 1 name 65536", "does not fit"},
        {"characteristic 1", "name"},
        {"blend 1 weights 1 2 3 4", "5 numbers"},
        {"blend 1 weights 1 2 3 4 128", "weight 5"},
        {"blend 1 weights 1 2 3 4 5 invert 6", "traits 1 to 5"},
        {"blend 1 weights 1 2 3 4 5 invert x", "traits 1 to 5"},
        {"blend 1 weights -1 2 3 4 5", "numbers of 0 or more"},
        {"type 1 factors 1 1 1 1 1 bases 1 1 1 1 1", "factors, bases and wages"},
        {"type 1 factors 1 1 1 1 1 bases 1 1 1 1 64 wages 1 1 1 1 1 1 1 1", "base 5"},
        {"type 1 factors 1 1 1 1 1 bases 1 1 1 1 1 wages 65536 1 1 1 1 1 1 1", "level 1"},
        {"type 1 factors 1 1 1 1 1 bases 1 1 1 1 1 wages 1 1 1 1 1 1 1 8388608", "level 8"},
        {"type 1 colours 1", "unknown group"},
        {"trait 1 name 2", "unknown record"},
        {"characteristic 1 name 2 extra", "unexpected 'extra'"},
    };
    for (const auto& c : cases)
    {
        try
        {
            content::ParseCharacteristicsText(std::string("# first\n") + c.line + "\n", "people.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        }
        catch (const std::runtime_error& e)
        {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("people.txt:2: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(CharacteristicsWriter, CommandWritesTheThreeFiles)
{
    const std::filesystem::path scratch = content_test::ScratchFolder();
    content_test::WriteFile(scratch / "people.txt",
                            "characteristic 1 name 1\nblend 1 weights 50 0 0 0 0\n"
                            "type 7 factors 1 1 1 1 1 bases 1 1 1 1 1 wages 1 2 3 4 5 6 7 8\n");
    // Nothing in this test creates these folders, so the command has to make them itself.
    const std::filesystem::path assets = scratch / "out" / "ASSETS";
    const content_test::RunResult run =
        content_test::RunContentTool({"characteristics", (scratch / "people.txt").string(), assets.string(),
                                      (assets / "English").string()},
                                     scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(content_test::ReadFile(assets / "English" / "CHARACTERISTICS.BIN").size(), 16u + 8u);
    EXPECT_EQ(content_test::ReadFile(assets / "CHAR_BLENDERS.BIN").size(), 16u + 8u);
    EXPECT_EQ(content_test::ReadFile(assets / "CHARACTER_TYPES.BIN").size(), 16u + 36u);

    content_test::WriteFile(scratch / "bad.txt", "blend 1 weights 500 0 0 0 0\n");
    const content_test::RunResult bad = content_test::RunContentTool(
        {"characteristics", (scratch / "bad.txt").string(), assets.string(), (assets / "English").string()},
        scratch);
    // A refused source exits with 1, a wrong argument count with 2.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.errors.find("bad.txt:1:"), std::string::npos) << bad.errors;
    EXPECT_EQ(content_test::RunContentTool({"characteristics", "only-a-source"}, scratch).status, 2);
}
} // namespace
