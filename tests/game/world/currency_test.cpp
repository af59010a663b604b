/*
 * Checks how pound amounts become euros and back, how wages change period, and how an amount turns
 * into text in its full, compact and short forms. Plain conversions run on a local cCurrency,
 * while the text tests go through the MoneyText fixture. There the result depends on three
 * settings held apart: the locale's language, the game language in the published options, and the
 * currency's display mode. Game() sets all three and has to run before an amount is formatted. The
 * published options and the locale are global, so they are put back after each test.
 */
#include "engine/core/system.h"
#include "game/world/currency.h"
#include "game/world/game_options.h"
#include "support/game_text_tables.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// The signs are single bytes in the game's fonts, and texts are compared byte for byte. Keeping
// them as separate strings also stops a digit that follows from being read as part of the hex
// escape.
const std::string kPound = "\xA3";
const std::string kEuro = "\x80";

// At the rate of 1.5, 3 pounds give 4.5 and become 4, and -3 gives -4.5 and becomes -4; rounding
// down would answer -5.
TEST(CurrencyConvert, EurosAreTruncatedTowardZero)
{
    cCurrency currency;
    const struct
    {
        int32_t pounds, euros;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 3}, {3, 4}, {-1, -1}, {-3, -4}, {1500, 2250}, {999, 1498}, {-999, -1498},
    };
    for (const auto& c : cases)
        EXPECT_EQ(currency.Convert(1, kCurrencyConverted, c.pounds), c.euros) << c.pounds;
}

// Direction 2 divides by the rate and ignores the mode. Truncating both ways loses money: 1 pound
// becomes 1 euro, and 1 euro comes back as 0 pounds.
TEST(CurrencyConvert, BackToPoundsWhateverTheMode)
{
    cCurrency currency;
    for (int32_t mode : {1, 2, 0})
    {
        EXPECT_EQ(currency.Convert(2, mode, 2250), 1500) << mode;
        EXPECT_EQ(currency.Convert(2, mode, 5), 3) << mode;
        EXPECT_EQ(currency.Convert(2, mode, -5), -3) << mode;
        EXPECT_EQ(currency.Convert(2, mode, 1), 0) << mode;
    }
}

// Direction 1 multiplies only in the converted mode, and an unknown mode or direction returns the
// amount as it came. Had 1501 been multiplied, it would show as 2251.
TEST(CurrencyConvert, OtherCasesLeaveTheAmount)
{
    cCurrency currency;
    EXPECT_EQ(currency.Convert(1, kCurrencyNative, 1501), 1501);
    EXPECT_EQ(currency.Convert(1, 3, 1501), 1501);
    EXPECT_EQ(currency.Convert(0, kCurrencyConverted, 1501), 1501);
    EXPECT_EQ(currency.Convert(3, kCurrencyConverted, -7), -7);
}

TEST(CurrencyConvert, SinglePrecisionAndTheEndsOfTheRange)
{
    cCurrency currency;
    // 16,777,217 is not a float; in double precision the product would be 25,165,825.5.
    EXPECT_EQ(currency.Convert(1, kCurrencyConverted, 16777217), 25165824);
    // Beyond the s32 range the result stays at its ends instead of wrapping.
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(currency.Convert(1, kCurrencyConverted, max), max);
    EXPECT_EQ(currency.Convert(1, kCurrencyConverted, min), min);
    // 1,500,000,000 pounds would be 2,250,000,000 euros, above the largest s32, so the answer is
    // held at that limit.
    EXPECT_EQ(currency.Convert(1, kCurrencyConverted, 1500000000), max);
    // Division brings this amount back into range, but floats of this size lie 128 apart:
    // -1,431,655,765.33 lands on the nearest one, -1,431,655,808.
    EXPECT_EQ(currency.Convert(2, kCurrencyConverted, min), -1431655808);
}

