#include "engine/core/uid_allocator.h"

#include <bit>
#include <new>

void cUidAllocator::Reset()
{
    delete[] m_Bits;
    delete[] m_Values;
    m_Bits = nullptr;
    m_Capacity = 0;
    m_Highest = 0;
    m_Count = 0;
    m_Values = nullptr;
    m_Reserved = 0;
    m_Locked = 0;
}

int cUidAllocator::Init(uint32_t capacity)
{
    Reset();
    if (capacity < 32) capacity = 32;
    // A heap slot for id sets ("UID_IDS") is not installed in this system, so the set comes from the general
    // heap.
    m_Bits = new (std::nothrow) uint32_t[capacity / 32 + 1]();
    if (!m_Bits) return 0;
    m_Capacity = capacity;
    m_Bits[0] = 1; // id 0 reserved, not counted
    return 1;
}

// The search stops at the capacity: the last word has spare bits above it, and an id there would be one that
// MarkUsed, Release and IsUsed refuse.
uint32_t cUidAllocator::FindFree() const
{
    if (!m_Bits) return 0;
    const uint32_t words = WordCount();
    for (uint32_t w = 0; w < words; ++w)
    {
        if (m_Bits[w] == 0xFFFFFFFF) continue;
        const uint32_t id = w * 32 + uint32_t(std::countr_one(m_Bits[w]));
        return id <= m_Capacity ? id : 0;
    }
    return 0;
}

uint32_t cUidAllocator::Allocate()
{
    if (m_Locked) return kLockedResult;
    const uint32_t id = FindFree();
    if (id == 0) return 0;
    m_Bits[id / 32] |= 1u << (id % 32);
    ++m_Count;
    if (id > m_Highest) m_Highest = id;
    return id;
}

uint32_t cUidAllocator::PeekFree() const
{
    if (m_Locked) return kLockedResult;
    return FindFree();
}

void cUidAllocator::MarkUsed(uint32_t id)
{
    if (id < 1 || id > m_Capacity || m_Locked) return;
    if (!TestBit(id)) ++m_Count;
    m_Bits[id / 32] |= 1u << (id % 32);
    if (id > m_Highest) m_Highest = id;
}

void cUidAllocator::Release(uint32_t id)
{
    if (id < 1 || id > m_Capacity || m_Locked) return;
    if (!TestBit(id)) return;
    --m_Count;
    m_Bits[id / 32] &= ~(1u << (id % 32));
    if (id == m_Highest) RecomputeHighest();
}

int cUidAllocator::IsUsed(uint32_t id) const
{
    return m_Bits && id <= m_Capacity && TestBit(id) ? 1 : 0;
}

// The capacity itself is searched too: a marked id at the capacity is the highest in use, and stopping below
// it would answer a lower one.
uint32_t cUidAllocator::RecomputeHighest()
{
    m_Highest = 0;
    for (uint32_t id = m_Capacity; id >= 1; --id)
    {
        if (TestBit(id))
        {
            m_Highest = id;
            break;
        }
    }
    return m_Highest;
}

uint32_t cUidAllocator::Checksum() const
{
    if (!m_Bits) return 0;
    uint32_t sum = m_Capacity;
    for (uint32_t w = 0; w < WordCount(); ++w)
        sum += m_Bits[w];
    return sum;
}

uint32_t* cUidAllocator::CreateValueTable()
{
    if (!m_Bits) return nullptr;
    if (!m_Values) m_Values = new (std::nothrow) uint32_t[m_Capacity + 1]();
    return m_Values;
}

void cUidAllocator::SetValue(uint32_t id, uint32_t value)
{
    if (m_Values && id <= m_Capacity) m_Values[id] = value;
}

uint32_t cUidAllocator::GetValue(uint32_t id) const
{
    if (!m_Values || id < 1 || id > m_Highest) return 0;
    return m_Values[id];
}
