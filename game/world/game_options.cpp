/*
 * Holds only a borrowed pointer to the published record, so its owner must publish null before
 * destroying it, or both globals are left dangling.
 */
#include "game/world/game_options.h"

#include <cstring>

namespace
{
cGameOptions* g_GameOptions = nullptr;
}

void cGameOptions::Reset()
{
    language = 1;
    currency.Reset();
    std::memset(folders, 0, sizeof(folders));
}

void PublishGameOptions(cGameOptions* options)
{
    g_GameOptions = options;
    g_Currency = options ? &options->currency : nullptr;
}

cGameOptions* GetGameOptions()
{
    return g_GameOptions;
}

int32_t GetGameLanguage()
{
    return g_GameOptions ? g_GameOptions->language : 1;
}
