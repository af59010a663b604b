// The spreadsheet: its page-file records through the page compiler, the cells its columns build, rotation on
// scrolling, the refill of its list and what its cells fetch, colour and draw.
#include "engine/core/system.h"
#include "engine/render/q_render.h"
#include "tools/charmap/chr_writer.h"
#include "tools/content/page_writer.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_menu.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "../runtime/ui_bound_fixture.h"
#include "../runtime/ui_font_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace ui_test;

constexpr uint32_t kListField = 20, kCellField = 21;
int32_t g_items = 0;

// A list of g_items clubs 1, 2, ...
int32_t ClubList(cUI_FieldRequest& q)
{
    if (q.holder == nullptr || q.holder->MakeStore(1) == 0) return 0;
    RecordRefList& rows = *q.holder->GetRefList();
    rows.Allocate(std::max(g_items, 1));
    for (int32_t i = 1; i <= g_items; ++i)
        rows.Append(RecordRef(static_cast<uint16_t>(i), kKindClub));
    return 1;
}

const std::map<std::string, std::string> kTexts = {
    {"T", "Title"}, {"P1", "Clubs"}, {"P2", "Grounds"}, {"H", "Name"}, {"C", "Capacity"}};

// A sheet 300 high (header 21, rows 24: 11 rows) of two pages, bound to the list and cell fields.
const char kSheetSource[] = R"(
element SpreadSheet Sheet
  position 320 256 0
  size 400 300
  flags focusable
  bind 3/20
  sheet-flags row-mode no-scroll-bar
  header-height 21
  row-height 24
  header-colour 80 10 20 30
  page P1
    marked-column Capacity
    column Name text 150 gap 4 activate 3
      heading H
      heading-align left
      cell-bind 3/21
      cell-flags selectable
      cell-upper-case
    column Capacity progress 104
      heading C
      cell-bind 3/21
      cell-flags graded
      cell-no-outline
  page P2
    column Name text 150
      cell-bind 3/21
      cell-height 24
element Poly After
  size 10 10
)";

class SheetTest : public BoundTest
{
protected:
    void SetUp() override
    {
        BoundTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        // The test font with a tilde and the digits 0 and 4.
        const std::string metrics = std::string(kTestMetrics) + "126 40 0 48 20\r\n48 50 0 58 20\r\n52 60 0 68 20\r\n";
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22, metrics).release()), 0);
        ASSERT_EQ(Describe({{3, kListField, "List", cUI_CallbackRegistry::kListField}, {3, kCellField, "Cell", 0}}), 1);
        ui.registry.Register(3, kListField, ClubList);
        ui.registry.Register(3, kCellField, RecordingField);
        g_items = 30;
        // The western map: ASCII letters, and e acute to its capital.
        std::vector<uint8_t> upper(256), lower(256);
        for (int i = 0; i < 256; ++i)
            upper[static_cast<size_t>(i)] = lower[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        for (int c = 'a'; c <= 'z'; ++c)
            upper[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 32);
        upper[0xE9] = 0xC9;
        const std::vector<uint8_t> map = chr_writer::Encode(chr_writer::MakeByteImage(upper, lower));
        ASSERT_EQ(GetSystem().charMaps.GetMap(1).Parse(map.data(), map.size()), 1);
    }
    void TearDown() override
    {
        GetSystem().charMaps.FreeAll();
        BoundTest::TearDown();
    }
    // The source compiled and loaded: the sheet, or null.
    cUIP_SpreadSheet* LoadSheet(const std::string& source)
    {
        const content::PageSource parsed = content::ParsePageText(source, "sheet.txt");
        uint32_t nextId = 1;
        if (Load(content::BuildPageFile(parsed, nextId, kTexts, kTexts, content::eCodepage::Cp1252)) != 1)
            return nullptr;
        return dynamic_cast<cUIP_SpreadSheet*>(Named("Sheet"));
    }
    // The cells of the column, as the order of their addresses at the start.
    static std::vector<cUIP_Field*> Cells(const cUIP_Column& column)
    {
        std::vector<cUIP_Field*> out;
        for (const std::unique_ptr<cUIP_Field>& cell : column.cells)
            out.push_back(cell.get());
        return out;
    }
};

