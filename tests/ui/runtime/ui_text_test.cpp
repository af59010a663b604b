// The Text element and its label: text, typing from key elements, the ticker, colours and placement; the 2D
// corner helpers; and the sample pages with texts drawn in three languages.
#include "engine/core/system.h"
#include "tools/charmap/chr_writer.h"
#include "ui/runtime/ui_text.h"
#include "ui_draw_fixture.h"
#include "ui_font_fixture.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

namespace
{

using ui_test::Quads;

class TextTest : public ui_test::PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, ui_test::MakeTestFont(22).release()), 0);
    }
    void TearDown() override
    {
        GetSystem().charMaps.FreeAll();
        PageTest::TearDown();
    }
    // Compiles the page source with the texts and loads it.
    void LoadSource(const std::string& source, const std::map<std::string, std::string>& texts)
    {
        const content::PageSource parsed = content::ParsePageText(source, "fixture.txt");
        uint32_t nextId = 1;
        ASSERT_EQ(Load(content::BuildPageFile(parsed, nextId, texts, texts, content::eCodepage::Cp1252)), 1);
    }
    cUI_Text& Text(const char* name)
    {
        auto* text = dynamic_cast<cUI_Text*>(Named(name));
        EXPECT_NE(text, nullptr) << name;
        return *text;
    }
};

const char kKeyboard[] = "element Text Field\n  max-length 4\n  text PROMPT\n  types-into Echo\n"
                         "  label CAPTION\n  label-align right\n  font 2\n  align right\n  mode box\n"
                         "element Text Echo\n"
                         "element Text KeyH\n  text H\n  types-into Field\n"
                         "element Text KeyI\n  text I\n  types-into Field\n"
                         "element Text KeySmall\n  text SMALL\n  types-into Field\n"
                         "element Text KeySpace\n  text SPACE\n  types-into Field\n"
                         "element Text KeyErase\n  text ERASE\n  types-into Field\n";
const std::map<std::string, std::string> kKeyTexts = {{"PROMPT", "Type"},   {"CAPTION", "Name"}, {"H", "H"},
                                                      {"I", "I"},           {"SMALL", "h\xC3\xA9"},  {"SPACE", "_"},
                                                      {"ERASE", "<<"}};

TEST_F(TextTest, KeysTypeIntoTheirFieldAndItsEcho)
{
    LoadSource(kKeyboard, kKeyTexts);
    cUI_Text& field = Text("Field");
    // The record's fields reached the element.
    EXPECT_STREQ(field.GetText(), "Type");
    EXPECT_EQ(field.fontIndex, 2);
    EXPECT_EQ(field.GetAlignment(), 2);
    EXPECT_EQ(field.GetMode(), cUI_Text::kModeBox);
    EXPECT_EQ(field.GetMaxLength(), 4);
    ASSERT_NE(field.GetTitleLabel(), nullptr);
    EXPECT_EQ(field.GetTitleLabel()->text, "Name");
    EXPECT_EQ(field.GetTitleLabel()->flags & cUIP_Title::kAlignMask, 2u);
    // Dropping the element's drawing drops its label's too.
    field.GetTitleLabel()->flags &= ~cUIP_Title::kNeedsLayout;
    field.InvalidateSprite();
    EXPECT_NE(field.GetTitleLabel()->flags & cUIP_Title::kNeedsLayout, 0u);

    const auto press = [this](const char* key)
    {
        EXPECT_EQ(Text(key).OnAccept(1, 0), 1);
        EXPECT_EQ(Text(key).OnAccept(0, 0), 1);
        return std::string(Text("Field").GetText());
    };
    // The first key replaces the prompt; then H, I, blank, erase.
    EXPECT_EQ(press("KeyH"), "H");
    EXPECT_EQ(press("KeyI"), "HI");
    EXPECT_EQ(press("KeySpace"), "HI ");
    EXPECT_EQ(press("KeyErase"), "HI");
    EXPECT_STREQ(Text("Echo").GetText(), "HI");
    EXPECT_EQ(Text("Echo").IsActivated(), 1);
    // The maximum length holds.
    EXPECT_EQ(press("KeyI"), "HII");
    EXPECT_EQ(press("KeyH"), "HIIH");
    EXPECT_EQ(press("KeyH"), "HIIH");
    // Erasing everything leaves a blank, and the next key replaces it.
    for (int i = 0; i < 5; ++i)
        press("KeyErase");
    EXPECT_EQ(press("KeyI"), "I");
    // A text that is no key is activated instead (its field callback sees it; no linked menu to open here).
    Text("Echo").EndUpdate();
    EXPECT_EQ(Text("Echo").OnAccept(0, 0), 0);
    EXPECT_EQ(Text("Echo").IsActivated(), 1);
}

