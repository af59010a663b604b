/*
 * Compiles R2 text into a binary image and reads it back through the engine's own reader, so the
 * compiler and the reader are held to one format. Tree loads an image and hands out groups and
 * keys by name, while CompileError turns a refusal into text that can be searched. Further tests
 * drive R2Writer directly and run the content tool as a command, checking its exit status, its
 * messages and the file it leaves.
 */
#include "content_test_support.h"
#include "engine/core/r2_file.h"
#include "engine/core/r2_image_builder.h"
#include "engine/core/r2_node.h"
#include "tools/content/r2_text.h"
#include "tools/content/r2_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace content;

namespace
{
// Holds an image together with the file and root iterator opened on it. The iterators and keys are
// tied to this object's file by address, so use them only while the Tree lives, and do not copy or
// move it.
struct Tree
{
    std::vector<uint8_t> image;
    cR2File file;
    cR2Iterator root;
    explicit Tree(std::vector<uint8_t> bytes) : image(std::move(bytes))
    {
        // Space is reserved before loading, 65536 for each of the three sizes.
        file.Reserve(1 << 16, 1 << 16, 1 << 16);
        // EXPECT is needed here because the early return of ASSERT does not compile in a
        // constructor. A failed load is reported with the reader's error, and the test goes on.
        EXPECT_EQ(1, file.LoadFromMemory(image.data(), uint32_t(image.size()))) << file.GetError();
        root.SetFile(&file);
        root.Rewind();
    }
    // Finds a child group by name. A missing one fails the test under that name, yet an invalid
    // iterator is still returned, so further failures may follow from the first.
    cR2Iterator Group(cR2Iterator& parent, const char* name)
    {
        cR2Iterator group;
        parent.Start(cR2Iterator::kStartChildGroup, group, name);
        EXPECT_TRUE(group.IsValid()) << name;
        return group;
    }
    cR2Node Key(cR2Iterator& group, const char* name)
    {
        // The node is given its file before FindChild fills it in.
        cR2Node key;
        key.SetFile(&file);
        EXPECT_EQ(1, group.FindChild(name, key)) << name;
        return key;
    }
};

// Returns the error message, or "(compiled)" when the text is accepted. No expected message
// contains that word, so a fault that slips through fails the search and shows in the output.
std::string CompileError(const std::string& text, eCodepage codepage = eCodepage::Cp1252)
{
    try
    {
        CompileR2Text(text, "in.txt", codepage);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "(compiled)";
}
} // namespace

TEST(R2Compiler, OutputMatchesTheReaderLayoutByteForByte)
{
    // The same tree as the hand-built reader fixture.
    const std::string text = R"(tag 0
        int width = 640
        float scale = 1.5
        string title = "Tolvane"
        group "[general]" {
            int depth = 3
            group [paths] { string assets = "ASSETS" }
            int after = 7
        }
        group object { }
    )";
    // Comparing whole images also covers the order of entries and the bytes between them, which
    // reading values back would not show. The text mixes quoted and bare names, an empty group and
    // a key that follows a nested group.
    EXPECT_EQ(SampleR2Image(), CompileR2Text(text, "sample"));
}

