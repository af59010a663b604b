/*
 * Turns formation, position and player data into values the pitch pages can draw: a grid cell, a
 * colour, a shirt number and textured quads for the markers. The functions keep no state between
 * calls, and the two that depend on g_GameCore or g_UIRoot give back an empty result when it is
 * null. MarkerArtPage supplies the texture reference that MarkerArtQuad takes as its page.
 */
#include "ui/screens/team_pitch.h"

#include "game/clubs/tactics.h"
#include "game/match/formations.h"
#include "game/match/match_engine.h"
#include "game/match/pitch.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_system.h"

void GetFormationSlotCell(int32_t formation, int32_t slot, int32_t mirror, cMatchSlotRef& out)
{
    // Reset comes first so that each early return below leaves an empty cell, not the caller's old
    // one.
    out.Reset();
    if (g_GameCore == nullptr || formation < 1 || formation > cFormations::kFormationCount || slot < 0 ||
        slot >= cTactic::kPlaceCount)
        return;
    const cFormations& formations = g_GameCore->matchEngine.GetFormations();
    // The table is indexed by shape and variant, so the formation number is split into that pair
    // first.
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

Quarry_lib::qrTextureRef MarkerArtPage()
{
    cUI_NG_Res* page = g_UIRoot != nullptr ? g_UIRoot->resources.GetTexturePage(2) : nullptr;
    return page != nullptr ? page->GetTexture() : Quarry_lib::qrTextureRef();
}

cUI_Quad MarkerArtQuad(const float (&art)[4], const Quarry_lib::qrTextureRef& page, const cUI_Colour& colour,
                       float x, float y)
{
    constexpr float kPageTexels = 256.0f;
    cUI_Quad quad;
    quad.flags = cUI_Quad::kAnchored;
    quad.x = x, quad.y = y;
    quad.width = art[2] - art[0];
    quad.height = art[3] - art[1];
    quad.texture = page;
    // Texels divided by the page size give texture coordinates from 0 to 1: a left edge at texel
    // 64 becomes 0.25.
    quad.u0 = art[0] / kPageTexels, quad.v0 = art[1] / kPageTexels;
    quad.u1 = art[2] / kPageTexels, quad.v1 = art[3] / kPageTexels;
    for (cUI_Colour& corner : quad.colours)
        corner = colour;
    return quad;
}
