#include <gtest/gtest.h>

#include <string>

#include "engine/core/code_pages.h"
#include "engine/core/locale.h"

namespace
{
// Game texts reach a terminal in UTF-8: one-, two- and three-byte characters of both code pages, and a byte
// a code page leaves undefined.
TEST(CodePages, GameTextsConvertToUtf8)
{
    struct Case
    {
        int32_t language;
        const char* text;
        std::string utf8;
    };
    const Case cases[] = {
        {cLocale::kEnglish, "Plain text", "Plain text"},
        {cLocale::kFrench, "\xC9toile de Saint-Aubrac", "\xC3\x89toile de Saint-Aubrac"},
        {cLocale::kEnglish, "\xA3" "18,648,000", "\xC2\xA3" "18,648,000"},
        {cLocale::kGerman, "12\x80", "12\xE2\x82\xAC"},                             // the euro sign
        {cLocale::kRussian, "\xCA\xF3\xE1\xEE\xEA", "\xD0\x9A\xD1\x83\xD0\xB1\xD0\xBE\xD0\xBA"}, // Кубок
        {cLocale::kEnglish, "a\x81z", "a\xEF\xBF\xBDz"},                           // undefined in 1252
        {cLocale::kEnglish, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_pages::ToUtf8(code_pages::OfLanguage(c.language), c.text), c.utf8) << c.text;
    EXPECT_EQ(code_pages::ToUtf8(code_pages::Western(), nullptr), "");
}
} // namespace
