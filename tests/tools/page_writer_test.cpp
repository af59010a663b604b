// The page compiler: what a source becomes in the page file's records, its faults, and a whole set compiled
// for every language.
#include "content_test_support.h"
#include "tools/content/page_writer.h"
#include "ui/runtime/ui_hash.h"

#include <gtest/gtest.h>

using namespace content;
using ui_page::sElementRecord;

namespace
{

// A page file taken apart for the tests. Entry i of records and entry i of raw describe the same
// element; raw also holds the extra record, which starts kRecordSize bytes into it.
struct ReadBack
{
    std::vector<std::string> strings;
    ui_page::sPageHeader header;
    std::vector<sElementRecord> records;
    std::vector<std::vector<uint8_t>> raw; // each entry's bytes
};

// Reads a file of this issue's types back through the runtime's own cursor and transfer functions.
ReadBack Read(const std::vector<uint8_t>& file)
{
    ReadBack out;
    ui_page::cCursor cursor(file.data(), file.size());
    // The file starts with two sizes in bytes, of the text block and of the offset table; the
    // blocks follow in that order, then the page header and the elements.
    uint32_t t = 0, o = 0;
    EXPECT_TRUE(cursor.U32(t) && cursor.U32(o));
    const uint8_t* texts = cursor.Take(t);
    const uint8_t* offsets = cursor.Take(o);
    // An offset takes 4 bytes, so the table's size gives the number of strings, and a string's id
    // is its index here.
    for (uint32_t i = 0; i < o / 4; ++i)
    {
        uint32_t at = 0;
        ui_page::cRecordReader(offsets).U32(4 * i, at);
        // The string is read up to its zero byte, so the writer has to end each text with one.
        out.strings.emplace_back(reinterpret_cast<const char*>(texts + at));
    }
    // The inner brackets keep the comma between the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((cursor.Record<ui_page::sPageHeader, ui_page::TransferPageHeader>(ui_page::kHeaderSize, out.header)));
    for (uint32_t i = 0; i < out.header.objectCount; ++i)
    {
        const size_t start = cursor.GetPosition();
        sElementRecord r;
        EXPECT_TRUE((cursor.Record<sElementRecord, ui_page::TransferElementRecord>(ui_page::kRecordSize, r)));
        // The length of the extra record is not stored in the file: it follows from the element
        // type in the handle's top byte. A writer that disagrees with ExtraRecordSize would shift
        // the elements after it.
        cursor.Take(static_cast<size_t>(ui_page::ExtraRecordSize(static_cast<int32_t>(r.handle >> 24))));
        out.records.push_back(r);
        out.raw.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(start),
                             file.begin() + static_cast<std::ptrdiff_t>(cursor.GetPosition()));
    }
    // The Take calls above are not checked one by one, so an overrun has to show here. Bytes left
    // over would mean that the object count or an extra record's length does not match what was
    // written.
    EXPECT_FALSE(cursor.Failed());
    EXPECT_EQ(cursor.GetRemaining(), 0u);
    return out;
}

// Three types with extra records of different kinds. The values differ from one another where they
// can, so that swapped fields show up in the comparisons.
const char kSource[] = R"(# a test page
element Menu Area
  position 320 256 0
  question 12
  menu-flags keep-when-empty
  text TITLE
element Poly Box
  parent Area
  size 100 40
  colour 255 1 2 3
  layer 9
  flags focusable align-left no-relative-scale
  bind 3/12
  refresh-every 5
  format 7
  link output 5 back
  tab 2
  group 4
  script OnBox
element Light Lamp
  light 2 50 30 7
)";

