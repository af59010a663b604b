#pragma once

#include <cstdio>

class cGameCore;

// The latest season's award winners of the leagues that have given them (with a human manager at a club,
// those of his league's country): player, young player, manager and top scorer of the season, each with the
// club he won it with and his figure in its unit (average mark of 10, job security a match, goals). Nothing
// before a league season has ended.
void PrintSeasonAwards(const cGameCore& core, std::FILE* out);
