/*
 * Answers questions about a kit colour code from two constant tables and keeps no state. The code
 * is the row number in the palette, which serves the name lookup, the components and the colour of
 * text over a kit. The clash test reads a separate matrix that accepts more codes than the palette
 * has. A lookup that fails answers 0 or false and stores nothing.
 */
#include "game/world/kit_colours.h"

#include <cctype>

namespace
{

struct KitColour
{
    const char* name; // null: the code has no name
    uint8_t alpha, red, green, blue;
};

// A row's position is its code, so moving a row also changes what kBlack, kWhite, the contrast
// cases and the clash matrix refer to.
const KitColour kKitColours[kKitColourCount] = {
    {nullptr, 255, 0, 0, 0},
    {nullptr, 255, 0, 0, 0},
    {"Blue", 255, 0, 0, 255},
    {"Cyan", 255, 51, 153, 255},
    {"Red", 255, 255, 0, 0},
    {"Magenta", 255, 148, 0, 44},
    {"Orange", 255, 255, 185, 68},
    {"Yellow", 255, 252, 232, 52},
    {"White", 255, 255, 255, 255},
    {"Black", 255, 22, 22, 22},
    {"Green", 255, 0, 153, 51},
    {"Purple", 255, 115, 39, 255},
    {"Grey", 255, 127, 127, 127},
    {"Claret (Dark Red)", 255, 160, 0, 0},
    {"Dark Blue", 255, 0, 0, 160},
    {"Dark Green", 255, 12, 86, 10},
    {"Brown", 255, 117, 61, 41},
    {"Gold", 255, 255, 160, 25},
    {"Dark Purple", 255, 95, 0, 130},
    {"Pink", 255, 255, 115, 181},
    {"Blue/Green", 255, 10, 84, 83},
    {"Bright Green", 255, 72, 255, 63},
    {"Bright Yellow", 255, 248, 255, 63},
    {"Bright Pink", 255, 255, 63, 126},
    {"Dark Cerise Pink", 255, 160, 0, 53},
    {"Blue grey", 255, 62, 75, 140},
    {"Metallic Gold", 255, 214, 199, 173},
    {"Dark Orange", 255, 162, 78, 44},
    {"Off White", 255, 192, 193, 175},
    {"Barca Blue", 255, 33, 60, 126},
    {"Barca Red", 255, 196, 17, 53},
    {"Munich Red", 255, 157, 10, 26},
    {"Villa Red", 255, 139, 20, 65},
};

constexpr int32_t kBlack = 9;
constexpr int32_t kWhite = 8;

// Only these rows and columns of the 56 x 56 matrix hold any clash; the rest is false.
constexpr int32_t kClashRows = 47;
constexpr int32_t kClashColumns = 32;

// Row = first code, column (left to right) = second code, '1' = clash.
constexpr const char* kClashMatrix[kClashRows] = {
    "11000100000000100000000001000100", // 0
    "11000100000000100000000001000100", // 1
    "11100000000100100000000001000100", // 2
    "00110000000100000000000001000100", // 3
    "00001100000001001011000110000011", // 4
    "00001100000001001011000110000011", // 5
    "00000011000000000100001000111000", // 6
    "00000011000000000100001000111000", // 7
    "00000000100000000000000000101000", // 8
    "00000000010010000000000000000000", // 9
    "00000000001000010000110000000000", // 10
    "00110000000100000000000000000000", // 11
    "00000000010010000000000000000000", // 12
    "00001100000001001000000110000011", // 13
    "11100100000000101000000001000100", // 14
    "00000000001000010000110000000000", // 15
    "00001100000001101000000110000011", // 16
    "00000011000000000100001000111000", // 17
    "00001000000001001011000110000011", // 18
    "00001000000001000011000110010011", // 19
    "00000000001000010000110000000000", // 20
    "00000000001000010000110000000000", // 21
    "00000011000000000100001000111000", // 22
    "00001100000001000011000110000011", // 23
    "00001100000001001011000110000011", // 24
    "11110000000000000000000001000100", // 25
    "00000011100000000100001000111000", // 26
    "00000011000000000100001000111000", // 27
    "00000011100000000100001000111000", // 28
    "11110000000000100000000001000100", // 29
    "00001100000001001011000110010011", // 30
    "00001100000001001011000110010011", // 31
    "00010000110010000000000000111000", // 32
    "11110000000100000000000001000100", // 33
    "11001100000001101011000110000011", // 34
    "11000111000000100100001000111000", // 35
    "11000000110010100000000001101100", // 36
    "00000000001000010000110000000000", // 37
    "11001111000001101100000010111011", // 38
    "11100100000000001011000100000111", // 39
    "11111100000101101011000111000111", // 40
    "11000011000000100100001000111000", // 41
    "11000100000001101000000010000011", // 42
    "00110000100100000000000001101100", // 43
    "00000000001000010000110000000000", // 44
    "11101100100001101011000111000111", // 45
    "00001111000001001110000110111011", // 46
};

// Runs at compile time through the static_assert below. A row left out would be a null pointer,
// which cannot be read in a constant expression, so that stops the build as well.
constexpr bool ClashRowsWellFormed()
{
    for (const char* row : kClashMatrix)
    {
        int32_t length = 0;
        for (; row[length] != '\0'; ++length)
            if (row[length] != '0' && row[length] != '1') return false;
        if (length != kClashColumns) return false;
    }
    return true;
}
static_assert(ClashRowsWellFormed(), "every clash row holds 32 cells of 0 or 1");

// The casts are needed because std::tolower is undefined for negative values other than EOF, and a
// plain char above 127 can be negative.
bool NamesEqualIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // At least one text has ended here, so the characters are equal only if both have: "Blue"
    // against "Blue/Green" compares the terminator with '/' and fails.
    return *a == *b;
}

