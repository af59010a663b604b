/*
 * Turns amounts of money into text for the current language and converts them between the native
 * and the converted currency. FormatMoney converts first and hands the result to FormatMoneyText,
 * which picks the sign, its place, the digit separator and the full or compact form.
 * FormatMoneyShort does its own conversion and writes a brief form with a suffix letter. The
 * display mode, exchange rate and wage period are kept in the object, so Reset or the setters must
 * have run before the formatting. The language is asked for on each call, so a change shows in the
 * next text.
 */
#include "game/world/currency.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "engine/core/system.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"

// Starts out null and has to point at a currency before anything is read through it.
cCurrency* g_Currency = nullptr;

namespace
{

constexpr int32_t kEnglish = cLocale::kEnglish;
constexpr int32_t kFrench = cLocale::kFrench;
constexpr int32_t kItalian = cLocale::kItalian;
constexpr int32_t kRussian = cLocale::kRussian;

int32_t CurrentLanguage()
{
    return GetSystem().locale.GetLanguage();
}

// The signs as the current language's fonts place them.
char EuroSign()
{
    return static_cast<char>(GetSystem().locale.GetEuroChar());
}

char PoundSign()
{
    return static_cast<char>(GetSystem().locale.GetPoundChar());
}

bool SignBeforeNumber(int32_t language)
{
    return MoneySignBeforeNumber(language);
}

// An empty text gives its closing NUL, which Print leaves out, so a missing suffix simply
// vanishes.
char FirstCharacterOfText(int32_t id)
{
    return GetInterfaceText(id)[0];
}

// printf into a string. A %c of an empty suffix text writes a NUL, which is dropped.
__attribute__((format(printf, 1, 2))) std::string Print(const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::string text;
    // Goes by the reported length and not by the first NUL, so what follows an empty suffix is
    // kept. Output is cut at 127 characters, and a negative length from a failed print gives an
    // empty string.
    for (int i = 0; i < length && i < static_cast<int>(sizeof(buffer)) - 1; ++i)
        if (buffer[i] != '\0') text += buffer[i];
    return text;
}

// Converting a float outside the 32-bit range is undefined in C++, so such values are clamped
// first and NaN becomes 0. Fractions are dropped toward zero.
int32_t TruncateToS32(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

constexpr int64_t kThousand = 1000;
constexpr int64_t kMillion = 1000000;
constexpr int64_t kBillion = 1000000000;

} // namespace

// A separator goes in wherever a multiple of three digits remains. With 1234567 that is before the
// second and the fifth digit, giving 1,234,567; the test for i > 0 keeps one from leading a number
// such as 123456.
std::string GroupMoneyDigits(uint64_t magnitude, char separator)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
    std::string text;
    for (int i = 0; i < length; ++i)
    {
        if (i > 0 && (length - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

bool MoneySignBeforeNumber(int32_t language)
{
    return language == kEnglish || language == kItalian || language == kRussian;
}

// A month is 4 weeks, but a year is 52 weeks or 12 months, so the route matters: 100 a week is
// 5200 a year directly, yet 4800 by way of the month. Divisions drop the remainder, unknown
// periods give 0, and a weekly amount above 82595524 wraps around when turned into a year.
uint32_t ConvertWagePeriod(int32_t from, int32_t to, uint32_t amount)
{
    switch (from)
    {
    case kWagePeriodWeek:
        switch (to)
        {
        case kWagePeriodWeek:
            return amount;
        case kWagePeriodMonth:
            return amount * 4u;
        case kWagePeriodYear:
            return amount * 52u;
        }
        break;
    case kWagePeriodMonth:
        switch (to)
        {
        case kWagePeriodWeek:
            return amount / 4u;
        case kWagePeriodMonth:
            return amount;
        case kWagePeriodYear:
            return amount * 12u;
        }
        break;
    case kWagePeriodYear:
        switch (to)
        {
        case kWagePeriodWeek:
            return amount / 52u;
        case kWagePeriodMonth:
            return amount / 12u;
        case kWagePeriodYear:
            return amount;
        }
        break;
    }
    return 0;
}

void cCurrency::Reset()
{
    m_figures[0] = 10.0f;
    m_figures[1] = 3.0f;
    m_figures[2] = 3000.0f;
    m_figures[3] = 260.0f;
    m_exchangeRate = 1.5f;
    m_displayMode = kCurrencyNative;
    m_wagePeriod = kWagePeriodWeek;
}

int32_t cCurrency::SetMode(int32_t mode)
{
    // An unknown mode is refused with 1 and the current one stays; SetWagePeriod treats its
    // periods the same way.
    if (mode != kCurrencyNative && mode != kCurrencyConverted) return 1;
    m_displayMode = mode;
    return 0;
}

// Languages other than English and 2 to 7 leave the mode as it was.
void cCurrency::SetModeForLanguage(int32_t language)
{
    if (language == kEnglish)
        m_displayMode = kCurrencyNative;
    else if (language >= 2 && language <= 7)
        m_displayMode = kCurrencyConverted;
}

int32_t cCurrency::SetWagePeriod(int32_t period)
{
    if (period < kWagePeriodWeek || period > kWagePeriodYear) return 1;
    m_wagePeriod = period;
    return 0;
}

// Direction 1 multiplies only in converted mode, direction 2 divides whatever the mode, and others
// return the amount unchanged. Truncation makes a round trip lossy: at a rate of 1.5, 1001 becomes
// 1501 and comes back as 1000. Amounts beyond 16777216 also lose exactness, because a float cannot
// hold every whole number there.
int32_t cCurrency::Convert(int32_t direction, int32_t mode, int32_t amount) const
{
    if (direction == 1 && mode == kCurrencyConverted)
        return TruncateToS32(static_cast<float>(amount) * m_exchangeRate);
    if (direction == 2) return TruncateToS32(static_cast<float>(amount) / m_exchangeRate);
    return amount;
}

uint32_t cCurrency::ConvertWagePeriod(int32_t from, uint32_t amount) const
{
    // The leading :: is needed, since the member of the same name hides the free function inside
    // the class.
    return ::ConvertWagePeriod(from, m_wagePeriod, amount);
}

std::string cCurrency::FormatMoney(int32_t amount, int32_t full) const
{
    if (m_displayMode == kCurrencyConverted) amount = Convert(1, m_displayMode, amount);
    return FormatMoneyText(amount, full);
}

// Expects an amount already in the display currency and converts nothing, so a caller with a
// native amount should use FormatMoney. The text opens with a minus or a space, which keeps the
// width equal for both.
std::string cCurrency::FormatMoneyText(int32_t amount, int32_t full) const
{
    const int32_t language = CurrentLanguage();
    const char lead = amount < 0 ? '-' : ' ';
    // Widened so that the most negative amount has a magnitude.
    const int64_t a = amount < 0 ? -static_cast<int64_t>(amount) : amount;
    const char separator = language == kRussian ? ' ' : (m_displayMode == kCurrencyConverted ? '.' : ',');
    const char sign = language == kEnglish ? PoundSign() : EuroSign();
    const bool before = SignBeforeNumber(language);

    // Splits the magnitude into groups: 1234500000 gives units 0, millions 234 and billions 1.
    const int units = static_cast<int>(a % kThousand);
    const int millions = static_cast<int>(a / kMillion % kThousand);
    const int billions = static_cast<int>(a / kBillion);

    if (a < kThousand && !full)
        return before ? Print("%c%c%d", lead, sign, units) : Print("%c%d%c", lead, units, sign);

    if (full || a < kMillion)
    {
        const std::string digits = GroupMoneyDigits(static_cast<uint64_t>(a), separator);
        return before ? Print("%c%c%s", lead, sign, digits.c_str()) : Print("%c%s%c", lead, digits.c_str(), sign);
    }

    // Compact millions and billions, with the decimals of a million.
    const bool french = GetGameLanguage() == kFrench;
    const char* word = GetInterfaceText(kMoneyMillionsWordText);
    // Decimals are cut, not rounded: 1259999 leaves 259999 below the million, so one decimal is 2
    // and two decimals are 25.
    const int64_t belowMillion = a % kMillion;
    const int oneDecimal = static_cast<int>(belowMillion / 100000);
    const int twoDecimals = static_cast<int>(belowMillion / 10000);

    if (a < kBillion)
    {
        const int whole = static_cast<int>(a / kMillion);
        if (belowMillion == 0)
        {
            if (french) return Print("%c%d M de %c", lead, whole, sign);
            return before ? Print("%c%c%d %s", lead, sign, whole, word)
                          : Print("%c%d%c %s", lead, whole, sign, word);
        }
        // A multiple of 100000 needs a single decimal, so 1500000 reads 1.5.
        if (a % 100000 == 0)
        {
            if (french) return Print("%c%d.%1d M de %c", lead, whole, oneDecimal, sign);
            return before ? Print("%c%c%d.%1d %s", lead, sign, whole, oneDecimal, word)
                          : Print("%c%d.%1d%c %s", lead, whole, oneDecimal, sign, word);
        }
        // The zero padding matters: 1050000 has twoDecimals 5 and must read 1.05, not 1.5.
        if (french) return Print("%c%d.%02d M de %c", lead, whole, twoDecimals, sign);
        return before ? Print("%c%c%d.%02d %s", lead, sign, whole, twoDecimals, word)
                      : Print("%c%d.%02d%c %s", lead, whole, twoDecimals, sign, word);
    }

    // Billions are written as a grouped count of millions; the fraction of a million follows a decimal point.
    if (belowMillion == 0)
    {
        if (french) return Print("%c%3d%c%03d M de %c", lead, billions, separator, millions, sign);
        return before ? Print("%c%c%3d%c%03d %s", lead, sign, billions, separator, millions, word)
                      : Print("%c%3d%c%03d%c %s", lead, billions, separator, millions, sign, word);
    }
    // Millions are padded to three digits behind the separator, so 1005500000 reads 1,005.5 with a
    // comma as separator.
    if (a % 100000 == 0)
    {
        if (french)
            return Print("%c%d%c%03d.%1d M de %c", lead, billions, separator, millions, oneDecimal, sign);
        return before
                   ? Print("%c%c%d%c%03d.%1d %s", lead, sign, billions, separator, millions, oneDecimal, word)
                   : Print("%c%d%c%03d.%1d%c %s", lead, billions, separator, millions, oneDecimal, sign,
                           word);
    }
    // A fixed 0 follows the two decimals to make three places: 1234560000 reads 1,234.560.
    const char point = '.';
    if (french)
        return Print("%c%d%c%03d%c%02d0 M de %c", lead, billions, separator, millions, point, twoDecimals,
                     sign);
    return before ? Print("%c%c%d%c%03d%c%02d0 %s", lead, sign, billions, separator, millions, point,
                          twoDecimals, word)
                  : Print("%c%d%c%03d%c%02d0%c %s", lead, billions, separator, millions, point, twoDecimals,
                          sign, word);
}

// The sign follows the display mode here, whereas FormatMoneyText picks it by language; only its
// place depends on the language.
std::string cCurrency::FormatMoneyShort(int32_t amount) const
{
    const int32_t language = CurrentLanguage();
    const bool converted = m_displayMode == kCurrencyConverted;
    const char sign = converted ? EuroSign() : PoundSign();
    if (converted) amount = Convert(1, m_displayMode, amount);
    const bool before = SignBeforeNumber(language);

    if (amount < kThousand) return before ? Print("%c%d", sign, amount) : Print("%d%c", amount, sign);

    const char millionsSuffix = FirstCharacterOfText(kMillionsSuffixText);
    // Printing the float rounds to one decimal, so 1260000 becomes 1.3 and 1960000 becomes 2.0.
    if (amount >= kMillion && amount % kMillion != 0)
    {
        const float millions = static_cast<float>(amount) / 1000000.0f;
        return before ? Print("%c%.01f%c", sign, millions, millionsSuffix)
                      : Print("%.01f%c%c", millions, millionsSuffix, sign);
    }
    // Only whole millions or amounts below a million get here. Thousands are cut, so 45999 shows
    // 45 and 999999 shows 999.
    const int32_t count = amount >= kMillion ? amount / kMillion : amount / kThousand;
    const char suffix = amount >= kMillion ? millionsSuffix : FirstCharacterOfText(kThousandsSuffixText);
    return before ? Print("%c%d%c", sign, count, suffix) : Print("%d%c%c", count, suffix, sign);
}
