#pragma once

#include <cstdint>

// Bitset allocator of numeric ids 1 .. capacity; id 0 is reserved (marked but never counted). Bit n of the
// set is bit n % 32 of word n / 32, which is bit n % 8 of byte n / 8 in the little-endian words the checksum
// sums.
class cUidAllocator
{
public:
    static constexpr uint32_t kLockedResult = 0xFFFFFFFF;

    cUidAllocator() { Reset(); }
    ~cUidAllocator() { Reset(); }
    cUidAllocator(const cUidAllocator&) = delete;
    cUidAllocator& operator=(const cUidAllocator&) = delete;

    // Releases the bitset and the value table; every field becomes 0.
    void Reset();
    // Capacity is raised to at least 32. Answers 0 when the bitset cannot be allocated (the allocator is then
    // empty), else 1.
    int Init(uint32_t capacity);

    // Lowest free id in 1 .. capacity, marked and counted; 0 when none is free (or before Init),
    // kLockedResult when locked.
    uint32_t Allocate();
    // What Allocate would answer now; the set is not touched.
    uint32_t PeekFree() const;
    // Ignored for ids outside 1 .. capacity and while locked.
    void MarkUsed(uint32_t id);
    void Release(uint32_t id);
    int IsUsed(uint32_t id) const;
    // Highest marked id in 1 .. capacity (0 when none), also kept as the highest id in use.
    uint32_t RecomputeHighest();
    // Capacity plus the wrapping sum of the bitset words; 0 before Init.
    uint32_t Checksum() const;

    // The value table belongs to the allocator's owner to fill (the UI keeps its id remap there); it has
    // capacity + 1 zeroed entries and is released with the bitset. Answers null before Init.
    uint32_t* CreateValueTable();
    void SetValue(uint32_t id, uint32_t value);
    // values[id] for 1 <= id <= highest, else 0 (also when there is no value table).
    uint32_t GetValue(uint32_t id) const;

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetHighest() const { return m_Highest; }
    uint32_t GetCount() const { return m_Count; }
    void SetLocked(uint32_t locked) { m_Locked = locked; }
    uint32_t IsLocked() const { return m_Locked; }

private:
    uint32_t WordCount() const { return m_Capacity / 32 + 1; }
    bool TestBit(uint32_t id) const { return (m_Bits[id / 32] >> (id % 32) & 1) != 0; }
    uint32_t FindFree() const;

    uint32_t* m_Bits = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Highest = 0;
    uint32_t m_Count = 0;
    uint32_t* m_Values = nullptr;
    uint32_t m_Reserved = 0;
    uint32_t m_Locked = 0;
};
