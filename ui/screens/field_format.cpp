/*
 * Turns bound numbers into display text and works out the steps of the money editors.
 * FormatFieldValue picks the form by its kind and hands money to FormatMoney or
 * FormatMoneyCompact, after RoundMoneyToStep for the rounded kinds. The money forms ask the system
 * locale for the language and g_Currency for the display mode and rate on each call, so a changed
 * setting takes effect with the next text. The editors use step tables of their own, separate from
 * the one for display rounding.
 */
#include "ui/screens/field_format.h"

#include "engine/core/locale.h"
#include "engine/core/system.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_texts.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace
{
// The lower bound belongs to the row and the upper one does not. Display rounding never reads the
// upper bound, which is why its rows leave it 0.
struct MoneyRow
{
    uint32_t from;
    uint32_t below;
    int32_t step;
};

// Display rounding: the last row whose threshold the magnitude reaches gives the step.
constexpr MoneyRow kRoundingRows[] = {
    {0, 0, 100},         {1000, 0, 100},        {5000, 0, 250},          {10000, 0, 1000},
    {20000, 0, 5000},    {100000, 0, 10000},    {500000, 0, 25000},      {1000000, 0, 100000},
    {10000000, 0, 250000}, {90000000, 0, 500000},
};

// The ranges join without gaps or overlaps, so at most one row fits an amount. Keep it that way
// when changing a bound, as the search stops at the first match.
constexpr MoneyRow kEditForm1[] = {
    {0, 5000, 250},           {5000, 50000, 1000},      {50000, 75000, 2500},
    {75000, 100000, 5000},    {100000, 500000, 10000},  {500000, 1000000, 25000},
    {1000000, 10000000, 100000}, {10000000, 2147483647u, 250000},
};
// Form 2 is coarser for smaller amounts: 30000 moves by 5000 here and by 1000 in form 1. From
// 100000 upwards the two tables are the same.
constexpr MoneyRow kEditForm2[] = {
    {0, 10000, 500},          {10000, 20000, 1000},     {20000, 100000, 5000},
    {100000, 500000, 10000},  {500000, 1000000, 25000}, {1000000, 10000000, 100000},
    {10000000, 2147483647u, 250000},
};

int32_t Language()
{
    return GetSystem().locale.GetLanguage();
}

char ThousandsSeparator(int32_t language)
{
    if (language == cLocale::kEnglish) return ',';
    if (language == cLocale::kFrench || language == cLocale::kRussian) return ' ';
    return '.';
}

char CurrencySign(int32_t language)
{
    const cLocale& locale = GetSystem().locale;
    return static_cast<char>(language == cLocale::kEnglish ? locale.GetPoundChar() : locale.GetEuroChar());
}

int32_t DisplayMode()
{
    // Without a currency object the native mode applies, so amounts are shown unconverted.
    return g_Currency != nullptr ? g_Currency->GetDisplayMode() : kCurrencyNative;
}

// Pounds into display units as cCurrency::Convert does (single precision, truncated), but wide enough that a
// converted amount beyond the 32-bit range keeps its digits.
int64_t ToDisplayUnits(int64_t magnitude)
{
    if (DisplayMode() != kCurrencyConverted || g_Currency == nullptr) return magnitude;
    // Single precision holds about seven digits, so large converted amounts can differ in their
    // last places. The fraction is dropped: 1001 at a rate of 1.5 gives 1501.
    return static_cast<int64_t>(static_cast<float>(magnitude) * g_Currency->GetExchangeRate());
}

char FirstLetterOf(int32_t textId)
{
    const char* text = GetInterfaceText(textId);
    return text != nullptr ? text[0] : 0;
}

// "%d %s" of the count with the singular or plural unit word.
void PrintCount(char* buffer, size_t size, uint32_t count, int32_t singularText, int32_t pluralText)
{
    // Only a count of exactly 1 takes the singular word; 0 takes the plural.
    const char* word = GetInterfaceText(count == 1 ? singularText : pluralText);
    std::snprintf(buffer, size, "%u %s", count, word != nullptr ? word : "");
}

constexpr int32_t kPluralDays = 210, kPluralWeeks = 211, kPluralMonths = 212, kPluralYears = 213;
constexpr int32_t kSingularDay = 214, kSingularWeek = 215, kSingularMonth = 216, kSingularYear = 217;
} // namespace

