#include "game/competitions/comp_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
constexpr size_t kRowsOffset = 4;
constexpr size_t kRowSize = 12;
constexpr size_t kInitialCountOffset = 1204;
constexpr size_t kInitialOffset = 1208;
constexpr size_t kCheckOffset = 1408;

const cClub* ClubAt(uint16_t index)
{
    return g_GameCore && index ? g_GameCore->clubs.Get(index) : nullptr;
}

// One row with the key it sorts by in the random mode.
struct Entry
{
    cCompTableRow row;
    uint32_t key = 0;
};

// Descending by a value, after the groups.
template <class Value> bool ByGroupThenDescending(const Entry& a, const Entry& b, Value value)
{
    if (a.row.group != b.row.group) return a.row.group < b.row.group;
    return value(a.row) > value(b.row);
}

// Rows of clubs that exist come before those of clubs that do not; among the existing, by the value.
template <class Value, class Before> bool ByClub(const Entry& a, const Entry& b, Value value, Before before)
{
    const cClub* ca = ClubAt(a.row.club);
    const cClub* cb = ClubAt(b.row.club);
    if (!ca || !cb) return ca && !cb;
    return before(value(*ca), value(*cb));
}
} // namespace

int32_t cCompTableRow::AddResult(const cCompStage& stage, const cFixture& fixture)
{
    int32_t side = 0;
    if (fixture.GetHomeIndex() == club)
        side = 1;
    else if (fixture.GetAwayIndex() == club)
        side = 2;
    else
        return 0;
    const RecordRef winner = fixture.GetWinner();
    const uint32_t win = stage.GetPointsWin();
    if (winner == GetClubRef())
    {
        // A tie won on penalties, or in the second leg under the away-goals rule, puts its winner above.
        const bool tie = fixture.IsDecidedOnPenalties() || (stage.GetAwayGoals() != 0 && fixture.GetLeg() == 1);
        points = static_cast<uint8_t>(points + (tie ? 4 * win : win));
        wins = static_cast<uint8_t>((wins + 1) & 0x3F);
    }
    else if (!winner.IsSet() && winner.index == 0 && winner.kind == 0)
    {
        points = static_cast<uint8_t>(points + stage.GetPointsDraw());
        draws = static_cast<uint8_t>((draws + 1) & 0x3F);
    }
    else
        losses = static_cast<uint8_t>((losses + 1) & 0x3F);
    goalsFor = static_cast<uint8_t>(goalsFor + fixture.CountGoals(side));
    goalsAgainst = static_cast<uint8_t>(goalsAgainst + fixture.CountGoals(3 - side));
    return 1;
}

void cCompTable::Reset()
{
    m_Stage = nullptr;
    m_InitialClubs.reset();
    Release();
}

int32_t cCompTable::Attach(cCompStage& stage)
{
    m_Stage = &stage;
    if (!HasSlots() && Init("Comp Table", static_cast<int32_t>(stage.GetTeamAmount()) + 1) != 0) return 4;
    ClearRows();
    return 0;
}

void cCompTable::SetInitialClubs(const std::vector<RecordRef>& clubs)
{
    m_InitialClubs.reset();
    if (clubs.empty()) return;
    m_InitialClubs = std::make_unique<RecordRefList>(static_cast<int32_t>(clubs.size()));
    for (const RecordRef& club : clubs)
        m_InitialClubs->Append(club);
}

