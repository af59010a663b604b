/*
 * Answers questions about a playing position from constant tables: one row per code, one per
 * category, and a square of compatibility percentages. Most lookups go through Find, which turns a
 * code outside the range into null, and the caller then gives its own answer for no position. The
 * variants that take a pointer read it through Stored first, so a null pointer becomes code 0 and
 * follows the same path. The percentages are turned into factors at compile time, and the header's
 * inline lookup reads that result. No call changes a table, so the functions may be called in any
 * order.
 */
#include "game/people/positions.h"

#include <array>

#include <cstdio>
#include <initializer_list>

#include "game/world/game_texts.h"

namespace
{

// The goalkeeper and both forwards are central too, so IsCentralPositionOf is true for codes 5, 6
// and 15 as well as for central defenders and midfielders.
enum PositionSide : uint8_t
{
    kSideLeft,
    kSideRight,
    kSideCentral,
};

// The two text fields are ids for GetInterfaceText, not strings, so the wording is looked up on
// each call.
struct PositionInfo
{
    PositionCategory category;
    PositionLine line;
    PositionSide side;
    // This id is also the sort key returned by GetPositionSortOrder. Giving a position another
    // text id therefore moves it in sorted lists.
    int32_t abbreviationText;
    int32_t nameText;
    // The middle of the pitch is at across 1, not 0. Mirrored positions lie equally far from it:
    // -33 and 35 are both 34 away, -12 and 14 both 13.
    int32_t along, across;
    float weight;
};

constexpr PositionCategory DEF = kPositionCategoryDEF;
constexpr PositionCategory MID = kPositionCategoryMID;
constexpr PositionCategory ATT = kPositionCategoryATT;
constexpr PositionCategory GK = kPositionCategoryGK;

// Indexed by code - 1.
const PositionInfo kPositions[kPositionCount] = {
    {DEF, kPositionLineDefence, kSideLeft, 43, 511, -37, -33, 0.1f},         // 1 deep left defender
    {DEF, kPositionLineDefence, kSideLeft, 47, 510, -20, -33, 0.15f},        // 2 advanced left defender
    {DEF, kPositionLineDefence, kSideRight, 42, 513, -37, 35, 0.1f},         // 3 deep right defender
    {DEF, kPositionLineDefence, kSideRight, 48, 514, -20, 35, 0.15f},        // 4 advanced right defender
    {GK, kPositionLineNone, kSideCentral, 41, 150, -61, 1, 0.0f},            // 5 goalkeeper
    {ATT, kPositionLineAttack, kSideCentral, 75, 524, 53, 1, 0.3f},          // 6 forward
    {DEF, kPositionLineDefence, kSideCentral, 53, 338, -24, 1, 0.1f},        // 7 advanced central defender
    {DEF, kPositionLineDefence, kSideCentral, 50, 512, -33, 1, 0.1f},        // 8 deep central defender
    {MID, kPositionLineDeepMidfield, kSideLeft, 68, 515, -12, -12, 0.15f},   // 9 deep left midfielder
    {MID, kPositionLineDeepMidfield, kSideRight, 137, 521, -12, 14, 0.15f},  // 10 deep right midfielder
    {MID, kPositionLineDeepMidfield, kSideCentral, 64, 518, -14, 1, 0.15f},  // 11 deep central midfielder
    {MID, kPositionLineAdvancedMidfield, kSideLeft, 55, 517, 35, -33, 0.2f}, // 12 advanced left midfielder
    {MID, kPositionLineAdvancedMidfield, kSideRight, 56, 523, 35, 35, 0.2f}, // 13 advanced right midfielder
    {MID, kPositionLineAdvancedMidfield, kSideCentral, 58, 520, 20, 1,
     0.2f},                                                            // 14 advanced central midfielder
    {ATT, kPositionLineAttack, kSideCentral, 76, 153, 53, 1, 0.3f},    // 15 forward
    {MID, kPositionLineMidfield, kSideLeft, 72, 516, 16, -33, 0.175f}, // 16 left midfielder
    {MID, kPositionLineMidfield, kSideRight, 73, 522, 16, 35, 0.175f}, // 17 right midfielder
    {MID, kPositionLineMidfield, kSideCentral, 69, 519, 6, 1, 0.175f}, // 18 central midfielder
};

// Stands in for an unusable code in three places: the pitch point, the database code and the
// compatibility lookup.
constexpr PlayerPosition kGoalkeeper = 5;
// No position weighs as much as a forward row, whereas the goalkeeper's own row has 0.
constexpr float kNoPositionWeight = 0.3f;

struct CategoryInfo
{
    // The -1 of the first row is not passed on as a text id: FormatPositionText returns before it
    // for a code without a row, and no row of kPositions has the category None.
    int32_t text;
    int32_t red, green, blue;
    const char* icon;
};

// Indexed by PositionCategory; no category has no text.
const CategoryInfo kCategories[] = {
    {-1, 255, 255, 255, "TEXTURES\\ZTEMP040.PNG"}, {151, 100, 200, 255, "TEXTURES\\POS_DEF.PNG"},
    {152, 255, 255, 100, "TEXTURES\\POS_MID.PNG"}, {153, 255, 100, 50, "TEXTURES\\POS_ATT.PNG"},
    {150, 50, 205, 50, "TEXTURES\\POS_GK.PNG"},
};

// Codes 9 and 10 are left out, which is why 18 positions give 16 entries after the leading 0. Both
// forward codes, 15 and 6, are listed.
const PlayerPosition kPickerOrder[] = {0, 5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15, 6};

// Row = first position (the place to fill), column = second (the player's own), both code - 1.
constexpr uint8_t kCompatibility[kPositionCount][kPositionCount] = {
    {100, 95, 90, 85, 10, 10, 85, 90, 60, 50, 50, 20, 15, 15, 10, 30, 20, 20},   // 1
    {95, 100, 85, 90, 10, 10, 85, 85, 70, 60, 50, 20, 15, 15, 10, 40, 20, 20},   // 2
    {90, 85, 100, 95, 10, 10, 85, 90, 50, 60, 50, 15, 20, 15, 10, 20, 30, 20},   // 3
    {85, 90, 95, 100, 10, 10, 85, 85, 60, 70, 50, 15, 20, 15, 10, 20, 40, 20},   // 4
    {10, 10, 10, 10, 100, 10, 10, 10, 10, 10, 10, 15, 15, 15, 10, 20, 20, 20},   // 5
    {10, 10, 10, 10, 10, 100, 10, 10, 20, 20, 30, 60, 60, 70, 100, 40, 40, 50},  // 6
    {85, 85, 85, 85, 10, 10, 100, 95, 10, 10, 80, 15, 15, 15, 10, 20, 20, 20},   // 7
    {90, 85, 90, 85, 10, 10, 95, 100, 10, 10, 50, 15, 15, 15, 10, 20, 20, 20},   // 8
    {60, 70, 50, 60, 10, 20, 10, 10, 100, 85, 90, 100, 80, 90, 20, 100, 85, 90}, // 9
    {50, 60, 60, 70, 10, 20, 10, 10, 85, 100, 90, 80, 100, 85, 20, 85, 100, 90}, // 10
    {50, 50, 50, 50, 10, 30, 80, 50, 90, 90, 100, 85, 85, 100, 30, 90, 90, 100}, // 11
    {20, 20, 15, 15, 10, 60, 15, 15, 100, 80, 85, 100, 90, 90, 60, 100, 85, 85}, // 12
    {15, 15, 20, 20, 10, 60, 15, 15, 80, 100, 85, 90, 100, 90, 60, 85, 100, 85}, // 13
    {15, 15, 15, 15, 10, 70, 15, 15, 85, 85, 100, 90, 90, 100, 70, 90, 90, 100}, // 14
    {10, 10, 10, 10, 10, 100, 10, 10, 20, 20, 30, 60, 60, 70, 100, 40, 40, 50},  // 15
    {30, 40, 20, 20, 10, 40, 20, 20, 100, 85, 90, 100, 85, 95, 40, 100, 90, 90}, // 16
    {20, 20, 30, 40, 10, 40, 20, 20, 85, 100, 90, 85, 100, 90, 40, 90, 100, 90}, // 17
    {20, 20, 20, 20, 10, 50, 20, 20, 90, 90, 100, 85, 85, 100, 50, 90, 90, 100}, // 18
};

// Takes the wide type so that the test comes before any narrowing: 261 is refused here, while a
// cast to a byte would turn it into 5.
bool IsPosition(int32_t position)
{
    return position >= 1 && position <= kPositionCount;
}

// The result points into the constant table, so callers keep no ownership and must only test for
// null.
const PositionInfo* Find(int32_t position)
{
    return IsPosition(position) ? &kPositions[position - 1] : nullptr;
}

int32_t Stored(const PlayerPosition* position)
{
    return position ? *position : 0;
}

bool IsOneOf(int32_t position, std::initializer_list<int32_t> codes)
{
    for (int32_t code : codes)
        if (position == code) return true;
    return false;
}

} // namespace