// Does not check the code, so callers must pass 0..32. All four outputs are tested before the
// first write, which keeps a failed call from storing part of a colour.
int32_t StoreComponents(int32_t code, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    if (!alpha || !red || !green || !blue) return 0;
    const KitColour& colour = kKitColours[code];
    *alpha = colour.alpha;
    *red = colour.red;
    *green = colour.green;
    *blue = colour.blue;
    return 1;
}

} // namespace

int32_t KitColourFromName(const char* text)
{
    if (!text) return 0;
    // Codes 0 and 1 have no name and are skipped, so a result of 0 can only mean that nothing
    // matched.
    for (int32_t code = 0; code < kKitColourCount; ++code)
        if (kKitColours[code].name && NamesEqualIgnoringCase(kKitColours[code].name, text)) return code;
    return 0;
}

int32_t GetKitColourARGB(int32_t code, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    if (code < 0 || code >= kKitColourCount) return 0;
    return StoreComponents(code, alpha, red, green, blue);
}

int32_t GetKitContrastARGB(int32_t code, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    if (code < 0 || code >= kKitColourCount) return 0;
    // The listed codes get Black text, the others White: code 7 (252, 232, 52) answers 22, 22, 22
    // and code 4 (255, 0, 0) answers 255, 255, 255.
    switch (code)
    {
    case 6:
    case 7:
    case 8:
    case 17:
    case 22:
    case 23:
    case 26:
    case 28:
        return StoreComponents(kBlack, alpha, red, green, blue);
    default:
        return StoreComponents(kWhite, alpha, red, green, blue);
    }
}

bool KitColoursClash(int32_t first, int32_t second)
{
    if (first < 0 || second < 0 || first >= kKitClashMatrixSize || second >= kKitClashMatrixSize)
        return false;
    // Codes up to 55 are valid but may lie beyond the stored cells; they never clash, and this
    // test keeps the lookup inside the array.
    if (first >= kClashRows || second >= kClashColumns) return false;
    // The first code picks the row, so the order counts: 0 then 5 reads '1', while 5 then 0 reads
    // '0'.
    return kClashMatrix[first][second] == '1';
}
