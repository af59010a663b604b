// The page compiler's Spread Sheet: the records after its extra record and the faults of its lines.
#include "tools/content/page_writer_sheet.h"

#include <gtest/gtest.h>

using namespace content;

namespace
{
TEST(PageWriterSheetTest, PagesColumnsAndCellsFollowTheExtraRecordInTheirLengths)
{
    // The marked column is named before the columns are, so its name can only be resolved once the
    // page is complete.
    const PageSource page = ParsePageText("element SpreadSheet S\n  sheet-flags marking no-scroll-bar\n"
                                          "  page T\n    marked-column B\n    column A text 80\n"
                                          "    column B progress 90 gap 2\n  page T\n    column C level 50\n",
                                          "test.txt");
    ASSERT_EQ(page.elements.size(), 1u);
    const std::map<std::string, std::string> texts = {{"T", "Title"}};
    PageFileWriter writer;
    // Pages draw their ids from this counter: the two pages take 7 and 8 and leave it at 9.
    uint32_t nextId = 7;
    const std::vector<uint8_t> extra = PackSheetRecord(page.elements[0]);
    const std::vector<uint8_t> after =
        PackSheetPages(page.elements[0], writer, [&](const std::string& key) { return texts.at(key); }, nextId);
    // The reader below gets a bare pointer without a length, so a wrong size has to end the test
    // here.
    ASSERT_EQ(extra.size(), 44u);
    ui_sheet::sSheetRecord sheet;
    ui_sheet::TransferSheetRecord(ui_page::cRecordReader(extra.data()), sheet);
    EXPECT_EQ(sheet.pageCount, 2);
    EXPECT_EQ(sheet.sheetWord, ui_sheet::sSheetRecord::kMarking | 0xFFu);
    // Two page headers, three columns each with a 72-byte heading, templates of 72, 52 and 48 bytes.
    EXPECT_EQ(after.size(), 2 * 12 + 3 * (16 + 72) + 72 + 52 + 48u);
    EXPECT_EQ(nextId, 9u);
    ui_sheet::sSheetPageRecord first;
    ui_sheet::TransferSheetPageRecord(ui_page::cRecordReader(after.data()), first);
    EXPECT_EQ(first.columnCount, 2);
    EXPECT_EQ(first.handle, ui_page::MakeHandle(ui_sheet::kPageType, 7));
    // Column ids do not come from the page counter: B is the second column and has id 2, while the
    // pages count on from 7.
    EXPECT_EQ(first.markedColumn, ui_page::MakeHandle(ui_sheet::kColumnType, 2));
    ui_sheet::sColumnRecord second;
    // Skips the page header (12) and the whole of column A: its record (16), its heading (72) and
    // its text template (72). B's record therefore starts at byte 172.
    ui_sheet::TransferColumnRecord(ui_page::cRecordReader(after.data() + 12 + 16 + 72 + 72), second);
    EXPECT_EQ(second.kind, ui_sheet::kCellProgress);
    // The number within the page is 1 for the second column although its handle's id is 2, so the
    // two must not be mixed up.
    EXPECT_EQ(second.number, 1);
    EXPECT_EQ(second.gap, 2);
    EXPECT_EQ(second.width, 90);
}

TEST(PageWriterSheetTest, FaultsNameTheirPlace)
{
    // These faults come from the parser alone. The messages are matched as parts, so some rows
    // stop before the end of the wording.
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"element SpreadSheet S\n  column A text 10\n", "test.txt:2: a column before the first 'page'"},
        {"element SpreadSheet S\n  page T\n    column A table 10\n", "test.txt:3: a column's cells are text"},
        {"element SpreadSheet S\n  heading H\n", "test.txt:2: heading before the first 'column'"},
        {"element SpreadSheet S\n  sheet-flags wobbly\n", "test.txt:2: unknown sheet flag 'wobbly'"},
        {"element SpreadSheet S\n  page T\n    column A text 10\n      cell-no-outline\n",
         "test.txt:4: 'cell-no-outline' is no setting of a"},
        {"element SpreadSheet S\n  page T\n    column A text 10\n    column A text 10\n", "test.txt:4: column A is named twice"},
        {"element Poly P\n  page T\n", "test.txt:2: 'page' is no field of a Poly"},
    };
    for (const auto& c : cases)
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
    // Parsed outside the try: the parser has to accept the unknown column, and the fault is due
    // only when the page is built.
    const PageSource stray = ParsePageText("element SpreadSheet S\n  page T\n    marked-column Z\n", "test.txt");
    uint32_t nextId = 1;
    try
    {
        BuildPageFile(stray, nextId, {{"T", "t"}}, {{"T", "t"}}, eCodepage::Cp1252);
        ADD_FAILURE() << "a marked column that is no column";
    }
    catch (const std::runtime_error& e)
    {
        // The build names the page without its extension and gives the line of the element (1),
        // not that of the marked-column setting (3).
        EXPECT_NE(std::string(e.what()).find("test:1: marked column Z is no column of its page"), std::string::npos)
            << e.what();
    }
}

// Columns past the sheet's width would lie under its scroll bar, which stands just right of that width: the
// widths and the gaps between them (not the last column's) must fit, on every page.
TEST(PageWriterSheetTest, ColumnsPastTheSheetsWidthAreRefused)
{
    // The rows sit on both sides of the limit of 180. With the default gap of 5, 80 + 5 + 95 ends
    // exactly at 180 and B's own gap of 9 does not count; one more unit of width ends at 181 and
    // is refused.
    const struct
    {
        const char* columns;
        const char* fault; // empty: compiles
    } cases[] = {
        {"    column A text 80\n    column B text 95 gap 9\n", ""},
        {"    column A text 80 gap 0\n    column B text 100\n", ""},
        {"    column A text 80\n    column B text 96\n", "sheet S: column B ends at 181, past the sheet's width 180"},
        {"    column A text 181\n", "sheet S: column A ends at 181"},
    };
    for (const auto& c : cases)
    {
        // Runs each row with the tested page first and then behind a narrow page, so a check of
        // the first page alone would not pass.
        for (const char* before : {"", "  page T\n    column Z text 10\n"})
        {
            const PageSource page = ParsePageText(std::string("element SpreadSheet S\n  size 180 100\n") + before +
                                                      "  page T\n" + c.columns,
                                                  "test.txt");
            uint32_t nextId = 1;
            try
            {
                BuildPageFile(page, nextId, {{"T", "t"}}, {{"T", "t"}}, eCodepage::Cp1252);
                // Reached when the page compiles, which is wrong for a row that expects a fault.
                EXPECT_STREQ(c.fault, "") << c.columns;
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_NE(c.fault[0], 0) << e.what();
                // A search for an empty part would match whatever the message says, so the wording
                // is compared only where a fault is expected.
                if (c.fault[0] != 0)
                {
                    EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
                }
            }
        }
    }
}
} // namespace
