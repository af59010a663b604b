// How money is shown. Every amount of the game is held in whole pounds; the currency settings decide whether
// it is shown in pounds or converted into euros, the period wages are shown in, and how each language writes
// an amount (sign, group separator, word order).
#pragma once

#include <cstdint>
#include <string>

enum CurrencyMode : int32_t
{
    kCurrencyNative = 1,    // pounds
    kCurrencyConverted = 2, // euros, at the exchange rate
};

enum WagePeriod : int32_t
{
    kWagePeriodWeek = 0,
    kWagePeriodMonth = 1,
    kWagePeriodYear = 2,
};

// Interface texts read by the compact forms.
constexpr int32_t kMoneyMillionsWordText = 270; // written after millions and billions
constexpr int32_t kThousandsSuffixText = 391;   // its first character
constexpr int32_t kMillionsSuffixText = 392;    // its first character

// The digits of a magnitude in groups of three joined by the separator ("1,234,567"): every grouped money
// text of the game and the screens is written through it.
std::string GroupMoneyDigits(uint64_t magnitude, char separator);
// English, Italian and Russian write the currency sign before the number, the other languages after it.
bool MoneySignBeforeNumber(int32_t language);

// Converts between wage periods (week = 4 per month = 52 per year), truncating; 0 for an unknown period.
uint32_t ConvertWagePeriod(int32_t from, int32_t to, uint32_t amount);

class cCurrency
{
public:
    cCurrency() { Reset(); }

    void Reset();

    // 0 and stored for mode 1 or 2; non-zero and nothing stored otherwise.
    int32_t SetMode(int32_t mode);
    // English games show pounds, every other language (2..7) euros; other values leave the mode.
    void SetModeForLanguage(int32_t language);

    // Direction 1 in mode 2: pounds to display units; direction 2: display units to pounds, whatever the
    // mode; anything else: the amount unchanged. Single precision, truncated toward zero; results beyond the
    // s32 range are held at its ends.
    int32_t Convert(int32_t direction, int32_t mode, int32_t amount) const;
    // From the given period into the display wage period.
    uint32_t ConvertWagePeriod(int32_t from, uint32_t amount) const;

    // The amount in the display currency: full (every digit, grouped) or compact (millions and billions
    // with one or two decimals and a word).
    std::string FormatMoney(int32_t amount, int32_t full) const;
    // As FormatMoney, without the conversion.
    std::string FormatMoneyText(int32_t amount, int32_t full) const;
    // A short text in the display currency: units, thousands or millions with a suffix letter.
    std::string FormatMoneyShort(int32_t amount) const;

    int32_t GetDisplayMode() const { return m_displayMode; }
    float GetExchangeRate() const { return m_exchangeRate; }
    int32_t GetWagePeriod() const { return m_wagePeriod; }
    // 0 and stored for a period 0..2; non-zero and nothing stored otherwise.
    int32_t SetWagePeriod(int32_t period);
    const float* GetFigures() const { return m_figures; }

private:
    float m_figures[4];
    float m_exchangeRate;
    int32_t m_displayMode;
    int32_t m_wagePeriod;
};

// The game options' currency while a game core exists; null otherwise.
extern cCurrency* g_Currency;
