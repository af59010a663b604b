// The callbacks of a test sheet of the human manager's squad: the list field fills it with his club's players,
// the cell field names every row "x" and hands its player on as the cell's record.
#pragma once

#include "game/clubs/club.h"
#include "game/world/game_core.h"
#include "ui/screens/field_request.h"

#include <algorithm>
#include <map>
#include <string>

namespace ui_test
{
inline constexpr uint32_t kSquadListField = 20, kSquadCellField = 21;

inline int32_t SquadList(cUI_FieldRequest& q)
{
    if (q.holder == nullptr || q.holder->MakeStore(1) == 0) return 0;
    const cClub* club = g_GameCore->users.GetCurrentClubRef().GetClub();
    if (club == nullptr) return 0;
    const RecordRefList& squad = club->Personnel().GetSquad();
    RecordRefList& rows = *q.holder->GetRefList();
    rows.Allocate(std::max(squad.GetLength(), 1));
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        rows.Append(squad.Get(i));
    return 1;
}

inline int32_t SquadCell(cUI_FieldRequest& q)
{
    q.SetText("x");
    q.resultRef = q.inputRef;
    return 1;
}

// The sheet's page: one column of the players, its cells bound to the cell field.
inline constexpr char kSquadSheetPage[] = R"(  page P1
    column Name text 150
      heading H
      cell-bind 3/21
      cell-flags selectable
      cell-height 20
)";

// The texts of the sheet's page title and heading.
inline const std::map<std::string, std::string> kSquadSheetTexts = {{"P1", "Squad"}, {"H", "Name"}};
} // namespace ui_test
