// A reference with four values, and a list of them with a fixed capacity: the form in which rankings are
// handed to their callers (the screens among them).
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

struct RefValueEntry
{
    RecordRef ref;
    int32_t values[4] = {};

    void CopyFrom(const RefValueEntry& other) { *this = other; }
    bool operator==(const RefValueEntry&) const = default;
};

class RefValueList
{
public:
    explicit RefValueList(int32_t capacity = 0) { Allocate(capacity); }

    // Room for n entries, the list emptied.
    void Allocate(int32_t n)
    {
        m_Entries.clear();
        m_Capacity = n > 0 ? n : 0;
        m_Entries.reserve(static_cast<size_t>(m_Capacity));
    }
    void Clear() { m_Entries.clear(); }
    // False, and nothing kept, once the list is full.
    bool Append(const RefValueEntry& entry)
    {
        if (GetLength() >= m_Capacity) return false;
        m_Entries.push_back(entry);
        return true;
    }

    int32_t GetLength() const { return static_cast<int32_t>(m_Entries.size()); }
    int32_t GetCapacity() const { return m_Capacity; }
    bool HasRoom() const { return GetLength() < m_Capacity; }
    // Entry i, or an empty entry outside the list.
    RefValueEntry GetAt(int32_t i) const
    {
        return i >= 0 && i < GetLength() ? m_Entries[static_cast<size_t>(i)] : RefValueEntry{};
    }
    // Copies entry i into out (an empty entry outside the list).
    void GetAt(RefValueEntry& out, int32_t i) const { out.CopyFrom(GetAt(i)); }
    const std::vector<RefValueEntry>& Entries() const { return m_Entries; }

private:
    std::vector<RefValueEntry> m_Entries;
    int32_t m_Capacity = 0;
};
