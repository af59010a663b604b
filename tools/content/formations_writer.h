// The real-time match's formation files: the 25 "<code>.for" (a record-file header with one 104-byte
// formation record) and "posinfo.bin" (the position table framed as 187 records of 2244 bytes).
//
// Readable source, '#' starts a comment line:
//   blend <selector 0|1> <across> <along> <push>
//       how the position table's target for a home cell follows the ball: target = home + weight x (ball -
//       home) on each axis, rounded, then <push> rows toward the attacked end, clamped to the 11 x 17 grid.
//       Selector 0 is the team without the ball, 1 the team with it; both lines are required.
//   <code> | values=<defenders> <midfielders> <forwards> | cells=<x,y> x 10
//       one line for each of the 25 codes "352A" .. "541N"; the cells of places 1..10 on the formation grid
//       (x 0..10 across, y 0..16 from the own goal); a cell written "x,y,f" lies on the fine grid (33 x 51).
#pragma once

#include "tools/content/image_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct FormationCellSource
{
    int32_t x = -1;
    int32_t y = -1;
    bool fine = false;
};

struct FormationSource
{
    std::string code;
    std::array<int32_t, 3> values = {};
    std::array<FormationCellSource, 10> cells;
};

struct PositionBlend
{
    float across = 0.0f;
    float along = 0.0f;
    int32_t push = 0;
};

struct FormationsSource
{
    std::vector<FormationSource> formations; // in file order
    std::array<PositionBlend, 2> blends;
};

// Throws std::runtime_error "name:line: message" for an unknown or repeated code, a missing code or blend, a
// cell off its grid or a malformed field.
FormationsSource ParseFormationsText(const std::string& text, const std::string& sourceName);

// "<code>.for": the header and the one record (values in words 8..10, the cells from offset 44).
std::vector<uint8_t> BuildFormationFile(const FormationSource& formation);
// The target cell of the position table for a home cell and a ball cell under a blend.
std::array<int32_t, 2> BlendTarget(const PositionBlend& blend, int32_t hx, int32_t hy, int32_t bx,
                                   int32_t by);
// "posinfo.bin".
std::vector<uint8_t> BuildPositionTableFile(const std::array<PositionBlend, 2>& blends);

// The picture of a formation as the tactics screens show it ("TEXTURES\\PITCHES\\FRM_<number>.PNG"): a pitch
// seen from behind its own goal, the goalkeeper and the ten places as marks in their lines' colours.
PictureSource FormationPictureSource(const FormationSource& formation);

// Writes every file into the ASSETS folder, and the 25 formation pictures into its TEXTURES/PITCHES.
void WriteFormationFiles(const FormationsSource& source, const std::string& assetsFolder);
} // namespace content
