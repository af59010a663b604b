/*
 * Holds the data that says where players should stand and turns it into targets on the pitch. One
 * table gives a cell for each selector, home cell and ball cell; beside it stand the formation
 * records, found through a tactic's shape and variant. Load, or the two Read methods for data
 * already in memory, fills both, and LookupPosition and GetRecord serve them. The free functions
 * at the end then shift a target by the match instructions.
 */
#include "game/match/formations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/q_log.h"
#include "game/clubs/tactics.h"
#include "game/match/formation_codes.h"
#include "game/match/match_engine.h"
#include "game/world/record_file.h"
#include "game/world/save_record.h"

// The same sizes are declared in the header shared with the content compiler, so a change on one
// side only stops the build.
static_assert(cFormations::kGroupSize == formation_files::kGroupSize);
static_assert(cFormations::kGroupCount == formation_files::kGroupCount);
static_assert(FormationRecord::kSize == formation_files::kRecordSize);
static_assert(cFormations::kFormationCount == formation_files::kCount);

int32_t FormationRecord::Read(const uint8_t* data, size_t size)
{
    if (!data || size < kSize) return cFormations::kRefused;
    cRecordReader r(data, kSize);
    for (int32_t i = 0; i < kValueWords; ++i)
        values[i] = r.S32(4 * size_t(i));
    for (int32_t i = 0; i < kCellCount; ++i)
    {
        // Cells start at byte 44 and take 6 bytes each, so the tenth starts at 98 and ends with
        // the 104-byte record. The casts to a signed type let negative columns and rows through;
        // the sixth byte is not read.
        const size_t at = 44 + 6 * size_t(i);
        cells[i] = {static_cast<int16_t>(r.U16(at)), static_cast<int16_t>(r.U16(at + 2)), r.U8(at + 4)};
    }
    return 0;
}

void FormationRecord::Write(uint8_t* data, size_t size) const
{
    cRecordWriter w(data, size);
    for (int32_t i = 0; i < kValueWords; ++i)
        w.S32(4 * size_t(i), values[i]);
    for (int32_t i = 0; i < kCellCount; ++i)
    {
        const size_t at = 44 + 6 * size_t(i);
        w.U16(at, static_cast<uint16_t>(cells[i].column));
        w.U16(at + 2, static_cast<uint16_t>(cells[i].row));
        w.U8(at + 4, cells[i].fine);
        w.U8(at + 5, 0);
    }
}

cFormations::cFormations() : m_Table(size_t(kBlockCount) * kBlockEntries, PitchCell{0, 0, 0}) {}

// The table keeps its size, so lookups stay within it, while the emptied records make GetRecord
// answer null until fresh ones are made.
void cFormations::Clear()
{
    std::fill(m_Table.begin(), m_Table.end(), PitchCell{0, 0, 0});
    m_Records.clear();
}

void cFormations::MakeFreshRecords()
{
    m_Records.assign(kFormationCount, FormationRecord{});
}

int32_t cFormations::ReadPositionTable(const uint8_t* data, size_t size)
{
    cRecordFile file;
    // Frame and count are checked before anything is copied, so refused data leaves the table as
    // it was.
    if (file.Frame(data, size, kGroupSize) != 0 || file.GetCount() != kGroupCount) return kRefused;
    CopyGroups(file);
    return 0;
}

// Checks nothing itself: callers must have made sure that the file holds kGroupCount records.
void cFormations::CopyGroups(const cRecordFile& file)
{
    for (int32_t g = 0; g < kGroupCount; ++g)
    {
        cRecordReader r = file.GetRecord(g);
        for (int32_t e = 0; e < 2 * kBlockEntries; ++e)
        {
            const size_t at = kEntrySize * size_t(e);
            // Each group fills two blocks of 187 entries, one per selector, so entry 5 of group 3
            // goes to 3 * 374 + 5 = 1127. EntryIndex has to agree with this order.
            m_Table[size_t(g) * 2 * kBlockEntries + size_t(e)] = {
                static_cast<int16_t>(r.U16(at)), static_cast<int16_t>(r.U16(at + 2)), r.U8(at + 4)};
        }
    }
}

int32_t cFormations::ReadFormationFile(int32_t index, const uint8_t* data, size_t size)
{
    if (index < 0 || index >= kFormationCount) return kRefused;
    // Comes before the framing check, so even a refused file leaves a full set of default records
    // behind.
    if (m_Records.empty()) MakeFreshRecords();
    cRecordFile file;
    if (file.Frame(data, size, FormationRecord::kSize) != 0 || file.GetCount() < 1) return kRefused;
    const cRecordReader r = file.GetRecord(0);
    return m_Records[size_t(index)].Read(r.Data(), FormationRecord::kSize);
}