// None is 0 and the categories run on without gaps, so the result can index kCategories directly,
// as the colour and icon lookups do.
PositionCategory GetPositionCategory(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info ? info->category : kPositionCategoryNone;
}

PositionLine GetPositionLine(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info ? info->line : kPositionLineNone;
}

PositionLine GetPositionLineOf(const PlayerPosition* position)
{
    return GetPositionLine(Stored(position));
}

bool IsLeftPosition(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info && info->side == kSideLeft;
}

bool IsLeftPositionOf(const PlayerPosition* position)
{
    return IsLeftPosition(Stored(position));
}

// Not the opposite of IsLeftPosition: central positions and unknown codes are false in both.
bool IsRightPosition(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info && info->side == kSideRight;
}

bool IsRightPositionOf(const PlayerPosition* position)
{
    return IsRightPosition(Stored(position));
}

bool IsCentralPositionOf(const PlayerPosition* position)
{
    const PositionInfo* info = Find(Stored(position));
    return info && info->side == kSideCentral;
}

// The goalkeeper has a category of his own and is not counted as a defender.
bool IsDefenderPositionOf(const PlayerPosition* position)
{
    return GetPositionCategory(Stored(position)) == kPositionCategoryDEF;
}

bool IsMidfieldPositionOf(const PlayerPosition* position)
{
    return GetPositionCategory(Stored(position)) == kPositionCategoryMID;
}

