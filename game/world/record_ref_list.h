#pragma once

#include <cstdint>

#include "game/world/fixed_list.h"
#include "game/world/record_ref.h"

// Fixed-capacity list of record references (also used for plain 32-bit values: indexes, weekly values).
// The storage is owned (capacity + 1 zeroed entries, the last one a {0, 0} terminator) or lent by the caller
// (at least capacity entries, which the list zeroes and never frees). Appending beyond the capacity is
// refused.
class RecordRefList : public cFixedList<RecordRef>
{
public:
    using CompareFunction = int (*)(const void* a, const void* b);

    RecordRefList() = default;
    RecordRefList(int32_t capacity, RecordRef* lent = nullptr) { Allocate(capacity, lent); }

    // Forgets the storage without freeing it, for an owner that has handed it on (owned storage was made
    // with new[]).
    void ResetWithoutFree();

    // The same set-up for a list of plain 32-bit values.
    int32_t ReserveRaw(int32_t count, RecordRef* lent = nullptr) { return Allocate(count, lent); }
    int32_t AppendRaw(uint32_t value) { return Append(RecordRef::FromWord(value)); }
    uint32_t GetRaw(int32_t position) const { return Get(position).ToWord(); }

    int32_t Contains(const RecordRef& ref) const;
    // The position of the first equal entry, -1 when none is.
    int32_t IndexOf(const RecordRef& ref) const;
    int32_t ContainsRaw(uint32_t value) const { return Contains(RecordRef::FromWord(value)); }
    // Removes the first equal entry, closing the gap; 1 when one was removed.
    int32_t Remove(const RecordRef& ref);
    // 0 for a position outside the list or an entry whose index is 0.
    int32_t RemoveAt(int32_t position);
    // For a list used as a row of fixed slots: the length becomes the number of entries among the first
    // capacity whose index and kind are both set.
    void Recount();
    // Orders the entries with a qsort-style comparison over 4-byte entries; equal entries keep their order.
    int32_t Sort(CompareFunction compare);

    bool IsFull() const { return m_Length >= m_Capacity; }
};
