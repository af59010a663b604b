/*
 * Maps language and platform ids to names, and the current language to its fonts and currency
 * signs. The "current" id is replaced by the stored one before the range check, because the
 * setters store any value unchecked.
 */
#include "engine/core/locale.h"

namespace
{
struct LanguageInfo
{
    const char* name;
    const char* code;
};

// Indexed directly by the cLocale language ids, so the order must match them. A ninth entry would
// take index 8, which is kCurrent.
constexpr LanguageInfo kLanguages[] = {
    {"World", "WOR"},   {"English", "ENG"}, {"French", "FRE"},  {"German", "GER"},
    {"Italian", "ITA"}, {"Spanish", "SPA"}, {"Russian", "RUS"}, {"Dutch", "DUT"},
};
constexpr int32_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

constexpr const char* kPlatformNames[] = {"PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"};
constexpr int32_t kPlatformCount = sizeof kPlatformNames / sizeof kPlatformNames[0];

// Western fonts (code page 1252) and Cyrillic fonts (code page 1251) place the currency signs differently.
constexpr uint8_t kWesternEuro = 128, kWesternPound = 163;
constexpr uint8_t kCyrillicEuro = 136, kCyrillicPound = 204;
} // namespace

const char* cLocale::GetLanguageName(int32_t id) const
{
    id = Resolve(id);
    return id >= 0 && id < kLanguageCount ? kLanguages[id].name : "Unknown";
}

const char* cLocale::GetLanguageCode(int32_t id) const
{
    id = Resolve(id);
    return id >= 0 && id < kLanguageCount ? kLanguages[id].code : "Unknown";
}

const char* cLocale::GetSmallFontName() const
{
    // Russian alone has its own fonts; any other id, even an unknown one, gets the western set.
    return IsRussian() ? "RUSS_MIN" : "EURO_MIN";
}

const char* cLocale::GetMediumFontName() const
{
    return IsRussian() ? "RUSS_SM" : "EURO_SM";
}

const char* cLocale::GetLargeFontName() const
{
    return IsRussian() ? "RUSS_BIG" : "EURO_BIG";
}

uint8_t cLocale::GetEuroChar() const
{
    return IsRussian() ? kCyrillicEuro : kWesternEuro;
}

uint8_t cLocale::GetPoundChar() const
{
    return IsRussian() ? kCyrillicPound : kWesternPound;
}

const char* cPlatform::GetPlatformName(int32_t id) const
{
    if (id == kCurrent) id = platform_;
    // Platform ids start at 1, so PS3, id 4, reads index 3, and id 0 is unknown.
    return id >= 1 && id <= kPlatformCount ? kPlatformNames[id - 1] : "UNKNOWN";
}
