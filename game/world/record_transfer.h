#pragma once
// A save record's fields described once for both directions: a record's Transfer(io) runs over a
// cRecordLoad, which reads each field from its offset, or a cRecordSave, which writes it there. Offsets and
// widths are written once, so load and save cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "game/world/packed_bits.h"
#include "game/world/record_ref.h"
#include "game/world/save_record.h"

// One run of bits of a member word that a stored field carries: width bits at the member's shift, stored at
// the field's shift.
struct RecordBits
{
    uint32_t* member;
    int32_t memberShift;
    int32_t width;
    int32_t fieldShift;
};

class cRecordLoad
{
public:
    static constexpr bool kLoading = true;

    cRecordLoad(cRecordReader& reader, size_t at = 0) : m_r(reader), m_at(at) {}

    void U8(size_t offset, uint8_t& value) { value = m_r.U8(m_at + offset); }
    void S8(size_t offset, int8_t& value) { value = static_cast<int8_t>(m_r.U8(m_at + offset)); }
    void U16(size_t offset, uint16_t& value) { value = m_r.U16(m_at + offset); }
    void U32(size_t offset, uint32_t& value) { value = m_r.U32(m_at + offset); }
    void S32(size_t offset, int32_t& value) { value = m_r.S32(m_at + offset); }
    void Ref(size_t offset, RecordRef& value) { value = RecordRef::FromWord(m_r.U32(m_at + offset)); }
    void Bytes(size_t offset, void* data, size_t count) { m_r.Bytes(m_at + offset, data, count); }
    void F32(size_t offset, float& value) { value = m_r.F32(m_at + offset); }
    // A text from the file may lack its terminator: it is cut to end inside the field.
    void Text(size_t offset, char* text, size_t size)
    {
        m_r.Bytes(m_at + offset, text, size);
        text[size - 1] = 0;
    }
    void Refs(size_t offset, RecordRef* refs, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Ref(offset + 4 * static_cast<size_t>(i), refs[i]);
    }
    // A part that reads itself from the record at the offset (its Read (reader, offset)).
    template <class T> void Part(size_t offset, T& part) { part.Read(m_r, m_at + offset); }
    // The bytes of an image of another record kept at the offset.
    const uint8_t* At(size_t offset) const { return m_r.Data() + m_at + offset; }
    // Bytes no field covers: nothing to read.
    void Zero(size_t /*offset*/, size_t /*count*/) {}
    // A stored field of size bytes (1, 2 or 4) made of runs of member bits.
    void Bits(size_t offset, size_t size, std::initializer_list<RecordBits> runs)
    {
        const uint32_t field = size == 1   ? m_r.U8(m_at + offset)
                               : size == 2 ? m_r.U16(m_at + offset)
                                           : m_r.U32(m_at + offset);
        for (const RecordBits& run : runs)
            *run.member = PackedBits::WithBits(*run.member, run.memberShift, run.width,
                                               PackedBits::Bits(field, run.fieldShift, run.width));
    }

private:
    cRecordReader& m_r;
    size_t m_at;
};

class cRecordSave
{
public:
    static constexpr bool kLoading = false;

    cRecordSave(cRecordWriter& writer, size_t at = 0) : m_w(writer), m_at(at) {}

    void U8(size_t offset, const uint8_t& value) { m_w.U8(m_at + offset, value); }
    void S8(size_t offset, const int8_t& value) { m_w.U8(m_at + offset, static_cast<uint8_t>(value)); }
    void U16(size_t offset, const uint16_t& value) { m_w.U16(m_at + offset, value); }
    void U32(size_t offset, const uint32_t& value) { m_w.U32(m_at + offset, value); }
    void S32(size_t offset, const int32_t& value) { m_w.S32(m_at + offset, value); }
    void Ref(size_t offset, const RecordRef& value) { m_w.U32(m_at + offset, value.ToWord()); }
    void Bytes(size_t offset, const void* data, size_t count) { m_w.Bytes(m_at + offset, data, count); }
    void F32(size_t offset, const float& value) { m_w.F32(m_at + offset, value); }
    // A text field always ends inside the field.
    void Text(size_t offset, const char* text, size_t size)
    {
        m_w.Bytes(m_at + offset, text, size);
        m_w.U8(m_at + offset + size - 1, 0);
    }
    void Refs(size_t offset, const RecordRef* refs, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Ref(offset + 4 * static_cast<size_t>(i), refs[i]);
    }
    template <class T> void Part(size_t offset, const T& part) { part.Write(m_w, m_at + offset); }
    uint8_t* At(size_t offset) const { return m_w.Data() + m_at + offset; }
    // Bytes no field covers are written as 0, whatever the scratch record held before, so that equal worlds
    // give equal save files.
    void Zero(size_t offset, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_w.U8(m_at + offset + i, 0);
    }
    void Bits(size_t offset, size_t size, std::initializer_list<RecordBits> runs)
    {
        uint32_t field = 0;
        for (const RecordBits& run : runs)
            field |= PackedBits::Bits(*run.member, run.memberShift, run.width) << run.fieldShift;
        if (size == 1)
            m_w.U8(m_at + offset, static_cast<uint8_t>(field));
        else if (size == 2)
            m_w.U16(m_at + offset, static_cast<uint16_t>(field));
        else
            m_w.U32(m_at + offset, field);
    }

private:
    cRecordWriter& m_w;
    size_t m_at;
};
