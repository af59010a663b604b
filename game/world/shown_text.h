#pragma once
// The game keeps its texts in the code page of its language; the runner prints them for a terminal, in UTF-8.

#include <string>

#include "engine/core/code_pages.h"
#include "game/world/game_options.h"

inline std::string Shown(const char* text)
{
    return code_pages::ToUtf8(code_pages::OfLanguage(GetGameLanguage()), text);
}
inline std::string Shown(const std::string& text)
{
    return Shown(text.c_str());
}

// "1 player", "2 players": a count with its noun, plural by an s.
inline std::string Counted(int32_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
