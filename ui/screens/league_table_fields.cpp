/*
 * Fills the on-screen lists and cells of league tables and rankings. A list request resolves its
 * competition or stage, has that stage's display table sorted as standings and copies the result
 * into the holder's own table. The cell requests read that table by option index, so the list has
 * to be filled before its cells have a row to show. Ranking cells read an entry of the holder's
 * value list instead. A handler answers 0 when there is nothing to show, and the register
 * functions at the end tie field numbers to the handlers.
 */
#include "ui/screens/league_table_fields.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/derived_lists.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>

namespace
{
constexpr int32_t kCompetition = 5, kTableRow = 23, kRankingRow = 24;
constexpr int32_t kLastRows = 3;

// --- the standings lists ------------------------------------------------------------------------------------

template <int32_t Last> int32_t Standings(cUI_FieldRequest& request)
{
    // Last is the number of bottom rows to keep, 0 for the whole table. As a template argument it
    // gives both variants the plain function signature the registry takes.
    if (request.holder == nullptr) return 0;
    const bool competition = request.inputRef.IsOfKind(kKindLeague) || request.inputRef.IsOfKind(kKindCup);
    if (!competition && !request.inputRef.IsOfKind(kKindCompStage)) return 0;
    // A competition that resolves but has no running stage goes on with a null stage and still
    // gets its store, while a stage reference without a stage stops before a store is made.
    if (competition && request.inputRef.GetCompetition() == nullptr) return 0;
    cCompStage* stage = StandingsStageOf(request.inputRef);
    if (!competition && stage == nullptr) return 0;
    if (request.holder->MakeStore(3) == 0) return 0;
    cCompTable* table = request.holder->GetCompTable();
    if (table == nullptr) return 0;
    if (stage == nullptr) return 0; // a competition without a running stage: the empty store stays
    // Sorted once per change of the fixtures or the day, copied on every other fill.
    static cDerivedLists<cCompTable> s_standings;
    // The key joins the row count and the stage, so the full table and the cut one of the same
    // stage are never taken for each other.
    const cCompTable* sorted = s_standings.Get(Last, stage->GetId(),
                                               [stage](cCompTable& fresh) { CopyStandings(*stage, fresh, Last); });
    // The kept table is already in order, so this copy needs no second sort.
    if (sorted != nullptr) table->CopyUnsorted(*sorted);
    return 1;
}

// --- the cells of a table row -------------------------------------------------------------------------------

// The row of the request's option (0 for the first row) in the holder's table; answer is what the field
// answers when there is no row to show.
const cCompTableRow* RowOf(cUI_FieldRequest& request, const cCompTable*& table, int32_t& answer)
{
    // A missing table or an option past the last row answers 0, but a table that exists with no
    // rows answers 1.
    answer = 0;
    table = request.holder != nullptr ? request.holder->GetCompTable() : nullptr;
    if (table == nullptr) return nullptr;
    if (table->GetRowCount() == 0)
    {
        answer = 1;
        return nullptr;
    }
    // Options count from 0 and table positions from 1: option 4 reads position 5, and in a table
    // of 20 option 20 asks for 21 and gets no row.
    const int32_t r = request.optionIndex + 1;
    if (request.optionIndex == -1 || r > table->GetHighestPosition()) return nullptr;
    return table->GetRow(r);
}

using RowFigure = int32_t (*)(const cCompTableRow& row);

// One column of the table: Figure picks the number out of the row, and the row's club goes out as
// the result reference.
template <RowFigure Figure> int32_t RowCell(cUI_FieldRequest& request)
{
    const cCompTable* table = nullptr;
    int32_t answer = 0;
    const cCompTableRow* row = RowOf(request, table, answer);
    if (row == nullptr) return answer;
    ShowNumber(request, Figure(*row));
    request.resultRef = row->GetClubRef();
    return 1;
}

int32_t Games(const cCompTableRow& row) { return row.GamesPlayed(); }
int32_t Wins(const cCompTableRow& row) { return row.wins; }
int32_t Losses(const cCompTableRow& row) { return row.losses; }
int32_t Draws(const cCompTableRow& row) { return row.draws; }
int32_t GoalsFor(const cCompTableRow& row) { return row.goalsFor; }
int32_t GoalsAgainst(const cCompTableRow& row) { return row.goalsAgainst; }
int32_t GoalDifference(const cCompTableRow& row) { return row.GoalDifference(); }
int32_t Points(const cCompTableRow& row) { return row.points; }

// The number is what the table answers for the row's club, not the option index plus one. The
// colour is touched only in a top or bottom zone, so a middle row, or a table without a known
// stage, keeps the colour the request came with.
int32_t Position(cUI_FieldRequest& request)
{
    const cCompTable* table = nullptr;
    int32_t answer = 0;
    const cCompTableRow* row = RowOf(request, table, answer);
    if (row == nullptr) return answer;
    const int32_t position = table->FindClubPosition(row->GetClubRef());
    ShowNumber(request, position);
    request.resultRef = row->GetClubRef();
    const cCompStage* stage = table->GetStage();
    const cPnPComp* definition = stage != nullptr ? stage->GetPnPComp() : nullptr;
    if (definition == nullptr) return 1;
    const int32_t zone =
        TableZone(position, static_cast<int32_t>(stage->GetTeamAmount()),
                  static_cast<int32_t>(definition->GetPlacesUp()), static_cast<int32_t>(definition->GetPlacesDown()));
    if (zone > 0) request.colour = kTableTopColour;
    else if (zone < 0) request.colour = kTableBottomColour;
    return 1;
}

int32_t ClubCell(cUI_FieldRequest& request)
{
    const cCompTable* table = nullptr;
    int32_t answer = 0;
    const cCompTableRow* row = RowOf(request, table, answer);
    if (row == nullptr) return answer;
    // A club can be found only when the game core exists, so the null check below also covers the
    // later use of g_GameCore for the user's club.
    const cClub* club = g_GameCore != nullptr ? row->GetClubRef().GetClub() : nullptr;
    if (club == nullptr) return 0;
    request.SetText(club->GetName());
    request.resultRef = club->GetRef();
    request.texturePage = kBadgePage;
    BadgeCellUV(static_cast<int16_t>(club->GetBadgeCell()), request.uv);
    if (club->GetRef() == g_GameCore->users.GetCurrentClubRef()) request.colour = UserClubColour;
    return 1;
}

// --- the cells of a ranking row -----------------------------------------------------------------------------

const RefValueEntry* EntryOf(cUI_FieldRequest& request, RefValueEntry& entry)
{
    RefValueList* list = request.holder != nullptr ? request.holder->GetKind2List() : nullptr;
    if (list == nullptr) return nullptr;
    // The entry belongs to the caller and is filled in place; the returned pointer is the same
    // entry and only tells that there was a list to read.
    list->GetAt(entry, request.optionIndex);
    return &entry;
}

template <int32_t Value> int32_t RankingValue(cUI_FieldRequest& request)
{
    RefValueEntry entry;
    if (EntryOf(request, entry) == nullptr) return 0;
    ShowNumber(request, entry.values[Value]);
    return 1;
}

// The request's value carries the total, values[1], while its text shows that total divided by the
// count in values[0].
int32_t RankingPerMatch(cUI_FieldRequest& request)
{
    RefValueEntry entry;
    if (EntryOf(request, entry) == nullptr) return 0;
    request.value = entry.values[1];
    FormatPerMatch(request.text, sizeof request.text, entry);
    return 1;
}

int32_t RankingAverage(cUI_FieldRequest& request)
{
    RefValueEntry entry;
    if (EntryOf(request, entry) == nullptr) return 0;
    // Integer division drops the remainder: a total of 500 over 3 shows 166. A zero count must not
    // reach the division, so it shows 0.
    if (entry.values[0] != 0 && entry.values[1] != 0) ShowNumber(request, entry.values[1] / entry.values[0]);
    else
    {
        request.value = 0;
        request.SetText("0");
    }
    return 1;
}

} // namespace

