// The players table: every footballer of the world, the database players loaded country folder by country
// folder from "PLAYERS.BIN" and the background players the game generates while it runs.
#pragma once

#include <cstdint>

#include "game/people/disclosers.h"
#include "game/people/player.h"
#include "game/world/collection.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cGameClock;
class cSaveStream;

class cPlayers : public cCollection<cPlayer>
{
public:
    static constexpr const char* kName = "Players";
    // The pool heap a load draws the players from.
    static constexpr const char* kPoolName = "Players";
    static constexpr int32_t kDatabaseRange = 17007;
    static constexpr int32_t kGeneratedRange = 1000;
    static constexpr int32_t kCapacity = kDatabaseRange + kGeneratedRange + 1;
    // Generated players alive at most: one below the room kept for them.
    static constexpr int32_t kMaxGenerated = kGeneratedRange - 1;
    static constexpr uint32_t kBinRecordSize = 44;
    static constexpr uint16_t kSaveRecordSize = static_cast<uint16_t>(cPlayer::kRecordSize);
    static constexpr int32_t kGeneratedMaxAge = 35;

    // "PLAYERS.BIN" words the table reads itself; the rest is the player's database filler's.
    static constexpr uint32_t kBinIdShift = 17;
    static constexpr uint32_t kBinNoId = 0x1FFFF;
    static constexpr uint32_t kBinKeepWithoutClub = 0x1;
    static uint32_t IdOfRecord(cRecordReader& record);
    static uint32_t ClubOfRecord(cRecordReader& record);

    cPlayers() = default;
    ~cPlayers() override { cPlayers::Clear(); }

    using cCollection<cPlayer>::Init;
    using cCollection<cPlayer>::Collect;

    // "Players", 18008, the two id ranges, then the disclosers' load: its answer; 4 when the table cannot be
    // had. A null folder leaves the disclosers unloaded (the table alone, as tests use it).
    int32_t Init(const char* dataFolder = nullptr);
    // The template's Clear, the counters (but the active count, which waits for its next recount) and the
    // disclosers.
    void Clear() override;

    // "%s\PLAYERS.BIN" of one country folder into the initialised table: 0 (also for no folder); 13 when the
    // file is missing; 4 for a refused file, an id the table refuses or a record the filler refuses. A record
    // without an id, with an id already loaded, or whose club does not exist (unless it is kept without a
    // club) is skipped.
    int32_t LoadBin(const char* folder);

    // The player at 1 .. highest index; the caller guarantees the index.
    cPlayer* GetPlayer(int32_t index) const { return Get(index); }

    // A new background player for a club: {index, 3}, or an empty reference when 999 generated players are
    // alive or the table is full.
    RecordRef CreateGenerated(const RecordRef& club);
    // A generated player leaves his club and the game: 1, or 0 for a reference that names no player.
    int32_t RemovePlayer(const RecordRef& player);
    // Every background player leaves his club and the game; the generated count stays. 1.
    int32_t RemoveAllBackground();

    // Stage 10 of the game step: on a new day, recount the active players, then each player's daily work
    // with the day handed down. 0.
    int32_t DailyUpdate(const cGameClock& clock, const int32_t* arg);

    // "BOT_AM", "PL_AM", then "PLAYER" with every player in index order. 0 or the stream's error.
    int32_t SaveChunk(cSaveStream& stream);
    // Rebuilds the table from the three chunks, its players drawn from a new "Players" pool with room for the
    // saved other players and 1000 generated ones. 9 (nothing to load; the players' records are left unread
    // and the table as it was) when the save counts no players but background ones; 18 for an index that
    // cannot be made (0, taken, beyond the table, or no room left in the pool) or a chunk of another shape;
    // stream errors and the records' own errors are passed on.
    int32_t LoadChunk(cSaveStream& stream);

