// The formations of the real-time match: for each of the 25 formations the home cell of every outfield place
// and three values (defenders, midfielders, forwards), and the position table that gives, for every home cell
// and every cell of the ball, the cell a player moves to. Loaded with the game database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/match/match_geometry.h"
#include "game/match/match_instructions.h"
#include "game/match/pitch_cell.h"
#include "game/world/record_ref.h"

class cMatchPlayer;
class cPitch;

struct FormationRecord
{
    static constexpr size_t kSize = 104;
    static constexpr int32_t kValueWords = 11;
    static constexpr int32_t kCellCount = 10; // places 1..10; the goalkeeper always stands at (5, 0)

    // Words 8, 9 and 10 are the numbers of defenders, midfielders and forwards; the others are only kept.
    int32_t values[kValueWords] = {};
    PitchCell cells[kCellCount];

    // 0, or 4 when the bytes are short (the record is then left as it was).
    int32_t Read(const uint8_t* data, size_t size);
    void Write(uint8_t* data, size_t size) const;
};

class cFormations
{
public:
    static constexpr int32_t kFormationCount = 25;
    static constexpr int32_t kBlockCount = 374; // 11 x 17 home cells x 2 selectors
    static constexpr int32_t kBlockEntries = PitchCell::kColumns * PitchCell::kRows;
    static constexpr size_t kEntrySize = 6;
    static constexpr size_t kTableSize = size_t(kBlockCount) * kBlockEntries * kEntrySize; // 419,628
    // "posinfo.bin" frames the table as 187 records of 2244 bytes, the two selector blocks of a home cell.
    static constexpr uint32_t kGroupSize = 2 * kBlockEntries * kEntrySize;
    static constexpr int32_t kGroupCount = kBlockCount / 2;
    static constexpr int32_t kRefused = 4;

    cFormations();

    // Reads "<root>\ASSETS\posinfo.bin" and the 25 "<root>\ASSETS\<code>.for". A missing file leaves zeros
    // (the table) or a fresh record; a file that is short or miscounted is refused the same way and makes the
    // answer 4 (else 0).
    int32_t Load(const char* dataFolder);
    // The same from bytes in memory (tests, tools): the table, then one formation record by index.
    int32_t ReadPositionTable(const uint8_t* data, size_t size);
    int32_t ReadFormationFile(int32_t index, const uint8_t* data, size_t size);
    // Empties the table to zeros and drops the records (none loaded).
    void Clear();

    // The file index of a tactic reference by its shape and variant; 0 for anything else.
    static int32_t GetFormationIndex(const RecordRef& tactic);
    static int32_t FormationIndexOfShape(int32_t shape, int32_t variant);
    int32_t GetFormationValue1(const RecordRef& tactic) const { return ValueWord(tactic, 8); }
    int32_t GetFormationValue2(const RecordRef& tactic) const { return ValueWord(tactic, 9); }
    int32_t GetFormationValue3(const RecordRef& tactic) const { return ValueWord(tactic, 10); }
    // None when no records are loaded.
    const FormationRecord* GetFormationRecord(const RecordRef& tactic) const;
    const FormationRecord* GetRecord(int32_t index) const;
    FormationRecord* GetRecord(int32_t index);
    bool HasRecords() const { return !m_Records.empty(); }
    // Makes the 25 fresh records (as Load does before reading them).
    void MakeFreshRecords();

    // The target cell for a player whose home cell is given, with the ball at a point. The ball's cell is
    // held to the formation grid; mirrored, it and the answer are seen from the other end. A home cell off
    // the formation grid answers no cell.
    PitchCell LookupPosition(int32_t selector, const PitchCell& home, const Vector3f& ball,
                             bool mirrored) const;
    // Writes one table entry (tests, tools); nothing outside the table.
    void SetEntry(int32_t selector, const PitchCell& home, int32_t bx, int32_t by, const PitchCell& entry);

private:
    // The 187 groups of a framed and counted "posinfo.bin", in file order.
    void CopyGroups(const class cRecordFile& file);
    int32_t ValueWord(const RecordRef& tactic, int32_t word) const;
    static size_t EntryIndex(int32_t selector, int32_t hx, int32_t hy, int32_t bx, int32_t by)
    {
        const size_t block = size_t(selector) + 2 * size_t(hy) + 34 * size_t(hx);
        return block * kBlockEntries + size_t(bx) * PitchCell::kRows + size_t(by);
    }

    std::vector<PitchCell> m_Table;
    std::vector<FormationRecord> m_Records;
};

// The small positioning rules of a player's target point (the pitch's width and depth factors, the team's
// instructions). AdjustWidth moves it out or in by the width weight and keeps it on the pitch's width;
// AdjustDepth moves it up by the depth weight while it is in the team's own half (forward: the team attacks
// up) and keeps it on the pitch's length.
void AdjustWidth(const cPitch& pitch, Vector3f& target, const MatchInstructions& values);
void AdjustDepth(const cPitch& pitch, Vector3f& target, const MatchInstructions& values, bool forward);
// With marking mode 2: the opponent who controls the target's fine cell, when he stands within 2000 of the
// player, becomes the target.
void SnapToMarkedPlayer(Vector3f& target, const MatchInstructions& values, const cMatchPlayer& player);
void ApplyPositionAdjustments(Vector3f& target, const MatchInstructions& values, bool forward,
                              const cMatchPlayer& player);
