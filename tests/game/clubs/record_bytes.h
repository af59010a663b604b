#pragma once
// Byte access of the club tests' hand-made records, through the records' own reader and writer.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/world/record_ref.h"
#include "game/world/save_record.h"

// Byte access of the tests' hand-made records, through the records' own reader and writer.
inline void PutU8(uint8_t* p, size_t at, uint32_t v)
{
    cRecordWriter(p + at, 1).U8(0, static_cast<uint8_t>(v));
}
inline void PutU16(uint8_t* p, size_t at, uint32_t v)
{
    cRecordWriter(p + at, 2).U16(0, static_cast<uint16_t>(v));
}
inline void PutU32(uint8_t* p, size_t at, uint32_t v)
{
    cRecordWriter(p + at, 4).U32(0, v);
}
inline void PutRecordRef(uint8_t* p, size_t at, const RecordRef& ref)
{
    PutU32(p, at, ref.ToWord());
}
inline uint8_t GetU8(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 1).U8(0);
}
inline uint16_t GetU16(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 2).U16(0);
}
inline uint32_t GetU32(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 4).U32(0);
}
inline int32_t GetS32(const uint8_t* p, size_t at)
{
    return cRecordReader(p + at, 4).S32(0);
}
