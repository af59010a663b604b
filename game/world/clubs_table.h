#pragma once

#include <cstdint>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/market_candidates.h"
#include "game/world/collection.h"
#include "game/world/game_clock.h"

class cSaveStream;

// Every club of the world, filled country folder by country folder from "CLUBS.BIN" for a new game, or from
// the "CLUBS" chunk of a save.
class cClubs : public cCollection<cClub>
{
public:
    static constexpr int32_t kCapacity = 1076;
    static constexpr const char* kChunkTag = "CLUBS";
    // The pool heap a load draws the clubs from: one block per club of the save.
    static constexpr const char* kPoolName = "Clubs";
    // The squad trim leaves a human manager's club this many players.
    static constexpr int32_t kHumanSquadAfterTrim = 16;

    using cCollection<cClub>::Init;

    // The club id of a "CLUBS.BIN" record (0: no club).
    static uint32_t IdOfRecord(cRecordReader& record) { return record.U32(8) >> 12 & 0x7FF; }

    // The table as a new game fills it: "Clubs", 1076. 0, or 4.
    int32_t Init();
    // "%s\CLUBS.BIN" of a country folder into the initialised table; a club already loaded from another
    // folder is skipped. 0; 13 when the file is missing; 4 without a folder, for a refused file, an id above
    // 1076 or a record the club refuses.
    int32_t LoadBin(const char* folder);

    // Stage 15 of the game step, on every step: each club's daily update (the club decides what a step
    // without a new day means to it), then the transfer tallies. 4 when a club's update answers non-zero
    // (the clubs after it wait for the next step and the tallies keep their values), else 0.
    int32_t DailyUpdate(const cGameClock& clock, const int32_t* arg);
    // Every club's four transfer tallies from the completed transfers of the last year.
    void UpdateTransferTallies();
    // The yearly squad trim of 20 June. 0.
    int32_t TrimSquads();

    // The club's available players (cClubPersonnel::ListAvailablePlayers), counted no further than
    // kAvailableEnough: the reviews only ask whether a seller has more than 19. They ask it of every
    // candidate's club, so during the daily pass each club is counted once (no squad changes while the clubs
    // take their day).
    static constexpr int32_t kAvailableEnough = 20;
    int32_t CountAvailablePlayers(const cClub& club);
    // The count kept this pass for the club of that index; -1 outside a pass or before it was first counted.
    int32_t CountedAvailablePlayers(uint16_t clubIndex) const;
    // The players the squad reviews search among, taken at the first search of a daily pass and kept to its
    // end; null outside a pass, where a search walks the players table itself.
    const cMarketCandidates* MarketCandidates();

    // The clubs' term of the save's checksum record.
    uint32_t SumChecksums() const;
    // The "CLUBS" chunk: one 688-byte record per club in index order.
    int32_t SaveChunk(cSaveStream& stream);
    // The table is rebuilt as "CLUBS" from the chunk; a record whose index cannot be made is passed over. 9
    // for a chunk without records, 18 for a chunk of another shape; stream errors are passed on.
    int32_t LoadChunk(cSaveStream& stream);

private:
    // Per club index during a daily pass: -1 not counted yet. Empty outside a pass.
    std::vector<int16_t> m_AvailableThisPass;
    cMarketCandidates m_Candidates;
};

// ForEach callback, once per club of a new game: squad cut to its best 34, first squad review, the manager's
// years at the club, the rating, squad numbers and set-piece takers. 0.
int PrepareClubForNewGame(cClub* club, void* user);

// ForEach callbacks over the clubs when a player's squad status puts him on the transfer market (user: the
// cPlayer): in an initialised core, a computer club that wants him bids at his asking terms (the timed form
// with a deadline 4 minutes ahead, marked as a listing bid). 4 without the core, the club or the player, else
// 0.
int ListPlayerForTransfer(cClub* club, void* player);
int ListPlayerForTransferTimed(cClub* club, void* player);

// Predicate of the clubs' walks: the league reference (user) is not set or is the club's league.
int IsInLeague(void* league, cClub* club);
