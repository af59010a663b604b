#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

// Fixed-capacity list of plain entries with the header of RecordRefList: owned storage (capacity + 1 zeroed
// entries, the spare one past the end) or storage lent by the caller (at least capacity entries, zeroed here
// and never freed). Appending beyond the capacity is refused.
template <class Entry> class cFixedList
{
public:
    cFixedList() = default;
    ~cFixedList() { Reset(); }
    cFixedList(const cFixedList&) = delete;
    cFixedList& operator=(const cFixedList&) = delete;

    // Frees owned storage; the list is then empty with no storage and cursor -1.
    void Reset()
    {
        if (!m_External) delete[] m_Entries;
        m_Entries = nullptr;
        m_Length = m_Capacity = m_External = 0;
        cursor = -1;
    }

    // 1, or 0 for a capacity of 0 or less or a failed allocation (the list is then empty).
    int32_t Allocate(int32_t capacity, Entry* lent = nullptr)
    {
        Reset();
        if (capacity <= 0) return 0;
        if (lent != nullptr)
        {
            std::fill_n(lent, capacity, Entry{});
            m_Entries = lent;
            m_External = 1;
        }
        else if ((m_Entries = new (std::nothrow) Entry[static_cast<size_t>(capacity) + 1]()) == nullptr)
            return 0;
        m_Capacity = capacity;
        return 1;
    }

    // 1, or 0 when the list is full.
    int32_t Append(const Entry& entry)
    {
        if (m_Length >= m_Capacity) return 0;
        m_Entries[m_Length++] = entry;
        return 1;
    }

    // Positions 0 .. length - 1; null for any other.
    Entry* At(int32_t position) const
    {
        return position >= 0 && position < m_Length ? m_Entries + position : nullptr;
    }
    // The entry, or a zeroed one outside the list.
    Entry Get(int32_t position) const
    {
        const Entry* entry = At(position);
        return entry != nullptr ? *entry : Entry{};
    }

    int32_t GetLength() const { return m_Length; }
    int32_t GetCapacity() const { return m_Capacity; }
    int32_t IsExternal() const { return m_External; }
    Entry* GetEntries() const { return m_Entries; }

    // Free for the list's users to keep a position in; every reset sets it to -1.
    int32_t cursor = -1;

protected:
    Entry* m_Entries = nullptr;
    int32_t m_Length = 0;
    int32_t m_Capacity = 0;
    int32_t m_External = 0;
};
