// The league table of a competition stage: one row per club with points, results and goals, ordered by
// position (the slot index), with its 1412-byte save form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/world/collection.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cCompStage;
class cFixture;
class cRecordReader;
class cRecordWriter;

// One row. Every field wraps at the width the table keeps it in.
struct cCompTableRow
{
    uint16_t club = 0; // 11 bits, kind 15 implied; 0 = no club
    uint8_t points = 0;
    uint8_t wins = 0;   // 6 bits
    uint8_t losses = 0; // 6 bits
    uint8_t goalsFor = 0;
    uint8_t goalsAgainst = 0;
    uint8_t draws = 0; // 6 bits
    uint8_t group = 0; // 0 none, 1, 2

    void Clear() { *this = {}; }
    RecordRef GetClubRef() const { return club ? RecordRef(club, kKindClub) : RecordRef(); }
    int32_t GamesPlayed() const { return wins + draws + losses; }
    int32_t GoalDifference() const { return static_cast<int32_t>(goalsFor) - goalsAgainst; }
    void CopyFrom(const cCompTableRow& other) { *this = other; }
    uint32_t GetChecksum() const
    {
        return static_cast<uint32_t>(points) + losses + wins + draws + group + goalsAgainst + club + goalsFor;
    }
    // Enters a played fixture for the row's club under the stage's points: 1, or 0 when the club did not play
    // in it.
    int32_t AddResult(const cCompStage& stage, const cFixture& fixture);
    bool operator==(const cCompTableRow&) const = default;
};

class cCompTable : public cCollection<cCompTableRow>
{
public:
    static constexpr size_t kSaveSize = 1412;
    static constexpr uint32_t kSaveCheckValue = 1111;
    // The save form holds 100 rows and 100 initial clubs; a table keeps fewer, so that it is always saved
    // whole.
    static constexpr int32_t kSavedEntries = 100;
    static constexpr int32_t kMaxRows = kSavedEntries - 1;

    enum eSortMode : int32_t
    {
        kSortStandings = 1,
        kSortGoalDifference = 2,
        kSortGoalsFor = 3,
        kSortGoalsAgainst = 4,
        kSortWins = 5,
        kSortLosses = 6,
        kSortRandom = 7,
        kSortRating = 8,
        kSortOrderKey = 9,
        kSortName = 10,
    };

    cCompTable() = default;
    ~cCompTable() override = default;

    // The whole table back to empty: forgets the stage, releases rows and slots and deletes the initial
    // clubs. (The template's Clear releases only rows and slots, as Init does before sizing them again.)
    void Reset();
    // Capacity + 1 slots (at least 32): 0, or 4 when they cannot be had.
    int32_t Init(const char* name, int32_t capacity) { return cCollection::Init(name, capacity); }
    void ClearRows() { DeleteAll(); }
    // The template's clear: name, rows, slots and attached list go; the stage and the initial clubs stay.
    void Release() { cCollection::Clear(); }
    bool HasSlots() const { return IsInitialised(); }
    int32_t GetRowCount() const { return GetCount(); }
    int32_t GetHighestPosition() const { return GetHighestIndex(); }
    cCompTableRow* GetRow(int32_t position) const { return Get(position); }

    cCompStage* GetStage() const { return m_Stage; }
    void SetStage(cCompStage* stage) { m_Stage = stage; }
    // Stores the stage; sizes the table for its clubs when it has no slots yet; empties the rows. 0 or 4.
    int32_t Attach(cCompStage& stage);

    // The clubs the table is rebuilt from each season (may be absent).
    const RecordRefList* GetInitialClubs() const { return m_InitialClubs.get(); }
    void SetInitialClubs(const std::vector<RecordRef>& clubs);
    // The rows of the season's start from the initial clubs, each club told where it plays: 1, or 0 when a
    // row cannot be made.
    int32_t BuildFromInitialClubs();

    // A row for a club at the first free position; null for a reference that is not a club, a club that has
    // a row already, a table without slots or a full one.
    cCompTableRow* AddClub(const RecordRef& club);
    // A zeroed row at the position: the position, or -999 when it is 0, not below the slot count or taken.
    int32_t CreateRowAt(int32_t position);
    // Both clubs' rows take the fixture's result and the table is sorted by standings; 1, or 0 when a club
    // has no row (the home row keeps its update).
    int32_t EnterResult(cCompStage* stage, const cFixture& fixture);

    // Sorts the rows by the mode (other modes leave the table as it is); rows close up from position 1. 1.
    int32_t Sort(int32_t mode);
    // The draw order: by table order key, then a few random swaps that never move the last row. 1.
    int32_t ShuffleForDraw();
    // Groups 1 and 2 by standings: the first half (rounded down) is group 1. 1.
    int32_t AssignGroups();
    int32_t ClearGroups();

    int32_t FindClubPosition(const RecordRef& club) const;
    bool ContainsClub(const RecordRef& club) const { return FindClubPosition(club) > 0; }
    // The row whose {club, 15} equals the reference (the empty reference matches a row without club).
    cCompTableRow* FindClubRow(const RecordRef& club) const;
    // As FindClubRow, but none for a reference that is not a club or a table without slots.
    cCompTableRow* FindRowOfClub(const RecordRef& club) const;
    RecordRef GetClubRefAt(int32_t position) const;
    // The clubs in position order into the list (reset first); its length.
    int32_t GetClubList(RecordRefList& list) const;
    int32_t CountClubsOfCountry(int32_t country) const;

    // This table becomes a copy of the source's rows (sorted by standings) and stage, without initial clubs.
    cCompTable& CopyFrom(const cCompTable& source);
    // The same with the rows kept at their positions, unsorted.
    cCompTable& CopyUnsorted(const cCompTable& source);
    // The target becomes a copy of this table sorted by the mode; the sort's answer.
    int32_t CopyToAndSort(cCompTable& target, int32_t mode) const;

    uint32_t GetChecksum() const;
    void WriteSaveRecord(cRecordWriter& out) const;
    // Rows are restored at the positions they are read into, without a sort. 0.
    int32_t ReadSaveRecord(cRecordReader& record);

private:
    static void CopyInto(const cCompTable& source, cCompTable& target);
    static void CopyRowsInto(const cCompTable& source, cCompTable& target);

    cCompStage* m_Stage = nullptr; // not owned
    std::unique_ptr<RecordRefList> m_InitialClubs;
};