int32_t cCompTable::BuildFromInitialClubs()
{
    if (!m_Stage || !m_Stage->IsActive() || !m_InitialClubs) return 1;
    const int32_t n = std::min(m_InitialClubs->GetLength(), static_cast<int32_t>(m_Stage->GetTeamAmount()));
    if (HasSlots())
        ClearRows();
    else if (Init("Comp Table", static_cast<int32_t>(m_Stage->GetTeamAmount())) != 0)
        return 0;
    const cPnPComp* definition = m_Stage->GetPnPComp();
    const uint32_t roundType = m_Stage->GetRoundType();
    for (int32_t i = 0; i < n; ++i)
    {
        const RecordRef ref = m_InitialClubs->Get(i);
        if (!ref.IsOfKind(kKindClub)) continue;
        if (!AddClub(ref)) return 0;
        cClub* club = ref.GetClub();
        if (!club || !definition) continue;
        // The club records the competition it plays in.
        const uint16_t number = definition->GetNumber();
        if (definition->IsEuropean())
            club->SetEntry(3, number, static_cast<uint8_t>(roundType));
        else if (roundType == 1 && definition->HasLeagueFlag())
        {
            club->SetLeagueRef(definition->GetRef());
            club->SetSeasonStartLeagueRef(definition->GetRef());
            club->SetTier(definition->GetDivision());
        }
        else if (definition->IsDomesticCup())
            club->SetEntry(1, number, static_cast<uint8_t>(roundType));
        else if (definition->IsLeagueCup())
            club->SetEntry(2, number, static_cast<uint8_t>(roundType));
    }
    Sort(kSortRandom);
    return 1;
}

cCompTableRow* cCompTable::AddClub(const RecordRef& club)
{
    if (!club.IsOfKind(kKindClub) || !HasSlots()) return nullptr;
    // Refused twice over: a club with a row already, or a table at the rows its save form can hold.
    if (FindRowOfClub(club) || GetRowCount() >= kMaxRows) return nullptr;
    const int32_t position = CreateRowAt(GetFreeIndex());
    if (position <= 0) return nullptr;
    cCompTableRow* row = Get(position);
    row->club = static_cast<uint16_t>(club.index & 0x7FF);
    return row;
}

int32_t cCompTable::CreateRowAt(int32_t position)
{
    return CreateAt(position);
}

int32_t cCompTable::EnterResult(cCompStage* stage, const cFixture& fixture)
{
    // The points come from the stage given, else from the table's own; without either there are none.
    const cCompStage* rules = stage ? stage : m_Stage;
    cCompTableRow* home = FindClubRow(fixture.GetHomeClubRef());
    if (!home || !rules) return 0;
    home->AddResult(*rules, fixture);
    cCompTableRow* away = FindClubRow(fixture.GetAwayClubRef());
    if (!away) return 0;
    away->AddResult(*rules, fixture);
    Sort(kSortStandings);
    if (stage) stage->CountMatchPlayed();
    return 1;
}

int32_t cCompTable::Sort(int32_t mode)
{
    if (mode < kSortStandings || mode > kSortName || GetRowCount() == 0) return 1;
    std::vector<Entry> rows;
    for (int32_t p = 1; p <= GetHighestIndex(); ++p)
        if (const cCompTableRow* row = Get(p)) rows.push_back({*row, 0});

    if (mode == kSortStandings)
    {
        // Before any club has a point the table stands in name order.
        bool points = false;
        for (int32_t p = 1; p <= GetSlotCount() - 2 && !points; ++p)
            if (const cCompTableRow* row = Get(p)) points = row->points != 0;
        if (!points) mode = kSortName;
    }
    // One random key per row: a comparison that drew its own numbers would not be an order.
    if (mode == kSortRandom)
        for (Entry& e : rows)
            e.key = NextRandom();

    const auto less = [mode](const Entry& a, const Entry& b)
    {
        switch (mode)
        {
        case kSortStandings:
            if (a.row.group != b.row.group) return a.row.group < b.row.group;
            if (a.row.points != b.row.points) return a.row.points > b.row.points;
            if (a.row.GoalDifference() != b.row.GoalDifference())
                return a.row.GoalDifference() > b.row.GoalDifference();
            return a.row.goalsFor > b.row.goalsFor;
        case kSortGoalDifference:
            return ByGroupThenDescending(a, b, [](const cCompTableRow& r) { return r.GoalDifference(); });
        case kSortGoalsFor:
            return ByGroupThenDescending(a, b, [](const cCompTableRow& r) { return r.goalsFor; });
        case kSortGoalsAgainst:
            return ByGroupThenDescending(a, b, [](const cCompTableRow& r) { return r.goalsAgainst; });
        case kSortWins:
            return ByGroupThenDescending(a, b, [](const cCompTableRow& r) { return r.wins; });
        case kSortLosses:
            return ByGroupThenDescending(a, b, [](const cCompTableRow& r) { return r.losses; });
        case kSortRandom:
            if (a.row.group != b.row.group) return a.row.group < b.row.group;
            return a.key < b.key;
        case kSortRating:
            if (a.row.group != b.row.group) return a.row.group < b.row.group;
            return ByClub(
                a, b, [](const cClub& c) { return c.GetRatingByte(); }, std::greater<>());
        case kSortOrderKey:
            return ByClub(
                a, b, [](const cClub& c) { return c.GetTableOrderKey(); }, std::greater<>());
        default:
            return ByClub(
                a, b, [](const cClub& c) { return c.GetNameIndex(); }, std::less<>());
        }
    };
    std::stable_sort(rows.begin(), rows.end(), less);

    // The rows close up from position 1 in their new order.
    ClearRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int32_t position = static_cast<int32_t>(i) + 1;
        if (CreateRowAt(position) == position) *Get(position) = rows[i].row;
    }
    return 1;
}