bool IsForwardPositionOf(const PlayerPosition* position)
{
    return GetPositionCategory(Stored(position)) == kPositionCategoryATT;
}

// Tests exact codes, so the left and right midfielders 16 and 17 do not count, although they stand
// on the same sides.
bool IsAdvancedWideMidfielderOf(const PlayerPosition* position)
{
    return IsOneOf(Stored(position), {12, 13});
}

bool IsAdvancedWideDefenderOf(const PlayerPosition* position)
{
    return IsOneOf(Stored(position), {2, 4});
}

bool IsAdvancedCentralDefenderOf(const PlayerPosition* position)
{
    return Stored(position) == 7;
}

const char* GetPositionAbbreviation(int32_t position)
{
    const PositionInfo* info = Find(position);
    // The fallback comes from the data string table, not from the interface texts the other branch
    // uses.
    return info ? GetInterfaceText(info->abbreviationText) : GetDataText(0);
}

const char* GetPositionAbbreviationOf(const PlayerPosition* position)
{
    return GetPositionAbbreviation(Stored(position));
}

// The smallest id in the table is 41, so the 0 for an unknown code sorts before any position.
int32_t GetPositionSortOrder(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info ? info->abbreviationText : 0;
}

const char* GetPositionName(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info ? GetInterfaceText(info->nameText) : GetDataText(0);
}

