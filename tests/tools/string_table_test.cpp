/*
 * Round-trips string tables through the content tools and the engine's reader. Texts are compiled
 * into a pair of files, a block of NUL-terminated texts (.SIN) and a list of 32-bit offsets into
 * it (.SOF), written as loose files under a scratch path root and loaded by cStringTable. Other
 * pairs are made by hand to show what the loader accepts, refuses or treats as empty. The path
 * root, the file system object and the language table are shared by the process, so tests put them
 * back after use.
 */
#include "content_test_support.h"
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "tools/content/string_table_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;
using content_test::WriteFile;

namespace
{
class StringTable : public testing::Test
{
protected:
    void SetUp() override
    {
        scratch = content_test::ScratchFolder();
        platform::SetPathRoot(scratch.string());
        // The file system object outlives a test, so what an earlier test left in it is dropped
        // before the loose root is set.
        cWadSystem::Get()->Reset();
        cWadSystem::Get()->SetLooseRoot(".\\");
    }
    void TearDown() override
    {
        cWadSystem::Get()->Reset();
        platform::SetPathRoot("");
        // A test may point this global at a table on its own stack, so the pointer must not
        // outlast the test.
        g_LanguageStringTable = nullptr;
    }
    // Writes the pair under ASSETS as loose files.
    void WritePair(const std::string& name, const std::string& texts, const std::string& offsets)
    {
        WriteFile(scratch / "ASSETS" / (name + ".SIN"), texts);
        WriteFile(scratch / "ASSETS" / (name + ".SOF"), offsets);
    }
    void WriteTable(const std::string& name, const std::vector<std::string>& texts)
    {
        const content::StringTableImage image = content::BuildStringTable(texts);
        WritePair(name, std::string(image.texts.begin(), image.texts.end()),
                  std::string(image.offsets.begin(), image.offsets.end()));
    }
    // Packs each value as four bytes, lowest first, whatever the host's byte order: Offsets({3,
    // 0}) gives 03 00 00 00 00 00 00 00.
    static std::string Offsets(std::initializer_list<uint32_t> values)
    {
        std::string out;
        for (uint32_t v : values)
            for (int i = 0; i < 4; ++i)
                out.push_back(char(v >> (8 * i)));
        return out;
    }

    fs::path scratch;
};
} // namespace

TEST_F(StringTable, CompiledTextsReadBackByIndex)
{
    // Each line tries one rule of the source: a comment is skipped, an empty text keeps its index,
    // only one blank after the colon is dropped, a carriage return is cut, and blanks may stand
    // before an index. The last line mixes a UTF-8 letter with the escapes for a newline, a raw
    // byte and a backslash.
    const std::vector<std::string> texts = content::ParseStringTableText("# positions\n"
                                                                         "0: Goalkeeper\n"
                                                                         "1:\n"
                                                                         "2:  two blanks\r\n"
                                                                         "3: Goalkeeper\n"
                                                                         "   4: Défenseur\\n\\x80\\\\\n",
                                                                         "pos.txt");
    WriteTable("POS", texts);
    cStringTable table;
    // The files were written as ASSETS/POS.SIN, so this also needs a lookup that ignores case and
    // takes backslashes.
    ASSERT_EQ(1, table.Init(".\\Assets\\pos.sin"));
    ASSERT_EQ(5, table.GetCount());
    EXPECT_STREQ("Goalkeeper", table.GetString(0));
    EXPECT_STREQ("", table.GetString(1));
    EXPECT_STREQ(" two blanks", table.GetString(2));
    // The literal is split after \xE9 because a hex escape swallows all hex digits that follow,
    // and the "fe" of "fenseur" would be two more.
    EXPECT_STREQ("D\xE9"
                 "fenseur\n\x80\\",
                 table.GetString(4));
    EXPECT_EQ(table.GetString(0), table.GetString(3)); // equal texts share one copy
    // Five texts have the indexes 0 to 4, so -1 and 5 are the nearest ones outside.
    EXPECT_STREQ(cStringTable::kNotLocalised, table.GetString(-1));
    EXPECT_STREQ(cStringTable::kNotLocalised, table.GetString(5));

    // A second Init keeps the table it has.
    WriteTable("POS", {"other"});
    EXPECT_EQ(0, table.Init(".\\Assets\\pos.sin"));
    EXPECT_STREQ("Goalkeeper", table.GetString(0));
}