// With 20 teams, 2 top and 3 bottom places, positions 1 and 2 give 1, 3 to 17 give 0 and 18 to 20
// give -1. The top is tested first, so it wins where the zones overlap in a small stage.
int32_t TableZone(int32_t position, int32_t teams, int32_t top, int32_t bottom)
{
    if (position <= top) return 1;
    if (position > teams - bottom) return -1;
    return 0;
}

cCompStage* StandingsStageOf(const RecordRef& ref)
{
    if (g_GameCore == nullptr) return nullptr;
    if (ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup))
    {
        const cPnPComp* definition = ref.GetCompetition();
        return definition != nullptr ? definition->GetStage() : nullptr;
    }
    // Index 0 names no stage, and an index above the highest is refused before the node is looked
    // up.
    if (!ref.IsOfKind(kKindCompStage) || ref.index == 0) return nullptr;
    const cCompSystem& system = g_GameCore->compSystem;
    if (ref.index > system.GetHighestIndex()) return nullptr;
    return system.GetStageNode(ref.index);
}

void CopyStandings(const cCompStage& stage, cCompTable& target, int32_t last)
{
    if (last <= 0)
    {
        stage.GetDisplayTable().CopyToAndSort(target, cCompTable::kSortStandings);
        return;
    }
    // Which rows are last is known only after sorting, so the cut goes through a local table and
    // the target receives just the kept rows.
    cCompTable sorted;
    stage.GetDisplayTable().CopyToAndSort(sorted, cCompTable::kSortStandings);
    const int32_t rows = sorted.GetRowCount();
    // A table with fewer rows than asked for is copied whole.
    const int32_t k = rows < last ? rows : last;
    target.Init("Comp Table", k);
    const int32_t highest = sorted.GetHighestPosition();
    for (int32_t i = 0; i < k; ++i)
    {
        // With 20 positions and 3 rows to keep, i of 0, 1 and 2 reads positions 18, 19 and 20,
        // which become rows 1, 2 and 3 of the target.
        const int32_t from = highest - k + i + 1;
        const cCompTableRow* row = from >= 1 && from <= highest ? sorted.GetRow(from) : nullptr;
        // The row is filled only if it was created at the very position asked for.
        if (row != nullptr && target.CreateRowAt(i + 1) == i + 1) target.GetRow(i + 1)->CopyFrom(*row);
    }
}

