/*
 * Holds the list data of the developer dialogs, draws it with ImGui and fills the League and Club
 * lists from the game. The Draw methods change just the selection, mark or clicked column and
 * report what the user did, leaving the caller to act on it. The lists store packed references and
 * table rows instead of pointers, so ResolveDevClub looks the stage and club up afresh on each
 * call. The league list has to be filled and selected before the club list can be.
 */
#include "app/shell/dev_lists.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/game_core.h"

#include <imgui.h>

void cDevReportList::SetCell(int32_t row, int32_t column, std::string text)
{
    if (row < 0 || column < 0) return;
    // rows and rowData grow together so that one index serves both. Setting cell (2, 1) in an
    // empty list makes rows 0 to 2, and just row 2 gets cells, two of them.
    while (static_cast<int32_t>(rows.size()) <= row)
    {
        rows.emplace_back();
        rowData.push_back(0);
    }
    std::vector<std::string>& cells = rows[row];
    if (static_cast<int32_t>(cells.size()) <= column) cells.resize(column + 1);
    cells[column] = std::move(text);
}

void cDevReportList::ToggleWidths()
{
    if (columns.empty()) return;
    // The first column decides for the whole list: 100 gives 200, 200 gives 30, and 30 gives 200
    // again. The widths set by AddColumn are not restored.
    const int32_t width = columns[0].width <= 100 ? 200 : 30;
    for (Column& column : columns)
        column.width = width;
}