TEST_F(SheetTest, ThePageCompilerWritesTheSheetAndThePageReadsItsPagesColumnsAndCells)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsRowMode());
    EXPECT_FALSE(sheet->HasSheetFlag(cUIP_SpreadSheet::kScrollBar));
    EXPECT_EQ(sheet->headerHeight, 21);
    EXPECT_EQ(sheet->headerColour, (cUI_Colour{80, 10, 20, 30}));
    ASSERT_EQ(sheet->GetPages().size(), 2u);
    EXPECT_EQ(sheet->GetPages()[0]->title, "Clubs");
    EXPECT_EQ(sheet->GetPages()[1]->title, "Grounds");
    EXPECT_EQ(sheet->GetCurrentPage(), sheet->GetPages()[0].get());
    EXPECT_EQ(ui_page::HandleType(sheet->GetPages()[0]->handle), 84u);
    ASSERT_EQ(sheet->GetColumnArrayCount(), 2);
    EXPECT_EQ(sheet->markedColumn, 1);

    const cUIP_Column& name = *sheet->GetColumn(0);
    EXPECT_EQ(name.width, 150);
    EXPECT_EQ(name.gap, 4);
    EXPECT_EQ(name.GetActivation(), 3);
    EXPECT_EQ(name.header.GetText(), "Name");
    EXPECT_EQ(name.header.GetAlignment(), 0);
    ASSERT_NE(name.GetTemplate(), nullptr);
    const auto& text = static_cast<const cUIP_Field_Text&>(*name.GetTemplate());
    EXPECT_EQ(text.GetKind(), ui_sheet::kCellText);
    EXPECT_TRUE(text.IsSelectable());
    EXPECT_TRUE(text.IsUpperCase());
    EXPECT_EQ(text.container, 3);
    EXPECT_EQ(text.field, static_cast<int32_t>(kCellField));
    EXPECT_EQ(text.GetText(), " "); // string id 0
    const auto* bar = dynamic_cast<const cUIP_Field_Progress*>(sheet->GetColumn(1)->GetTemplate());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->HasOutline());
    EXPECT_TRUE(bar->IsGraded());

    // Header 21 and rows 24 in a sheet 300 high: 279 / 24 gives 11 cells per column, each from the template.
    EXPECT_EQ(name.GetCellCount(), 11);
    EXPECT_EQ(sheet->GetColumn(1)->GetCellCount(), 11);
    EXPECT_EQ(sheet->GetRowCount(), 11);
    EXPECT_EQ(name.GetCell(4)->templateCell, name.GetTemplate());
    EXPECT_TRUE(static_cast<const cUIP_Field_Text*>(name.GetCell(4))->IsUpperCase()); // read from the root
    EXPECT_NE(Named("After"), nullptr);

    // Another page: its own columns, its marked column unknown.
    sheet->SelectPage(sheet->GetPages()[1].get());
    EXPECT_EQ(sheet->GetColumnArrayCount(), 1);
    EXPECT_EQ(sheet->markedColumn, -1);
    std::vector<std::string> strings;
    EXPECT_EQ(sheet->AddDisplayString(&strings), 5); // two titles, "Name", "Capacity" and the " " of no heading
}

TEST_F(SheetTest, RecordsTheSheetCannotShowSafelyAreCutOrRefused)
{
    // Fifty-five columns: the first fifty are kept and the page goes on being read.
    std::string wide = "element SpreadSheet Sheet\n  page P1\n";
    for (int i = 0; i < 55; ++i)
        wide += "    column C" + std::to_string(i) + " text 4\n";
    wide += "element Poly After\n";
    cUIP_SpreadSheet* sheet = LoadSheet(wide);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPages()[0]->columns.size(), 50u);
    EXPECT_EQ(sheet->GetColumnArrayCount(), 50);
    EXPECT_NE(Named("After"), nullptr);
    page.Reset();

    // A template under one unit high would build rows for ever: the sheet is refused, the page reads on.
    const std::string flat = "element SpreadSheet Sheet\n  page P1\n    column C text 100\n      cell-height 0.5\n"
                             "  event 101\n  step move-to 0 10 to 100 0 0\nelement Poly After\n";
    EXPECT_EQ(LoadSheet(flat), nullptr);
    EXPECT_NE(Named("After"), nullptr);
    page.Reset();

    // A file cut inside a column record refuses the page.
    const content::PageSource parsed = content::ParsePageText(kSheetSource, "sheet.txt");
    uint32_t nextId = 1;
    std::vector<uint8_t> file = content::BuildPageFile(parsed, nextId, kTexts, kTexts, content::eCodepage::Cp1252);
    file.resize(file.size() - 200);
    EXPECT_EQ(Load(file), 0);
}