TEST(R2Compiler, EveryTypeAndNestedGroupReadsBack)
{
    const std::string text =
        "root \"settings\"  # the root's own name\n"
        "tag 0x12345678\n"
        "group \"comp rules\" {\n"
        "  int    min      = -2147483648\n"
        "  int    max      = 2147483647\n"
        "  int    bits     = 0xFFFFFFFF\n"
        "  float  ratio    = -0.125\n"
        "  data   FILE     = 4294967295\n"
        "  string quoted   = \"a \\\"b\\\" \\\\ \\t\\n\\x7F\"\n"
        "  string empty    = \"\"\n"
        "  string \"key with blanks\" = \"x\"\n"
        "  group q_1 { group out_1 { int deep = 5 } }\n"
        "}\n"
        "group \"[general]\" { int a = 1 int b = 2 }  group \"[general]\" { int a = 9 }\n";
    Tree t(CompileR2Text(text, "t"));
    EXPECT_EQ(0x12345678u, t.file.GetHeaderWord(0));
    EXPECT_STREQ("settings", t.root.GetName());

    cR2Iterator rules = t.Group(t.root, "comp rules");
    int32_t i = 0;
    float f = 0;
    uint32_t d = 0;
    char s[64];
    EXPECT_EQ(INT32_MIN, t.Key(rules, "min").GetInt(i, 0));
    EXPECT_EQ(INT32_MAX, t.Key(rules, "max").GetInt(i, 0));
    // Hexadecimal may fill all 32 bits of an int and is taken as a bit pattern, so 0xFFFFFFFF
    // reads as -1. In decimal, 2147483648 is already refused, as the error cases below show.
    EXPECT_EQ(-1, t.Key(rules, "bits").GetInt(i, 0));
    // Exact comparison works because -0.125 is a power of two and has no rounding in a float.
    EXPECT_EQ(-0.125f, t.Key(rules, "ratio").GetFloat(f, 0));
    EXPECT_EQ(0xFFFFFFFFu, t.Key(rules, "FILE").GetData(d, 0));
    // The default "?" differs from the texts expected here, so a key that was not found or is no
    // string cannot pass by falling back on it.
    EXPECT_STREQ("a \"b\" \\ \t\n\x7F", t.Key(rules, "quoted").GetString(s, sizeof(s), "?"));
    EXPECT_STREQ("", t.Key(rules, "empty").GetString(s, sizeof(s), "?"));
    EXPECT_STREQ("x", t.Key(rules, "key with blanks").GetString(s, sizeof(s), "?"));
    EXPECT_EQ(kR2TypeInt, t.Key(rules, "min").GetType());
    EXPECT_EQ(kR2TypeData, t.Key(rules, "FILE").GetType());

    cR2Iterator q = t.Group(rules, "q_1");
    cR2Iterator out = t.Group(q, "out_1");
    EXPECT_EQ(5, t.Key(out, "deep").GetInt(i, 0));

    // Two groups of one name: the first is found.
    cR2Iterator general = t.Group(t.root, "[general]");
    EXPECT_EQ(1, t.Key(general, "a").GetInt(i, 0));
    EXPECT_EQ(2, t.Key(general, "b").GetInt(i, 0));
}

TEST(R2Compiler, TextsAreConvertedToTheCodePage)
{
    const std::string text = "string name = \"Défense €\"\nstring raw = \"\\xC4\"\n";
    char s[32];
    {
        Tree t(CompileR2Text(text, "t", eCodepage::Cp1252));
        // The literal is split because a hex escape takes in every hex digit after it: the f and e
        // of "fense" would become part of \xE9.
        EXPECT_STREQ("D\xE9"
                     "fense \x80",
                     t.Key(t.root, "name").GetString(s, sizeof(s), ""));
        // An \x escape names the byte itself, so 0xC4 comes through without conversion.
        EXPECT_STREQ("\xC4", t.Key(t.root, "raw").GetString(s, sizeof(s), ""));
    }
    {
        Tree t(CompileR2Text("string name = \"Дом €\"\n", "t", eCodepage::Cp1251));
        // The euro sign is 0x88 in code page 1251 but 0x80 in 1252, so this also shows that the
        // requested page is the one used.
        EXPECT_STREQ("\xC4\xEE\xEC \x88", t.Key(t.root, "name").GetString(s, sizeof(s), ""));
    }
    {
        // Raw leaves the UTF-8 bytes as they are, two for é and three for the euro sign.
        Tree t(CompileR2Text(text, "t", eCodepage::Raw));
        EXPECT_STREQ("D\xC3\xA9"
                     "fense \xE2\x82\xAC",
                     t.Key(t.root, "name").GetString(s, sizeof(s), ""));
    }
}

TEST(R2Compiler, ErrorsNameTheLineAndTheFault)
{
    const struct
    {
        const char* text;
        const char* message;
        // The default lets rows leave the code page out; only the row for 1251 names one.
        eCodepage codepage = eCodepage::Cp1252;
    } cases[] = {
        {"group a {\n int x = 1\n", "in.txt:1: group is not closed"},
        {"int x = 1\n}\n", "in.txt:2: '}' without an open group"},
        {"bool x = 1\n", "in.txt:1: expected group, int, float, string or data"},
        {"int x = 2147483648\n", "in.txt:1: '2147483648' is not a signed 32-bit integer"},
        {"int x = 010x\n", "is not a signed 32-bit integer"},
        {"data x = -1\n", "is not an unsigned 32-bit number"},
        {"float x = 1.5.2\n", "is not a finite float"},
        {"float x = 1e99\n", "is not a finite float"},
        {"string x = bare\n", "a string value is quoted"},
        {"int x = \"1\"\n", "a number is not quoted"},
        {"\n\nstring x = \"open\n", "in.txt:3: unterminated quoted text"},
        {"string x = \"\\q\"\n", "unknown escape \\q"},
        {"string x = \"\\x00\"\n", "\\x00 would end the text"},
        {"string x = \"\\x4\"\n", "\\x needs two hex digits"},
        {"int x 1\n", "expected '=' after the key name"},
        {"group a int x = 1 }\n", "expected '{' after the group name"},
        {"string x = \"Дом\"\n", "code page 1252 has no character U+0414"},
        {"string x = \"\xC3\"\n", "malformed UTF-8"},
        {"string x = \"\xC0\xAF\"\n", "malformed UTF-8"}, // overlong
        {"string x = \"é\"\n", "code page 1251 has no character U+00E9", eCodepage::Cp1251},
        {"int x = 1\nroot \"late\"\n", "in.txt:2: expected group, int, float, string or data"},
    };
    // The expected text may stand anywhere in the message, so only rows that start with "in.txt:"
    // check the line number. An unclosed group is reported where it was opened, not at the end of
    // the text. The last row shows that root is accepted only ahead of the entries.
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, CompileError(c.text, c.codepage).find(c.message))
            << c.text << " gave " << CompileError(c.text, c.codepage);
}

