/*
 * Turns command-line words into checked values, picks the window system and finds the player's
 * language. The two parsers write their outputs only on success, so a caller's defaults survive a
 * refused word.
 */
#include "app/view/program_options.h"

#include "engine/core/locale.h"
#include "platform/profile.h"
#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"

#include <cstdio>
#include <strings.h>

bool ParseClientSize(const std::string& text, int32_t& width, int32_t& height)
{
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "640x480" gives 3, while "640x480p" fills `extra`
    // too, gives 4 and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

bool ParseBoundedNumber(const std::string& text, int32_t least, int32_t most, int32_t& out)
{
    int value = 0;
    char extra = 0;
    // `extra` catches trailing text: "12a" converts two items and fails.
    if (std::sscanf(text.c_str(), "%d%c", &value, &extra) != 1 || value < least || value > most) return false;
    out = value;
    return true;
}

std::unique_ptr<platform::WindowSystem> MakeWindowSystem(bool headless, const char* program)
{
    if (headless) return std::make_unique<platform::HeadlessWindowSystem>();
    std::string why;
    std::unique_ptr<platform::WindowSystem> windows = platform::CreateSdlWindowSystem(&why);
    if (windows == nullptr)
        std::fprintf(stderr, "%s: no display (%s); use --headless to run without one\n", program,
                     why.empty() ? "the window system did not start" : why.c_str());
    // Still null after a failed start, so the caller must check it.
    return windows;
}

int32_t LanguageOfSettings(const platform::Profile& profile)
{
    const std::string word = profile.GetString("Options", "Language", "");
    const cLocale locale;
    // Relies on the language ids being consecutive from English to Dutch.
    for (int32_t id = cLocale::kEnglish; id <= cLocale::kDutch; ++id)
        if (strcasecmp(word.c_str(), locale.GetLanguageName(id)) == 0) return id;
    return 0;
}

int32_t LanguageOfDefaultSettings()
{
    const std::string path = platform::DefaultProfilePath();
    platform::Profile profile;
    // A missing path or failed load gives the same 0 as an unknown language.
    if (path.empty() || !profile.Load(path)) return 0;
    return LanguageOfSettings(profile);
}
