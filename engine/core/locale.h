#pragma once

#include <cstdint>

// The game's current language: it picks the folder and archive names of localised assets, the game fonts,
// the currency signs of those fonts and the character map.
class cLocale
{
public:
    static constexpr int32_t kWorld = 0; // the language-neutral asset set
    static constexpr int32_t kEnglish = 1;
    static constexpr int32_t kFrench = 2;
    static constexpr int32_t kGerman = 3;
    static constexpr int32_t kItalian = 4;
    static constexpr int32_t kSpanish = 5;
    static constexpr int32_t kRussian = 6;
    static constexpr int32_t kDutch = 7;
    static constexpr int32_t kCurrent = 8; // passed to the getters: the current language
    static constexpr int32_t kDefault = kEnglish;

    cLocale() = default;

    void Reset() { language_ = kDefault; }
    void SetLanguage(int32_t id) { language_ = id; }
    int32_t GetLanguage() const { return language_; }
    bool IsRussian() const { return language_ == kRussian; }

    // "Unknown" for an id outside the table.
    const char* GetLanguageName(int32_t id) const;
    const char* GetLanguageCode(int32_t id) const;

    const char* GetSmallFontName() const;
    const char* GetMediumFontName() const;
    const char* GetLargeFontName() const;
    // Codes of the currency signs in the current language's fonts.
    uint8_t GetEuroChar() const;
    uint8_t GetPoundChar() const;

private:
    int32_t Resolve(int32_t id) const { return id == kCurrent ? language_ : id; }

    int32_t language_ = kDefault;
    [[maybe_unused]] uint8_t reserved_[32] = {};
};

class cPlatform
{
public:
    static constexpr int32_t kPC = 1;
    static constexpr int32_t kPS2 = 2;
    static constexpr int32_t kPSP = 3;
    static constexpr int32_t kPS3 = 4;
    static constexpr int32_t kXBX = 5;
    static constexpr int32_t k360 = 6;
    static constexpr int32_t kWII = 7;
    static constexpr int32_t kCurrent = 8;

    cPlatform() = default;

    void Reset() { platform_ = kPC; }
    void SetPlatform(int32_t id) { platform_ = id; }
    int32_t GetPlatform() const { return platform_; }
    // "UNKNOWN" for an id outside the list.
    const char* GetPlatformName(int32_t id) const;

private:
    int32_t platform_ = kPC;
    [[maybe_unused]] uint8_t reserved_[32] = {};
};
