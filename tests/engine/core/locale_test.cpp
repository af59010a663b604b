/*
 * Checks two small lookup objects, one for the language and one for the platform. Both store a
 * current id, start from a default that Reset restores, and turn an id into text, where a special
 * "current" id stands for the stored one. Setters accept ids outside the table, and the lookups
 * then fall back to an unknown name.
 */
#include "engine/core/locale.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(LocaleTest, LanguageTable)
{
    struct Case
    {
        int32_t id;
        const char* name;
        const char* code;
        const char* smallFont;
        const char* mediumFont;
        const char* largeFont;
        // Held as int because the codes lie above 127: passed through a signed 8-bit char, 163
        // would arrive as -93 and the comparison would fail.
        int euro;
        int pound;
    };
    const Case cases[] = {
        {0, "World", "WOR", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {1, "English", "ENG", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {2, "French", "FRE", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {3, "German", "GER", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {4, "Italian", "ITA", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {5, "Spanish", "SPA", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {6, "Russian", "RUS", "RUSS_MIN", "RUSS_SM", "RUSS_BIG", 136, 204},
        {7, "Dutch", "DUT", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {-1, "Unknown", "Unknown", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
        {9, "Unknown", "Unknown", "EURO_MIN", "EURO_SM", "EURO_BIG", 128, 163},
    };
    // Id 8 is absent because it means the stored language; -1 and 9 stand for ids on either side
    // of the valid range.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        cLocale locale;
        // Looked up before SetLanguage, while English is still stored, so the argument alone must
        // decide the result.
        EXPECT_STREQ(locale.GetLanguageName(c.id), c.name);
        EXPECT_STREQ(locale.GetLanguageCode(c.id), c.code);
        locale.SetLanguage(c.id);
        EXPECT_EQ(locale.GetLanguage(), c.id);
        EXPECT_STREQ(locale.GetLanguageName(cLocale::kCurrent), c.name);
        EXPECT_STREQ(locale.GetLanguageCode(cLocale::kCurrent), c.code);
        EXPECT_STREQ(locale.GetSmallFontName(), c.smallFont);
        EXPECT_STREQ(locale.GetMediumFontName(), c.mediumFont);
        EXPECT_STREQ(locale.GetLargeFontName(), c.largeFont);
        EXPECT_EQ(locale.GetEuroChar(), c.euro);
        EXPECT_EQ(locale.GetPoundChar(), c.pound);
    }
}

TEST(LocaleTest, DefaultIsEnglishAndCurrentMeansTheStoredLanguage)
{
    cLocale locale;
    EXPECT_EQ(locale.GetLanguage(), cLocale::kEnglish);
    EXPECT_STREQ(locale.GetLanguageName(cLocale::kCurrent), "English");
    locale.SetLanguage(cLocale::kRussian);
    EXPECT_STREQ(locale.GetLanguageName(8), "Russian");
    EXPECT_STREQ(locale.GetLanguageName(3), "German"); // an explicit id ignores the current language
    // The marker is stored as it is. A lookup replaces it once with the stored id, gets the marker
    // again and finds no language for it.
    locale.SetLanguage(cLocale::kCurrent);
    EXPECT_STREQ(locale.GetLanguageName(cLocale::kCurrent), "Unknown");
    locale.Reset();
    EXPECT_EQ(locale.GetLanguage(), cLocale::kEnglish);
}

TEST(PlatformTest, PlatformNames)
{
    cPlatform platform;
    EXPECT_EQ(platform.GetPlatform(), cPlatform::kPC);
    const char* names[] = {"UNKNOWN", "PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"};
    for (int32_t id = 0; id < 8; ++id)
        EXPECT_STREQ(platform.GetPlatformName(id), names[id]) << id;
    // Id 0 has the same text as this fallback, so the name alone does not tell a stored 0 from an
    // invalid id.
    EXPECT_STREQ(platform.GetPlatformName(-3), "UNKNOWN");
    EXPECT_STREQ(platform.GetPlatformName(9), "UNKNOWN");
    EXPECT_STREQ(platform.GetPlatformName(cPlatform::kCurrent), "PC");
    platform.SetPlatform(cPlatform::kWII);
    EXPECT_STREQ(platform.GetPlatformName(cPlatform::kCurrent), "WII");
    platform.SetPlatform(cPlatform::kCurrent);
    EXPECT_STREQ(platform.GetPlatformName(cPlatform::kCurrent), "UNKNOWN");
    platform.Reset();
    EXPECT_EQ(platform.GetPlatform(), cPlatform::kPC);
}
} // namespace
