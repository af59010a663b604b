#pragma once
// What the programs with a window share on their command line: the client size, bounded numbers, and the
// window system they run on (SDL, or the headless twin with --headless).

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
class Profile;
class WindowSystem;
} // namespace platform

// "WxH", each side 16 to 8192.
bool ParseClientSize(const std::string& text, int32_t& width, int32_t& height);
// A whole decimal number from least to most.
bool ParseBoundedNumber(const std::string& text, int32_t least, int32_t most, int32_t& out);
// The headless window system, or SDL's; null (having said why on stderr, as the program named) without a
// display.
std::unique_ptr<platform::WindowSystem> MakeWindowSystem(bool headless, const char* program);

// The game language a player keeps in the settings file: section "Options", key "Language", a language's name
// in any case ("spanish", "Dutch", ...). Spanish and Dutch, which no command-line word selects, are chosen
// this way. 1..7, or 0 when the key is missing or names no language.
int32_t LanguageOfSettings(const platform::Profile& profile);
// The same from the settings file at its default place; 0 when there is none.
int32_t LanguageOfDefaultSettings();