// The factors are 4 weeks to a month, 12 months and 52 weeks to a year, with integer division on
// the way down: 103 a year is 1 a week. They do not chain: 10 a week is 520 a year, but by way of
// the month it is 40 and then 480. An unknown period on either side gives 0.
TEST(CurrencyWagePeriods, ConvertBetweenWeekMonthAndYear)
{
    const struct
    {
        int32_t from, to;
        uint32_t amount, result;
    } cases[] = {
        {kWagePeriodWeek, kWagePeriodWeek, 10, 10},
        {kWagePeriodWeek, kWagePeriodMonth, 10, 40},
        {kWagePeriodWeek, kWagePeriodYear, 10, 520},
        {kWagePeriodMonth, kWagePeriodWeek, 10, 2},
        {kWagePeriodMonth, kWagePeriodMonth, 10, 10},
        {kWagePeriodMonth, kWagePeriodYear, 10, 120},
        {kWagePeriodYear, kWagePeriodWeek, 103, 1},
        {kWagePeriodYear, kWagePeriodMonth, 100, 8},
        {kWagePeriodYear, kWagePeriodYear, 100, 100},
        {kWagePeriodYear, 3, 100, 0},
        {3, kWagePeriodWeek, 100, 0},
        {-1, kWagePeriodYear, 100, 0},
        {kWagePeriodWeek, kWagePeriodYear, 0x80000000u, 0}, // unsigned arithmetic wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertWagePeriod(c.from, c.to, c.amount), c.result) << c.from << " -> " << c.to;

    cCurrency currency;
    // The member form converts into the currency's own period, which starts as the week: 520 / 52
    // = 10. Once the month is chosen the same wage gives 520 / 12 = 43.
    EXPECT_EQ(currency.ConvertWagePeriod(kWagePeriodYear, 520), 10u);
    EXPECT_EQ(currency.SetWagePeriod(kWagePeriodMonth), 0);
    EXPECT_EQ(currency.ConvertWagePeriod(kWagePeriodYear, 520), 43u);
    // A refused period answers nonzero and leaves the earlier choice in place.
    EXPECT_NE(currency.SetWagePeriod(3), 0);
    EXPECT_EQ(currency.GetWagePeriod(), kWagePeriodMonth);
}

TEST(CurrencySettings, ResetModesAndLanguages)
{
    cCurrency currency;
    EXPECT_EQ(currency.GetDisplayMode(), kCurrencyNative);
    EXPECT_FLOAT_EQ(currency.GetExchangeRate(), 1.5f);
    EXPECT_EQ(currency.GetWagePeriod(), kWagePeriodWeek);
    EXPECT_FLOAT_EQ(currency.GetFigures()[0], 10.0f);
    EXPECT_FLOAT_EQ(currency.GetFigures()[1], 3.0f);
    EXPECT_FLOAT_EQ(currency.GetFigures()[2], 3000.0f);
    EXPECT_FLOAT_EQ(currency.GetFigures()[3], 260.0f);

    EXPECT_EQ(currency.SetMode(kCurrencyConverted), 0);
    EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted);
    for (int32_t bad : {0, 3, -1})
    {
        EXPECT_NE(currency.SetMode(bad), 0) << bad;
        EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted) << bad;
    }

    currency.SetModeForLanguage(1);
    EXPECT_EQ(currency.GetDisplayMode(), kCurrencyNative);
    for (int32_t language = 2; language <= 7; ++language)
    {
        // Going back to language 1 first makes each language switch the mode itself; otherwise the
        // result of the previous pass would satisfy the check.
        currency.SetModeForLanguage(1);
        currency.SetModeForLanguage(language);
        EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted) << language;
    }
    for (int32_t other : {0, 8, -1})
    {
        // Languages outside 1 to 7 change nothing, so the converted mode left by the loop above
        // must survive.
        currency.SetModeForLanguage(other);
        EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted) << other;
    }
    currency.SetWagePeriod(kWagePeriodYear);
    // Both settings differ from their defaults at this point, so the two checks below can pass
    // only if the reset restores each of them.
    currency.Reset();
    EXPECT_EQ(currency.GetDisplayMode(), kCurrencyNative);
    EXPECT_EQ(currency.GetWagePeriod(), kWagePeriodWeek);
}

TEST(GameOptions, PublishingSetsTheCurrencyAndTheGameLanguage)
{
    cGameOptions options;
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.folders[7][0], '\0');
    PublishGameOptions(&options);
    EXPECT_EQ(g_Currency, &options.currency);
    // The language is changed after publishing and still seen, because the options are held by
    // pointer and not copied. They must therefore be withdrawn before the object dies; with none
    // published the language falls back to 1.
    options.language = 2;
    EXPECT_EQ(GetGameLanguage(), 2);
    PublishGameOptions(nullptr);
    EXPECT_EQ(g_Currency, nullptr);
    EXPECT_EQ(GetGameLanguage(), 1);
}

} // namespace