TEST_F(StringTable, OffsetFileSizeGivesTheCount)
{
    // The explicit length keeps the NULs inside the literal. Index 0 points to byte 3 and index 1
    // to byte 0, so the order of the texts comes from the offsets, not from the block; 10 / 4
    // leaves two stray bytes that are ignored.
    WritePair("TEN", std::string("ab\0cd\0", 6), Offsets({3, 0}) + "xx"); // 10 bytes: two texts
    cStringTable table;
    EXPECT_EQ(1, table.Load("ASSETS\\TEN.SIN"));
    EXPECT_EQ(2, table.GetCount());
    EXPECT_STREQ("cd", table.GetString(0));
    EXPECT_STREQ("ab", table.GetString(1));
    EXPECT_STREQ(cStringTable::kNotLocalised, table.GetString(2));
}

TEST_F(StringTable, MissingFilesLeaveAnEmptyTable)
{
    cStringTable none;
    // Missing files are no failure: the table counts as loaded, with no texts, and a lookup gives
    // the placeholder.
    EXPECT_EQ(1, none.Init("ASSETS\\NONE.SIN"));
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_EQ(0, none.GetCount());
    EXPECT_STREQ(cStringTable::kNotLocalised, none.GetString(0));

    // Here the offsets exist without their text block, so offset 0 has nothing to point to.
    WriteFile(scratch / "ASSETS/NOTEXT.SOF", Offsets({0}));
    cStringTable noText;
    EXPECT_EQ(1, noText.Load("ASSETS\\NOTEXT.SIN"));
    EXPECT_STREQ(cStringTable::kNotLocalised, noText.GetString(0));
}

TEST_F(StringTable, MalformedTablesAreRefusedWhole)
{
    // Offset 3 in a block of 3 bytes is one past the last byte. In the third case "cd" starts
    // inside its block of 5 bytes, but the block ends before a NUL does.
    const struct
    {
        const char* what;
        std::string texts, offsets;
    } cases[] = {
        {"offset at the end", std::string("ab\0", 3), Offsets({0, 3})},
        {"offset far out", std::string("ab\0", 3), Offsets({0xFFFFFFF0u})},
        {"last text without NUL", std::string("ab\0cd", 5), Offsets({0, 3})},
    };
    for (const auto& c : cases)
    {
        WritePair("BAD", c.texts, c.offsets);
        cStringTable table;
        EXPECT_EQ(0, table.Load("ASSETS\\BAD.SIN")) << c.what;
        // Two of the cases hold a good first text at offset 0; it is dropped along with the bad
        // one.
        EXPECT_EQ(0, table.GetCount()) << c.what;
        EXPECT_STREQ(cStringTable::kNotLocalised, table.GetString(0)) << c.what;
    }
}