TEST(PageWriterTest, ASourceBecomesTheRecordsTheRuntimeReads)
{
    const PageSource page = ParsePageText(kSource, "pages/test.txt");
    // The page's name is the path without its folder and extension.
    EXPECT_EQ(page.name, "test");
    uint32_t nextId = 40;
    const std::map<std::string, std::string> english = {{"TITLE", "Title"}};
    // The language's own texts are empty, so TITLE has to be found in the English ones.
    const ReadBack file = Read(BuildPageFile(page, nextId, {}, english, eCodepage::Cp1252));
    EXPECT_EQ(nextId, 43u);
    ASSERT_EQ(file.records.size(), 3u);
    EXPECT_EQ(file.strings.front(), ""); // id 0: the dummy
    const sElementRecord& area = file.records[0];
    const sElementRecord& box = file.records[1];
    // A handle is the element type in the top byte over the id: Menu is 5, Poly 89 and Light 4,
    // and the ids run on from 40 in source order.
    EXPECT_EQ(area.handle, 5u << 24 | 40);
    EXPECT_EQ(box.handle, 89u << 24 | 41);
    EXPECT_EQ(file.records[2].handle, 4u << 24 | 42);
    EXPECT_EQ(box.parent, area.handle);
    // An element without a parent line gets 0, which is no element's handle, as ids start at 1.
    EXPECT_EQ(area.parent, 0u);
    EXPECT_EQ(file.strings.at(box.nameId), "Box");
    EXPECT_EQ(box.nameHash, HashName("Box"));
    EXPECT_EQ(file.strings.at(box.scriptId), "OnBox");
    EXPECT_NE(std::find(file.strings.begin(), file.strings.end(), "Title"), file.strings.end());
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.colours[1], 1);
    // The four values of the colour line are repeated over the 16 bytes: byte 15 is the last value
    // of the fourth group.
    EXPECT_EQ(box.colours[15], 3);
    // The container takes the low six bits and the index starts at bit 6, so 3/12 becomes 3 + 12 *
    // 64 = 771.
    EXPECT_EQ(box.link.binding, 3u | 12u << 6);
    EXPECT_EQ(box.link.linkFlags, 5u | 1u << 7);
    EXPECT_EQ(box.link.refreshPeriod, 5);
    // Area has no refresh-every line and Box has 5, so this pins the default as well as the value.
    EXPECT_EQ(area.link.refreshPeriod, 0);
    EXPECT_EQ(box.formatKind, 7);
    EXPECT_EQ(area.formatKind, 0);
    EXPECT_EQ(box.tabOrder, 2);
    EXPECT_EQ(box.group, 4);
    EXPECT_EQ(box.renderState, ui_page::kDefaultRenderState);
    // The whole word is compared. The layer starts at bit 4, relative position, relative rotation
    // and clipping are on although the source does not ask for them, and no-relative-scale takes
    // the scale bit out.
    EXPECT_EQ(box.flags, 1u | 9u << 4 | sElementRecord::kFocusable | sElementRecord::kRelativePosition |
                             sElementRecord::kRelativeRotation | sElementRecord::kClipToAncestors);
    // The fields the reader skips are written as 0.
    for (size_t at : {42u, 43u, 122u, 123u, 126u, 127u, 134u, 135u})
        EXPECT_EQ(file.raw[1][at], 0) << at;
    ui_page::sMenuRecord menu;
    // The extra record follows straight after the fixed part of the entry.
    ui_page::TransferMenuRecord(ui_page::cRecordReader(file.raw[0].data() + ui_page::kRecordSize), menu);
    EXPECT_EQ(menu.question, 12);
    EXPECT_EQ(menu.menuFlags, 1u << 3);
    ui_page::sLightRecord light;
    ui_page::TransferLightRecord(ui_page::cRecordReader(file.raw[2].data() + ui_page::kRecordSize), light);
    EXPECT_EQ(light.lightType, 2);
    EXPECT_FLOAT_EQ(light.angle, 30.0f);
    EXPECT_EQ(light.index, 7);
    // The source has no line for the header's values, so the writer has to fill in the default.
    EXPECT_FLOAT_EQ(file.header.valuesB[3], ui_page::kDefaultValueB);
}

TEST(PageWriterTest, NamesAndPageFunctionsMayHoldSpaces)
{
    // Names and script values run to the end of the line, so spaces, arrows and brackets belong to
    // them. Splitting them at the first space would break the parent lookup and the name hash.
    const char* source = "element Menu HOME\n  script HOME --> QV0809\nelement Poly CONVERSATION (THEIR TEXT)\n"
                         "  parent HOME\n";
    const PageSource page = ParsePageText(source, "pages/spaces.txt");
    uint32_t nextId = 1;
    const ReadBack file = Read(BuildPageFile(page, nextId, {}, {}, eCodepage::Cp1252));
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.strings.at(file.records[0].scriptId), "HOME --> QV0809");
    EXPECT_EQ(file.strings.at(file.records[1].nameId), "CONVERSATION (THEIR TEXT)");
    EXPECT_EQ(file.records[1].nameHash, HashName("CONVERSATION (THEIR TEXT)"));
    EXPECT_EQ(file.records[1].parent, file.records[0].handle);
    // A script line with nothing behind it is a fault of the parser, not an empty name.
    EXPECT_THROW(ParsePageText("element Poly Box\n  script\n", "pages/bad.txt"), std::runtime_error);
}

