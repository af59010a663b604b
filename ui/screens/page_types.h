// Small types the page functions share: a player's marker on a pitch or formation diagram, a formation grid
// cell, and the image quad of the UI's 2D drawing by the name the pages use.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_sprite.h"

#include <cstdint>

class cUI_Base;

// One textured rectangle of the UI's 2D drawing (the quad batch's entry).
using cUI_ImageQuad = cUI_Quad;

// A formation grid cell of the match simulation (columns 0..10, rows 0..16); -1 is no cell.
struct cMatchSlotRef
{
    int16_t column = -1;
    int16_t row = -1;
    uint8_t flag = 0;

    void Reset() { *this = cMatchSlotRef(); }
    bool IsSet() const { return column >= 0 && row >= 0; }
};

// A player's marker: the record it stands for, its drawing, the element that shows it and where it is drawn
// now (the tactics page eases markers towards their places).
struct PitchMarker
{
    RecordRef record;
    cUI_Sprite sprite;
    cUI_Base* element = nullptr;
    float position[3] = {};
};

// The live match page keeps 16 markers a side, the tactics page 11 (each page with its own).
inline constexpr int32_t kMatchMarkersPerSide = 16;
inline constexpr int32_t kTacticsMarkers = 11;
