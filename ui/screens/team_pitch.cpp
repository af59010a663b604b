#include "ui/screens/team_pitch.h"

#include "game/clubs/tactics.h"
#include "game/match/formations.h"
#include "game/match/match_engine.h"
#include "game/match/pitch.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"

void GetFormationSlotCell(int32_t formation, int32_t slot, int32_t mirror, cMatchSlotRef& out)
{
    out.Reset();
    if (g_GameCore == nullptr || formation < 1 || formation > cFormations::kFormationCount || slot < 0 ||
        slot >= cTactic::kPlaceCount)
        return;
    const cFormations& formations = g_GameCore->matchEngine.GetFormations();
    const FormationRecord* record =
        formations.GetRecord(cFormations::FormationIndexOfShape(ShapeOfFormation(formation), VariantOfFormation(formation)));
    if (record == nullptr) return;
    const PitchCell cell = cPitch::FormationSlotCell(record, slot, mirror != 0);
    if (!cell.InGrid()) return;
    out.column = cell.column;
    out.row = cell.row;
    out.flag = cell.fine;
}

cUI_Colour PositionUIColour(int32_t position)
{
    int32_t a = 255, r = 255, g = 255, b = 255;
    GetPositionColour(position, &a, &r, &g, &b);
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

int32_t WornShirtNumber(const cPlayer& player)
{
    return player.IsOnLoan() ? player.Fields().loanSquadNumber : player.Fields().squadNumber;
}
