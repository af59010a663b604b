#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

// Little-endian field access for the fixed-size records of the data files and the save chunks. Callers check
// the record's size once against its layout; every offset used afterwards lies inside it.
namespace ClubRecordBytes
{
inline uint8_t GetU8(const uint8_t* p, size_t at)
{
    return p[at];
}
inline uint16_t GetU16(const uint8_t* p, size_t at)
{
    return static_cast<uint16_t>(p[at] | p[at + 1] << 8);
}
inline uint32_t GetU32(const uint8_t* p, size_t at)
{
    return static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
           static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}
inline int32_t GetS32(const uint8_t* p, size_t at)
{
    return static_cast<int32_t>(GetU32(p, at));
}
inline RecordRef GetRecordRef(const uint8_t* p, size_t at)
{
    return RecordRef::FromWord(GetU32(p, at));
}

inline void PutU8(uint8_t* p, size_t at, uint32_t v)
{
    p[at] = static_cast<uint8_t>(v);
}
inline void PutU16(uint8_t* p, size_t at, uint32_t v)
{
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutRecordRef(uint8_t* p, size_t at, const RecordRef& ref)
{
    PutU32(p, at, ref.ToWord());
}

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
} // namespace ClubRecordBytes
