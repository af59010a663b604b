// What the user may see of a player. A discloser is one value a screen can show about a player (an attribute,
// a skill, a season statistic, a contract term), named by an id 1..91. "DISCLOSERS.BIN" gives each id a
// knowledge threshold per position category: a player of another club shows the value only once the user
// knows him at least that well; players of the user's own club and background players show everything.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cPlayer;
class RecordRefList;

// One value of a player; the second reference is whatever the screen passes along (a competition for id 89).
using DiscloserAccessor = int32_t (*)(const cPlayer& player, const RecordRef& second);

// Season statistics a discloser reads, in the order of a block of eleven ids.
enum DiscloserStat : int32_t
{
    kStatGoals = 0,
    kStatAppearances,
    kStatAveragePerformance,
    kStatYellowCards,
    kStatRedCards,
    kStatPerformanceTotal,
    kStatTally,
    kStatShotsOnTarget,
    kStatShotsOffTarget,
    kStatShots,
    kStatShotsOffPlusOn,
};


class cDiscloserTable
{
public:
    static constexpr int32_t kCount = 91;
    static constexpr size_t kRecordSize = 12;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kFileSize = kHeaderSize + kCount * kRecordSize;
    static constexpr int32_t kEmptyValue = 31268;
    static constexpr int32_t kMissingFile = 13;

    // One id's record, word by word as stored.
    struct Record
    {
        uint32_t words[3] = {};

        bool InGroup1() const { return words[0] & 1; }
        bool InGroup2() const { return words[1] & 1; }
        bool InGroup3() const { return words[0] >> 31; }
        uint32_t GetScaleMax() const { return (words[0] >> 1) & 0x7FFFFF; }
        bool IsScaled() const { return (words[1] >> 30) & 1; }
        // The threshold 0..7 for a position category (0 none, 1 DEF, 2 MID, 3 ATT, 4 GK); 0 for none.
        int32_t GetThreshold(int32_t category) const;
        // Counted in the knowledge summary for the category 1..4.
        bool CountsFor(int32_t category) const;
    };

    // Installs itself as the table the game reads (GetDiscloserTable).
    cDiscloserTable();
    ~cDiscloserTable();
    cDiscloserTable(const cDiscloserTable&) = delete;
    cDiscloserTable& operator=(const cDiscloserTable&) = delete;

    // "%s\ASSETS\DISCLOSERS.BIN" under the game data folder (".\" when null): 0, or 13 when the file is
    // missing or too short to hold the 91 records (the table is then empty). Binds the accessors.
    int32_t Load(const char* dataFolder);
    // The same from bytes that stay the caller's.
    int32_t LoadFrom(const uint8_t* data, size_t size);
    // Forgets the records and every accessor.
    void Clear();
    bool IsLoaded() const { return m_Loaded; }

    void SetAccessor(int32_t id, DiscloserAccessor accessor);
    DiscloserAccessor GetAccessor(int32_t id) const;
    // The record of an id 1..91 while loaded, else null.
    const Record* GetRecord(int32_t id) const;

    // 1 with the value when the user may see it, else 0 with the value 0 (nothing is written without a
    // value pointer).
    int32_t CanSee(int32_t id, const RecordRef& player, const RecordRef& second, int32_t* value) const;
    // The visible value as "%d" text, or "~" and 31268; answers the value or 31268. size is the text's room.
    int32_t FormatValue(int32_t id, const RecordRef& player, const RecordRef& second, char* text, size_t size,
                        int32_t* value) const;
    int32_t IsVisible(int32_t id, const RecordRef& player, const RecordRef& second) const;
    // A visible, scaled value as a percent of its scale maximum; -1 otherwise.
    int32_t GetShownValue(int32_t id, const RecordRef& player, const RecordRef& second) const;
    // How close the player's shown value is to the average of the user's squad, 0..100.
    int32_t GetSquadClosenessPercent(int32_t id, const RecordRef& player, const RecordRef& second) const;
    // The knowledge summary of one player over one group (1, 2, 3; any other: every id): 1 when computed.
    int32_t SummariseKnowledge(int32_t group, const RecordRef& player, int32_t* mean, int32_t* hidden) const;

private:
    Record m_Records[kCount + 1] = {};
    DiscloserAccessor m_Accessors[kCount + 1] = {};
    bool m_Loaded = false;
};

// Binds the 91 accessors of the table.
void BindDiscloserAccessors(cDiscloserTable& table);

// The table the game reads, or null.
cDiscloserTable* GetDiscloserTable();
extern cDiscloserTable* g_DiscloserTable;

// An id over a squad list: the sum and number of the values the user may see, the players the list names
// and its length.
struct SquadDiscloserTally
{
    int64_t sum = 0;
    int32_t visible = 0;
    int32_t resolvable = 0;
    int32_t length = 0;

    // The truncated mean of the visible values, 0 when none is.
    int32_t Mean() const { return visible ? static_cast<int32_t>(sum / visible) : 0; }
};
SquadDiscloserTally TallySquadDiscloser(const RecordRefList& squad, int32_t id);

// The truncated mean of an id over a club's squad, counting only the values the user may see (0 when none
// is); visible / resolvable players is written to the share when given.
int32_t GetSquadAverageDiscloser(const cClub* club, int32_t id, float* share);