    // The players' term of the save's checksum record.
    int32_t SumChecksums() const;
    // The same term as the job running on the stream summed it while writing or reading the players' chunk:
    // false when that chunk was not written or read whole in this job, and then the term is SumChecksums'.
    bool JobChecksums(const cSaveStream& stream, uint32_t& sum) const;
    // Recounts the players that are not background players.
    void CountActive();
    // Every player's season statistics and season milestones cleared. 1.
    int32_t ResetSeasonStats();
    // Every player marked for renewal is renewed as a new person.
    void RenewMarked();

    // Queries. Each walks the table in index order; ties keep the first player found.
    // Two passes: count, then the list allocated to exactly that count and filled. Answers the count; only
    // counts without a list.
    int32_t Collect(RecordRefList* list, Predicate predicate);
    // Transfer-listed, loan-listed or free agents, filled as Collect does.
    int32_t ListListed(RecordRefList* list);
    // Players with a club and no background flag: at clubs in the given club's country (first) or elsewhere
    // (third), and of each those known to the user (second, fourth). All four are zeroed first; nothing
    // without all four counters or without the club.
    void CountByClubCountry(const RecordRef& club, int32_t* home, int32_t* homeKnown, int32_t* abroad,
                            int32_t* abroadKnown) const;
    // Mean knowledge (points / scale) of the players that are not background players. Mode 1: players whose
    // country (the club's when he has one) differs from the user's; 2: equals it; other modes: all.
    // Category 0: any position, else that position category. 0 when none qualify.
    float GetAverageKnowledge(int32_t mode, int32_t category) const;
    // Scope: empty or any other kind for everybody, a country (kind 18) for its nationals, a competition
    // (kind 21 or 38) for the players of clubs in that league.
    RecordRef FindTopScorer(const RecordRef& scope) const;
    RecordRef FindBestAbility(const RecordRef& scope) const;
    RecordRef FindWorstDiscipline(const RecordRef& scope) const;
    // The country's nationals who have a club: the one with the highest season total of match ratings.
    RecordRef FindBestRatedOfCountry(const RecordRef& country) const;
    // The players of the competition's clubs with an average performance above 0, best first, cut to n.
    // Answers the list length.
    int32_t ListByPerformance(RecordRefList* list, const RecordRef& competition, int32_t n) const;

    int32_t GetGeneratedCount() const { return m_Generated; }
    int32_t GetActiveCount() const { return m_Active; }
    // By position category 1 DEF, 2 MID, 3 ATT, 4 GK; 0 for any other category.
    int32_t GetPositionCount(int32_t category) const;
    uint32_t GetDatabaseRange() const { return m_DatabaseRange; }
    uint32_t GetGeneratedRange() const { return m_GeneratedRange; }

    // What the user may see of a player.
    cDiscloserTable disclosers;

private:
    void CountPosition(const cPlayer& player);
    // The player leaves his own club (unless it is the user's) and the user's club, then the table.
    int32_t DropAndDelete(int32_t index);

    int32_t m_Generated = 0;
    uint32_t m_DatabaseRange = 0;
    uint32_t m_GeneratedRange = 0;
    int32_t m_Goalkeepers = 0;
    int32_t m_Defenders = 0;
    int32_t m_Midfielders = 0;
    int32_t m_Attackers = 0;
    int32_t m_Active = 0;
    // The checksum term summed by the last players' chunk written or read whole, and the job that did it.
    uint32_t m_JobSum = 0;
    uint64_t m_SumJob = 0;
};

// ForEach callbacks of a new game's pass over the players once the database is loaded: a player lent to
// another club is placed there (4 for a player on loan without an owning club, which ends the walk); then
// the squad status that depends on the club is refreshed (0).
int PlaceLoanedPlayer(cPlayer* player, void* user);
int RefreshPlayerClubStatus(cPlayer* player, void* user);

// Predicate: the player's nationality is the country the user data points to (a RecordRef).
int IsOfCountry(void* country, cPlayer* player);