TEST_F(SheetTest, RotationKeepsEachCellOnItsRowAndRefetchesOnlyTheCellsComingIntoView)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    sheet->SetHeight(261.0f); // header 21 and ten rows
    cUIP_Column& column = *sheet->GetColumn(0);
    column.BuildCells(ui_sheet::kCellText);
    ASSERT_EQ(column.GetCellCount(), 10);
    const struct
    {
        int32_t d;
        std::vector<int32_t> order; // former places of the cells now at 0..9
        std::vector<int32_t> refetched;
    } cases[] = {
        {3, {3, 4, 5, 6, 7, 8, 9, 2, 1, 0}, {7, 8, 9}},
        {-2, {9, 8, 0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases)
    {
        const std::vector<cUIP_Field*> before = Cells(column);
        for (cUIP_Field* cell : before)
            cell->flags &= ~(cUIP_Field::kFetchNeeded | cUIP_Field::kDirty);
        column.RotateCells(c.d);
        for (int32_t i = 0; i < 10; ++i)
        {
            EXPECT_EQ(column.GetCell(i), before[static_cast<size_t>(c.order[static_cast<size_t>(i)])])
                << "by " << c.d << " at " << i;
            const bool refetched = std::find(c.refetched.begin(), c.refetched.end(), i) != c.refetched.end();
            EXPECT_EQ(column.GetCell(i)->IsFetchNeeded() != 0, refetched) << "by " << c.d << " at " << i;
        }
    }
}

TEST_F(SheetTest, ARefillKeepsTheCursorUnlessTheListGotShorter)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Update(), 1);
    EXPECT_EQ(sheet->GetItemCount(), 30);
    EXPECT_EQ(sheet->value, 30);
    sheet->SetSelection(19);
    sheet->SetCursorRow(5);
    sheet->markedRow = 4;
    sheet->flags |= cUI_Base::kRefresh;
    EXPECT_EQ(sheet->Update(), 1);
    EXPECT_EQ(sheet->GetFirstVisible(), 19);
    EXPECT_EQ(sheet->GetCursorRow(), 5);
    EXPECT_EQ(sheet->markedRow, -1);
    EXPECT_EQ(sheet->GetColumn(0)->GetTemplate()->height, 24.0f);
    EXPECT_EQ(sheet->GetColumn(0)->header.GetCornerColour(2), sheet->headerColour);

    g_items = 25;
    sheet->flags |= cUI_Base::kRefresh;
    EXPECT_EQ(sheet->Update(), 1);
    EXPECT_EQ(sheet->GetItemCount(), 25);
    EXPECT_EQ(sheet->GetFirstVisible(), 0);
    EXPECT_EQ(sheet->GetCursorRow(), 0);

    // Without a refresh asked for nothing is filled; unbound, the refresh refuses.
    g_items = 3;
    EXPECT_EQ(sheet->Update(), 1);
    EXPECT_EQ(sheet->GetItemCount(), 25);
    sheet->dataLink.binding &= ~cNDS_ID::kContainerMask;
    sheet->flags |= cUI_Base::kRefresh;
    EXPECT_EQ(sheet->Update(), 0);
}

