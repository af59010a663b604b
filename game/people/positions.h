// Fixed knowledge about the 18 playing positions: category, line and side, texts, colours and pictures,
// the point on a pitch diagram, the quick simulator's weight, the picker's order and how well a player of
// one position fills another. Pure lookups over constant tables.
//
// Functions whose names end in "Of" take a pointer to a stored position byte (null reads as no position);
// the others take the code as a value. Any value outside 1..18 is "no position" and is answered as each
// function states.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// 1..18 are positions, 0 is none.
using PlayerPosition = uint8_t;

constexpr int32_t kPositionCount = 18;

enum PositionCategory : int32_t
{
    kPositionCategoryNone = 0,
    kPositionCategoryDEF = 1,
    kPositionCategoryMID = 2,
    kPositionCategoryATT = 3,
    kPositionCategoryGK = 4,
};

enum PositionLine : int32_t
{
    kPositionLineNone = 0, // the goalkeeper, or no position
    kPositionLineDefence = 1,
    kPositionLineDeepMidfield = 2,
    kPositionLineMidfield = 3,
    kPositionLineAdvancedMidfield = 4,
    kPositionLineAttack = 5,
};

PositionCategory GetPositionCategory(int32_t position);

PositionLine GetPositionLine(int32_t position);
PositionLine GetPositionLineOf(const PlayerPosition* position);

bool IsLeftPosition(int32_t position);
bool IsLeftPositionOf(const PlayerPosition* position);
bool IsRightPosition(int32_t position);
bool IsRightPositionOf(const PlayerPosition* position);
bool IsCentralPositionOf(const PlayerPosition* position);
bool IsDefenderPositionOf(const PlayerPosition* position);
bool IsMidfieldPositionOf(const PlayerPosition* position);
bool IsForwardPositionOf(const PlayerPosition* position);
bool IsAdvancedWideMidfielderOf(const PlayerPosition* position);
bool IsAdvancedWideDefenderOf(const PlayerPosition* position);
bool IsAdvancedCentralDefenderOf(const PlayerPosition* position);

// Interface texts of the game language; text 0 of the data string table for no position.
const char* GetPositionAbbreviation(int32_t position);
const char* GetPositionAbbreviationOf(const PlayerPosition* position);
const char* GetPositionName(int32_t position);
const char* GetPositionNameOf(const PlayerPosition* position);

// The place of the position in the squad screens' order: its abbreviation's interface text id, which puts
// the goalkeeper first, then defenders, midfielders and forwards. 0 (before every position) for no position.
int32_t GetPositionSortOrder(int32_t position);

// Copies the text of the position's category into the buffer (cut to fit); writes nothing for no position.
void FormatPositionText(int32_t position, char* buffer, size_t size);

// Alpha 255 and the colour of the position's category; white for no position. Null outputs are skipped.
void GetPositionColour(int32_t position, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue);

// File name of the category's icon.
const char* GetPositionIcon(int32_t position);

// "TEXTURES\PLYR_" and the position's abbreviation (cut to fit): the picture of a player on a pitch
// diagram, which follows the game language.
void FormatPositionTexture(int32_t position, char* buffer, size_t size);

// The point where the position's marker is drawn: along the pitch (own goal negative) and across it (left
// negative). No position is drawn where the goalkeeper is.
void GetPositionPitchPoint(int32_t position, int32_t* along, int32_t* across);

// The quick simulator's weight of the position; 0.3 for no position.
float GetPositionWeight(int32_t position);

// The position picker's list: index 0 is "all positions" (0), indices 1..16 hold codes; 0 elsewhere.
PlayerPosition GetListedPosition(int32_t index);

// Stores the database code when it is a position other than the goalkeeper's; every other value becomes
// the goalkeeper (5).
void PositionFromDatabaseCode(PlayerPosition* position, int32_t databaseCode);

// How well a player of the second position fills the first (callers pass the slot to be filled first):
// cell / 100, and 1.1 for a cell of 100. Order matters. No position is answered as the goalkeeper.
float GetPositionCompatibilityCell(int32_t first, int32_t second);
namespace position_detail
{
// GetPositionCompatibilityCell of every pair of 0..18, 0 standing for no position.
extern const std::array<std::array<float, kPositionCount + 1>, kPositionCount + 1> kCompatibilityValues;
} // namespace position_detail
// The same answer from the table.
inline float GetPositionCompatibility(int32_t first, int32_t second)
{
    const auto at = [](int32_t code)
    { return static_cast<size_t>(code >= 1 && code <= kPositionCount ? code : 0); };
    return position_detail::kCompatibilityValues[at(first)][at(second)];
}
