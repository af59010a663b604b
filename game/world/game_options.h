// The game options record: the game language, the currency settings and the language folder names. The game
// core holds one and publishes it for code that has no core at hand.
#pragma once

#include <cstdint>

#include "game/world/currency.h"

constexpr int32_t kGameOptionFolderCount = 8;
constexpr int32_t kGameOptionFolderSize = 256;

struct cGameOptions
{
    cGameOptions() { Reset(); }

    // English, currency defaults, every folder name empty.
    void Reset();

    int32_t language; // 1 English, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Russian, 7 Dutch
    cCurrency currency;
    char folders[kGameOptionFolderCount][kGameOptionFolderSize];
};

// The published options and their currency (g_Currency); null withdraws both.
void PublishGameOptions(cGameOptions* options);
// The published options, or null.
cGameOptions* GetGameOptions();
// The game language of the published options; English (1) when none are published.
int32_t GetGameLanguage();
