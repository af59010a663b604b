#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

// Fixed-capacity list of record references (also used for plain 32-bit values: indexes, weekly values).
// The storage is owned (capacity + 1 zeroed entries, the last one a {0, 0} terminator) or lent by the caller
// (at least capacity entries, which the list zeroes and never frees). Appending beyond the capacity is
// refused.
class RecordRefList
{
public:
    using CompareFunction = int (*)(const void* a, const void* b);

    RecordRefList() = default;
    RecordRefList(int32_t capacity, RecordRef* lent = nullptr) { Allocate(capacity, lent); }
    ~RecordRefList() { Reset(); }
    RecordRefList(const RecordRefList&) = delete;
    RecordRefList& operator=(const RecordRefList&) = delete;

    // Frees owned storage; the list is then empty with no storage and cursor -1.
    void Reset();
    // Forgets the storage without freeing it, for an owner that has handed it on (owned storage was made
    // with new[]).
    void ResetWithoutFree();

    // 1 on success; 0 for a capacity of 0 or less or a failed allocation (the list is then empty).
    int32_t Allocate(int32_t capacity, RecordRef* lent = nullptr);
    // The same set-up for a list of plain 32-bit values.
    int32_t ReserveRaw(int32_t count, RecordRef* lent = nullptr) { return Allocate(count, lent); }

    // 0 when the list is full.
    int32_t Append(const RecordRef& ref);
    int32_t AppendRaw(uint32_t value) { return Append(RecordRef::FromWord(value)); }

    // Positions 0 .. length - 1; any other position answers {0, 0}.
    RecordRef Get(int32_t position) const;
    uint32_t GetRaw(int32_t position) const { return Get(position).ToWord(); }

    int32_t Contains(const RecordRef& ref) const;
    int32_t ContainsRaw(uint32_t value) const { return Contains(RecordRef::FromWord(value)); }
    // Removes the first equal entry, closing the gap; 1 when one was removed.
    int32_t Remove(const RecordRef& ref);
    // 0 for a position outside the list or an entry whose index is 0.
    int32_t RemoveAt(int32_t position);
    // Orders the entries with a qsort-style comparison over 4-byte entries; equal entries keep their order.
    int32_t Sort(CompareFunction compare);

    int32_t GetLength() const { return m_Length; }
    int32_t GetCapacity() const { return m_Capacity; }
    bool IsFull() const { return m_Length >= m_Capacity; }
    int32_t IsExternal() const { return m_External; }
    RecordRef* GetEntries() const { return m_Entries; }

    // Free for the list's users to keep a position in; every reset sets it to -1.
    int32_t cursor = -1;

private:
    RecordRef* m_Entries = nullptr;
    int32_t m_Length = 0;
    int32_t m_Capacity = 0;
    int32_t m_External = 0;
};
