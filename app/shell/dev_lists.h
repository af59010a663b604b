#pragma once
// What the developer dialogs share: their drop-down and report lists kept as plain data (so the logic runs
// and is tested without a window and the drawing only shows it), the packed reference the lists carry as item
// data, and the League and Club lists that the standings dialog and the club viewer fill alike.

#include "game/world/record_ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cClub;
class cCompStage;

// A record reference as item data: the index in the low 16 bits, the kind in bits 24-31.
constexpr uint32_t PackItemRef(const RecordRef& ref)
{
    return static_cast<uint32_t>(ref.index) | static_cast<uint32_t>(ref.kind & 0xFF) << 24;
}
constexpr RecordRef UnpackItemRef(uint32_t data)
{
    return RecordRef(static_cast<uint16_t>(data & 0xFFFF), static_cast<uint16_t>(data >> 24));
}

// A drop-down list: entries with their item data and the selected position (-1 for none).
struct cDevCombo
{
    struct Entry
    {
        std::string text;
        uint32_t data = 0;
    };
    std::vector<Entry> entries;
    int32_t selected = -1;

    void Clear()
    {
        entries.clear();
        selected = -1;
    }
    void Add(std::string text, uint32_t data) { entries.push_back({std::move(text), data}); }
    bool HasSelection() const { return selected >= 0 && selected < static_cast<int32_t>(entries.size()); }
    uint32_t SelectedData() const { return HasSelection() ? entries[selected].data : 0; }
    // Selects the first entry when there is one; true when it did.
    bool SelectFirst()
    {
        selected = entries.empty() ? -1 : 0;
        return selected == 0;
    }
    // The ImGui combo; true when the user chose another entry.
    bool Draw(const char* label);
};

// A report list: left-aligned columns of their widths in pixels, rows of texts with item data, and the
// selection mark (-1 for none).
struct cDevReportList
{
    struct Column
    {
        std::string title;
        int32_t width = 0;
    };
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<uint32_t> rowData;
    int32_t mark = -1;

    void DeleteAll()
    {
        columns.clear();
        DeleteRows();
    }
    void DeleteRows()
    {
        rows.clear();
        rowData.clear();
        mark = -1;
    }
    void AddColumn(std::string title, int32_t width) { columns.push_back({std::move(title), width}); }
    // Sets a cell; the row is made (with empty cells and item data 0) when it does not exist yet.
    void SetCell(int32_t row, int32_t column, std::string text);
    // "Toggle Column Size": a first column at most 100 pixels wide widens every column to 200, else every
    // column narrows to 30.
    void ToggleWidths();

    enum DrawEvent
    {
        kNone,
        kDoubleClicked, // a row was double-clicked; the mark is on it
        kColumnClicked, // a column's header was clicked; clickedColumn says which
    };
    // The list as an ImGui table of the given id.
    DrawEvent Draw(const char* id, float height);
    int32_t clickedColumn = -1;
};

// Where a dialog first opens (below the menu bar, at the size given), drawn opaque over the page.
void PlaceDevWindow(float width, float height);
// A group's title over a line, as the dialogs' group boxes.
void DrawDevGroup(const char* title);
// A read-out: an empty one is drawn as "-" (a value the system gives no figure for).
void DrawDevReadout(const char* label, const std::string& value);
// Read-outs by their labels, in order.
using DevReadout = std::pair<const char*, const std::string*>;
template <size_t N> void DrawDevReadouts(const DevReadout (&readouts)[N])
{
    for (const auto& [label, value] : readouts)
        DrawDevReadout(label, *value);
}

// The game in hand with a current human manager who has a club: that club, else null.
cClub* GetDevGuardClub();

// The competition definitions by their ids from 1 upward, each entry carrying the definition's own reference
// (so that a gap in the ids does not shift the entries after it); empty without the guard.
void FillDevLeagueList(cDevCombo& league);
// The clubs of the selected definition's running stage's displayed table, row 1 upward, each entry carrying
// its row number. Without the guard or a selection nothing changes; without the definition or a running
// stage the list also stays as it was.
void FillDevClubList(const cDevCombo& league, cDevCombo& club);
// The club that the two selections stand for, and the stage whose table holds it; null when either list has
// no selection or the definition, its running stage, the table row or its club is missing.
cClub* ResolveDevClub(const cDevCombo& league, const cDevCombo& club, cCompStage** stage = nullptr);