bool cDevCombo::Draw(const char* label)
{
    const char* preview = HasSelection() ? entries[selected].text.c_str() : "";
    bool changed = false;
    if (ImGui::BeginCombo(label, preview))
    {
        for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i)
        {
            // The position serves as the ImGui id, so entries with equal texts stay distinct.
            ImGui::PushID(i);
            // Choosing the entry that is already selected does not count as a change, so the
            // caller does not refill for nothing.
            if (ImGui::Selectable(entries[i].text.c_str(), i == selected) && i != selected)
            {
                selected = i;
                changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

cDevReportList::DrawEvent cDevReportList::Draw(const char* id, float height)
{
    clickedColumn = -1;
    DrawEvent event = kNone;
    // An ImGui table needs at least one column, so a list without any is drawn as an empty
    // bordered box.
    if (columns.empty())
    {
        ImGui::BeginChild(id, ImVec2(0.0f, height), true);
        ImGui::EndChild();
        return event;
    }
    const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollX |
                                  ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit;
    // A table keeps the widths it was made with: one of other widths is another table.
    ImGui::PushID(columns[0].width);
    if (!ImGui::BeginTable(id, static_cast<int>(columns.size()), flags, ImVec2(0.0f, height)))
    {
        // EndTable may be called just after a successful BeginTable, but the pushed id has to be
        // popped on this path too.
        ImGui::PopID();
        return event;
    }
    for (const Column& column : columns)
        ImGui::TableSetupColumn(column.title.c_str(), ImGuiTableColumnFlags_WidthFixed,
                                static_cast<float>(column.width));
    // Keeps the header row in view while the rows scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    for (int32_t c = 0; c < static_cast<int32_t>(columns.size()); ++c)
    {
        ImGui::TableSetColumnIndex(c);
        ImGui::TableHeader(columns[c].title.c_str());
        // The header cells are submitted one by one, not with TableHeadersRow, so that each can be
        // asked for a click.
        if (ImGui::IsItemClicked())
        {
            clickedColumn = c;
            event = kColumnClicked;
        }
    }
    // Cells beyond the last column are not drawn, and a short row simply ends early.
    for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r)
    {
        ImGui::TableNextRow();
        ImGui::PushID(r);
        for (int32_t c = 0;
             c < static_cast<int32_t>(rows[r].size()) && c < static_cast<int32_t>(columns.size()); ++c)
        {
            ImGui::TableSetColumnIndex(c);
            if (c == 0)
            {
                // The first cell's selectable spans the row, so a click on another column marks
                // the row as well. A row without cells offers nothing to click.
                if (ImGui::Selectable(rows[r][c].c_str(), r == mark,
                                      ImGuiSelectableFlags_SpanAllColumns |
                                          ImGuiSelectableFlags_AllowDoubleClick))
                {
                    // The mark is set before the event is reported, so the double-click handler
                    // finds it on the clicked row.
                    mark = r;
                    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) event = kDoubleClicked;
                }
            }
            else
                ImGui::TextUnformatted(rows[r][c].c_str());
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
    ImGui::PopID();
    return event;
}

void PlaceDevWindow(float width, float height)
{
    // The position and size apply just on first use, so a window the user has moved or resized
    // stays as he left it.
    ImGui::SetNextWindowPos(ImVec2(20.0f, 40.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(1.0f);
}

void DrawDevGroup(const char* title)
{
    ImGui::Separator();
    ImGui::TextUnformatted(title);
}

void DrawDevReadout(const char* label, const std::string& value)
{
    ImGui::TextUnformatted(label);
    // Values line up after the short labels; a long label keeps its value beside it.
    const bool longLabel = ImGui::CalcTextSize(label).x > 160.0f;
    ImGui::SameLine(longLabel ? 0.0f : 170.0f, longLabel ? 10.0f : -1.0f);
    ImGui::TextUnformatted(value.empty() ? "-" : value.c_str());
}

cClub* GetDevGuardClub()
{
    if (g_GameCore == nullptr || g_GameCore->users.GetCurrentUser() == nullptr) return nullptr;
    return g_GameCore->users.GetCurrentClub();
}

void FillDevLeagueList(cDevCombo& league)
{
    league.Clear();
    if (GetDevGuardClub() == nullptr) return;
    const cPnPCompSystem& definitions = g_GameCore->compDefinitions;
    for (int32_t id = 1; id <= cPnPCompSystem::kHighestNumber; ++id)
        if (const cPnPComp* definition = definitions.Find(id))
            league.Add(definition->GetName(), PackItemRef(definition->GetRef()));
}

namespace
{

// The running stage of the selected definition, or null.
cCompStage* SelectedStage(const cDevCombo& league)
{
    if (!league.HasSelection()) return nullptr;
    // g_GameCore is used without a check here; both callers have tested it before.
    const cPnPComp* definition = g_GameCore->compDefinitions.Find(UnpackItemRef(league.SelectedData()));
    return definition != nullptr ? definition->GetStage() : nullptr;
}

} // namespace

void FillDevClubList(const cDevCombo& league, cDevCombo& club)
{
    if (GetDevGuardClub() == nullptr) return;
    const cCompStage* stage = SelectedStage(league);
    if (stage == nullptr) return;
    // Cleared only once a stage is found, which is what keeps the old entries on the early returns
    // above.
    club.Clear();
    const cCompTable& table = stage->GetDisplayTable();
    // Rows without a club are skipped, so an entry's position can differ from its row: clubs in
    // rows 1 and 3 become entries 0 and 1 with data 1 and 3.
    for (int32_t row = 1; row <= table.GetHighestPosition(); ++row)
        if (const cClub* member = table.GetClubRefAt(row).GetClub())
            club.Add(member->GetName(), static_cast<uint32_t>(row));
}

cClub* ResolveDevClub(const cDevCombo& league, const cDevCombo& club, cCompStage** stageOut)
{
    if (g_GameCore == nullptr || !club.HasSelection()) return nullptr;
    cCompStage* stage = SelectedStage(league);
    if (stage == nullptr) return nullptr;
    // The entry holds a row number, so this gives the club standing in that row at the time of the
    // call.
    cClub* found = stage->GetDisplayTable().GetClubRefAt(static_cast<int32_t>(club.SelectedData())).GetClub();
    // The stage is written on success alone; a caller has to set its variable beforehand if it
    // reads it after a null result.
    if (found != nullptr && stageOut != nullptr) *stageOut = stage;
    return found;
}
