#pragma once

#include <cstdio>

class cGameCore;

// The latest season's award winners of the leagues that have given them (with a human manager at a club,
// those of his league's country): player, young player, manager and top scorer of the season, each with his
// club and the value the history keeps (average rating x 100, score or goals per match). Nothing before a
// league season has ended.
void PrintSeasonAwards(const cGameCore& core, std::FILE* out);