int32_t cCompTable::ShuffleForDraw()
{
    const int32_t rows = GetRowCount();
    if (rows < 2) return 1;
    Sort(kSortOrderKey);
    for (int32_t i = 0; i < rows / 4; ++i)
    {
        const uint32_t span = static_cast<uint32_t>(rows - 1);
        const uint32_t a = NextRandom() % span;
        uint32_t b = NextRandom() % span;
        while (b == a)
            b = NextRandom() % span;
        std::swap(*Get(static_cast<int32_t>(a) + 1), *Get(static_cast<int32_t>(b) + 1));
    }
    return 1;
}

int32_t cCompTable::AssignGroups()
{
    const int32_t rows = GetRowCount();
    if (rows == 0) return 1;
    Sort(kSortStandings);
    int32_t i = 0;
    for (int32_t p = 1; p <= GetHighestIndex(); ++p)
        if (cCompTableRow* row = Get(p)) row->group = ++i <= rows / 2 ? 1 : 2;
    return 1;
}

int32_t cCompTable::ClearGroups()
{
    for (cCompTableRow& row : *this)
        row.group = 0;
    return 1;
}

int32_t cCompTable::FindClubPosition(const RecordRef& club) const
{
    for (int32_t p = 1; p <= GetHighestIndex(); ++p)
        if (const cCompTableRow* row = Get(p); row && row->GetClubRef() == club) return p;
    return -1;
}

cCompTableRow* cCompTable::FindClubRow(const RecordRef& club) const
{
    const int32_t position = FindClubPosition(club);
    return position > 0 ? Get(position) : nullptr;
}

cCompTableRow* cCompTable::FindRowOfClub(const RecordRef& club) const
{
    if (!club.IsOfKind(kKindClub) || !HasSlots()) return nullptr;
    return FindClubRow(club);
}

RecordRef cCompTable::GetClubRefAt(int32_t position) const
{
    const cCompTableRow* row = Get(position);
    return row ? row->GetClubRef() : RecordRef();
}

int32_t cCompTable::GetClubList(RecordRefList& list) const
{
    list.Reset();
    if (GetRowCount() == 0) return 0;
    list.Allocate(GetRowCount());
    for (const cCompTableRow& row : *this)
        list.Append(row.GetClubRef());
    return list.GetLength();
}

int32_t cCompTable::CountClubsOfCountry(int32_t country) const
{
    int32_t count = 0;
    for (const cCompTableRow& row : *this)
        if (const cClub* club = ClubAt(row.club); club && club->GetCountryRef()->index == country) ++count;
    return count;
}

void cCompTable::CopyRowsInto(const cCompTable& source, cCompTable& target)
{
    target.Reset();
    target.m_Stage = source.m_Stage;
    if (source.GetRowCount() == 0) return;
    if (target.Init("Comp Table", source.GetSlotCount() - 1) != 0) return;
    for (int32_t p = 1; p <= source.GetHighestIndex(); ++p)
        if (const cCompTableRow* row = source.Get(p); row && target.CreateRowAt(p) == p)
            target.Get(p)->CopyFrom(*row);
}

