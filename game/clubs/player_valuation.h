// What a player is worth on the market, what his club asks for him and how willing he is to join a club.
// Every fee of the transfer market starts from these prices.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cPlayer;

// The developer switch "Players Always Accept Offers": while it is on, a player joins any human-managed club
// that asks. Off at the start.
extern bool g_PlayersAlwaysAcceptOffers;

// The market value from ability, age, position, form, match ratings and his club's tier, rounded to a fee
// step and at least 1,000. With useAskingPrice a set asking price is the answer; without allowNoClub a player
// without a club is worth 0. The club is not used by the computation. 0 for no player.
uint32_t ValuePlayer(const cPlayer* player, const RecordRef& club, bool allowNoClub, bool useAskingPrice);
// What the player's club asks of the buying club: the value with a premium by his transfer attitude, a
// margin seeded by the two and the game, scaled down by the months left on his contract. 0 for a player
// without a club or a free agent.
uint32_t AskingPrice(const cPlayer* player, const RecordRef& buyingClub, bool useAskingPrice);
// A computer club's price: its asking price when that is below the value, else somewhere between the two
// (one draw of the game's generator).
uint32_t ComputerAskingPrice(const cPlayer* player, const RecordRef& buyingClub);

// 0..100: the chance that the player agrees to join the buying club; offset lowers the gap the chance is
// read at. 0 for no player or club.
int32_t GetJoinChance(const cPlayer* player, const cClub* buyingClub, int32_t offset);
int32_t GetJoinChance(const cPlayer* player, const RecordRef& buyingClub, int32_t offset);
// The same chance in two halves, for a club that weighs many players: its standing (its rating with the
// adjustments for its manager, its season and, when human-managed, its league place), then the chance of one
// player against that standing.
int32_t GetJoinStanding(const cClub& buyingClub);
int32_t GetJoinChance(const cPlayer& player, const cClub& buyingClub, int32_t standing, int32_t offset);
// As above for a caller that holds the club the chance reads: the player's loan club while he is on loan, else
// his club (null for none).
int32_t GetJoinChance(const cPlayer& player, const cClub* ownClub, const cClub& buyingClub, int32_t standing,
                      int32_t offset);
// 1 when a draw of the game's generator falls below the chance (offset 0), else 0.
int32_t RollJoinChance(const cPlayer* player, const cClub* buyingClub);
int32_t RollJoinChance(const cPlayer* player, const RecordRef& buyingClub);