namespace
{

// The Russian fonts hold the same signs at other byte values, so the expected texts need their own
// constants.
const std::string kRussianEuro = "\x88";
const std::string kRussianPound = "\xCC";

// Money texts in a chosen language, game language and display mode, with the compact forms' texts.
class MoneyText : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        // Text 270 is the word written after compact amounts. Of 391 and 392 the short form takes
        // only the first letter, K and M.
        PublishInterfaceTexts({{270, "millions"}, {391, "Kilo"}, {392, "Mega"}});
        PublishGameOptions(&m_options);
    }

    void TearDown() override
    {
        // The published pointer leads into this fixture's m_options, so it is cleared before the
        // fixture is destroyed, and the base is torn down last, in reverse of SetUp.
        PublishGameOptions(nullptr);
        GetSystem().locale.Reset();
        GameTextTablesTest::TearDown();
    }

    // The language of the fonts and of the game; the display mode as a game set up in it has.
    cCurrency& Game(int32_t language)
    {
        GetSystem().locale.SetLanguage(language);
        m_options.language = language;
        m_options.currency.SetModeForLanguage(language);
        // Each call returns the same object, so a reference from an earlier call takes on the
        // language and mode of the latest one.
        return m_options.currency;
    }

    cGameOptions m_options;
};

// The second argument 1 asks for the full form. A positive amount has a space where the minus
// would stand, and inner groups keep their zeros, as in 1,002,003. The lowest s32 has a magnitude
// of 2,147,483,648, one more than an s32 can hold.
TEST_F(MoneyText, EnglishFullFormAtEveryGroupBoundary)
{
    const cCurrency& currency = Game(cLocale::kEnglish);
    const struct
    {
        int32_t amount;
        std::string text;
    } cases[] = {
        {0, " " + kPound + "0"},
        {99, " " + kPound + "99"},
        {100, " " + kPound + "100"},
        {999, " " + kPound + "999"},
        {1000, " " + kPound + "1,000"},
        {1500, " " + kPound + "1,500"},
        {1005, " " + kPound + "1,005"},
        {999999, " " + kPound + "999,999"},
        {1000000, " " + kPound + "1,000,000"},
        {1002003, " " + kPound + "1,002,003"},
        {999999999, " " + kPound + "999,999,999"},
        {1000000000, " " + kPound + "1,000,000,000"},
        {std::numeric_limits<int32_t>::max(), " " + kPound + "2,147,483,647"},
        {-50, "-" + kPound + "50"},
        {-1500, "-" + kPound + "1,500"},
        {std::numeric_limits<int32_t>::min(), "-" + kPound + "2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(currency.FormatMoney(c.amount, 1), c.text) << c.amount;
}

TEST_F(MoneyText, LanguagesPlaceSignAndSeparatorTheirOwnWay)
{
    // Mode 2 shows 1,500 pounds as 2,250 euros.
    EXPECT_EQ(Game(cLocale::kFrench).FormatMoney(1500, 1), " 2.250" + kEuro);
    // The amount is converted before it is written: -50 pounds are -75 euros. French, German,
    // Spanish and Dutch put the sign behind the number, Italian and Russian in front.
    EXPECT_EQ(Game(cLocale::kFrench).FormatMoney(-50, 1), "-75" + kEuro);
    EXPECT_EQ(Game(cLocale::kGerman).FormatMoney(1000000, 1), " 1.500.000" + kEuro);
    EXPECT_EQ(Game(cLocale::kSpanish).FormatMoney(1, 1), " 1" + kEuro);
    EXPECT_EQ(Game(cLocale::kDutch).FormatMoney(-3, 1), "-4" + kEuro);
    EXPECT_EQ(Game(cLocale::kItalian).FormatMoney(1500, 1), " " + kEuro + "2.250");
    EXPECT_EQ(Game(cLocale::kItalian).FormatMoney(-50, 1), "-" + kEuro + "75");
    EXPECT_EQ(Game(cLocale::kRussian).FormatMoney(1500, 1), " " + kRussianEuro + "2 250");
    EXPECT_EQ(Game(cLocale::kRussian).FormatMoney(1000000, 1), " " + kRussianEuro + "1 500 000");

    // The text's sign follows the language, the separator the display mode; FormatMoneyText never converts.
    cCurrency& english = Game(cLocale::kEnglish);
    english.SetMode(kCurrencyConverted);
    EXPECT_EQ(english.FormatMoney(1500, 1), " " + kPound + "2.250");
    EXPECT_EQ(english.FormatMoneyText(1500, 1), " " + kPound + "1.500");
    cCurrency& russian = Game(cLocale::kRussian);
    // Russian keeps its space as separator even in the native mode, where the 1500 is no longer
    // converted.
    russian.SetMode(kCurrencyNative);
    EXPECT_EQ(russian.FormatMoney(1500, 1), " " + kRussianEuro + "1 500");
}

// Below a million the full form is used. Above it the decimals are cut, never rounded: 2,345,678
// gives 2.34. Whole millions show none and whole hundred thousands show one, while any other
// remainder shows two, so 1,005,000 reads 1.00.
TEST_F(MoneyText, CompactMillionsWithNoneOneOrTwoDecimals)
{
    const struct
    {
        int32_t language;
        int32_t amount;
        std::string text;
    } cases[] = {
        {cLocale::kEnglish, 50, " " + kPound + "50"},
        {cLocale::kEnglish, 999, " " + kPound + "999"},
        {cLocale::kEnglish, 1500, " " + kPound + "1,500"},
        {cLocale::kEnglish, 999999, " " + kPound + "999,999"},
        {cLocale::kEnglish, 1000000, " " + kPound + "1 millions"},
        {cLocale::kEnglish, 2000000, " " + kPound + "2 millions"},
        {cLocale::kEnglish, 2300000, " " + kPound + "2.3 millions"},
        {cLocale::kEnglish, 2345678, " " + kPound + "2.34 millions"},
        {cLocale::kEnglish, 1050000, " " + kPound + "1.05 millions"},
        {cLocale::kEnglish, 1005000, " " + kPound + "1.00 millions"},
        {cLocale::kEnglish, 999999999, " " + kPound + "999.99 millions"},
        {cLocale::kEnglish, -2345678, "-" + kPound + "2.34 millions"},
        {cLocale::kEnglish, -999, "-" + kPound + "999"},
        {cLocale::kGerman, 2345678, " 2.34" + kEuro + " millions"},
        {cLocale::kGerman, 2300000, " 2.3" + kEuro + " millions"},
        {cLocale::kGerman, 2000000, " 2" + kEuro + " millions"},
        {cLocale::kGerman, 999, " 999" + kEuro},
        {cLocale::kFrench, 2345678, " 2.34 M de " + kEuro},
        {cLocale::kFrench, 2300000, " 2.3 M de " + kEuro},
        {cLocale::kFrench, -2000000, "-2 M de " + kEuro},
        {cLocale::kRussian, 2345678, " " + kRussianEuro + "2.34 millions"},
        {cLocale::kRussian, 123456, " " + kRussianEuro + "123 456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game(c.language).FormatMoneyText(c.amount, 0), c.text) << c.language << ": " << c.amount;
}

TEST_F(MoneyText, FrenchWordsFollowTheGameLanguageNotTheFonts)
{
    Game(cLocale::kGerman);
    // Game() has set both languages alike; changing only the options afterwards splits them, with
    // German fonts and a French game.
    m_options.language = cLocale::kFrench;
    EXPECT_EQ(m_options.currency.FormatMoneyText(2300000, 0), " 2.3 M de " + kEuro);
    Game(cLocale::kFrench);
    m_options.language = cLocale::kGerman;
    EXPECT_EQ(m_options.currency.FormatMoneyText(2300000, 0), " 2.3" + kEuro + " millions");
}

// From a billion on, the number counts millions and is grouped itself. The rest is cut to ten
// thousands and written with three digits: 2,147,483,647 leaves 483,647 and gives .480, while
// 70,000 gives .070. An exact half million is just .5, and without a rest two spaces pad the
// number.
TEST_F(MoneyText, CompactBillionsCountMillions)
{
    const struct
    {
        int32_t language;
        int32_t amount;
        std::string text;
    } cases[] = {
        {cLocale::kEnglish, 1000000000, " " + kPound + "  1,000 millions"},
        {cLocale::kEnglish, 2100000000, " " + kPound + "  2,100 millions"},
        {cLocale::kEnglish, 2100500000, " " + kPound + "2,100.5 millions"},
        {cLocale::kEnglish, std::numeric_limits<int32_t>::max(), " " + kPound + "2,147.480 millions"},
        {cLocale::kEnglish, std::numeric_limits<int32_t>::min(), "-" + kPound + "2,147.480 millions"},
        {cLocale::kGerman, 2100000000, "   2.100" + kEuro + " millions"},
        {cLocale::kGerman, 2100500000, " 2.100.5" + kEuro + " millions"},
        {cLocale::kGerman, 1000070000, " 1.000.070" + kEuro + " millions"},
        {cLocale::kFrench, 2100000000, "   2.100 M de " + kEuro},
        {cLocale::kFrench, 2100500000, " 2.100.5 M de " + kEuro},
        {cLocale::kFrench, 1234567890, " 1.234.560 M de " + kEuro},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game(c.language).FormatMoneyText(c.amount, 0), c.text) << c.language << ": " << c.amount;
    // Compact texts convert in mode 2 like the full ones.
    EXPECT_EQ(Game(cLocale::kFrench).FormatMoney(1000000000, 0), "   1.500 M de " + kEuro);
}

// Thousands are cut, so 25,999 is 25K, but millions are rounded to one decimal, so 1,999,999 is
// 2.0M and only an exact 2,000,000 is 2M. Negative amounts are not shortened. Unlike
// FormatMoneyText, this form converts by itself.
TEST_F(MoneyText, ShortFormsWithSuffixLetters)
{
    const struct
    {
        int32_t language;
        int32_t amount;
        std::string text;
    } cases[] = {
        {cLocale::kEnglish, 0, kPound + "0"},          {cLocale::kEnglish, 999, kPound + "999"},
        {cLocale::kEnglish, 1000, kPound + "1K"},      {cLocale::kEnglish, 25999, kPound + "25K"},
        {cLocale::kEnglish, 999999, kPound + "999K"},  {cLocale::kEnglish, 1000000, kPound + "1M"},
        {cLocale::kEnglish, 1500000, kPound + "1.5M"}, {cLocale::kEnglish, 1999999, kPound + "2.0M"},
        {cLocale::kEnglish, 2000000, kPound + "2M"},   {cLocale::kEnglish, -5000, kPound + "-5000"},
        {cLocale::kItalian, 999, kEuro + "1K"}, // converted first: 1,498 euros
        {cLocale::kItalian, 600, kEuro + "900"},       {cLocale::kFrench, 1000, "1K" + kEuro},
        {cLocale::kFrench, 1000000, "1.5M" + kEuro},   {cLocale::kFrench, 2000000, "3M" + kEuro},
        {cLocale::kFrench, -10, "-15" + kEuro},        {cLocale::kRussian, 999, kRussianEuro + "1K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game(c.language).FormatMoneyShort(c.amount), c.text) << c.language << ": " << c.amount;

    // The sign follows the display mode in the current language's fonts.
    cCurrency& russian = Game(cLocale::kRussian);
    russian.SetMode(kCurrencyNative);
    EXPECT_EQ(russian.FormatMoneyShort(999), kRussianPound + "999");
    cCurrency& english = Game(cLocale::kEnglish);
    english.SetMode(kCurrencyConverted);
    // In the converted mode 1000 pounds are 1500 euros, which are cut to 1K and carry the euro
    // sign although the language is English.
    EXPECT_EQ(english.FormatMoneyShort(1000), kEuro + "1K");
}

TEST_F(MoneyText, MissingSuffixAndWordTextsLeaveNoStrayBytes)
{
    // An empty text has no first letter to take. Appending its terminator instead would put a zero
    // byte into the string, which the comparison counts as a character.
    PublishInterfaceTexts({{270, ""}, {391, ""}, {392, ""}});
    cCurrency& english = Game(cLocale::kEnglish);
    EXPECT_EQ(english.FormatMoneyShort(25999), kPound + "25");
    EXPECT_EQ(english.FormatMoneyShort(1500000), kPound + "1.5");
    // The space before the word belongs to the format and not to the text, so it stays when the
    // word is empty.
    EXPECT_EQ(english.FormatMoneyText(2000000, 0), " " + kPound + "2 ");
    EXPECT_EQ(Game(cLocale::kGerman).FormatMoneyShort(1000), "1" + kEuro);
}

} // namespace