void FormatPerMatch(char* text, size_t size, const RefValueEntry& entry)
{
    if (entry.values[0] == 0)
    {
        std::snprintf(text, size, " ");
        return;
    }
    // The average is a whole number of hundredths, cut and not rounded: 4422 over 4 gives 1105,
    // printed as 11.05. The two-digit padding keeps that from reading 11.5.
    const int32_t a = entry.values[1] / entry.values[0];
    std::snprintf(text, size, "%d.%02d", a / 100, a % 100);
}

void RegisterFields_CompTable(cUI_CallbackRegistry& registry)
{
    registry.Register(kCompetition, 258, Standings<0>);
    registry.Register(kCompetition, 1162, Standings<kLastRows>);
    registry.Register(kTableRow, 248, Position);
    registry.Register(kTableRow, 249, ClubCell);
    registry.Register(kTableRow, 250, RowCell<Games>);
    registry.Register(kTableRow, 251, RowCell<Wins>);
    registry.Register(kTableRow, 252, RowCell<Losses>);
    registry.Register(kTableRow, 253, RowCell<Draws>);
    registry.Register(kTableRow, 254, RowCell<GoalsFor>);
    registry.Register(kTableRow, 255, RowCell<GoalsAgainst>);
    registry.Register(kTableRow, 256, RowCell<GoalDifference>);
    registry.Register(kTableRow, 257, RowCell<Points>);
}

void RegisterFields_TableCells(cUI_CallbackRegistry& registry)
{
    // Some field numbers share a handler: 261 and 263 both show values[1], 264 and 265 both show
    // values[2].
    registry.Register(kRankingRow, 259, RankingValue<0>);
    registry.Register(kRankingRow, 260, RankingPerMatch);
    registry.Register(kRankingRow, 261, RankingValue<1>);
    registry.Register(kRankingRow, 263, RankingValue<1>);
    registry.Register(kRankingRow, 262, RankingAverage);
    registry.Register(kRankingRow, 264, RankingValue<2>);
    registry.Register(kRankingRow, 265, RankingValue<2>);
    registry.Register(kRankingRow, 266, RankingValue<3>);
}
