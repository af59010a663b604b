// Bound values as text: money in the languages' forms (plain, with currency, compact, beyond a billion), the
// display rounding and the money editors' steps, percentages, durations and the plain fallback.
#include "ui/screens/field_format.h"

#include "engine/core/system.h"
#include "game/world/currency.h"
#include "support/game_text_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks how numbers become the text shown in fields, and how the money editors step. The first
// two tests need no set-up and run tables through the rounding and step functions. The others
// share a fixture that publishes the duration words and compact letters, points g_Currency at its
// own object and picks a language where a case needs one. Language and currency are global state
// that the formatters read, so the fixture puts both back after each test.
TEST(MoneyStepsTest, DisplayRoundingTakesTheStepOfTheMagnitudeAndKeepsTheSign)
{
    // The pairs sit on the step edges. With a step of 100, 1049 falls to 1000 and the half 1050
    // rises to 1100; at 5125 the step is 250, so the half rises to 5250. Negative halves move away
    // from zero too, and both ends of the 32-bit range come back unchanged.
    const struct
    {
        int32_t amount, rounded;
    } cases[] = {{1049, 1000},     {1050, 1100},       {5125, 5250},           {999, 1000},
                 {-1050, -1100},   {0, 0},             {19999, 20000},         {89999999, 90000000},
                 {90250000, 90500000}, {2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundMoneyToStep(c.amount), c.rounded) << c.amount;
}

TEST(MoneyStepsTest, EditorStepsComeFromTheRowHoldingTheAmountBeforeTheMove)
{
    // 5000 opens a new row: it steps by 1000 in form 1, while 4999 still steps by 250. Form 2 has
    // finer steps. Zero, negative amounts and the largest integer give step 0, which means the
    // editor can't move them.
    const struct
    {
        int32_t amount, form, step;
    } cases[] = {{5000, 1, 1000}, {4999, 1, 250},  {0, 1, 0},          {2147483647, 1, 0}, {-5, 1, 0},
                 {75000, 1, 5000}, {10000000, 1, 250000}, {5000, 2, 500}, {15000, 2, 1000}, {5000, 7, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(GetMoneyEditStep(c.amount, c.form), c.step) << c.amount << " form " << c.form;

    // The second argument is the direction: 1 lowers, 2 raises, 0 leaves the amount. The step is
    // chosen before the move, so down and up don't cancel out: 5000 drops by 1000 to 4000, but
    // 4000 rises by 250 to 4250.
    EXPECT_EQ(StepMoneyEditor(5000, 1), 4000);
    EXPECT_EQ(StepMoneyEditor(4000, 2), 4250);
    EXPECT_EQ(StepMoneyEditor(4000, 0), 4000);
    EXPECT_EQ(StepMoneyEditor(0, 2), 0); // stays until the editor's clamp lifts it
}

class FieldFormatTest : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        // Each singular has an id four above its plural, as 214 "day" and 210 "days". The compact
        // tests expect "K" and "M", so just the first letter of 391 and 392 is shown.
        PublishInterfaceTexts({{210, "days"},   {211, "weeks"}, {212, "months"}, {213, "years"},
                               {214, "day"},    {215, "week"},  {216, "month"},  {217, "year"},
                               {391, "Kilo"},   {392, "Mega"}});
        g_Currency = &m_currency;
    }
    void TearDown() override
    {
        // The pointer leads into this fixture object, so it must be cleared before the object goes
        // away.
        g_Currency = nullptr;
        GetSystem().locale.SetLanguage(cLocale::kEnglish);
        GameTextTablesTest::TearDown();
    }

    std::string Format(int32_t kind, int32_t value)
    {
        // The filler text makes a format kind that writes nothing fail its comparison instead of
        // passing on stray bytes.
        char text[1024] = "untouched";
        FormatFieldValue(kind, value, text, sizeof text);
        return text;
    }
    std::string Money(int64_t amount, bool withCurrency)
    {
        char text[64];
        FormatMoney(amount, text, sizeof text, withCurrency);
        return text;
    }
    std::string Compact(int32_t amount)
    {
        char text[64];
        FormatMoneyCompact(amount, text, sizeof text);
        return text;
    }

    cCurrency m_currency;
};

TEST_F(FieldFormatTest, MoneyFollowsTheLanguagesSeparatorSignAndSide)
{
    // The signs are single code page bytes, and Russian uses \x88 where the others have \x80. The
    // literals are split after the hex escape because a following digit would otherwise be read as
    // part of it.
    const struct
    {
        int32_t language;
        int64_t amount;
        bool withCurrency;
        const char* text;
    } cases[] = {
        {cLocale::kEnglish, 1234567, false, "1,234,567"},
        {cLocale::kFrench, 1234567, false, "1 234 567"},
        {cLocale::kRussian, 1234567, false, "1 234 567"},
        {cLocale::kGerman, 1234567, false, "1.234.567"},
        {cLocale::kEnglish, -1500, true, "-\xA3" "1,500"},
        {cLocale::kGerman, -1500, true, "-1.500\x80"},
        {cLocale::kFrench, 999, true, "999\x80"},
        {cLocale::kItalian, 0, true, "\x80" "0"},
        {cLocale::kRussian, 20000, true, "\x88" "20 000"},
        // From a billion up every digit stays.
        {cLocale::kEnglish, 2500000000, false, "2,500,000,000"},
        {cLocale::kEnglish, 1000000000, true, "\xA3" "1,000,000,000"},
    };
    for (const auto& c : cases)
    {
        GetSystem().locale.SetLanguage(c.language);
        EXPECT_EQ(Money(c.amount, c.withCurrency), c.text) << c.amount << " in language " << c.language;
    }
}

TEST_F(FieldFormatTest, ConvertedMoneyKeepsItsDigitsBeyondTheIntegerRange)
{
    GetSystem().locale.SetLanguage(cLocale::kGerman);
    // The mode must be on before the amounts are formatted. It turns 1000 into 1500, so
    // 2,000,000,000 becomes 3,000,000,000, which no longer fits in 32 bits.
    ASSERT_EQ(m_currency.SetMode(kCurrencyConverted), 0);
    EXPECT_EQ(Money(1000, true), "1.500\x80");
    EXPECT_EQ(Money(2000000000, true), "3.000.000.000\x80");
    EXPECT_EQ(Money(2000000000, false), "2.000.000.000"); // only the currency form converts
}

TEST_F(FieldFormatTest, CompactMoneyUsesTheLettersAndOneDecimalForARemainder)
{
    // Below a thousand nothing is shortened. The decimal is rounded, as 2147.48 million gives
    // 2147.5M, and it is a point in German too.
    const struct
    {
        int32_t language;
        int32_t amount;
        const char* text;
    } cases[] = {
        {cLocale::kEnglish, 2000000, "\xA3" "2M"},   {cLocale::kGerman, 1500000, "1.5M\x80"},
        {cLocale::kEnglish, 2500, "\xA3" "2.5K"},    {cLocale::kEnglish, 40000, "\xA3" "40K"},
        {cLocale::kEnglish, 999, "\xA3" "999"},      {cLocale::kFrench, 999, "999\x80"},
        {cLocale::kEnglish, 2147483647, "\xA3" "2147.5M"},
    };
    for (const auto& c : cases)
    {
        GetSystem().locale.SetLanguage(c.language);
        EXPECT_EQ(Compact(c.amount), c.text) << c.amount;
    }
}

TEST_F(FieldFormatTest, EachFormatKindWritesItsForm)
{
    constexpr int32_t day = 1440, week = 7 * day;
    // Kind 6 counts in weeks of 7 days, months of 4 weeks and years of 12 such months, and keeps
    // the plural even for "1 years". Kinds 9 and 10 use 43200 minutes (30 days) and 525600 minutes
    // (365 days). Part units are dropped, so 2879 minutes is 1 day. Kinds 11 to 14 give the same
    // counts without the word.
    const struct
    {
        int32_t kind, value;
        const char* text;
    } cases[] = {
        {1, 1234, "1,234"},          {2, 1049, "1,000"},        {3, 45, "45%"},
        {4, 1500, "\xA3" "1,500"},   {5, 2040000, "\xA3" "2M"}, {6, 13 * day, "13 days"},
        {6, 14 * day, "2 weeks"},    {6, 8 * week, "2 months"}, {6, 12 * 4 * week, "1 years"},
        {7, 1440, "1 day"},          {7, 2879, "1 day"},        {7, 2880, "2 days"},
        {8, week, "1 week"},         {9, 86400, "2 months"},    {10, 525600, "1 year"},
        {11, 2880, "2"},             {12, 3 * week, "3"},       {13, 43200, "1"},
        {14, 2 * 525600, "2"},       {0, 77, "77"},             {19, -5, "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.kind, c.value), c.text) << "kind " << c.kind << " value " << c.value;
    FormatFieldValue(1, 5, nullptr, 16); // a null text is left alone
}

} // namespace
