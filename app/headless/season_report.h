// What a headless season leaves behind: the league tables, promotions and relegations, cup winners and the
// top scorers, in short lines that depend on nothing but the game.
#pragma once

#include <cstdio>

class cGameCore;

// The day a season is reported on: its last day before the 20 June reset clears tables, fixtures and the
// players' season statistics.
bool IsSeasonReportDay(const cGameCore& game);
// Whether some league's season has begun and not ended.
bool IsLeagueSeasonRunning(const cGameCore& game);
// Under the title: each league's top two and bottom club with points (only the leagues whose season runs,
// when asked), the clubs marked promoted and relegated, the winners of the cup finals played and the three
// top scorers.
void PrintSeasonReport(const cGameCore& game, const char* title, std::FILE* out, bool runningOnly = false);
