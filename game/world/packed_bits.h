#pragma once

#include <cstdint>

// Bit fields of the packed words that the club records keep and save.
namespace PackedBits
{
// Bits [first, first + count) of a word.
constexpr uint32_t Bits(uint32_t word, int first, int count)
{
    return (word >> first) & (count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1));
}
// The word with bits [first, first + count) replaced by the low bits of value.
constexpr uint32_t WithBits(uint32_t word, int first, int count, uint32_t value)
{
    const uint32_t mask = (count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1)) << first;
    return (word & ~mask) | ((value << first) & mask);
}
} // namespace PackedBits