TEST_F(SheetTest, ACellFetchesTheItemTopPlusRowAndDrawsOnlyTheRowsOfAShortList)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    sheet->Update();
    sheet->SetSelection(7);
    g_answerText = "abc";
    cUIP_Field_Text& cell = static_cast<cUIP_Field_Text&>(*sheet->GetColumn(0)->GetCell(3));
    EXPECT_EQ(cell.Fetch(3, 0), 1);
    EXPECT_EQ(g_asked.option, 10);
    EXPECT_EQ(g_asked.input, RecordRef(11, kKindClub));
    EXPECT_EQ(cell.GetText(), "ABC"); // the template upper-cases
    EXPECT_FALSE(cell.IsFetchNeeded());
    // Not needed: nothing asked. Past the list's end: an empty text, nothing asked.
    const int32_t calls = g_asked.calls;
    EXPECT_EQ(cell.Fetch(3, 0), 1);
    cell.SetFetchNeeded(1);
    EXPECT_EQ(cell.Fetch(25, 0), 1);
    EXPECT_EQ(g_asked.calls, calls);
    EXPECT_EQ(cell.GetText(), "");
    // Bound to field 69 it keeps waiting.
    cell.field = cUIP_Field::kUnboundField;
    cell.SetFetchNeeded(1);
    EXPECT_EQ(cell.Fetch(3, 0), 0);
    EXPECT_TRUE(cell.IsFetchNeeded());

    // A list of 3 items: only three rows fetch and draw, the band still has all eleven row backgrounds.
    g_items = 3;
    sheet->flags |= cUI_Base::kRefresh;
    sheet->Update();
    g_asked = {};
    sheet->Draw(0);
    EXPECT_EQ(g_asked.calls, 6); // two columns of three rows
    const cUI_SpriteMesh* band = sheet->GetCurrentPage()->GetHeaderBand().GetMesh();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->quads.size(), 2u * (2 + 11)); // per column: header strip, header, eleven rows
    EXPECT_FALSE(sheet->GetStateBit5());
    EXPECT_FALSE(sheet->GetStateBit6());
    GetUIDrawQueue().Clear();
}

// While the UI root's clipping switch is on, each cell draws under a scissor of its column, 3 units in from
// each side and one row high, cut to the screen; a row off the screen is not drawn; the scissor is off after.
TEST_F(SheetTest, TheClippingSwitchClipsEachCellToItsColumnOnTheScreen)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    g_items = 3;
    g_answerText = "abc";
    sheet->Update();
    sheet->worldPosition[0] = 320.0f; // where the page's frame places it
    sheet->worldPosition[1] = 256.0f;
    // The scissored entries of a draw as (left, top, width, height) in page units.
    const auto scissored = [&] {
        GetUIDrawQueue().Clear();
        sheet->GetColumn(0)->GetCell(0)->SetDirty(1);
        sheet->Draw(0);
        std::set<std::vector<int32_t>> rects;
        const cUI_DrawQueue& queue = GetUIDrawQueue();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (const cUI_DrawQueueEntry& e = queue.GetEntry(i); e.flags & cUI_DrawQueueEntry::kScissor)
                rects.insert({static_cast<int32_t>(std::lround(e.scissor[0] * 640)),
                              static_cast<int32_t>(std::lround(e.scissor[1] * 512)),
                              static_cast<int32_t>(std::lround(e.scissor[2] * 640)),
                              static_cast<int32_t>(std::lround(e.scissor[3] * 512))});
        GetUIDrawQueue().Clear();
        return rects;
    };
    EXPECT_TRUE(scissored().empty()) << "the switch is off";

    ui.clipping = 1;
    // The sheet's left edge is 120 and its rows start at 106 + 21; Name is 150 wide with a gap of 4, Capacity 104.
    std::set<std::vector<int32_t>> expected;
    for (int32_t row = 0; row < 3; ++row)
    {
        expected.insert({123, 127 + 24 * row, 144, 24});
        expected.insert({277, 127 + 24 * row, 98, 24});
    }
    EXPECT_EQ(scissored(), expected);
    EXPECT_FALSE(Quarry_lib::qRender::GetScissorEnable());
    // Focused, the sheet answers the focus search with its cursor cell; the cells still clip to the sheet.
    sheet->flags2 |= cUI_Base::kFocused;
    EXPECT_EQ(scissored(), expected);
    sheet->flags2 &= ~cUI_Base::kFocused;

    // Moved down by 370: the first row is cut at the screen's bottom, the others lie below it.
    sheet->worldPosition[1] += 370.0f;
    EXPECT_EQ(scissored(), (std::set<std::vector<int32_t>>{{123, 497, 144, 15}, {277, 497, 98, 15}}));
    ui.clipping = 0;
}