TEST(PageWriterTest, FaultsNameTheirPlace)
{
    // Number rows mostly use the first value past the limit, such as layer 32 for 0..31 or
    // question 97 for 0..96, so a bound that is off by one shows. The messages are matched as
    // parts.
    struct Case
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"size 1 2\n", "test.txt:1: a field before the first 'element'"},
        {"element Camera C\n", "test.txt:1: element type Camera"},
        {"element 200 C\n", "test.txt:1: element type must be 0..102"},
        {"element Poly A\nelement Poly A\n", "test.txt:2: A is named twice"},
        {"element Poly A\n  question 4\n", "test.txt:2: 'question' is no field of a Poly"},
        {"element Menu A\n  question 97\n", "test.txt:2: question must be 0..96"},
        {"element Poly A\n  bind 46/1\n", "test.txt:2: container must be 0..45"},
        {"element Poly A\n  layer 32\n", "test.txt:2: layer must be 0..31"},
        {"element Poly A\n  refresh-every -1\n", "test.txt:2: frames"},
        {"element Text A\n  format 256\n", "test.txt:2: format kind must be 0..255"},
        {"element Poly A\n  flags shiny\n", "test.txt:2: unknown flag 'shiny'"},
        {"element Poly A\n  colour 1 2 3\n", "test.txt:2: colour takes 4 value(s)"},
        {"element Text A\n  mode wavy\n", "test.txt:2: mode is box, none, ticker or line"},
        {"element Text A\n  align middle\n", "test.txt:2: alignment is left, centre or right"},
        {"element Text A\n  max-length 1024\n", "test.txt:2: maximum length must be 0..1023"},
        {"element Poly A\n  font 2\n", "test.txt:2: 'font' is no field of a Poly"},
        {"element Poly A\n  grid 2 2\n", "test.txt:2: 'grid' is no field of a Poly"},
        {"element Poly A\n  anchor left\n", "test.txt:2: 'anchor' is no field of a Poly"},
        {"element Button A\n  anchor up\n", "test.txt:2: anchor is left, right, centre, not 'up'"},
        {"element Button A\n  style round\n", "test.txt:2: style is wide, popup, narrow, icon, not 'round'"},
        {"element Button A\n  min-width 641\n", "test.txt:2: minimum width must be 0..640"},
        {"element Button A\n  widget-flags 0x1z\n", "test.txt:2: widget-flags takes a 32-bit number"},
        {"element Button A\n  grid 2\n", "test.txt:2: grid takes 2 value(s)"},
    };
    for (const Case& c : cases)
    {
        try
        {
            ParsePageText(c.source, "test.txt");
            ADD_FAILURE() << c.source;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    uint32_t nextId = 1;
    // A parent may be declared further down the page, so a missing one is found in the build. The
    // parse stands outside the EXPECT_THROW and has to succeed.
    const PageSource orphan = ParsePageText("element Poly A\n  parent Nobody\n", "test.txt");
    EXPECT_THROW(BuildPageFile(orphan, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error);
    // The key is in neither the language's texts nor the English ones, so there is nothing to fall
    // back on.
    const PageSource untitled = ParsePageText("element Poly A\n  text NONE\n", "test.txt");
    EXPECT_THROW(BuildPageFile(untitled, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error);
    // Keys type into Text elements only; a random background needs a variant to pick.
    const PageSource key = ParsePageText("element Poly B\nelement Text A\n  types-into B\n", "test.txt");
    EXPECT_THROW(BuildPageFile(key, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error);
    const PageSource random =
        ParsePageText("element Background A\n  background random\n  variants 0\n", "test.txt");
    EXPECT_THROW(BuildPageFile(random, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error);
    PageFileWriter writer;
    sElementRecord menu;
    // AddElement gets no type of its own: the handle's top byte says Menu, and the empty extra
    // record does not fit that type.
    menu.handle = 5u << 24 | 1;
    EXPECT_THROW(writer.AddElement(menu, {}), std::runtime_error); // a Menu's extra record is 8 bytes
}

// The program finds a few elements by their packed handle: such an element sets its id, the others go on
// numbering from the counter.
TEST(PageWriterTest, AnElementMaySetItsOwnIdOnceInItsPage)
{
    const PageSource page =
        ParsePageText("element Poly A\nelement Poly B\n  id 86\nelement Poly C\n", "pages/ids.txt");
    // The counter moves on for B too, although B sets its own id: A takes 40, 41 stays unused, C
    // takes 42 and the counter ends at 43.
    uint32_t nextId = 40;
    const ReadBack file = Read(BuildPageFile(page, nextId, {}, {}, eCodepage::Cp1252));
    ASSERT_EQ(file.records.size(), 3u);
    const uint32_t poly = static_cast<uint32_t>(ui_page::kTypePoly) << 24;
    EXPECT_EQ(file.records[0].handle, poly | 40);
    EXPECT_EQ(file.records[1].handle, poly | 86);
    EXPECT_EQ(file.records[2].handle, poly | 42) << "a set id moves no other element's";
    EXPECT_EQ(nextId, 43u);

    // The id has the 24 bits below the type byte, so 16777216 (1 << 24) is the first that does not
    // fit; 0 and a missing number are refused as well.
    for (const char* bad : {"element Poly A\n  id 0\n", "element Poly A\n  id 16777216\n", "element Poly A\n  id\n"})
        EXPECT_THROW(ParsePageText(bad, "pages/ids.txt"), std::runtime_error) << bad;
    const PageSource twice = ParsePageText("element Poly A\n  id 7\nelement Poly B\n  id 7\n", "pages/ids.txt");
    nextId = 1;
    EXPECT_THROW(BuildPageFile(twice, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error);
    const PageSource counted = ParsePageText("element Poly A\nelement Poly B\n  id 1\n", "pages/ids.txt");
    // The counter has to start at 1 here, so that A is counted to the very id that B sets.
    nextId = 1;
    EXPECT_THROW(BuildPageFile(counted, nextId, {}, {}, eCodepage::Cp1252), std::runtime_error)
        << "a set id meets a counted one";
    // Uniqueness is a matter of the whole handle: 89 << 24 | 3 and 5 << 24 | 3 share an id and
    // still differ. Both elements set their ids, so the counter's value does not matter.
    const PageSource kinds = ParsePageText("element Poly A\n  id 3\nelement Menu B\n  id 3\n", "pages/ids.txt");
    EXPECT_NO_THROW(BuildPageFile(kinds, nextId, {}, {}, eCodepage::Cp1252)) << "handles of two types differ";
}

TEST(PageWriterTest, TheSetCompilesForEveryLanguageWithIdsUniqueAcrossItsPages)
{
    const std::filesystem::path scratch = content_test::ScratchFolder();
    // There are texts for English and Russian only; French gets its page all the same, with the
    // English text.
    content_test::WriteFile(scratch / "set/pages/a_first.txt", "element Menu M\n  text HELLO\nelement Poly P\n");
    // Q names its parent before R is declared, so handles have to be given out before parents are
    // resolved.
    content_test::WriteFile(scratch / "set/pages/b_second.txt", "element Poly Q\n  parent R\nelement Menu R\n");
    content_test::WriteFile(scratch / "set/texts/English.txt", "# texts\nHELLO = Hello\n");
    content_test::WriteFile(scratch / "set/texts/Russian.txt", "HELLO = Привет\n");
    const content_test::RunResult run =
        content_test::RunContentTool({"page", (scratch / "set").string(), (scratch / "root").string()}, scratch);
    // The checks below read the files this run writes, so a failed run ends the test and shows the
    // tool's errors.
    ASSERT_EQ(run.status, 0) << run.errors;
    // The output takes the page's name in capitals, in the MENUS folder of each language.
    const ReadBack second = Read(content_test::ReadFile(scratch / "root/ASSETS/English/MENUS/B_SECOND.MNB"));
    ASSERT_EQ(second.records.size(), 2u);
    EXPECT_EQ(second.records[0].handle, 89u << 24 | 3); // after the first page's 1 and 2
    EXPECT_EQ(second.records[0].parent, 5u << 24 | 4);
    const auto hasText = [](const ReadBack& file, const std::string& text)
    { return std::find(file.strings.begin(), file.strings.end(), text) != file.strings.end(); };
    EXPECT_TRUE(hasText(Read(content_test::ReadFile(scratch / "root/ASSETS/English/MENUS/A_FIRST.MNB")), "Hello"));
    EXPECT_TRUE(hasText(Read(content_test::ReadFile(scratch / "root/ASSETS/French/MENUS/A_FIRST.MNB")), "Hello"));
    EXPECT_TRUE(hasText(Read(content_test::ReadFile(scratch / "root/ASSETS/Russian/MENUS/A_FIRST.MNB")),
                        "\xCF\xF0\xE8\xE2\xE5\xF2")); // code page 1251

    // One faulty page added to the good set has to make the tool fail and name the parent it could
    // not find.
    content_test::WriteFile(scratch / "set/pages/c_bad.txt", "element Poly Q\n  parent Nowhere\n");
    const content_test::RunResult bad =
        content_test::RunContentTool({"page", (scratch / "set").string(), (scratch / "root").string()}, scratch);
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.errors.find("parent Nowhere"), std::string::npos) << bad.errors;
}

} // namespace
