// The club board's helpers beside its cClub members (club.h, board.cpp).
#pragma once

class cClub;
class cCompStage;

// The developer switch "Club Always Accept Manager": while it is on, a board takes the human manager without
// the protection period or the rating test. Off at the start.
extern bool g_ClubAlwaysAcceptManager;

// The running stage of the club's league, or none.
cCompStage* RunningLeagueStage(const cClub& club);