TEST_F(TextTest, UpperCaseGoesThroughTheLanguagesCharacterMap)
{
    std::vector<uint8_t> upper(256), lower(256);
    for (int i = 0; i < 256; ++i)
        upper[static_cast<size_t>(i)] = lower[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        upper[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 32);
    upper[0xE9] = 0xC9; // e acute
    const std::vector<uint8_t> map = chr_writer::Encode(chr_writer::MakeByteImage(upper, lower));
    ASSERT_EQ(GetSystem().charMaps.GetMap(1).Parse(map.data(), map.size()), 1);

    LoadSource(std::string(kKeyboard).replace(std::string(kKeyboard).find("  max-length 4"), 14,
                                              "  upper-case\n  max-length 9"),
               kKeyTexts);
    EXPECT_STREQ(Text("Field").GetText(), "TYPE");
    Text("KeySmall").OnAccept(0, 0);
    EXPECT_STREQ(Text("Field").GetText(), "H\xC9");
}

TEST_F(TextTest, SetTextMeasuresAndMarksOnlyAChange)
{
    cUI_Text text;
    EXPECT_EQ(text.StoreText(nullptr), 0);
    ASSERT_EQ(text.StoreText("ab"), 1);
    EXPECT_EQ(text.textWidth, 15.0f);
    text.flags &= ~cUI_Base::kChanged;
    EXPECT_EQ(text.StoreText("ab"), 1);
    EXPECT_EQ(text.flags & cUI_Base::kChanged, 0u);
    text.SetText("");
    EXPECT_STREQ(text.GetText(), " ");
    EXPECT_TRUE(text.flags & cUI_Base::kChanged);
    text.SetFont(7); // no such font: the width stays
    EXPECT_EQ(text.textWidth, 5.0f);
    // Focus: only a focusable text bound to a record, or one marked to take it when empty.
    EXPECT_EQ(text.CanTakeFocus(), 0);
    text.flags |= cUI_Base::kFocusable;
    EXPECT_EQ(text.CanTakeFocus(), 0);
    text.dataHandle = RecordRef(1, kKindClub);
    EXPECT_EQ(text.CanTakeFocus(), 1);
    EXPECT_EQ(text.OnKeyZero(1, 0), 1);
    std::unique_ptr<cUI_Base> copy = text.Clone();
    EXPECT_STREQ(static_cast<cUI_Text&>(*copy).GetText(), " ");
    EXPECT_EQ(static_cast<cUI_Text&>(*copy).fontIndex, 7);
}

// A copied group of elements takes its new ids from the allocator's table: a key keeps typing into its
// field's copy. Its texts are listed once each; it clips below its baseline too.
TEST_F(TextTest, TheLinkedFieldFollowsNewIdsTheTextsAreListedAndTheClipKeepsTheDescenders)
{
    cUI_Text key;
    cUI_Base& base = key;
    key.handle = ui_page::MakeHandle(ui_page::kTypeText, 4);
    key.linked = ui_page::MakeHandle(ui_page::kTypeText, 5);
    ui.ids.SetValue(4, 40);
    ui.ids.SetValue(5, 50);
    ui.ids.MarkUsed(5);
    ui.ids.RecomputeHighest();
    base.RemapIds(ui.ids);
    EXPECT_EQ(key.handle, ui_page::MakeHandle(ui_page::kTypeText, 40));
    EXPECT_EQ(key.linked, ui_page::MakeHandle(ui_page::kTypeText, 50));
    base.ReplaceHandle(ui_page::MakeHandle(ui_page::kTypeText, 50), ui_page::MakeHandle(ui_page::kTypeText, 51));
    EXPECT_EQ(key.linked, ui_page::MakeHandle(ui_page::kTypeText, 51));
    ui.ids.Release(5);
    key.handle = 0;

    key.SetText("Name");
    key.MakeTitleLabel()->text = "Caption";
    std::vector<std::string> shown{"Name"};
    EXPECT_EQ(base.AddDisplayString(&shown), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Name", "Caption"}));
    EXPECT_EQ(base.AddDisplayString(nullptr), 0);

    // 100 x 30 at (320, 256) in the test font, whose cells are 20 high: 101 wide, 30 + 8 high.
    key.width = 100;
    key.height = 30;
    key.worldPosition[0] = 320.0f;
    key.worldPosition[1] = 256.0f;
    float rect[4] = {};
    EXPECT_EQ(base.GetScissorRect(rect), 0); // it does not clip
    key.flags2 |= cUI_Base::kClipsChildren;
    ASSERT_EQ(base.GetScissorRect(rect), 1);
    EXPECT_FLOAT_EQ(rect[0], 269.5f);
    EXPECT_FLOAT_EQ(rect[1], 237.0f);
    EXPECT_FLOAT_EQ(rect[2], 101.0f);
    EXPECT_FLOAT_EQ(rect[3], 38.0f);
    key.SetFont(9);
    EXPECT_EQ(base.GetScissorRect(rect), 0); // without its font it does not clip
}

TEST_F(TextTest, ATickerRunsLeftAndRestartsOnceItHasPassed)
{
    cUI_Text ticker;
    ticker.width = 40;
    ticker.SetMode(cUI_Text::kModeTicker);
    ticker.tickerSpeed = 3.0f;
    ticker.SetText("abab");
    EXPECT_EQ(ticker.tickerPosition, 40.0f); // it enters from the right edge
    ticker.RunTicker();
    EXPECT_EQ(ticker.tickerPosition, 37.0f);
    ui.flow.runner.transition = 1; // a page blurring in or out holds it
    ticker.RunTicker();
    EXPECT_EQ(ticker.tickerPosition, 37.0f);
    ui.flow.runner.transition = 0;
    EXPECT_STREQ(ticker.GetTickerWindow(), ""); // no letter has room yet
    ticker.RunTicker();
    ticker.RunTicker();
    EXPECT_STREQ(ticker.GetTickerWindow(), "a"); // room for what has come in so far
    bool moved = false;
    float before = 0.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        before = ticker.tickerPosition;
        ticker.RunTicker();
        moved = moved || ticker.visibleStart > 0;
        if (moved && ticker.visibleStart == 0) break;
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(ticker.visibleStart, 0u);
    EXPECT_EQ(ticker.tickerPosition, 40.0f - 8.0f); // back at the right edge, less the first letter
    EXPECT_LE(before, 8.0f + 3.0f); // the restart came once the first letter had passed
}

TEST_F(TextTest, TheDefaultColourTheHighlightAndTheLabelsPlace)
{
    cUI_Text text;
    text.scene = &page;
    text.colours[0] = {255, 200, 0, 0};
    text.textFlags &= ~cUI_Text::kDropShadow;
    text.SetText("~ab");
    text.UpdateTree(0, 0);
    ASSERT_EQ(text.Draw(5), 1);
    ASSERT_EQ(Quads(text.sprite).size(), 2u);
    EXPECT_EQ(Quads(text.sprite)[0].colours[0][1], 1.0f); // white, not the element's red
    // Focused with the highlight on: the box comes first, in yellow.
    text.flags2 |= cUI_Base::kFocused;
    text.Draw(5);
    ASSERT_EQ(Quads(text.sprite).size(), 3u);
    EXPECT_EQ(Quads(text.sprite)[0].colours[0][2], 0.0f);
    EXPECT_TRUE(text.options & cUI_Text::kHoldsHighlight);
    // Its letters black on the box, and still black once a change of colour has recoloured the sprite.
    for (const bool recoloured : {false, true})
    {
        if (recoloured)
        {
            text.colours[0] = {255, 255, 255, 255};
            text.flags |= cUI_Base::kColourDirty;
            text.Draw(5);
        }
        EXPECT_EQ(Quads(text.sprite)[1].colours[0][0], 0.0f) << recoloured;
        EXPECT_EQ(Quads(text.sprite)[1].colours[0][1], 0.0f) << recoloured;
    }
    text.flags2 &= ~cUI_Base::kFocused;
    text.Draw(5);
    EXPECT_EQ(Quads(text.sprite).size(), 2u);

    // A right-aligned label 80 wide starts 80 units left of its anchor.
    cUIP_Title label;
    label.text = "XXXXXXXX";
    label.flags = (label.flags & ~cUIP_Title::kAlignMask) | 2u;
    Quarry_lib::qmMatrix44 at;
    Quarry_lib::qmMatrix44_Identity(at);
    at(3, 0) = 100.0f;
    at(3, 1) = 50.0f;
    ASSERT_EQ(label.Draw(at, text), 1);
    EXPECT_EQ(label.textWidth, 80.0f);
    EXPECT_EQ(label.sprite.matrix(3, 0), 20.0f);
    EXPECT_EQ(label.sprite.matrix(3, 1), 50.0f);
    GetUIDrawQueue().Clear();
}

TEST(Text2DTest, CornersAndColours)
{
    Quarry_lib::qmMatrix44 m;
    Quarry_lib::qmMatrix44_Identity(m);
    EXPECT_EQ(IsIdentityMatrix(m, 0.0001f), 1);
    m(3, 0) = 30.0f;
    m(3, 1) = -4.0f;
    EXPECT_EQ(IsIdentityMatrix(m, 0.0001f), 0);
    // A translation with the first row 1, 0, 0 keeps x and y apart from the move.
    const float in[8] = {1, 2, 0, 0, -5, 7, 0, 0};
    float out[8] = {};
    TransformCorners(out, in, 2, m);
    EXPECT_FLOAT_EQ(out[0], 31.0f);
    EXPECT_FLOAT_EQ(out[1], -2.0f);
    EXPECT_FLOAT_EQ(out[4], 25.0f);
    EXPECT_FLOAT_EQ(out[5], 3.0f);
    float p[3] = {1.0f, 0.0f, 0.0f};
    const float quarter[3] = {0.0f, 0.0f, 1.5707964f};
    RotateByAngles(p, quarter);
    EXPECT_NEAR(p[0], 0.0f, 1e-6);
    EXPECT_NEAR(p[1], 1.0f, 1e-6);

    cUI_Colour c;
    ColourFromFloats(c, 1.0f, 0.5f, 0.0f, 2.0f);
    EXPECT_EQ(c, (cUI_Colour{255, 127, 0, 254})); // 510 keeps its low byte
}

class SampleTextPageTest : public ui_test::PageTest
{
protected:
    void LoadFront(int32_t language, const char* folder)
    {
        ASSERT_EQ(ui_test::StartSampleFonts(ui.fonts, language), 0);
        ASSERT_EQ(page.Load((std::string("ASSETS\\") + folder + "\\MENUS\\FRONT").c_str()), 1);
    }
    ui_test::SampleRoot root;
};

TEST_F(SampleTextPageTest, TheFrontPageInThreeLanguages)
{
    const struct
    {
        int32_t language;
        const char* folder;
        const char* golden;
    } languages[] = {{cLocale::kEnglish, "English", "front_page_english"},
                     {cLocale::kGerman, "German", "front_page_german"},
                     {cLocale::kRussian, "Russian", "front_page_russian"}};
    for (const auto& l : languages)
    {
        LoadFront(l.language, l.folder);
        auto* story = dynamic_cast<cUI_Text*>(Named("Story"));
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->GetMode(), cUI_Text::kModeBox);
        ui_test::UIPicture picture(640, 512);
        ASSERT_TRUE(picture.Ready());
        // The ticker enters from the right: two seconds of frames bring its first words in.
        for (int frame = 0; frame < 100; ++frame)
        {
            page.Draw();
            GetUIDrawQueue().Clear();
        }
        page.Draw();
        GetUIDrawQueue().Draw();
        picture.ExpectGolden(l.golden, 2);
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.fonts.Clear();
    }
}

TEST_F(SampleTextPageTest, TheNamePagesKeysTypeIntoItsField)
{
    ASSERT_EQ(page.Load("ASSETS\\French\\MENUS\\NAME"), 1);
    auto* field = dynamic_cast<cUI_Text*>(Named("NameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetText(), "Entrez un nom");
    ASSERT_NE(field->GetTitleLabel(), nullptr);
    for (const char* key : {"KeyH", "KeyI", "KeySpace", "KeyErase"})
        static_cast<cUI_Text*>(Named(key))->OnAccept(0, 0);
    EXPECT_STREQ(field->GetText(), "HI");
}

} // namespace
