/*
 * Keeps the record as data: each table entry ties one bit range of one word to a field of the
 * tactic. UnpackTacticRecord walks the table, cuts each value out with Mask and switches on the
 * target. A record carries one code and one of each instruction for all eleven places, plus the
 * name and formation id.
 */
#pragma once
// The bit layout of a 24-byte "TACTICS.BIN" record (six little-endian 32-bit words), shared by the game's
// reader and the content compiler's writer. Header only, without dependencies.

#include <cstdint>

namespace tactic_bin
{
enum eTarget : uint8_t
{
    kName,
    kFormation,
    kCode,
    kInstruction1,
    kInstruction2,
    kInstruction3,
};

struct Field
{
    uint8_t word, shift, width;
    eTarget target;
    int8_t place; // -1 for the name and the formation id
};

constexpr uint32_t kRecordSize = 24;
constexpr int32_t kWordCount = 6;

// No entry crosses a word or overlaps another, and word 5 ends at bit 12. Widths depend on the
// place: a code has 5 bits for places 4 to 9 but 3 for place 0, which limits that one to 0..7.
inline constexpr Field kFields[] = {
    {0, 0, 1, kInstruction3, 0},  {0, 1, 16, kName, -1},       {0, 17, 5, kFormation, -1},
    {0, 22, 5, kCode, 9},         {0, 27, 5, kCode, 4},        {1, 0, 5, kCode, 5},
    {1, 5, 5, kCode, 6},          {1, 10, 5, kCode, 7},        {1, 15, 5, kCode, 8},
    {1, 20, 4, kInstruction3, 8}, {1, 24, 4, kInstruction2, 9}, {1, 28, 4, kInstruction2, 10},
    {2, 0, 4, kInstruction1, 1},  {2, 4, 4, kInstruction1, 2}, {2, 8, 4, kInstruction1, 4},
    {2, 12, 4, kInstruction1, 5}, {2, 16, 4, kInstruction2, 5}, {2, 20, 4, kInstruction1, 6},
    {2, 24, 4, kInstruction2, 6}, {2, 28, 4, kInstruction1, 7}, {3, 0, 4, kInstruction2, 7},
    {3, 4, 4, kInstruction1, 8},  {3, 8, 4, kInstruction2, 8}, {3, 12, 4, kCode, 10},
    {3, 16, 4, kCode, 1},         {3, 20, 4, kCode, 2},        {3, 24, 4, kCode, 3},
    {3, 28, 3, kInstruction3, 9}, {3, 31, 1, kInstruction3, 1}, {4, 0, 1, kInstruction3, 2},
    {4, 1, 3, kInstruction3, 10}, {4, 4, 3, kInstruction3, 4}, {4, 7, 3, kInstruction3, 5},
    {4, 10, 3, kInstruction3, 6}, {4, 13, 3, kInstruction3, 7}, {4, 16, 3, kInstruction1, 9},
    {4, 19, 3, kInstruction1, 10}, {4, 22, 3, kInstruction1, 0}, {4, 25, 3, kInstruction2, 1},
    {4, 28, 3, kInstruction2, 2}, {4, 31, 1, kInstruction3, 3}, {5, 0, 1, kInstruction2, 0},
    {5, 1, 3, kInstruction1, 3},  {5, 4, 3, kInstruction2, 3}, {5, 7, 3, kInstruction2, 4},
    {5, 10, 3, kCode, 0},
};

// Width 5 gives 32 - 1 = 31. Width 32 is handled apart because shifting a 32-bit value by 32 is
// undefined.
constexpr uint32_t Mask(const Field& f)
{
    return f.width >= 32 ? 0xFFFFFFFFu : (1u << f.width) - 1u;
}
} // namespace tactic_bin
