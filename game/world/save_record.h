#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Fixed-size save records are built and read field by field at their file offsets, little-endian, so
// the file layout never depends on how the compiler lays out an object. An access outside the record
// changes nothing (a read gives 0) and marks the record as misused.

// A little-endian word at an unaligned place. Copied whole and swapped only on a big-endian machine: the
// compiler makes one load or store of it, where assembling it byte by byte cost every record field a loop.
namespace RecordBytes
{
template <class Word> Word Swapped(Word value)
{
    Word swapped = 0;
    for (size_t i = 0; i < sizeof(Word); ++i)
        swapped = static_cast<Word>(
            swapped | static_cast<Word>(((value >> (8 * i)) & 0xFF) << (8 * (sizeof(Word) - 1 - i))));
    return swapped;
}

template <class Word> Word Get(const uint8_t* at)
{
    Word value;
    std::memcpy(&value, at, sizeof value);
    if constexpr (std::endian::native == std::endian::big) value = Swapped(value);
    return value;
}

template <class Word> void Put(uint8_t* at, Word value)
{
    if constexpr (std::endian::native == std::endian::big) value = Swapped(value);
    std::memcpy(at, &value, sizeof value);
}
} // namespace RecordBytes

class cRecordWriter
{
public:
    cRecordWriter(void* data, size_t size) : m_data(static_cast<uint8_t*>(data)), m_size(size) {}
    // The record's bytes, for the images of other records kept inside it at known offsets.
    uint8_t* Data() const { return m_data; }

    void U8(size_t offset, uint8_t value)
    {
        if (Fits(offset, 1)) m_data[offset] = value;
    }
    void U16(size_t offset, uint16_t value)
    {
        if (Fits(offset, 2)) RecordBytes::Put(m_data + offset, value);
    }
    void U32(size_t offset, uint32_t value)
    {
        if (Fits(offset, 4)) RecordBytes::Put(m_data + offset, value);
    }
    void S32(size_t offset, int32_t value) { U32(offset, static_cast<uint32_t>(value)); }
    void F32(size_t offset, float value) { U32(offset, std::bit_cast<uint32_t>(value)); }
    void Bytes(size_t offset, const void* source, size_t count)
    {
        if (Fits(offset, count) && count) std::memcpy(m_data + offset, source, count);
    }

    bool Ok() const { return m_ok; }
    size_t Size() const { return m_size; }

private:
    bool Fits(size_t offset, size_t count)
    {
        bool fits = m_data && offset <= m_size && count <= m_size - offset;
        m_ok = m_ok && fits;
        return fits;
    }

    uint8_t* m_data;
    size_t m_size;
    bool m_ok = true;
};

class cRecordReader
{
public:
    cRecordReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    // The record's bytes, for the images of other records kept inside it at known offsets.
    const uint8_t* Data() const { return m_data; }

    uint8_t U8(size_t offset) { return Fits(offset, 1) ? m_data[offset] : 0; }
    uint16_t U16(size_t offset) { return Fits(offset, 2) ? RecordBytes::Get<uint16_t>(m_data + offset) : 0; }
    uint32_t U32(size_t offset) { return Fits(offset, 4) ? RecordBytes::Get<uint32_t>(m_data + offset) : 0; }
    int32_t S32(size_t offset) { return static_cast<int32_t>(U32(offset)); }
    float F32(size_t offset) { return std::bit_cast<float>(U32(offset)); }
    void Bytes(size_t offset, void* destination, size_t count)
    {
        if (Fits(offset, count) && count) std::memcpy(destination, m_data + offset, count);
    }

    bool Ok() const { return m_ok; }
    size_t Size() const { return m_size; }

private:
    bool Fits(size_t offset, size_t count)
    {
        bool fits = m_data && offset <= m_size && count <= m_size - offset;
        m_ok = m_ok && fits;
        return fits;
    }

    const uint8_t* m_data;
    size_t m_size;
    bool m_ok = true;
};