void cCompTable::CopyInto(const cCompTable& source, cCompTable& target)
{
    if (&source == &target) return;
    CopyRowsInto(source, target);
    if (source.GetRowCount() != 0 && target.HasSlots()) target.Sort(kSortStandings);
}

cCompTable& cCompTable::CopyFrom(const cCompTable& source)
{
    if (&source != this) CopyInto(source, *this);
    return *this;
}

cCompTable& cCompTable::CopyUnsorted(const cCompTable& source)
{
    if (&source != this) CopyRowsInto(source, *this);
    return *this;
}

int32_t cCompTable::CopyToAndSort(cCompTable& target, int32_t mode) const
{
    if (&target != this) CopyInto(*this, target);
    return target.Sort(mode);
}

uint32_t cCompTable::GetChecksum() const
{
    uint32_t sum = 0;
    if (m_InitialClubs)
        for (int32_t i = 0; i < m_InitialClubs->GetLength(); ++i)
        {
            const RecordRef club = m_InitialClubs->Get(i);
            sum += static_cast<uint32_t>(club.kind) << 24 | club.index;
        }
    for (const cCompTableRow& row : *this)
        sum += row.GetChecksum();
    return sum;
}

void cCompTable::WriteSaveRecord(cRecordWriter& out) const
{
    for (size_t i = 0; i < kSaveSize; ++i)
        out.U8(i, 0);
    const int32_t rows = GetRowCount();
    const int32_t initial = m_InitialClubs ? m_InitialClubs->GetLength() : 0;
    out.U32(0, static_cast<uint32_t>(rows));
    out.U32(kInitialCountOffset, static_cast<uint32_t>(initial));
    out.U32(kCheckOffset, kSaveCheckValue);
    if (rows >= kSavedEntries || initial >= kSavedEntries) return;
    for (int32_t i = 0; i < initial; ++i)
        out.U16(kInitialOffset + 2 * static_cast<size_t>(i), m_InitialClubs->Get(i).index);
    size_t at = kRowsOffset;
    for (const cCompTableRow& row : *this)
    {
        out.U32(at, row.club);
        out.U8(at + 4, row.points);
        out.U8(at + 5, row.goalsFor);
        out.U8(at + 6, row.goalsAgainst);
        out.U8(at + 7, row.wins & 0x3F);
        out.U32(at + 8, static_cast<uint32_t>(row.losses & 0x3F) |
                            static_cast<uint32_t>(row.draws & 0x3F) << 6 |
                            static_cast<uint32_t>(row.group & 0x3) << 12);
        at += kRowSize;
    }
}

int32_t cCompTable::ReadSaveRecord(cRecordReader& record)
{
    // The form holds 100 entries of each; a larger count from the file reads no further.
    const int32_t initial = std::min<int32_t>(record.S32(kInitialCountOffset), kSavedEntries);
    if (initial > 0)
    {
        std::vector<RecordRef> clubs;
        for (int32_t i = 0; i < initial; ++i)
            clubs.emplace_back(record.U16(kInitialOffset + 2 * static_cast<size_t>(i)), kKindClub);
        SetInitialClubs(clubs);
    }
    const int32_t rows = std::min<int32_t>(record.S32(0), kSavedEntries);
    if (rows > 0)
    {
        if (Init("Comp Table", rows + 1) != 0) return 4;
        for (int32_t i = 0; i < rows; ++i)
        {
            const size_t at = kRowsOffset + static_cast<size_t>(i) * kRowSize;
            cCompTableRow* row = AddClub(RecordRef(static_cast<uint16_t>(record.U32(at)), kKindClub));
            if (!row) continue;
            row->points = record.U8(at + 4);
            row->goalsFor = record.U8(at + 5);
            row->goalsAgainst = record.U8(at + 6);
            row->wins = record.U8(at + 7) & 0x3F;
            const uint32_t word = record.U32(at + 8);
            row->losses = word & 0x3F;
            row->draws = word >> 6 & 0x3F;
            row->group = word >> 12 & 0x3;
        }
    }
    return 0;
}