const char* GetPositionNameOf(const PlayerPosition* position)
{
    return GetPositionName(Stored(position));
}

// The buffer stays untouched for an unknown code, so a caller who prints it regardless must have
// filled it beforehand.
void FormatPositionText(int32_t position, char* buffer, size_t size)
{
    const PositionInfo* info = Find(position);
    if (!info || !buffer || size == 0) return;
    // The text goes through %s, so a percent sign inside it is not read as a format.
    std::snprintf(buffer, size, "%s", GetInterfaceText(kCategories[info->category].text));
}

void GetPositionColour(int32_t position, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    const CategoryInfo& category = kCategories[GetPositionCategory(position)];
    if (alpha) *alpha = 255;
    if (red) *red = category.red;
    if (green) *green = category.green;
    if (blue) *blue = category.blue;
}

const char* GetPositionIcon(int32_t position)
{
    return kCategories[GetPositionCategory(position)].icon;
}

// Unlike FormatPositionText this does write for an unknown code: the prefix followed by data text
// 0.
void FormatPositionTexture(int32_t position, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "TEXTURES\\PLYR_%s", GetPositionAbbreviation(position));
}

void GetPositionPitchPoint(int32_t position, int32_t* along, int32_t* across)
{
    const PositionInfo* info = Find(position);
    // Code 5 has a row, so info cannot be null after this line and the reads below need no further
    // test.
    if (!info) info = Find(kGoalkeeper);
    if (along) *along = info->along;
    if (across) *across = info->across;
}

float GetPositionWeight(int32_t position)
{
    const PositionInfo* info = Find(position);
    return info ? info->weight : kNoPositionWeight;
}

PlayerPosition GetListedPosition(int32_t index)
{
    // Counted from the array, so a new entry in the list needs no change here.
    constexpr int32_t count = sizeof(kPickerOrder) / sizeof(kPickerOrder[0]);
    return index >= 0 && index < count ? kPickerOrder[index] : 0;
}

void PositionFromDatabaseCode(PlayerPosition* position, int32_t databaseCode)
{
    if (!position) return;
    *position = IsPosition(databaseCode) ? static_cast<PlayerPosition>(databaseCode) : kGoalkeeper;
}

namespace
{
// Usable both at compile time, to fill kCompatibilityValues, and at run time. The order of
// arguments matters: slot 5 filled by a player of code 12 gives 0.15, while slot 12 filled by code
// 5 gives 0.1.
constexpr float CompatibilityCell(int32_t first, int32_t second)
{
    const auto code = [](int32_t position)
    { return position >= 1 && position <= kPositionCount ? position : kGoalkeeper; };
    // Codes are replaced before 1 is subtracted, so the indices stay within 0..17. A cell of 95
    // becomes 0.95, but 100 jumps to 1.1, so a full match is worth more than its percentage.
    const uint8_t cell = kCompatibility[code(first) - 1][code(second) - 1];
    return cell == 100 ? 1.1f : static_cast<float>(cell) / 100.0f;
}
} // namespace

float GetPositionCompatibilityCell(int32_t first, int32_t second)
{
    return CompatibilityCell(first, second);
}

namespace position_detail
{
// The answers worked out once, at compile time: the squad analyses and the market's searches ask millions of
// times a season.
constexpr std::array<std::array<float, kPositionCount + 1>, kPositionCount + 1> kCompatibilityValues = []
{
    // One row and one column more than there are positions, because index 0 stands for no
    // position. CompatibilityCell answers those as the goalkeeper, so the pair (0, 1) holds row 5,
    // column 1, which is 0.1.
    std::array<std::array<float, kPositionCount + 1>, kPositionCount + 1> values{};
    for (int32_t first = 0; first <= kPositionCount; ++first)
        for (int32_t second = 0; second <= kPositionCount; ++second)
            values[static_cast<size_t>(first)][static_cast<size_t>(second)] =
                CompatibilityCell(first, second);
    return values;
}();
} // namespace position_detail