// A missing file is passed over and does not change the result. A refused one is logged and makes
// the result kRefused, but the remaining files are still read.
int32_t cFormations::Load(const char* dataFolder)
{
    const char* root = dataFolder ? dataFolder : ".\\";
    int32_t result = 0;
    char path[300];
    const auto refuse = [&result](const char* file)
    {
        Quarry_lib::qLog_PrintfTagged("MATCH", "Formation data %s refused: short or miscounted\n", file);
        result = kRefused;
    };

    std::snprintf(path, sizeof path, "%s\\ASSETS\\posinfo.bin", root);
    cRecordFile table;
    const int32_t tableResult = table.Load(path, kGroupSize, kRecordFileMissing);
    if (tableResult == kRecordFileRefused || (tableResult == 0 && table.GetCount() != kGroupCount))
        refuse(path);
    else if (tableResult == 0)
        CopyGroups(table);

    // Formations whose file is missing or refused end up with default records, not with those of
    // an earlier load. The position table is not reset in the same way.
    MakeFreshRecords();
    for (int32_t i = 0; i < kFormationCount; ++i)
    {
        std::snprintf(path, sizeof path, "%s\\ASSETS\\%s.for", root, formation_files::kCodes[i]);
        cRecordFile file;
        const int32_t fileResult = file.Load(path, FormationRecord::kSize, kRecordFileMissing);
        if (fileResult == kRecordFileMissing) continue;
        // A file framed with no record is as short as a cut one.
        if (fileResult != 0 || file.GetCount() < 1)
        {
            refuse(path);
            continue;
        }
        const cRecordReader r = file.GetRecord(0);
        m_Records[size_t(i)].Read(r.Data(), FormationRecord::kSize);
    }
    return result;
}

int32_t cFormations::FormationIndexOfShape(int32_t shape, int32_t variant)
{
    // By shape 1..7 and variant 0..5; -1 where the pair does not exist.
    static const int8_t kIndex[7][6] = {
        {14, 12, 10, 13, 11, -1}, // 4-4-2
        {9, 8, 7, -1, -1, -1},    // 4-3-3
        {2, 1, 0, -1, -1, 3},     // 3-5-2
        {20, 19, 18, -1, -1, 21}, // 5-3-2
        {24, 23, 22, -1, -1, -1}, // 5-4-1
        {6, 5, 4, -1, -1, -1},    // 4-2-4
        {17, 16, 15, -1, -1, -1}, // 4-5-1
    };
    if (shape < 1 || shape > 7 || variant < 0 || variant > 5) return 0;
    const int32_t index = kIndex[shape - 1][variant];
    // Index 0 is a real formation, 352A, so callers cannot tell the fallback from a match. Shape 1
    // with variant 2 gives 10, the file 442A; shape 2 with variant 5 does not exist and gives 0.
    return index < 0 ? 0 : index;
}

int32_t cFormations::GetFormationIndex(const RecordRef& tactic)
{
    if (!tactic.IsOfKind(kKindTactic)) return 0;
    const cTactic* slot = tactic.GetTactic();
    if (!slot) return 0;
    return FormationIndexOfShape(slot->GetShape(), slot->GetVariant());
}

const FormationRecord* cFormations::GetRecord(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Records.size()) return nullptr;
    return &m_Records[size_t(index)];
}

FormationRecord* cFormations::GetRecord(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Records.size()) return nullptr;
    return &m_Records[size_t(index)];
}

const FormationRecord* cFormations::GetFormationRecord(const RecordRef& tactic) const
{
    return GetRecord(GetFormationIndex(tactic));
}

// The word is not checked, so it must be from 0 to kValueWords - 1. Without a record the answer is
// 0.
int32_t cFormations::ValueWord(const RecordRef& tactic, int32_t word) const
{
    const FormationRecord* record = GetFormationRecord(tactic);
    return record ? record->values[word] : 0;
}

