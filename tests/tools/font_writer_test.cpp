// The font writer: its source lines, and pages and metrics as the game's font reader takes them.
#include "engine/image/loader_test_util.h"
#include "tools/content/font_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace content;

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu";

struct Rect
{
    int left, top, right, bottom;
};

struct Metrics
{
    int lineHeight = 0;
    std::map<int, Rect> glyphs;
};

// Read as the game reads a .MET: lines end at CR or LF, each line starts at its first letter or digit, the
// first two lines are ignored, the third is the line height, then "code left top right bottom".
Metrics ReadMetrics(const std::string& text)
{
    Metrics out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        size_t at = 0;
        while (at < line.size() && !std::isalnum(static_cast<unsigned char>(line[at])))
            ++at;
        std::istringstream fields(line.substr(at));
        ++number;
        if (number <= 2) continue;
        if (number == 3)
        {
            EXPECT_TRUE(fields >> out.lineHeight) << line;
            continue;
        }
        int code;
        Rect r;
        EXPECT_TRUE(fields >> code >> r.left >> r.top >> r.right >> r.bottom) << line;
        out.glyphs[code] = r;
    }
    EXPECT_EQ(text.back(), '\n'); // a last line without its end is not read
    return out;
}

TEST(FontWriter, SourceLinesAreCheckedAndNamed)
{
    const auto specs = ParseFontSource("# comment\n\nEURO_SM DejaVuSans.ttf 22 1252\r\nRUSS_MIN a.ttf 12 1251\n",
                                       "fonts.txt");
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].name, "EURO_SM");
    EXPECT_EQ(specs[0].size, 22);
    EXPECT_EQ(specs[1].codePage, 1251);

    for (const char* bad : {"EURO_SM DejaVuSans.ttf 22", "EURO_SM DejaVuSans.ttf 22 1252 extra",
                            "euro DejaVuSans.ttf 22 1252", "LONGNAME9 a.ttf 22 1252", "A ../etc/x.ttf 22 1252",
                            "A /etc/x.ttf 22 1252", "A a.ttf 0 1252", "A a.ttf 22 437"})
    {
        try
        {
            ParseFontSource(std::string("# first\n") + bad + "\n", "fonts.txt");
            ADD_FAILURE() << bad;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind("fonts.txt:2: ", 0), 0u) << e.what();
        }
    }
}

TEST(FontWriter, GlyphsOfTheCodePageSitInCellsOfOnePageWithTheirCoverage)
{
    struct Case
    {
        int codePage;
        std::vector<int> defined; // bytes that must have a glyph
    };
    for (const Case& c : {Case{1252, {'X', ' ', 0x80, 0xA3, 0xE9, 0xFC}}, Case{1251, {'X', 0xC0, 0xFF, 0x88}}})
    {
        const BuiltFont font = BuildFont({"T", "DejaVuSans.ttf", 12, c.codePage}, kDejaVu);
        const auto page = test::Load(test::Bytes(font.page.begin(), font.page.end()), "T.PNG");
        ASSERT_NE(page, nullptr);
        const int w = page->GetWidth(), h = page->GetHeight();
        EXPECT_EQ(w & (w - 1), 0);
        EXPECT_EQ(h & (h - 1), 0);
        const Metrics metrics = ReadMetrics(font.metrics);
        EXPECT_GE(metrics.lineHeight, 12);
        for (int code : c.defined)
            EXPECT_EQ(metrics.glyphs.count(code), 1u) << c.codePage << " " << code;
        EXPECT_EQ(metrics.glyphs.count(0x1F), 0u); // control bytes have no glyph

        const test::Bytes pixels = test::LevelBytes(*page);
        auto alphaIn = [&](const Rect& r)
        {
            int most = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    most = std::max<int>(most, pixels[(static_cast<size_t>(y) * w + x) * 4 + 3]);
            return most;
        };
        const Rect x = metrics.glyphs.at('X');
        for (const auto& [code, r] : metrics.glyphs)
        {
            EXPECT_TRUE(r.left >= 0 && r.right > r.left && r.right <= w && r.top >= 0 && r.bottom <= h) << code;
            EXPECT_EQ(r.bottom - r.top, x.bottom - x.top) << code; // one cell height
        }
        EXPECT_GT(alphaIn(x), 200);
        EXPECT_EQ(alphaIn(metrics.glyphs.at(' ')), 0);
        EXPECT_GT(alphaIn(metrics.glyphs.at(c.codePage == 1252 ? 0xA3 : 0xC0)), 128);
        EXPECT_EQ(pixels[0] & pixels[1] & pixels[2], 255); // white, whatever the alpha
    }
}

TEST(FontWriter, TheFormMarksAreTheSameDistinctGlyphsInBothCodePages)
{
    // Bytes 188, 189 and 190 are the form strings' win, loss and draw marks, not the code pages' own
    // characters there (fractions in 1252, Cyrillic letters in 1251).
    const auto cells = [](int codePage)
    {
        const BuiltFont font = BuildFont({"T", "DejaVuSans.ttf", 12, codePage}, kDejaVu);
        const auto page = test::Load(test::Bytes(font.page.begin(), font.page.end()), "T.PNG");
        EXPECT_NE(page, nullptr);
        const Metrics metrics = ReadMetrics(font.metrics);
        const test::Bytes pixels = test::LevelBytes(*page);
        std::vector<std::vector<uint8_t>> out;
        for (int code : {188, 189, 190})
        {
            const Rect r = metrics.glyphs.at(code);
            std::vector<uint8_t> alpha;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    alpha.push_back(pixels[(static_cast<size_t>(y) * page->GetWidth() + x) * 4 + 3]);
            out.push_back(alpha);
        }
        return out;
    };
    const auto western = cells(1252), cyrillic = cells(1251);
    EXPECT_EQ(western, cyrillic);
    EXPECT_NE(western[0], western[1]);
    EXPECT_NE(western[1], western[2]);
    EXPECT_NE(western[0], western[2]);
}

TEST(FontWriter, AFontFileThatCannotBeReadIsAnError)
{
    EXPECT_THROW(BuildFont({"T", "missing.ttf", 12, 1252}, kDejaVu), std::runtime_error);
}

} // namespace
