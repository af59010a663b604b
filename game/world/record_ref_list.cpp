#include "game/world/record_ref_list.h"

#include <algorithm>
#include <cstddef>
#include <new>

void RecordRefList::Reset()
{
    // No container heap is installed in this system: owned storage comes from the general allocator.
    if (!m_External) delete[] m_Entries;
    m_Entries = nullptr;
    m_Length = 0;
    m_Capacity = 0;
    m_External = 0;
    cursor = -1;
}

void RecordRefList::ResetWithoutFree()
{
    m_Entries = nullptr;
    m_External = 0;
    Reset();
}

int32_t RecordRefList::Allocate(int32_t capacity, RecordRef* lent)
{
    Reset();
    if (capacity <= 0) return 0;
    if (lent)
    {
        std::fill_n(lent, capacity, RecordRef());
        m_Entries = lent;
        m_External = 1;
    }
    else
    {
        m_Entries = new (std::nothrow) RecordRef[static_cast<size_t>(capacity) + 1]();
        if (!m_Entries) return 0;
    }
    m_Capacity = capacity;
    return 1;
}

int32_t RecordRefList::Append(const RecordRef& ref)
{
    if (m_Length >= m_Capacity) return 0;
    m_Entries[m_Length++] = ref;
    return 1;
}

RecordRef RecordRefList::Get(int32_t position) const
{
    if (position < 0 || position >= m_Length) return RecordRef();
    return m_Entries[position];
}

int32_t RecordRefList::Contains(const RecordRef& ref) const
{
    return std::find(m_Entries, m_Entries + m_Length, ref) != m_Entries + m_Length ? 1 : 0;
}

int32_t RecordRefList::Remove(const RecordRef& ref)
{
    RecordRef* end = m_Entries + m_Length;
    RecordRef* found = std::find(m_Entries, end, ref);
    if (found == end) return 0;
    return RemoveAt(static_cast<int32_t>(found - m_Entries));
}

int32_t RecordRefList::RemoveAt(int32_t position)
{
    if (position < 0 || position >= m_Length || m_Entries[position].index == 0) return 0;
    std::copy(m_Entries + position + 1, m_Entries + m_Length, m_Entries + position);
    m_Entries[--m_Length] = RecordRef();
    return 1;
}

int32_t RecordRefList::Sort(CompareFunction compare)
{
    if (m_Length > 0 && compare)
        std::stable_sort(m_Entries, m_Entries + m_Length,
                         [compare](const RecordRef& a, const RecordRef& b) { return compare(&a, &b) < 0; });
    return 0;
}
