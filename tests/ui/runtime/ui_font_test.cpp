// Fonts: the metrics file as outside input, measuring, one line with its decorations, boxed text, the font table
// and the shell's start-up on the compiled sample fonts.
#include "ui_font_fixture.h"

#include <gtest/gtest.h>

#include <string>

using ui_test::MakeTestFont;
using ui_test::Quads;

namespace
{

cFont_Metrics Read(const std::string& text, int32_t* result = nullptr)
{
    cFont_Metrics metrics;
    metrics.Clear();
    const int32_t r = metrics.Read(text.data(), text.size(), "fixture");
    if (result != nullptr) *result = r;
    return metrics;
}

TEST(FontMetricsTest, LinesStartAtTheirFirstLetterOrDigitAndEndAtALineBreak)
{
    int32_t result = -1;
    // Two lines of anything, blank lines and signs before a line, code 0, and a last line without a break.
    const cFont_Metrics m = Read("%% header %%\n\n  ***second\r\n\r\n  18\n"
                                 "  -- 65 1 2 11 22\r\n"
                                 "0 5 5 9 9\n"
                                 "66 3 4 8 9\n"
                                 "66 30 0 37 20\n"
                                 "67 0 0 4 4",
                                 &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m.lineHeight, 18.0f);
    EXPECT_EQ(m.glyphs[size_t('A')].code, 65u); // the "--" before it vanished with the indentation
    EXPECT_EQ(m.glyphs[size_t('A')].left, 1.0f);
    EXPECT_EQ(m.glyphs[size_t('A')].width, 10.0f);
    EXPECT_EQ(m.glyphs[size_t('A')].height, 20.0f);
    EXPECT_EQ(m.glyphs[0].code, 0u);      // code 0 marks an undefined glyph
    EXPECT_EQ(m.glyphs[size_t('B')].left, 30.0f); // a later line replaces an earlier one
    EXPECT_EQ(m.glyphs[size_t('C')].code, 0u);    // lost: no line break after it
}

TEST(FontMetricsTest, HostileAndShortFilesFailClearlyAndKeepWhatWasRead)
{
    struct Case
    {
        const char* text;
        int32_t result;
        bool hasA, hasB;
    } cases[] = {
        {"one\ntwo\n", 0, false, false},                                    // fewer than three lines
        {"one\ntwo\nnot a number\n65 0 0 5 5\n", 4, false, false},         // no line height
        {"one\ntwo\n20\n65 0 0 5 5\n66 1 2\n67 0 0 5 5\n", 4, true, false}, // a short glyph line stops the read
        {"one\ntwo\n20\n300 0 0 5 5\n65 0 0 5 5\n", 0, true, false},       // a code outside 0..255 is ignored
        {"one\ntwo\n20\n65 9 0 5 5\n66 0 0 5 5\n", 0, false, true},        // a turned rectangle is ignored
        {"one\ntwo\n20\n65 0 0 99999999999 5\n", 4, false, false},         // past 32 bits
        {"one\ntwo\n20\n65 0 0 70000 5\n", 0, false, false},               // past any page
    };
    for (const Case& c : cases)
    {
        int32_t result = -1;
        const cFont_Metrics m = Read(c.text, &result);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(m.glyphs[size_t('A')].code != 0, c.hasA) << c.text;
        EXPECT_EQ(m.glyphs[size_t('B')].code != 0, c.hasB) << c.text;
        EXPECT_EQ(m.glyphs[size_t('C')].code, 0u) << c.text;
    }
}

TEST(FontMetricsTest, ScalingTurnsDefinedRectanglesIntoTextureCoordinates)
{
    cFont_Metrics m = Read(ui_test::kTestMetrics);
    EXPECT_EQ(m.ScaleToTexture(0.0f, 64.0f), 4);
    ASSERT_EQ(m.ScaleToTexture(40.0f, 20.0f), 0);
    EXPECT_FLOAT_EQ(m.glyphs[size_t('X')].left, 0.25f);
    EXPECT_FLOAT_EQ(m.glyphs[size_t('X')].right, 0.5f);
    EXPECT_FLOAT_EQ(m.glyphs[size_t('X')].bottom, 1.0f);
    EXPECT_EQ(m.glyphs[size_t('X')].width, 10.0f); // widths stay in pixels
}

TEST(FontTest, WidthIsTheSumOfTheAdvancesAndAnUndefinedByteCountsAsASpace)
{
    auto font = MakeTestFont(22);
    EXPECT_EQ(font->GetTextWidth(""), 0.0f);
    EXPECT_EQ(font->GetTextWidth("ab X"), 8.0f + 7.0f + 5.0f + 10.0f);
    EXPECT_EQ(font->GetTextWidth("a\x01" "b"), 20.0f);

    cUI_Sprite sprite;
    int32_t advance = -1;
    font->DrawText(advance, &sprite, "a\x01" "b", {}, 0, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(advance, 15); // the undefined byte is skipped while drawing
    ASSERT_EQ(Quads(sprite).size(), 2u);
    EXPECT_EQ(Quads(sprite)[0].left, 0.0f);
    EXPECT_EQ(Quads(sprite)[1].left, 8.0f); // b right after a
    EXPECT_EQ(Quads(sprite)[0].top, -20.0f); // cells of X's height stand on the baseline
    EXPECT_EQ(Quads(sprite)[0].height, 20.0f);
}

TEST(FontTest, DecorationsOfOneLine)
{
    // Underline thickness follows the size; the underline is the group after the glyphs.
    for (const auto& [size, thickness] : {std::pair{22, 1.0f}, {30, 2.0f}, {28, 1.0f}, {12, 2.0f}})
    {
        auto font = MakeTestFont(size);
        cUI_Sprite sprite;
        int32_t advance = 0;
        font->DrawText(advance, &sprite, "ab", {}, cFont_Font::kUnderline, nullptr, nullptr, nullptr, true);
        ASSERT_EQ(Quads(sprite).size(), 3u);
        EXPECT_EQ(Quads(sprite).back().height, thickness) << size;
        EXPECT_EQ(Quads(sprite).back().width, 15.0f);
        // Under the letters: in the lower half of their cell, not across their tops.
        EXPECT_GT(Quads(sprite).back().top, Quads(sprite)[0].top + Quads(sprite)[0].height / 2) << size;
        EXPECT_EQ(sprite.GetMesh()->groups.size(), 2u);
    }
    auto font = MakeTestFont(22);
    const float shadow[2] = {1.0f, 1.0f};
    const cUI_Colour black{255, 0, 0, 0}, red{255, 200, 0, 0}, blue{255, 0, 0, 200};
    // Highlight without a colour but white text asked for: no box, white glyphs.
    cUI_Sprite plain;
    int32_t advance = 0;
    font->DrawText(advance, &plain, "ab", red, cFont_Font::kHighlight | cFont_Font::kWhiteText, shadow, &black,
                   nullptr, true);
    ASSERT_EQ(Quads(plain).size(), 2u);
    EXPECT_EQ(Quads(plain)[0].colours[0][0], 1.0f);
    EXPECT_EQ(Quads(plain)[0].colours[0][1], 1.0f);
    // With a colour: the box first (group 0), black glyphs in group 1.
    cUI_Sprite boxed;
    font->DrawText(advance, &boxed, "ab", red, cFont_Font::kHighlight, shadow, &black, &blue, true);
    ASSERT_EQ(Quads(boxed).size(), 3u);
    EXPECT_FLOAT_EQ(Quads(boxed)[0].colours[0][2], 200.0f / 255.0f);
    EXPECT_EQ(Quads(boxed)[1].colours[0][0], 0.0f);
    EXPECT_EQ(boxed.GetMesh()->groups.size(), 2u);
    EXPECT_EQ(font->drawOffsetX, 0.0f);
}

// The line (from 0) a glyph quad's top puts it on: pitch 22, cells 20 high, a box 100 high at y 0.
int LineOf(const cUI_MeshQuad& q)
{
    return static_cast<int>((q.top + 20.0f + 100.0f) / 22.0f) - 1;
}

TEST(FontTest, BoxedTextBreaksAtLinesAndSpacesAndAligns)
{
    auto font = MakeTestFont(22);
    const cUI_Colour white;
    int32_t width = 0;
    // Breaks, blank lines and spaces after a break collapse; a break at the end makes no line.
    cUI_Sprite breaks;
    font->DrawTextBox(width, &breaks, "a\r\n\r\n  b\r\n", 0, 0, 0, 100, 100, white, 0, nullptr, nullptr, true);
    ASSERT_EQ(Quads(breaks).size(), 2u);
    EXPECT_EQ(LineOf(Quads(breaks)[0]), 1); // drawn last line first: b
    EXPECT_EQ(Quads(breaks)[0].left, 0.0f);
    EXPECT_EQ(LineOf(Quads(breaks)[1]), 0);
    EXPECT_EQ(width, 8);

    // "aa bb" in 20 units: wrapped at the space; centred, each line by its own width without the space.
    cUI_Sprite wrapped;
    font->DrawTextBox(width, &wrapped, "aa bb", cFont_Font::kAlignCentre, 0, 0, 20, 100, white, 0, nullptr, nullptr,
                      true);
    ASSERT_EQ(Quads(wrapped).size(), 4u);
    EXPECT_EQ(LineOf(Quads(wrapped)[0]), 1);
    EXPECT_EQ(Quads(wrapped)[0].left, 3.0f); // bb: 10 - 14 / 2
    EXPECT_EQ(LineOf(Quads(wrapped)[2]), 0);
    EXPECT_EQ(Quads(wrapped)[2].left, 2.0f); // aa: 10 - 16 / 2

    // A line 100 wide, centred in 300 at x 20, starts at 120; right-aligned at 220.
    cUI_Sprite centred, right;
    font->DrawTextBox(width, &centred, "XXXXXXXXXX", cFont_Font::kAlignCentre, 20, 0, 300, 100, white, 0, nullptr,
                      nullptr, true);
    EXPECT_EQ(Quads(centred)[0].left, 120.0f);
    font->DrawTextBox(width, &right, "XXXXXXXXXX", cFont_Font::kAlignRight, 20, 0, 300, 100, white, 0, nullptr,
                      nullptr, true);
    EXPECT_EQ(Quads(right)[0].left, 220.0f);
    EXPECT_EQ(width, 100);

    // Lines below the box's height are dropped.
    cUI_Sprite cut;
    font->DrawTextBox(width, &cut, "a\nb\na\nb\na", 0, 0, 0, 100, 50, white, 0, nullptr, nullptr, true);
    EXPECT_EQ(Quads(cut).size(), 2u);
}

TEST(FontTest, LayoutAlwaysEndsAndStaysInsideItsTables)
{
    auto font = MakeTestFont(22);
    const cUI_Colour white;
    int32_t width = 0;
    // A word wider than the box is broken inside the word: every letter is drawn, two to a line.
    cUI_Sprite word;
    font->DrawTextBox(width, &word, "aaaaaaaaab", 0, 0, 0, 20, 1000, white, 0, nullptr, nullptr, true);
    ASSERT_EQ(Quads(word).size(), 10u);
    EXPECT_EQ(Quads(word)[0].left, 0.0f); // the last line: "ab"
    EXPECT_EQ(Quads(word)[1].left, 8.0f);
    EXPECT_EQ(width, 16);
    // A character wider than the box keeps a line of its own.
    cUI_Sprite narrow;
    font->DrawTextBox(width, &narrow, "XXX", 0, 0, 0, 4, 1000, white, 0, nullptr, nullptr, true);
    EXPECT_EQ(Quads(narrow).size(), 3u);

    // 400 lines in a box tall enough for all: the tables hold 255.
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "a\n";
    cUI_Sprite tall;
    font->DrawTextBox(width, &tall, many.c_str(), 0, 0, 0, 100, 100000, white, 0, nullptr, nullptr, true);
    EXPECT_EQ(Quads(tall).size(), 255u);

    // A callback's longest text with both decorations goes through the quad batch, which takes 1000.
    const std::string longest(1023, 'a');
    cUI_Sprite line;
    int32_t advance = 0;
    const cUI_Colour yellow{255, 255, 255, 0};
    font->DrawText(advance, &line, longest.c_str(), white, cFont_Font::kUnderline | cFont_Font::kHighlight, nullptr,
                   nullptr, &yellow, true);
    EXPECT_EQ(Quads(line).size(), static_cast<size_t>(cUI_QuadBatch::kCapacity));
    EXPECT_EQ(advance, 1023 * 8);
}

TEST(FontSystemTest, TheTableFindsFontsByNameAndSize)
{
    cFont_System fonts;
    EXPECT_EQ(fonts.Create(nullptr, 640, 512, 25), 4);
    EXPECT_EQ(fonts.Create(FontImageCallback, 640, 512, 101), 4);
    ASSERT_EQ(fonts.Create(FontImageCallback, 800, 600, 2), 0);
    EXPECT_TRUE(fonts.IsCreated());
    EXPECT_EQ(fonts.halfWidth, 400.0f);
    fonts.SetFolder("nowhere\\fonts");
    EXPECT_EQ(fonts.GetFolder(), "NOWHERE\\FONTS");
    EXPECT_EQ(fonts.AddFont("", 12), cFont_System::kNotFound);
    const int32_t first = fonts.AddFont("euro_sm", 22);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(fonts.AddFont("EURO_SM", 22), first);
    EXPECT_EQ(fonts.AddFont("EURO_SM", 12), 2);
    EXPECT_EQ(fonts.FindByName("Euro_Sm", 12), 2);
    EXPECT_EQ(fonts.FindByName("EURO_SM", 30), cFont_System::kNotFound);
    EXPECT_EQ(fonts.GetFont(0), nullptr);
    EXPECT_EQ(fonts.GetFont(3), nullptr);
    // A missing metrics file defines nothing; a missing page stops the loading.
    EXPECT_EQ(fonts.GetFont(1)->metrics.glyphs[size_t('X')].code, 0u);
    EXPECT_EQ(fonts.LoadFonts(), 23);
    fonts.Clear();
    EXPECT_FALSE(fonts.IsCreated());
    EXPECT_EQ(fonts.GetFolder(), ".\\");
    EXPECT_EQ(fonts.GetFont(1), nullptr);
}

TEST(FontSystemTest, StartUpLoadsTheLanguagesFontsFromTheSampleRoot)
{
    ui_test::SampleRoot root;
    cFont_System english, russian;
    ASSERT_EQ(ui_test::StartSampleFonts(english, cLocale::kEnglish), 0);
    ASSERT_EQ(ui_test::StartSampleFonts(russian, cLocale::kRussian), 0);
    const char* names[2][4] = {{"EURO_SM", "EURO_BIG", "VERDAN12", "EURO_MIN"},
                               {"RUSS_SM", "RUSS_BIG", "VERDAN12", "RUSS_MIN"}};
    const int32_t sizes[4] = {22, 30, 12, 12};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(english.GetFont(i + 1)->GetName(), names[0][i]);
        EXPECT_EQ(russian.GetFont(i + 1)->GetName(), names[1][i]);
        EXPECT_EQ(russian.GetFont(i + 1)->GetSize(), sizes[i]);
        EXPECT_TRUE(russian.GetFont(i + 1)->GetPage());
        EXPECT_GT(russian.GetFont(i + 1)->GetCellHeight(), 0.0f);
    }
    // The glyph rectangles became texture coordinates on the loaded page.
    const cFont_Glyph& x = english.GetFont(1)->metrics.glyphs[size_t('X')];
    EXPECT_GT(x.right, x.left);
    EXPECT_LE(x.right, 1.0f);

    // The currency signs sit where the locale says. Russian text keeps code page 1251: byte 204 is the letter
    // Em in the Russian fonts (as wide as a Latin M), not a pound sign, which 1251 has no room for.
    cLocale locale;
    const cFont_Font& euro = *english.GetFont(1);
    EXPECT_NE(euro.metrics.glyphs[locale.GetPoundChar()].code, 0u);
    EXPECT_NE(euro.metrics.glyphs[locale.GetEuroChar()].code, 0u);
    locale.SetLanguage(cLocale::kRussian);
    const cFont_Font& russ = *russian.GetFont(1);
    EXPECT_NE(russ.metrics.glyphs[locale.GetEuroChar()].code, 0u);
    EXPECT_EQ(russ.metrics.GetGlyphWidth(locale.GetPoundChar()), russ.metrics.GetGlyphWidth('M'));
    EXPECT_NE(russ.metrics.GetGlyphWidth(locale.GetPoundChar()), euro.metrics.GetGlyphWidth(163));
}

} // namespace
