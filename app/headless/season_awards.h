#pragma once

#include <cstdio>

class cGameCore;

// The latest season's award winners of every league that has given them: player, young player, manager and
// top scorer of the season, each with his club. Nothing before a league season has ended.
void PrintSeasonAwards(const cGameCore& core, std::FILE* out);