TEST_F(SheetTest, AMenuOverASheetWithoutAMarkedRowFollowsTheSheetsRecordUnlessRowsMayBeMarked)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    sheet->SetDataHandle(RecordRef(4, kKindClub));
    cUI_Menu menu;
    menu.scene = &page;
    menu.dataLink.linked = sheet->handle;
    menu.dataLink.itemParameter = 2; // no row was marked, so the parameter names no item
    menu.SetShown(0);
    menu.EvaluateShowIf();
    EXPECT_TRUE(menu.IsShown()) << "the sheet's own record shows the area";
    sheet->SetSheetFlag(cUIP_SpreadSheet::kMarking, 1);
    menu.EvaluateShowIf();
    EXPECT_FALSE(menu.IsShown()) << "a sheet that marks rows stands for no record until one is marked";
}

TEST_F(SheetTest, TextCellsUpperCaseThroughTheLanguagesMapAndChangeOnlyOnANewText)
{
    cUIP_Field_Text root;
    root.textWord |= cUIP_Field_Text::kUpperCaseBit;
    cUIP_Field_Text cell;
    cell.templateCell = &root;
    cell.SetText("caf\xE9");
    EXPECT_EQ(cell.GetText(), "CAF\xC9");
    cell.flags &= ~cUIP_Field::kDirty;
    cell.SetText("caf\xE9");
    EXPECT_FALSE(cell.IsDirty());
    cell.SetText(nullptr);
    EXPECT_EQ(cell.GetText(), "CAF\xC9");
    cell.SetText("x");
    EXPECT_TRUE(cell.IsDirty());
    // Highlighting marks the cell dirty; clearing the highlight does not.
    cell.flags &= ~cUIP_Field::kDirty;
    cell.SetHighlighted(1);
    EXPECT_TRUE(cell.IsDirty());
    cell.flags &= ~cUIP_Field::kDirty;
    cell.SetHighlighted(0);
    EXPECT_FALSE(cell.IsDirty());
}

TEST(SheetCellTest, GradeRowsAndColours)
{
    const struct
    {
        int32_t value, row;
    } cases[] = {{25, 0}, {26, 1}, {75, 1}, {76, 2}, {90, 2}, {91, 3}, {250, 3}, {-40, 0}, {31268, 3}};
    cUIP_Field_Progress bar;
    for (const auto& c : cases)
    {
        bar.value = c.value;
        cUI_CornerColours grades;
        bar.GetGradeColours(grades);
        EXPECT_EQ(grades.c[0], cUIP_Field::kGradeColours[c.row][0]) << c.value;
        EXPECT_EQ(grades.c[3], cUIP_Field::kGradeColours[c.row][3]) << c.value;
    }
    EXPECT_EQ(cUIP_Field::kGradeColours[2][1], (cUI_Colour{255, 3, 162, 253}));
    // A cell that is not graded takes row 0 and white.
    cUIP_Field_Text text;
    text.value = 95;
    cUI_CornerColours grades;
    text.GetGradeColours(grades);
    EXPECT_EQ(grades.c[0], cUIP_Field::kGradeColours[0][0]);
    cUI_Colour colour;
    text.GetColour(colour, 2);
    EXPECT_EQ(colour, g_UIColourWhite);
    // Outside the table's corners the corner is clamped.
    bar.value = 80;
    bar.GetColour(colour, 9);
    EXPECT_EQ(colour, cUIP_Field::kGradeColours[2][3]);
}

TEST_F(SheetTest, AProgressCellsBarAndTheMissingValue)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    sheet->UpdateTransform(0, 0, nullptr);
    cUIP_Field_Progress root;
    root.width = 104.0f;
    root.height = 24.0f;
    cUIP_Field_Progress cell;
    cell.templateCell = &root;
    cell.owner = sheet;
    cUI_CornerColours content;
    for (cUI_Colour& c : content.c)
        c = {200, 100, 50, 10};
    cell.SetContentColourSource(content);
    const struct
    {
        int32_t value;
        float length;
        size_t quads;
    } cases[] = {{50, 46.0f, 2}, {cUIP_Field::kNoValue, 0.92f, 1}};
    for (const auto& c : cases)
    {
        cell.value = c.value;
        cell.SetDirty(1);
        EXPECT_EQ(cell.Draw(0, -200.0f, -150.0f), 1);
        ASSERT_NE(cell.GetContentSprite().GetMesh(), nullptr);
        const std::vector<cUI_MeshQuad>& quads = Quads(cell.GetContentSprite());
        ASSERT_EQ(quads.size(), c.quads) << c.value;
        EXPECT_NEAR(quads.back().width, c.length, 1e-4) << c.value;
        EXPECT_FLOAT_EQ(quads.back().height, 12.0f);
        if (c.quads == 2)
        {
            EXPECT_FLOAT_EQ(quads.front().width, 48.0f); // the outline, half as bright
            EXPECT_FLOAT_EQ(quads.front().height, 14.0f);
            EXPECT_NEAR(quads.front().colours[0][3], 100.0f / 255.0f, 1e-3);
            // Its centre: x + 6 + 23 and y + 6 + 6 from the cell's corner, moved by the sheet's place.
            EXPECT_FLOAT_EQ(cell.GetContentSprite().matrix(3, 0), std::trunc(-200.0f + 29.0f - 1.0f + 320.0f));
            EXPECT_FLOAT_EQ(cell.GetContentSprite().matrix(3, 1), std::trunc(-150.0f + 12.0f + 256.0f));
        }
    }
    GetUIDrawQueue().Clear();
}

