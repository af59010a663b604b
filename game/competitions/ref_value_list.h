// A reference with four values, and a list of them with a fixed capacity: the form in which rankings are
// handed to their callers (the screens among them).
#pragma once

#include <cstdint>
#include <span>

#include "game/world/fixed_list.h"
#include "game/world/record_ref.h"

struct RefValueEntry
{
    RecordRef ref;
    int32_t values[4] = {};

    void CopyFrom(const RefValueEntry& other) { *this = other; }
    bool operator==(const RefValueEntry&) const = default;
};

// The header of RecordRefList over entries of a reference and four values: its own storage (capacity + 1
// zeroed entries, the spare one past the end) or a buffer lent by the caller (at least capacity entries,
// zeroed here and never freed).
class RefValueList : public cFixedList<RefValueEntry>
{
public:
    RefValueList() = default;
    explicit RefValueList(int32_t capacity, RefValueEntry* lent = nullptr) { Allocate(capacity, lent); }
    // A copy has storage of its own, with the capacity and entries of the other.
    RefValueList(const RefValueList& other) : cFixedList() { CopyList(other); }
    RefValueList& operator=(const RefValueList& other)
    {
        if (this != &other) CopyList(other);
        return *this;
    }

    // Empties the list as Reset does: its own storage is freed, a lent buffer only forgotten.
    void Clear() { Reset(); }
    bool HasRoom() const { return m_Length < m_Capacity; }
    // Entry i, or an empty entry outside the list.
    RefValueEntry GetAt(int32_t i) const { return Get(i); }
    // Copies entry i into out (an empty entry outside the list).
    void GetAt(RefValueEntry& out, int32_t i) const { out.CopyFrom(Get(i)); }
    std::span<const RefValueEntry> Entries() const
    {
        return m_Entries != nullptr ? std::span<const RefValueEntry>(m_Entries, static_cast<size_t>(m_Length))
                                    : std::span<const RefValueEntry>();
    }

private:
    void CopyList(const RefValueList& other)
    {
        Allocate(other.m_Capacity);
        for (const RefValueEntry& entry : other.Entries())
            Append(entry);
    }
};
