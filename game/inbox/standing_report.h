#pragma once

#include <cstdio>

class cGameCore;

// For the human manager's chairman, coach, physio, scout and each squad player: one line with the character's
// kind and every question's name and score ("n/a" where it does not apply).
void PrintStandingsReport(const cGameCore& game, std::FILE* out);