// The table is laid out for one direction of play. For the other, the ball's cell is turned half
// round before the lookup and the answer turned back after it; home is used as given. A selector,
// home cell or fine cell that the table does not cover gives a default cell.
PitchCell cFormations::LookupPosition(int32_t selector, const PitchCell& home, const Vector3f& ball,
                                      bool mirrored) const
{
    if (selector < 0 || selector > 1 || home.fine || !home.InGrid()) return {};
    // A point off the pitch (a clearance aimed past a line) reads its nearest cell, not past its block.
    int32_t bx = std::clamp(static_cast<int32_t>(ball.x) / 1000, 0, PitchCell::kColumns - 1);
    int32_t by = std::clamp(static_cast<int32_t>(ball.z) / 1000, 0, PitchCell::kRows - 1);
    if (mirrored)
    {
        // On the grid of 11 by 17, a ball at x 2500 and z 13200 is in cell 2, 13 and reads the
        // entry for cell 8, 3.
        bx = PitchCell::kColumns - 1 - bx;
        by = PitchCell::kRows - 1 - by;
    }
    PitchCell entry = m_Table[EntryIndex(selector, home.column, home.row, bx, by)];
    // A negative column is no place on the grid, so it is passed on unturned for the caller to
    // recognise.
    if (mirrored && entry.column >= 0) entry = entry.Mirrored();
    return entry;
}

void cFormations::SetEntry(int32_t selector, const PitchCell& home, int32_t bx, int32_t by,
                           const PitchCell& entry)
{
    if (selector < 0 || selector > 1 || home.fine || !home.InGrid()) return;
    if (bx < 0 || by < 0 || bx >= PitchCell::kColumns || by >= PitchCell::kRows) return;
    m_Table[EntryIndex(selector, home.column, home.row, bx, by)] = entry;
}

void AdjustWidth(const cPitch& pitch, Vector3f& target, const MatchInstructions& values)
{
    const float w = pitch.halfWidth;
    // A width of 0.5 changes nothing. With a width factor of 2000, 0.75 pushes the target 1000
    // away from the middle line and 0.25 pulls it 1000 the other way.
    const float d = (values.Width() - 0.5f) * pitch.GetWidthFactor() * 2.0f;
    target.x = target.x > w ? target.x + d : target.x - d;
    target.x = std::clamp(target.x, 0.0f, 2.0f * w);
}

// Shifts only targets in one half: forward raises z in the lower half, otherwise z is lowered in
// the upper half. With a half length of 8500 and d of 1000, z 3000 becomes 4000 going forward, and
// 12000 becomes 11000 going the other way. The halfway line counts as the lower half.
void AdjustDepth(const cPitch& pitch, Vector3f& target, const MatchInstructions& values, bool forward)
{
    const float h = pitch.halfLength;
    const float d = pitch.GetDepthFactor() * values.Depth();
    if (target.z > h)
    {
        if (!forward) target.z -= d;
    }
    else if (forward)
        target.z += d;
    target.z = std::clamp(target.z, 0.0f, 2.0f * h);
}

void SnapToMarkedPlayer(Vector3f& target, const MatchInstructions& values, const cMatchPlayer& player)
{
    if (values.markingMode != 2) return;
    cMatchEngine* engine = player.GetEngine();
    cMatchTeam* opponents = player.GetOpponents();
    if (!engine || !opponents) return;
    cPitch& pitch = engine->GetPitch();
    // The pitch numbers its sides 1 and 2, not 0 and 1 like the engine's teams.
    const int32_t side = pitch.TeamOfSide(1) == opponents ? 1 : 2;
    // Looks for an opponent in the fine cell under the target, not around the player; a slot
    // outside the team leaves the target as it is.
    const int32_t slot = pitch.GridSlot(pitch.FineCellOf(target.x, target.z), side);
    if (slot < 0 || slot >= cMatchTeam::kPitchPlayers) return;
    const cMatchPlayer& marked = opponents->Player(slot);
    // Both positions by the same reading rule: live while a step runs, else the shown one.
    const Vector3f there = marked.GetPosition();
    // The limit is measured from where the player stands, so he does not leave for an opponent
    // 2000 units away or more.
    if (GroundDistance(there, player.GetPosition()) < 2000.0f) target = there;
}

void ApplyPositionAdjustments(Vector3f& target, const MatchInstructions& values, bool forward,
                              const cMatchPlayer& player)
{
    const cMatchEngine* engine = player.GetEngine();
    if (!engine) return;
    AdjustWidth(engine->GetPitch(), target, values);
    AdjustDepth(engine->GetPitch(), target, values, forward);
    // Comes last because it looks up the cell under the target after width and depth have moved
    // it, and a snapped target must not be shifted off the opponent again. The engine can exempt
    // one player.
    if (engine->noSnapPlayer != &player) SnapToMarkedPlayer(target, values, player);
}