TEST_F(SheetTest, AFrequencyBonusWithoutAValueShowsATildeInWhiteAndNoIcon)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    cUIP_Field_Freq_Bonus root;
    root.width = 100.0f;
    root.height = 24.0f;
    cUIP_Field_Freq_Bonus cell;
    cell.templateCell = &root;
    cell.owner = sheet;
    cell.value = cUIP_Field::kNoValue;
    cell.secondValue = 3;
    EXPECT_EQ(cell.Draw(0, 0.0f, 0.0f), 1); // no texture page 1 is needed without the icon
    ASSERT_NE(cell.GetContentSprite().GetMesh(), nullptr);
    const std::vector<cUI_MeshQuad>& quads = Quads(cell.GetContentSprite());
    ASSERT_FALSE(quads.empty());
    for (const cUI_MeshQuad& q : quads)
        EXPECT_FLOAT_EQ(q.colours[0][1], 1.0f); // white glyphs, no number in grade colours
    // A number with bonus icon 3 needs the icon's page: without it nothing is drawn.
    cell.value = 40;
    cell.SetDirty(1);
    EXPECT_EQ(cell.Draw(0, 0.0f, 0.0f), 0);
    // Second value 9 is no icon: the number alone.
    cell.secondValue = 9;
    cell.SetDirty(1);
    EXPECT_EQ(cell.Draw(0, 0.0f, 0.0f), 1);
    GetUIDrawQueue().Clear();
}

TEST_F(SheetTest, PicturesAndLevelsOutsideWhatTheSkinHoldsDrawNothing)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    cUIP_Field_Icon icon;
    icon.owner = sheet;
    const float rectangle[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(icon.SetPictureFromPage(99, rectangle), 0); // a page index past the skin's pages
    EXPECT_FALSE(icon.HasPicture());
    EXPECT_EQ(icon.SetPictureFromPath(""), 1);
    EXPECT_EQ(icon.Draw(0, 0.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(icon.GetPictureWidth(), 1.0f);
    cUIP_Field_Level level;
    level.owner = sheet;
    for (int32_t value : {0, 9, -3, cUIP_Field::kNoValue})
    {
        level.value = value;
        EXPECT_EQ(level.BuildIcons(level.contentSprite), 0) << value;
        EXPECT_EQ(level.GetContentSprite().GetMesh(), nullptr) << value;
    }
}

TEST_F(SheetTest, CopiesHaveNewPageHandlesAndTheSameColumns)
{
    cUIP_SpreadSheet* sheet = LoadSheet(kSheetSource);
    ASSERT_NE(sheet, nullptr);
    sheet->Update();
    std::unique_ptr<cUI_Base> copy = sheet->Clone();
    auto& other = static_cast<cUIP_SpreadSheet&>(*copy);
    ASSERT_EQ(other.GetPages().size(), 2u);
    EXPECT_NE(other.GetPages()[0]->handle, sheet->GetPages()[0]->handle);
    EXPECT_EQ(other.GetColumn(1)->handle, sheet->GetColumn(1)->handle);
    EXPECT_EQ(other.markedColumn, 1); // found again by its handle
    EXPECT_TRUE(other.IsRowMode());
    EXPECT_EQ(other.GetItemCount(), 0); // the list is not copied
    EXPECT_EQ(other.GetColumn(0)->GetCellCount(), 11);
    EXPECT_EQ(other.GetColumn(0)->GetTemplate()->owner, &other);
}
} // namespace