int32_t RoundMoneyToStep(int32_t amount)
{
    // Widened before the sign is removed, because the magnitude of the lowest 32-bit number does
    // not fit into 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(amount));
    int64_t step = kRoundingRows[0].step;
    for (const MoneyRow& row : kRoundingRows)
        if (magnitude >= row.from) step = row.step;
    // Adding half a step before the whole-number division rounds to the nearest step: 5130 with
    // step 250 gives 5255 / 250 = 21, so 5250. Working on the magnitude treats both signs alike:
    // 12500 becomes 13000 and -12500 becomes -13000.
    const int64_t rounded = (magnitude + step / 2) / step * step;
    const int64_t signedRounded = amount < 0 ? -rounded : rounded;
    // The rounding of the largest amounts can pass the 32-bit range: held at its end.
    if (signedRounded > INT32_MAX) return INT32_MAX;
    if (signedRounded < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(signedRounded);
}

int32_t GetMoneyEditStep(int32_t amount, int32_t form)
{
    // Zero needs its own exit, as it would otherwise match the first row and get that row's step.
    if (amount == 0) return 0;
    // A negative amount turns into a number of 2147483648 or more, which lies beyond the last row,
    // so its step is 0.
    const uint32_t unsignedAmount = static_cast<uint32_t>(amount);
    // A generic lambda, since the two tables are arrays of different lengths and so of different
    // types.
    auto stepIn = [unsignedAmount](const auto& rows) {
        for (const MoneyRow& row : rows)
            if (unsignedAmount >= row.from && unsignedAmount < row.below) return row.step;
        return 0;
    };
    return form == 2 ? stepIn(kEditForm2) : stepIn(kEditForm1);
}

int32_t StepMoneyEditor(int32_t amount, int32_t step)
{
    // The step depends on the starting amount, so up and down need not cancel out at a row's edge:
    // 4750 goes up by 250 to 5000, but 5000 goes down by 1000 to 4000.
    const int64_t move = GetMoneyEditStep(amount, 1);
    // The sum is made in 64 bits so that it cannot overflow before it is held to the 32-bit range
    // below.
    int64_t moved = amount;
    if (step == 2) moved += move;
    else if (step == 1) moved -= move;
    if (moved > INT32_MAX) return INT32_MAX;
    if (moved < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(moved);
}

void FormatMoney(int64_t amount, char* buffer, size_t size, bool withCurrency)
{
    if (buffer == nullptr || size == 0) return;
    const int32_t language = Language();
    // The sign is set aside here and printed first, so it also stands before a leading currency
    // sign. Conversion thus cuts towards zero for both signs.
    int64_t magnitude = amount < 0 ? -amount : amount;
    if (withCurrency) magnitude = ToDisplayUnits(magnitude);
    const std::string digits = GroupMoneyDigits(static_cast<uint64_t>(magnitude), ThousandsSeparator(language));
    const char* minus = amount < 0 ? "-" : "";
    if (!withCurrency)
        std::snprintf(buffer, size, "%s%s", minus, digits.c_str());
    else if (MoneySignBeforeNumber(language))
        std::snprintf(buffer, size, "%s%c%s", minus, CurrencySign(language), digits.c_str());
    else
        std::snprintf(buffer, size, "%s%s%c", minus, digits.c_str(), CurrencySign(language));
}

void FormatMoneyCompact(int32_t amount, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) return;
    const int32_t language = Language();
    const char sign = CurrencySign(language);
    const bool before = MoneySignBeforeNumber(language);
    const int32_t m = g_Currency != nullptr ? g_Currency->Convert(1, DisplayMode(), amount) : amount;
    if (m < 1000)
    {
        if (before) std::snprintf(buffer, size, "%c%d", sign, m);
        else std::snprintf(buffer, size, "%d%c", m, sign);
        return;
    }
    const bool millions = m >= 1000000;
    const int32_t unit = millions ? 1000000 : 1000;
    const char letter = FirstLetterOf(millions ? kMillionsSuffixText : kThousandsSuffixText);
    // Exact multiples print without a decimal: 2000000 shows 2 and the millions letter, while
    // 1500000 falls through and shows 1.5.
    if (m % unit == 0)
    {
        if (before) std::snprintf(buffer, size, "%c%d%c", sign, m / unit, letter);
        else std::snprintf(buffer, size, "%d%c%c", m / unit, letter, sign);
        return;
    }
    const double shown = static_cast<float>(m) / static_cast<float>(unit);
    if (before) std::snprintf(buffer, size, "%c%.01f%c", sign, shown, letter);
    else std::snprintf(buffer, size, "%.01f%c%c", shown, letter, sign);
}

void FormatFieldValue(int32_t formatKind, int32_t value, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) return;
    // Duration and date kinds read the value as unsigned game minutes.
    const uint32_t minutes = static_cast<uint32_t>(value);
    switch (formatKind)
    {
    case 1: FormatMoney(value, buffer, size, false); return;
    case 2: FormatMoney(RoundMoneyToStep(value), buffer, size, false); return;
    case 3: std::snprintf(buffer, size, "%d%%", value); return;
    case 4: FormatMoney(value, buffer, size, true); return;
    // Rounding comes before the conversion into the display currency, so it is the stored amount
    // that is readable: 1234567 becomes 1200000 first.
    case 5: FormatMoneyCompact(RoundMoneyToStep(value), buffer, size); return;
    case 6: FormatDuration(minutes, buffer, size); return;
    // Kinds 7 to 10 count whole units and drop the rest, with a month of 30 days and a year of
    // 365. 50000 minutes give 34 days, 4 weeks, 1 month or 0 years. Kinds 11 to 14 make the same
    // divisions without the unit word.
    case 7: PrintCount(buffer, size, minutes / 1440, kSingularDay, kPluralDays); return;
    case 8: PrintCount(buffer, size, minutes / 10080, kSingularWeek, kPluralWeeks); return;
    case 9: PrintCount(buffer, size, minutes / 43200, kSingularMonth, kPluralMonths); return;
    case 10: PrintCount(buffer, size, minutes / 525600, kSingularYear, kPluralYears); return;
    case 11: std::snprintf(buffer, size, "%u", minutes / 1440); return;
    case 12: std::snprintf(buffer, size, "%u", minutes / 10080); return;
    case 13: std::snprintf(buffer, size, "%u", minutes / 43200); return;
    case 14: std::snprintf(buffer, size, "%u", minutes / 525600); return;
    // The date format numbers do not follow the order of the kinds, so they cannot be worked out
    // from the kind.
    case 15: cGameClock::FormatDate(buffer, size, 19, minutes); return;
    case 16: cGameClock::FormatDate(buffer, size, 14, minutes); return;
    case 17: cGameClock::FormatDate(buffer, size, 17, minutes); return;
    case 18: cGameClock::FormatDate(buffer, size, 15, minutes); return;
    default: std::snprintf(buffer, size, "%d", value); return;
    }
}