TEST_F(StringTable, FixedStringsComeFromTheLanguageTable)
{
    std::vector<std::string> texts(143);
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = "t" + std::to_string(i);
    WriteTable("P143", texts);
    texts.push_back("t143");
    WriteTable("P144", texts);
    // The table named data is never loaded, which shows that its own contents play no part in the
    // answers.
    cStringTable data, small, large;
    small.Init("ASSETS\\P143.SIN");
    large.Init("ASSETS\\P144.SIN");

    g_LanguageStringTable = &small;
    // Fixed string 1 is text 143, one past the last index of a table of 143 texts; fixed string 2
    // is text 142 and still fits.
    EXPECT_STREQ(cStringTable::kNotLocalised, data.GetFixedString(1));
    EXPECT_STREQ("t142", data.GetFixedString(2));
    g_LanguageStringTable = &large;
    EXPECT_STREQ("t143", data.GetFixedString(1)); // asked of any table, answered by the language table
    EXPECT_STREQ("t138", data.GetFixedString(6));
    EXPECT_STREQ(cStringTable::kNotLocalised, data.GetFixedString(0)); // text 222
    // A number outside the fixed strings gives a null pointer, unlike a known one whose text is
    // absent, which gives the placeholder.
    EXPECT_EQ(nullptr, data.GetFixedString(7));
    EXPECT_EQ(nullptr, data.GetFixedString(-1));
}

TEST(StringTableCompiler, ErrorsNameTheLine)
{
    const struct
    {
        const char* text;
        const char* message;
        content::eCodepage codepage = content::eCodepage::Cp1252;
    } cases[] = {
        {"0: a\n2: b\n", "in.txt:2: index 2 where 1 was expected"},
        {"1: a\n", "in.txt:1: index 1 where 0 was expected"},
        {"0: a\nb\n", "in.txt:2: expected 'index: text'"},
        {"0 a\n", "expected 'index: text'"},
        {"0: \\x00\n", "\\x00 would end the text"},
        {"0: a\\\n", "lone '\\'"},
        {"0: \\u\n", "unknown escape"},
        {"0: Дом\n", "code page 1252 has no character"},
        {"0: é\n", "code page 1251 has no character", content::eCodepage::Cp1251},
    };
    for (const auto& c : cases)
    {
        try
        {
            content::ParseStringTableText(c.text, "in.txt", c.codepage);
            // Reached only if the parser did not throw. ADD_FAILURE does not end the test, so the
            // remaining rows still run.
            ADD_FAILURE() << c.text << " was accepted";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.message)) << e.what();
        }
    }
    const auto russian = content::ParseStringTableText("0: Вратарь\n", "ru.txt", content::eCodepage::Cp1251);
    // Seven Cyrillic letters become seven bytes, one for each letter, in code page 1251.
    EXPECT_EQ("\xC2\xF0\xE0\xF2\xE0\xF0\xFC", russian.at(0));
    EXPECT_EQ("ASSETS/P_STRING.SOF", content::OffsetPathFor("ASSETS/P_STRING.SIN"));
    // A dot in a folder name is not taken for an extension: the name has none, so .SOF is
    // appended.
    EXPECT_EQ("a.b/texts.SOF", content::OffsetPathFor("a.b/texts"));
}

TEST(ContentTool, CompilesStringTables)
{
    const fs::path scratch = content_test::ScratchFolder();
    WriteFile(scratch / "texts.txt", "0: one\n1: two\n");
    // Only the .SIN path is passed; the tool derives the .SOF path beside it.
    const auto run = content_test::RunContentTool(
        {"strings", (scratch / "texts.txt").string(), (scratch / "T.SIN").string()}, scratch);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(std::vector<uint8_t>({'o', 'n', 'e', 0, 't', 'w', 'o', 0}),
              content_test::ReadFile(scratch / "T.SIN"));
    // "one" and its NUL fill bytes 0 to 3, so the second text starts at 4.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0, 4, 0, 0, 0}), content_test::ReadFile(scratch / "T.SOF"));

    // The fixture compiled by the build helper, in code page 1252.
    platform::SetPathRoot(TOLVANE_BUILT_FIXTURES);
    // This test has no fixture class to do it, so it resets the shared file system itself after
    // changing the path root.
    cWadSystem::Get()->Reset();
    cStringTable table;
    table.Init("TEXTS.SIN");
    EXPECT_STREQ("D\xE9"
                 "fenseur",
                 table.GetString(1));
    platform::SetPathRoot("");
}