TEST(R2Writer, PaddingKeepsTheImageReadable)
{
    R2Writer writer("root");
    writer.AddInt("k", 1);
    // The sizes without padding, taken as the base for the larger ones given to Finish.
    const R2BlockSizes plain = writer.Sizes();
    const std::vector<uint8_t> image = writer.Finish({plain.names + 100, 64, plain.nodes + 200});
    // The sizes passed in are totals for the three blocks, not additions, and 20 bytes of header
    // come before them.
    EXPECT_EQ(20 + plain.names + 100 + 64 + plain.nodes + 200, image.size());
    Tree t(image);
    int32_t v = 0;
    EXPECT_EQ(1, t.Key(t.root, "k").GetInt(v, 0));
    EXPECT_THROW(writer.EndGroup(), std::runtime_error); // only the root is open
    writer.BeginGroup("open");
    // A group still open must stop Finish, as the tree is not complete.
    EXPECT_THROW(writer.Finish(), std::runtime_error);
    // The explicit length keeps the zero byte in the string; without it the text would end after
    // "a". The writer must refuse it because the reader takes a zero as the end of a text.
    EXPECT_THROW(writer.AddString("x", std::string("a\0b", 3)), std::runtime_error);
}

TEST(ContentTool, CompilesR2FilesAndReportsErrors)
{
    const auto scratch = content_test::ScratchFolder();
    content_test::WriteFile(scratch / "ok.txt", "group \"[general]\" { int width = 800 }\n");
    content_test::WriteFile(scratch / "bad.txt", "group \"[general]\" {\n  int width = wide\n}\n");
    const auto ok = content_test::RunContentTool(
        {"r2", (scratch / "ok.txt").string(), (scratch / "ok.r2").string()}, scratch);
    EXPECT_EQ(0, ok.status) << ok.errors;
    Tree t(content_test::ReadFile(scratch / "ok.r2"));
    cR2Iterator general = t.Group(t.root, "[general]");
    int32_t v = 0;
    EXPECT_EQ(800, t.Key(general, "width").GetInt(v, 0));

    const auto bad = content_test::RunContentTool(
        {"r2", (scratch / "bad.txt").string(), (scratch / "bad.r2").string()}, scratch);
    // The exit status tells the failures apart: 1 for a source that does not compile, 2 for a
    // command line the tool does not take, such as code page 437 or the command "compile" below.
    EXPECT_EQ(1, bad.status);
    EXPECT_NE(std::string::npos, bad.errors.find("bad.txt:2: 'wide' is not a signed 32-bit integer"))
        << bad.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch / "bad.r2")); // no partial output

    EXPECT_EQ(2, content_test::RunContentTool({"r2", "--codepage", "437", "a", "b"}, scratch).status);
    EXPECT_EQ(2, content_test::RunContentTool({"compile"}, scratch).status);
}

// Reads a file that the build itself compiled, so it checks the build step as well as the
// compiler. The expected text ends in a single backslash.
TEST(ContentTool, BuildHelperCompiledTheFixture)
{
    Tree t(content_test::ReadFile(std::filesystem::path(TOLVANE_BUILT_FIXTURES) / "settings.r2"));
    EXPECT_STREQ("settings", t.root.GetName());
    cR2Iterator general = t.Group(t.root, "[general]");
    cR2Iterator paths = t.Group(general, "[paths]");
    char s[16];
    EXPECT_STREQ("ASSETS\\", t.Key(paths, "assets").GetString(s, sizeof(s), ""));
}
