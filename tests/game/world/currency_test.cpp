#include "game/world/currency.h"
#include "game/world/game_options.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

const std::string kPound = "\xA3";
const std::string kEuro = "\x80";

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
    EXPECT_EQ(currency.Convert(1, kCurrencyConverted, 1500000000), max);
    EXPECT_EQ(currency.Convert(2, kCurrencyConverted, min), -1431655808);
}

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
    EXPECT_EQ(currency.ConvertWagePeriod(kWagePeriodYear, 520), 10u);
    EXPECT_EQ(currency.SetWagePeriod(kWagePeriodMonth), 0);
    EXPECT_EQ(currency.ConvertWagePeriod(kWagePeriodYear, 520), 43u);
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
        currency.SetModeForLanguage(1);
        currency.SetModeForLanguage(language);
        EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted) << language;
    }
    for (int32_t other : {0, 8, -1})
    {
        currency.SetModeForLanguage(other);
        EXPECT_EQ(currency.GetDisplayMode(), kCurrencyConverted) << other;
    }
    currency.SetWagePeriod(kWagePeriodYear);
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
    options.language = 2;
    EXPECT_EQ(GetGameLanguage(), 2);
    PublishGameOptions(nullptr);
    EXPECT_EQ(g_Currency, nullptr);
    EXPECT_EQ(GetGameLanguage(), 1);
}

} // namespace
