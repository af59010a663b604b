// The sample list page on the small game: the clubs of a sample country in a spreadsheet, in English and in
// Russian, and the tooltip of a club name too long for its cell.
#include "app/window/sample_list_fields.h"
#include "engine/core/code_pages.h"
#include "engine/core/system.h"
#include "support/test_game.h"
#include "tools/charmap/chr_writer.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/runtime/ui_tooltip.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "../runtime/ui_draw_fixture.h"
#include "../runtime/ui_font_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class SampleListPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shell's character maps, as tolvane-charmap writes them.
        const code_pages::CodePage* pages[2] = {&code_pages::Western(), &code_pages::Cyrillic()};
        for (int i = 0; i < 2; ++i)
        {
            std::vector<uint8_t> upper, lower;
            code_pages::BuildCaseMaps(*pages[i], upper, lower);
            const std::vector<uint8_t> map = chr_writer::Encode(chr_writer::MakeByteImage(upper, lower));
            ASSERT_EQ(GetSystem().charMaps.GetMap(i + 1).Parse(map.data(), map.size()), 1);
        }
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        ui.SetCurrentScene(&page);
        ui.resources.LoadTexturePages();
        ASSERT_EQ(RegisterSampleListFields(), 1);
    }
    void TearDown() override
    {
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.SetCurrentScene(nullptr);
        ui.fonts.Clear();
        GetSystem().charMaps.FreeAll();
        GetSystem().locale.SetLanguage(cLocale::kDefault);
    }
    cUIP_SpreadSheet* Open(int32_t language, const std::string& folder)
    {
        GetSystem().locale.SetLanguage(language);
        ui.fonts.Clear();
        EXPECT_EQ(ui_test::StartSampleFonts(ui.fonts, language), 0);
        EXPECT_EQ(page.Load(("ASSETS\\" + folder + "\\MENUS\\LIST").c_str()), 1);
        return dynamic_cast<cUIP_SpreadSheet*>(page.FindObjectByName("Clubs"));
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            page.Update();
            page.Draw();
            GetUIDrawQueue().Clear();
        }
    }
    void ExpectGolden(const char* name)
    {
        ui_test::UIPicture picture(640, 512);
        ASSERT_TRUE(picture.Ready());
        page.Update();
        page.Draw();
        GetUIDrawQueue().Draw();
        picture.ExpectGolden(name, 2);
        GetUIDrawQueue().Clear();
    }

    TestGame game;
    ui_test::SampleRoot root;
    cUI_System ui;
    cUI_Scene page;
};

TEST_F(SampleListPageTest, TheClubsOfASampleCountryInEnglishAndRussian)
{
    const struct
    {
        int32_t language;
        const char* folder;
        const char* golden;
        const char* heading;
    } languages[] = {{cLocale::kEnglish, "English", "list_page_english", "CLUB"},
                     {cLocale::kRussian, "Russian", "list_page_russian", "\xCA\xCB\xD3\xC1"}}; // "КЛУБ" in 1251
    for (const auto& l : languages)
    {
        cUIP_SpreadSheet* sheet = Open(l.language, l.folder);
        ASSERT_NE(sheet, nullptr);
        Frames(2);
        EXPECT_GT(sheet->GetItemCount(), 5);
        EXPECT_EQ(sheet->GetRowCount(), 18); // as many as its 400 units hold, Back whole below it
        ASSERT_EQ(sheet->GetPages().size(), 2u);
        EXPECT_EQ(sheet->GetColumn(0)->header.GetText(), l.heading); // upper-cased through the language's map
        // Every row's capacity is a number or, for a club without a ground, nothing at all.
        for (int32_t row = 0; row < std::min<int32_t>(sheet->GetItemCount(), sheet->GetRowCount()); ++row)
        {
            const auto* capacity = static_cast<const cUIP_Field_Text*>(sheet->GetColumn(2)->GetCell(row));
            EXPECT_EQ(capacity->GetText().find_first_not_of("0123456789"), std::string::npos) << capacity->GetText();
        }
        ExpectGolden(l.golden);
        page.Reset();
    }
}

TEST_F(SampleListPageTest, ANameTooLongForItsCellShowsWholeInTheTooltip)
{
    cUIP_SpreadSheet* sheet = Open(cLocale::kEnglish, "English");
    ASSERT_NE(sheet, nullptr);
    Frames(2);
    // The row of the widest name.
    int32_t widest = -1;
    float most = 0.0f;
    const cFont_Font* font = GetUIFont(4); // the cells' font
    ASSERT_NE(font, nullptr);
    for (int32_t row = 0; row < std::min<int32_t>(sheet->GetItemCount(), sheet->GetRowCount()); ++row)
    {
        const auto* name = static_cast<const cUIP_Field_Text*>(sheet->GetColumn(0)->GetCell(row));
        if (font->GetTextWidth(name->GetText().c_str()) > most)
        {
            most = font->GetTextWidth(name->GetText().c_str());
            widest = row;
        }
    }
    ASSERT_GE(widest, 0);
    ASSERT_GT(most, static_cast<float>(sheet->GetColumn(0)->width) - 6.0f) << "no sample name is long enough";
    // The cursor moves as the sheet's moves move it: the cells it leaves and reaches are drawn again.
    sheet->RefreshCursorCells();
    sheet->SetCursorColumn(0);
    sheet->SetCursorRow(static_cast<int16_t>(widest));
    sheet->RefreshCursorCells();
    sheet->flags2 |= cUI_Base::kFocused;
    Frames(80); // the tooltip fades in
    ASSERT_NE(page.tooltip, nullptr);
    EXPECT_EQ(page.tooltip->active, 1);
    EXPECT_EQ(page.tooltip->text, static_cast<const cUIP_Field_Text*>(sheet->GetColumn(0)->GetCell(widest))->GetText());
    ExpectGolden("list_page_tooltip");
    // Off the sheet's focus the tooltip goes.
    sheet->flags2 &= ~cUI_Base::kFocused;
    Frames(1);
    EXPECT_EQ(page.tooltip->active, 0);
}
} // namespace
